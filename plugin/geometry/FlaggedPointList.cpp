/*
 * Keeps a list of flagged points and draws the unbroken runs of non-zero flags through one reused
 * CAlignment. AddEmpty must grow the list before SetFlag can fill a record, and both AddEmpty and
 * Clear keep count equal to the size of records.
 */
#include "FlaggedPointList.h"

#include "Alignment.h"

namespace sorvan::plugin {

void CFlaggedPointList::AddEmpty() {
    records.emplace_back();
    count = static_cast<std::int32_t>(records.size());
}

void CFlaggedPointList::SetFlag(int index, const Point3D& point, std::int32_t flag) {
    if (index < 0 || static_cast<std::size_t>(index) >= records.size())
        return;
    records[static_cast<std::size_t>(index)] = {point.x, point.y, point.z, flag};
}

void CFlaggedPointList::Clear() {
    records.clear();
    count = 0;
}

int CFlaggedPointList::DrawFlaggedRuns(int is3D, const std::u16string& layer,
                                       EntityBuilder& builder) const {
    if (records.size() < 2)
        return 0;
    CAlignment run;
    run.Reset(1.0);
    run.layer = layer;
    run.flat = is3D == 1 ? 0 : 1;
    int drawn = 0;
    for (std::size_t k = 0; k < records.size();) {
        if (records[k].flag == 0) {
            ++k;
            continue;
        }
        run.Clear();
        // With flags 1 1 0 1 the runs are records 0 to 1 and record 3; this loop stops on the
        // zero, which the outer loop then skips.
        for (; k < records.size() && records[k].flag != 0; ++k)
            run.AddVertex(records[k].x, records[k].y, records[k].z, 0.0);
        if (run.Draw(builder) == 1)
            drawn = 1;
    }
    return drawn;
}

} // namespace sorvan::plugin
