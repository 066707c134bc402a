#pragma once

#include "PlaneTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvan::plugin {

class EntityBuilder;

// Points with a flag; every run of consecutive flagged points is drawn as a
// polyline.
class CFlaggedPointList {
public:
    struct Record {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        std::int32_t flag = 0;
    };

    std::int32_t count = 0;
    std::vector<Record> records;

    void AddEmpty();
    // Record k takes the point and the flag; an index outside the list is
    // ignored.
    void SetFlag(int index, const Point3D& point, std::int32_t flag);
    void Clear();
    void Reset() { Clear(); }
    // Open polylines on the layer, by-layer colour: 3-D ones when is3D is 1,
    // else lightweight ones at elevation 0. 1 when at least one was drawn.
    int DrawFlaggedRuns(int is3D, const std::u16string& layer, EntityBuilder& builder) const;
};

} // namespace sorvan::plugin
