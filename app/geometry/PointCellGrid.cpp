/*
 * Files points under integer cells to find those in a window or near one another, in two
 * independent ways. For windows, Build sorts the collected entries into runs of one cell and tag
 * and enters each run in a hash table, which FindSlot probes with the same hash for
 * ForEachInWindow. Entries added later stay out of that table until Build runs again.
 * MarkCellsNearOthers needs no grid object: it sorts the caller's points by column and row and
 * sweeps over neighbouring rows and columns.
 */
#include "PointCellGrid.h"

#include "RadixSort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <tuple>

namespace {

// Cell indexes stay within +-2^60, so that the number of cells between two of
// them never overflows.
constexpr double CellLimit = 1152921504606846976.0;

} // namespace

PointCellGrid::PointCellGrid(double sizeX, double sizeY) : FSizeX(sizeX), FSizeY(sizeY) {}

std::int64_t PointCellGrid::CellIndex(double value, double size) {
    if (!(size > 0) || !std::isfinite(size))
        return 0;
    // Flooring keeps cells equally wide across zero: with size 10, the value -5 falls in cell -1
    // and 5 in cell 0.
    const double cell = std::floor(value / size);
    if (std::isnan(cell))
        return 0;
    // The clamp must come before the conversion, which is undefined for a double outside the
    // 64-bit range; infinities end at the limits.
    return std::int64_t(std::clamp(cell, -CellLimit, CellLimit));
}

std::uint64_t PointCellGrid::SlotHash(std::int64_t cx, std::int64_t cy, std::uint64_t tag) {
    std::uint64_t h = std::uint64_t(cx) * 0x9E3779B97F4A7C15ULL;
    h ^= std::uint64_t(cy) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
    h ^= tag * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
}

void PointCellGrid::Add(int index, double x, double y, std::uint64_t tag) {
    AddToCell(index, CellX(x), CellY(y), tag);
}

void PointCellGrid::AddToCell(int index, std::int64_t cx, std::int64_t cy, std::uint64_t tag) {
    FEntries.push_back({cx, cy, tag, index});
}

void PointCellGrid::Build() {
    const auto before = [](const Entry& a, const Entry& b) {
        // The index comes last in the order so that the points of one cell are visited by
        // increasing index, however they were added.
        return std::tie(a.cx, a.cy, a.tag, a.index) < std::tie(b.cx, b.cy, b.tag, b.index);
    };
    if (!std::is_sorted(FEntries.begin(), FEntries.end(), before))
        std::sort(FEntries.begin(), FEntries.end(), before);
    // At least half the slots stay free, so every probe loop meets a free slot and ends. The power
    // of two lets a mask replace the modulo: 20 entries ask for 40 and get 64 slots.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(2 * FEntries.size(), 16));
    FSlots.assign(capacity, Slot{});
    FSlotMask = capacity - 1;
    std::size_t k = 0;
    while (k < FEntries.size()) {
        const Entry& first = FEntries[k];
        std::size_t end = k + 1;
        while (end < FEntries.size() && FEntries[end].cx == first.cx &&
               FEntries[end].cy == first.cy && FEntries[end].tag == first.tag)
            ++end;
        const std::uint64_t hash = SlotHash(first.cx, first.cy, first.tag);
        std::uint64_t s = hash & FSlotMask;
        while (FSlots[s].begin >= 0)
            s = (s + 1) & FSlotMask;
        FSlots[s] = {std::uint32_t(hash >> 32), int(k), int(end)};
        k = end;
    }
}

const PointCellGrid::Slot* PointCellGrid::FindSlot(std::int64_t cx, std::int64_t cy,
                                                   std::uint64_t tag) const {
    // Before Build there is no slot to probe, not even slot 0.
    if (FSlots.empty())
        return nullptr;
    const std::uint64_t hash = SlotHash(cx, cy, tag);
    std::uint64_t s = hash & FSlotMask;
    while (FSlots[s].begin >= 0) {
        const Slot& slot = FSlots[s];
        const Entry& entry = FEntries[std::size_t(slot.begin)];
        // The check only filters; different cells can share a hash, so the entry itself decides.
        if (slot.check == std::uint32_t(hash >> 32) && entry.cx == cx && entry.cy == cy &&
            entry.tag == tag)
            return &slot;
        s = (s + 1) & FSlotMask;
    }
    return nullptr;
}

namespace {

using CellPoint = PointCellGrid::CellPoint;

// Sorts the points by column, then row: when both fit in 64 bits, as the
// cells of a survey do, by a key that packs the two, computed once with the
// point's index and radix sorted; otherwise by comparing cells.
void SortByCell(std::vector<CellPoint>& points) {
    if (points.empty())
        return;
    std::int64_t minX = points[0].cx, maxX = minX, minY = points[0].cy, maxY = minY;
    for (const CellPoint& p : points) {
        minX = std::min(minX, p.cx);
        maxX = std::max(maxX, p.cx);
        minY = std::min(minY, p.cy);
        maxY = std::max(maxY, p.cy);
    }
    // Offsets from the smallest row and column are never negative, so they pack into an unsigned
    // key whose order is column first, then row.
    const int bitsY = std::bit_width(std::uint64_t(maxY - minY));
    const int bits = std::bit_width(std::uint64_t(maxX - minX)) + bitsY;
    if (bits > 64) {
        std::stable_sort(points.begin(), points.end(), [](const CellPoint& a, const CellPoint& b) {
            return std::tie(a.cx, a.cy) < std::tie(b.cx, b.cy);
        });
        return;
    }
    struct Keyed {
        std::uint64_t key;
        int index;
    };
    std::vector<Keyed> keyed(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::uint64_t row = std::uint64_t(points[k].cy - minY);
        // With rows from -2 to 5, bitsY is 3; column offset 2 and row 1 (offset 3) give the key 2
        // << 3 | 3 = 19, which unpacks to 2 and 3 below. When the rows take all 64 bits, there is
        // a single column, and a shift by 64 would be undefined.
        keyed[k] = {bitsY == 64 ? row : std::uint64_t(points[k].cx - minX) << bitsY | row,
                    points[k].index};
    }
    // Keeping the points of one cell in their incoming order depends on this sort being stable.
    RadixSortByKey(keyed, bits, [](const Keyed& k) { return k.key; });
    const std::uint64_t rowMask = bitsY == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bitsY) - 1;
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        const std::uint64_t key = keyed[k].key;
        const std::uint64_t column = bitsY == 64 ? 0 : key >> bitsY;
        points[k] = {minX + std::int64_t(column), minY + std::int64_t(key & rowMask),
                     keyed[k].index};
    }
}

// Marks each point of column a that has a point of column b within reach
// rows; both columns are sorted by row.
void MarkColumnNearColumn(const CellPoint* a, const CellPoint* aEnd, const CellPoint* b,
                          const CellPoint* bEnd, std::int64_t reach, std::vector<char>& near) {
    // The rows of a only grow, so b never has to step back and the sweep is linear in both
    // columns. Once b runs out, no later point of a can have a partner either.
    for (; a != aEnd; ++a) {
        while (b != bEnd && b->cy < a->cy - reach)
            ++b;
        if (b == bEnd)
            return;
        if (b->cy <= a->cy + reach)
            near[std::size_t(a->index)] = 1;
    }
}

} // namespace

void PointCellGrid::MarkCellsNearOthers(std::vector<CellPoint>& points, std::int64_t reach,
                                        std::vector<char>& near) {
    SortByCell(points);
    // Columns as runs of the sorted points.
    std::vector<std::size_t> columns;
    columns.reserve(points.size() + 1);
    for (std::size_t k = 0; k < points.size(); ++k)
        if (k == 0 || points[k].cx != points[k - 1].cx)
            columns.push_back(k);
    // The closing entry gives the last column an end; with no points it is the only entry, and the
    // loop below does not run.
    columns.push_back(points.size());
    const CellPoint* data = points.data();
    for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
        // Within a column the nearest rows are the neighbours in order.
        for (std::size_t k = columns[c] + 1; k < columns[c + 1]; ++k) {
            // With reach 1, rows 1, 4 and 5 mark the points in 4 and 5 but not the one in 1.
            // Points sharing a cell differ by 0 and mark each other.
            if (points[k].cy - points[k - 1].cy <= reach) {
                near[std::size_t(points[k].index)] = 1;
                near[std::size_t(points[k - 1].index)] = 1;
            }
        }
        // The columns to the right within reach, each way.
        for (std::size_t d = c + 1;
             d + 1 < columns.size() && points[columns[d]].cx - points[columns[c]].cx <= reach;
             ++d) {
            // Each call marks only the points of its first column, hence the second call with the
            // columns exchanged.
            MarkColumnNearColumn(data + columns[c], data + columns[c + 1], data + columns[d],
                                 data + columns[d + 1], reach, near);
            MarkColumnNearColumn(data + columns[d], data + columns[d + 1], data + columns[c],
                                 data + columns[c + 1], reach, near);
        }
    }
}
