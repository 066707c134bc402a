/*
 * Builds selection sets by walking the drawing order, so each set built here lists its entities in
 * that order. The window and polygon functions go through selectByArea, which tests the plan
 * outline of each candidate against a polygon; selectAll looks at no geometry, layer or space.
 * Both gather names in a vector and hand it to SelectionSet, whose list and hash set must hold the
 * same entities.
 */
#include "Selection.h"

#include "EntityOutline.h"

#include <algorithm>

namespace cadhost {

namespace {

bool layerSelectable(const Drawing& drawing, const StoredObject& o) {
    const auto layer = drawing.layer(*findString(o.body.groups, 8));
    return layer && layer->on && !layer->frozen;
}

// Takes the corners in any order: (5, 1) and (2, 4) give (2, 1), (5, 1), (5, 4), (2, 4),
// counter-clockwise from the lower left.
std::vector<Point2> rectangle(const Point2& a, const Point2& b) {
    const double x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
    const double y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

SelectionSet selectByArea(const Drawing& drawing, const std::vector<Point2>& polygon, bool crossing,
                          const SelectionFilter& filter) {
    std::vector<EntityName> names;
    const auto ctab = drawing.getVar("CTAB");
    // Without a CTAB value the model space is searched; a tab name other than exactly "Model"
    // means paper space.
    const bool paper = ctab && std::get<std::string>(*ctab) != "Model";
    EntityOutliner outliner(drawing);
    for (EntityName e : drawing.drawingOrder()) {
        const StoredObject& o = *drawing.object(e);
        // These tests come first so that an outline is computed only for entities that pass them.
        if (o.erased || o.parent || o.body.paperSpace != paper || !layerSelectable(drawing, o) ||
            !filter.matches(drawing, e))
            continue;
        const PlanOutline outline = outliner.outline(e);
        if (crossing ? outlineCrosses(outline, polygon) : outlineInside(outline, polygon))
            names.push_back(e);
    }
    return SelectionSet(std::move(names));
}

} // namespace

// Goes through add, so nulls and repeats drop out: a, b, a becomes a, b.
SelectionSet::SelectionSet(std::vector<EntityName> names) {
    for (EntityName name : names)
        add(name);
}

// Also false for a null name, which never enters the set.
bool SelectionSet::add(EntityName name) {
    if (!name || !members_.insert(name.id()).second)
        return false;
    order_.push_back(name);
    return true;
}

bool SelectionSet::remove(EntityName name) {
    if (!members_.erase(name.id()))
        return false;
    // The erase from members_ succeeded, so the name is in order_ and the linear search finds it.
    order_.erase(std::find(order_.begin(), order_.end(), name));
    return true;
}

EntityName SelectionSet::at(std::size_t index) const {
    return index < order_.size() ? order_[index] : EntityName{};
}

SelectionSet selectAll(const Drawing& drawing, const SelectionFilter& filter) {
    std::vector<EntityName> names;
    for (EntityName e : drawing.drawingOrder()) {
        const StoredObject& o = *drawing.object(e);
        if (!o.erased && !o.parent && filter.matches(drawing, e))
            names.push_back(e);
    }
    return SelectionSet(std::move(names));
}

SelectionSet selectWindow(const Drawing& drawing, const Point2& corner1, const Point2& corner2,
                          const SelectionFilter& filter) {
    return selectByArea(drawing, rectangle(corner1, corner2), false, filter);
}

SelectionSet selectCrossing(const Drawing& drawing, const Point2& corner1, const Point2& corner2,
                            const SelectionFilter& filter) {
    return selectByArea(drawing, rectangle(corner1, corner2), true, filter);
}

SelectionSet selectWindowPolygon(const Drawing& drawing, const std::vector<Point2>& polygon,
                                 const SelectionFilter& filter) {
    return selectByArea(drawing, polygon, false, filter);
}

SelectionSet selectCrossingPolygon(const Drawing& drawing, const std::vector<Point2>& polygon,
                                   const SelectionFilter& filter) {
    return selectByArea(drawing, polygon, true, filter);
}

} // namespace cadhost
