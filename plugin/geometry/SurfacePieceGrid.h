#pragma once

#include "PlaneTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sorvan::plugin {

// Points in plan with an item each (the ends of a section's pieces), in
// buckets by square cells of 0.01, for finding the items near a point without
// comparing every pair. A search gives every item whose point lies within
// twice the distance asked (up to 1e-3) in x and in y, so that no rounding of
// the callers' own tests can miss one; callers test what they are given.
// Points that are not finite numbers are not kept; they coincide with nothing.
class SurfacePieceGrid {
public:
    // Empties the buckets, keeping their memory.
    void clear() {
        entries_.clear();
        heads_.assign(heads_.size(), kNone);
    }

    void add(const Point2D& p, std::int32_t item) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        if (entries_.size() >= heads_.size())
            grow();
        const std::uint64_t key = cellKey(cell(p.x), cell(p.y));
        const std::size_t bucket = key & (heads_.size() - 1);
        entries_.push_back({p.x, p.y, key, item, heads_[bucket]});
        heads_[bucket] = static_cast<std::int32_t>(entries_.size() - 1);
    }

    // Calls visit(item) for the items near P.
    template <typename Visit> void forNear(const Point2D& p, double t, Visit visit) const {
        if (heads_.empty() || !std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        const double reach = kRoom * t;
        const std::int64_t xs[2] = {cell(p.x - reach), cell(p.x + reach)};
        const std::int64_t ys[2] = {cell(p.y - reach), cell(p.y + reach)};
        const int columns = xs[1] == xs[0] ? 1 : 2;
        const int rows = ys[1] == ys[0] ? 1 : 2;
        for (int i = 0; i < columns; ++i) {
            for (int j = 0; j < rows; ++j) {
                const std::uint64_t key = cellKey(xs[i], ys[j]);
                for (std::int32_t e = heads_[key & (heads_.size() - 1)]; e != kNone;
                     e = entries_[static_cast<std::size_t>(e)].next) {
                    const Entry& entry = entries_[static_cast<std::size_t>(e)];
                    if (entry.key == key && std::fabs(entry.x - p.x) <= reach &&
                        std::fabs(entry.y - p.y) <= reach)
                        visit(entry.item);
                }
            }
        }
    }

private:
    struct Entry {
        double x;
        double y;
        std::uint64_t key;
        std::int32_t item;
        std::int32_t next;
    };

    static constexpr std::int32_t kNone = -1;
    static constexpr double kCellsPerUnit = 100.0;
    // Twice the distance asked, far beyond the rounding of the callers' tests.
    static constexpr double kRoom = 2.0;
    // Cells beyond this number on either side share the last one.
    static constexpr double kLastCell = 1e18;

    std::vector<std::int32_t> heads_;
    std::vector<Entry> entries_;

    // The cell's number along one axis of a finite coordinate: rising with it,
    // which is all a search needs (the cell of 0 spans -1 to 1 hundredths).
    static std::int64_t cell(double v) {
        return static_cast<std::int64_t>(std::clamp(v * kCellsPerUnit, -kLastCell, kLastCell));
    }

    static std::uint64_t cellKey(std::int64_t cx, std::int64_t cy) {
        std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9e3779b97f4a7c15ULL ^
                          (static_cast<std::uint64_t>(cy) + 0x632be59bd9b4e019ULL);
        h ^= h >> 31;
        h *= 0xbf58476d1ce4e5b9ULL;
        return h ^ (h >> 29);
    }

    void grow() {
        const std::size_t size = heads_.empty() ? 256 : 2 * heads_.size();
        heads_.assign(size, kNone);
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            const std::size_t bucket = entries_[e].key & (size - 1);
            entries_[e].next = heads_[bucket];
            heads_[bucket] = static_cast<std::int32_t>(e);
        }
    }
};

} // namespace sorvan::plugin
