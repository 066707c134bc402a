// Removal of coincident points (TCoo::ElimPcteComune).
#include "FisCoo.h"

#include "FctStrMessages.h"

#include <geometry/PointCellGrid.h>
#include <geometry/RadixSort.h>
#include <geometry/RealMath.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Only points whose coordinates are all finite can be close to others.
bool HasFiniteCoordinates(const TRecCoo& rec) {
    return std::isfinite(rec.x) && std::isfinite(rec.y) && std::isfinite(rec.z);
}

// A point that takes part: its coordinates and list index.
struct Candidate {
    double x;
    double y;
    double z;
    int index;
};

// A point in the order of columns: its column's offset from the least and
// its number among the candidates.
struct ColumnKey {
    std::uint32_t column;
    std::uint32_t number;
};

// Two points closer than Dmin lie at most two columns (cells) apart, even
// where rounding the quotients of huge coordinates moves a cell.
constexpr std::int64_t Reach = 2;

// A point in the order of columns, with what the sweep compares.
struct SweptPoint {
    double x;
    double y;
    double z;
    int index;
    std::uint32_t column;
};

// The close pairs (first, second) of list indexes, first < second, found by
// one sort of the points by column (cells of the grid along x) and a sweep
// along the columns, each point meeting those up to Reach columns on;
// sorted. Nothing (false) where the columns are too crowded for that to pay
// (more meetings than a few per point, as in a row of points along y, or
// many points on one spot) or span more columns than 32 bits count.
template <typename Close>
bool FindClosePairsByColumns(const std::vector<Candidate>& points, const PointCellGrid& grid,
                             double leastX, double mostX, const Close& close,
                             std::vector<std::pair<int, int>>& pairs) {
    const std::size_t count = points.size();
    if (count < 2)
        return true;
    const std::int64_t firstColumn = grid.CellX(leastX);
    if (std::uint64_t(grid.CellX(mostX) - firstColumn) > std::numeric_limits<std::uint32_t>::max())
        return false;
    std::vector<ColumnKey> keys(count);
    for (std::size_t k = 0; k < count; ++k)
        keys[k] = {std::uint32_t(grid.CellX(points[k].x) - firstColumn), std::uint32_t(k)};
    RadixSortByKey(keys, 32, [](const ColumnKey& key) { return key.column; });
    std::vector<SweptPoint> swept(count);
    for (std::size_t k = 0; k < count; ++k) {
        const Candidate& point = points[keys[k].number];
        swept[k] = {point.x, point.y, point.z, point.index, keys[k].column};
    }
    // The pairs packed first above second, so that they sort as numbers.
    std::vector<std::uint64_t> packed;
    const std::size_t budget = 8 * count;
    std::size_t meetings = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const SweptPoint& a = swept[k];
        const std::uint64_t last = std::uint64_t(a.column) + Reach;
        for (std::size_t l = k + 1; l < count && swept[l].column <= last; ++l) {
            if (++meetings > budget)
                return false;
            const SweptPoint& b = swept[l];
            if (close(a.x, a.y, a.z, b.x, b.y, b.z) && close.SameName(a.index, b.index))
                packed.push_back(std::uint64_t(std::min(a.index, b.index)) << 32 |
                                 std::uint64_t(std::max(a.index, b.index)));
        }
    }
    std::sort(packed.begin(), packed.end());
    pairs.reserve(packed.size());
    for (const std::uint64_t pair : packed)
        pairs.emplace_back(int(pair >> 32), int(pair & 0xFFFFFFFF));
    return true;
}

} // namespace

void TCoo::ElimPcteComune(int NrZec, bool IncludeTestDP, const QString& StrInfo,
                          const TChangeLabelEvent& OnChangeLabel) {
    ElimPcteComune(1 / PowerInt(10, NrZec), IncludeTestDP, StrInfo, OnChangeLabel);
}

void TCoo::ElimPcteComune(double Dmin, bool IncludeTestDP, const QString& StrInfo,
                          const TChangeLabelEvent& OnChangeLabel) {
    const int n = Size();
    StartProgress(n - 1);
    // Two points are close when they differ by less than Dmin in x, y and z
    // (and with IncludeTestDP have the same name); names are compared only
    // between points close in space.
    struct Close {
        double least;
        bool names;
        const std::vector<TRecCoo>& records;
        bool operator()(double ax, double ay, double az, double bx, double by, double bz) const {
            return std::fabs(ax - bx) < least && std::fabs(ay - by) < least &&
                   std::fabs(az - bz) < least;
        }
        bool SameName(int a, int b) const {
            return !names || records[std::size_t(a)].dp == records[std::size_t(b)].dp;
        }
    };
    const Close close{Dmin, IncludeTestDP, E};
    // Each point meets only the points of its own and the neighbouring cells
    // of a grid of 2 Dmin. The state of each point is kept apart from the
    // records, which are large: Far (a point that meets no other, also one
    // removed before or not finite), Near or Removed.
    enum : char { Far, Near, Removed };
    std::vector<char> state(std::size_t(n), Far);
    PointCellGrid grid(2 * Dmin, 2 * Dmin);
    std::size_t firstGone = E.size(); // the first record the removal may drop
    std::vector<Candidate> points;
    points.reserve(std::size_t(n));
    double leastX = 0, mostX = 0;
    for (int i = 0; i < n && Dmin > 0; ++i) {
        const TRecCoo& rec = E[std::size_t(i)];
        if (!rec.codOn) {
            firstGone = std::min(firstGone, std::size_t(i));
        } else if (HasFiniteCoordinates(rec)) {
            leastX = points.empty() ? rec.x : std::min(leastX, rec.x);
            mostX = points.empty() ? rec.x : std::max(mostX, rec.x);
            points.push_back({rec.x, rec.y, rec.z, i});
        }
    }
    // Where the columns are sparse, as in a survey, the close pairs come from
    // one sweep along them. Elsewhere the points whose cells lie near
    // another's are set aside by one sort of the cells, and each of those
    // searches the cells around it for the close points after it, in list
    // order, so that a point removed early costs no more searches.
    std::vector<std::pair<int, int>> pairs;
    const bool byPairs = FindClosePairsByColumns(points, grid, leastX, mostX, close, pairs);
    // The number among the points that take part of each near point.
    std::vector<int> numberOf;
    if (byPairs) {
        for (const auto& [first, second] : pairs)
            state[std::size_t(first)] = state[std::size_t(second)] = Near;
    } else {
        std::vector<PointCellGrid::CellPoint> cells(points.size());
        for (std::size_t k = 0; k < cells.size(); ++k)
            cells[k] = {grid.CellX(points[k].x), grid.CellY(points[k].y), int(k)};
        std::vector<char> near(cells.size(), 0);
        PointCellGrid::MarkCellsNearOthers(cells, Reach, near);
        numberOf.resize(std::size_t(n));
        // In the order of the cells, which the grid then keeps.
        for (const PointCellGrid::CellPoint& cell : cells) {
            if (!near[std::size_t(cell.index)])
                continue;
            const int i = points[std::size_t(cell.index)].index;
            state[std::size_t(i)] = Near;
            numberOf[std::size_t(i)] = cell.index;
            grid.AddToCell(cell.index, cell.cx, cell.cy);
        }
        grid.Build();
    }
    // Calls visit(j) for every point j after i that is close to it, in
    // increasing order.
    std::size_t nextPair = 0;
    std::vector<int> found;
    const auto forEachCloseAfter = [&](int i, auto&& visit) {
        if (byPairs) {
            for (; nextPair < pairs.size() && pairs[nextPair].first == i; ++nextPair)
                visit(pairs[nextPair].second);
            return;
        }
        const Candidate& p = points[std::size_t(numberOf[std::size_t(i)])];
        found.clear();
        grid.ForEachInWindow(p.x - Dmin, p.x + Dmin, p.y - Dmin, p.y + Dmin, 0, [&](int k) {
            const Candidate& q = points[std::size_t(k)];
            if (q.index > i && state[std::size_t(q.index)] == Near &&
                close(p.x, p.y, p.z, q.x, q.y, q.z) && close.SameName(i, q.index))
                found.push_back(q.index);
        });
        std::sort(found.begin(), found.end());
        for (const int j : found)
            visit(j);
    };
    int removed = 0;
    for (int i = 0; i + 1 < n; ++i) {
        if (Terminated()) {
            for (std::size_t k = 0; k < E.size(); ++k)
                if (state[k] == Removed)
                    E[k].codOn = false;
            return;
        }
        StepProgress(i);
        if (byPairs)
            while (nextPair < pairs.size() && pairs[nextPair].first < i)
                ++nextPair;
        // A point removed by an earlier one removes none.
        if (state[std::size_t(i)] != Near)
            continue;
        forEachCloseAfter(i, [&](int j) {
            if (state[std::size_t(j)] != Near)
                return;
            state[std::size_t(j)] = Removed;
            firstGone = std::min(firstGone, std::size_t(j));
            ++removed;
            if (OnChangeLabel)
                OnChangeLabel(this, FillPlaceholder(StrInfo, QString::number(removed)));
        });
    }
    if (removed > 0) {
        std::size_t kept = firstGone;
        for (std::size_t i = firstGone; i < E.size(); ++i) {
            if (state[i] == Removed || !E[i].codOn)
                continue;
            if (kept != i)
                E[kept] = std::move(E[i]);
            ++kept;
        }
        E.erase(E.begin() + std::ptrdiff_t(kept), E.end());
    }
    EndProgress();
}
