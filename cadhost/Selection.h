#pragma once

#include "Drawing.h"
#include "SelectionFilter.h"

#include <unordered_set>
#include <vector>

namespace cadhost {

// A selection set: main entities of the drawing in the order they were added,
// each at most once (ssadd, ssdel, sslength, ssname).
class SelectionSet {
public:
    SelectionSet() = default;
    explicit SelectionSet(std::vector<EntityName> names);

    // False when the entity is already in the set.
    bool add(EntityName name);
    // False when the entity is not in the set.
    bool remove(EntityName name);
    bool contains(EntityName name) const { return members_.contains(name.id()); }
    std::size_t size() const { return order_.size(); }
    // The entity at index, null past the end.
    EntityName at(std::size_t index) const;
    const std::vector<EntityName>& names() const { return order_; }

private:
    std::vector<EntityName> order_;
    std::unordered_set<std::uint32_t> members_;
};

// ssget "_X": every main entity of the drawing (both spaces, any layer) that
// the filter keeps, in drawing order.
SelectionSet selectAll(const Drawing& drawing, const SelectionFilter& filter = {});

// ssget "_W", "_C", "_WP" and "_CP": main entities of the current space
// (CTAB) on layers that are on and thawed that lie within the window or
// polygon (window modes) or lie within or cross its boundary (crossing modes).
SelectionSet selectWindow(const Drawing& drawing, const Point2& corner1, const Point2& corner2,
                          const SelectionFilter& filter = {});
SelectionSet selectCrossing(const Drawing& drawing, const Point2& corner1, const Point2& corner2,
                            const SelectionFilter& filter = {});
SelectionSet selectWindowPolygon(const Drawing& drawing, const std::vector<Point2>& polygon,
                                 const SelectionFilter& filter = {});
SelectionSet selectCrossingPolygon(const Drawing& drawing, const std::vector<Point2>& polygon,
                                   const SelectionFilter& filter = {});

} // namespace cadhost
