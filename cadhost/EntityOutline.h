#pragma once

#include "Drawing.h"
#include "PlanOutline.h"

#include <unordered_map>
#include <vector>

namespace cadhost {

// The plan outline of a main entity of the drawing or of a block definition:
// lines, arcs and polyline segments as drawn, texts as their text box
// (estimated, see TextExtents.h), block references as their block's entities
// placed by the insert and their attributes, meshes and faces by their edges,
// splines by their fit points or control polygon. Object coordinates are
// brought to world coordinates; z is dropped.
PlanOutline entityOutline(const Drawing& drawing, EntityName name);

// The same for many entities of one drawing: the outline of each block
// definition is built once (a block whose outline grows beyond a few thousand
// parts stands as its bounding box), so that nested blocks cost no more than
// their contents.
class EntityOutliner {
public:
    explicit EntityOutliner(const Drawing& drawing);
    PlanOutline outline(EntityName name);

private:
    PlanOutline of(EntityName name, int nesting);
    std::vector<EntityName> children(EntityName name) const;
    PlanOutline polylineOutline(const StoredObject& o, EntityName name) const;
    PlanOutline insertOutline(const StoredObject& o, EntityName name, int nesting);
    const PlanOutline& blockOutline(const BlockDefinition& block, int nesting);

    const Drawing& drawing_;
    std::unordered_map<const BlockDefinition*, PlanOutline> cache_;
};

} // namespace cadhost
