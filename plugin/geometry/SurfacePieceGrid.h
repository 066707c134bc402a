#pragma once

#include "PlaneTypes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plugin {

// Buckets of points in plan by square cells of 0.01, for finding the section
// pieces with an end near a point without comparing every pair. A search
// visits every item whose point lies within the distance asked (up to 1e-3),
// and maybe others and some twice: callers test what they are given. Points
// that are not finite numbers are not kept; they coincide with nothing.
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
        const std::uint64_t hash = cellHash(cell(p.x), cell(p.y));
        const std::size_t bucket = hash & (heads_.size() - 1);
        entries_.push_back({hash, item, heads_[bucket]});
        heads_[bucket] = static_cast<std::int32_t>(entries_.size() - 1);
    }

    // Calls visit(item) for the items kept near P.
    template <typename Visit> void forNear(const Point2D& p, double t, Visit visit) const {
        if (heads_.empty() || !std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        const double xs[2] = {cell(p.x - t), cell(p.x + t)};
        const double ys[2] = {cell(p.y - t), cell(p.y + t)};
        for (int i = 0; i < 2; ++i) {
            if (i == 1 && xs[1] == xs[0])
                break;
            for (int j = 0; j < 2; ++j) {
                if (j == 1 && ys[1] == ys[0])
                    break;
                const std::uint64_t hash = cellHash(xs[i], ys[j]);
                for (std::int32_t e = heads_[hash & (heads_.size() - 1)]; e != kNone;
                     e = entries_[static_cast<std::size_t>(e)].next) {
                    const Entry& entry = entries_[static_cast<std::size_t>(e)];
                    if (entry.hash == hash)
                        visit(entry.item);
                }
            }
        }
    }

private:
    struct Entry {
        std::uint64_t hash;
        std::int32_t item;
        std::int32_t next;
    };

    static constexpr std::int32_t kNone = -1;
    static constexpr double kCell = 0.01;

    std::vector<std::int32_t> heads_;
    std::vector<Entry> entries_;

    // The cell's number along one axis; + 0.0 makes -0 the cell of +0.
    static double cell(double v) { return std::floor(v / kCell) + 0.0; }

    static std::uint64_t cellHash(double cx, double cy) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, &cx, sizeof x);
        std::memcpy(&y, &cy, sizeof y);
        std::uint64_t h = x * 0x9e3779b97f4a7c15ULL ^ (y + 0x632be59bd9b4e019ULL);
        h ^= h >> 31;
        h *= 0xbf58476d1ce4e5b9ULL;
        return h ^ (h >> 29);
    }

    void grow() {
        const std::size_t size = heads_.empty() ? 256 : 2 * heads_.size();
        heads_.assign(size, kNone);
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            const std::size_t bucket = entries_[e].hash & (size - 1);
            entries_[e].next = heads_[bucket];
            heads_[bucket] = static_cast<std::int32_t>(e);
        }
    }
};

} // namespace plugin
