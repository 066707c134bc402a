#pragma once

#include "PlaneTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plugin {

// Points in plan with an item each, sorted by x once all are added, for
// finding the items near a point, or the pairs of items near each other,
// without comparing every pair. A search gives every item whose point lies
// within the distance asked, with room for rounding, and maybe others: callers
// test what they are given. Points that are not finite numbers are not kept;
// they coincide with nothing.
class SortedPieceEnds {
public:
    // Empties the list, keeping its memory.
    void clear() { ends_.clear(); }

    void add(const Point2D& p, std::int32_t item) {
        if (std::isfinite(p.x) && std::isfinite(p.y))
            ends_.push_back({p.x, p.y, item});
    }

    // Sorts the points added; searches follow.
    void sort() {
        std::sort(ends_.begin(), ends_.end(), [](const End& a, const End& b) { return a.x < b.x; });
    }

    // Calls visit(item) for the items whose point lies near P.
    template <typename Visit> void forNear(const Point2D& p, double t, Visit visit) const {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        const double reach = kRoom * t;
        auto at = std::lower_bound(ends_.begin(), ends_.end(), p.x - reach,
                                   [](const End& e, double x) { return e.x < x; });
        for (; at != ends_.end() && at->x <= p.x + reach; ++at)
            if (std::fabs(at->y - p.y) <= reach)
                visit(at->item);
    }

    // The pairs of different items whose points lie near each other, each
    // once as (smaller << 32 | larger), in increasing order.
    void pairsNear(double t, std::vector<std::uint64_t>& pairs) const {
        pairs.clear();
        const double reach = kRoom * t;
        for (std::size_t i = 0; i < ends_.size(); ++i) {
            const End& a = ends_[i];
            for (std::size_t j = i + 1; j < ends_.size() && ends_[j].x - a.x <= reach; ++j) {
                const End& b = ends_[j];
                if (b.item == a.item || !(std::fabs(b.y - a.y) <= reach))
                    continue;
                const auto low = static_cast<std::uint64_t>(std::min(a.item, b.item));
                const auto high = static_cast<std::uint64_t>(std::max(a.item, b.item));
                pairs.push_back(low << 32 | high);
            }
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    }

private:
    struct End {
        double x;
        double y;
        std::int32_t item;
    };

    // Twice the distance asked, far beyond the rounding of the callers' tests.
    static constexpr double kRoom = 2.0;

    std::vector<End> ends_;
};

} // namespace plugin
