#pragma once

#include <cstdint>
#include <vector>

// A uniform grid of cells over the plane that narrows the search for the
// points inside a window. A point falls in cell (floor(x / sizeX),
// floor(y / sizeY)); quotients beyond the cell range are clamped, never
// wrapped, so the cell of a coordinate never decreases as the coordinate grows
// and the cells covering a window [xlo, xhi] x [ylo, yhi] hold every point
// with xlo <= x <= xhi and ylo <= y <= yhi, whatever the coordinates (huge,
// infinite) or the cell sizes (tiny, zero, infinite, not a number: one column
// of cells then serves that axis). A point with a not-a-number coordinate sits
// in cell 0 of that axis; it lies in no window, and callers test every point
// the grid gives them anyway.
//
// A tag splits the points into classes that never meet (a hash of the name,
// for example); a window is searched for one tag at a time.
class PointCellGrid {
public:
    PointCellGrid(double sizeX, double sizeY);

    // Points are added first, then Build runs once before the searches.
    void Add(int index, double x, double y, std::uint64_t tag = 0);
    // A point by its cell (CellX, CellY).
    void AddToCell(int index, std::int64_t cx, std::int64_t cy, std::uint64_t tag = 0);
    // Points added in the order of their cells, tags and indexes are not
    // sorted again.
    void Build();

    // Calls visit(index) for every point of the tag in the cells that cover
    // the window; the points of one cell come in increasing index order, the
    // cells in no defined order. Points outside the window may come too.
    template <typename Visit>
    void ForEachInWindow(double xlo, double xhi, double ylo, double yhi, std::uint64_t tag,
                         Visit&& visit) const {
        const std::int64_t cx0 = CellX(xlo), cx1 = CellX(xhi);
        const std::int64_t cy0 = CellY(ylo), cy1 = CellY(yhi);
        if (cx0 > cx1 || cy0 > cy1)
            return;
        if (double(cx1 - cx0 + 1) * double(cy1 - cy0 + 1) > double(FEntries.size())) {
            // A window wider than the occupied cells: a scan of the points.
            for (const Entry& entry : FEntries) {
                if (entry.tag == tag && entry.cx >= cx0 && entry.cx <= cx1 && entry.cy >= cy0 &&
                    entry.cy <= cy1)
                    visit(entry.index);
            }
            return;
        }
        for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
            for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
                const Slot* slot = FindSlot(cx, cy, tag);
                if (slot == nullptr)
                    continue;
                for (int k = slot->begin; k < slot->end; ++k)
                    visit(FEntries[std::size_t(k)].index);
            }
        }
    }

    std::int64_t CellX(double x) const { return CellIndex(x, FSizeX); }
    std::int64_t CellY(double y) const { return CellIndex(y, FSizeY); }

    // A point in a cell, for CellsNearOthers.
    struct CellPoint {
        std::int64_t cx;
        std::int64_t cy;
        int index;
    };
    // Marks (near[index] = 1, near sized by the caller) every point whose
    // cell lies within reach cells of another point's cell in both axes,
    // whatever their tags: one sort of the cells and sweeps along it, no
    // search per point. The points are left sorted by cell, those of a cell in
    // the order they came in.
    static void MarkCellsNearOthers(std::vector<CellPoint>& points, std::int64_t reach,
                                    std::vector<char>& near);

private:
    struct Entry {
        std::int64_t cx;
        std::int64_t cy;
        std::uint64_t tag;
        int index;
    };
    // One occupied cell of a tag: its points are FEntries[begin, end); the
    // high half of its hash spares most comparisons with the entries.
    struct Slot {
        std::uint32_t check = 0;
        int begin = -1;
        int end = -1;
    };

    static std::int64_t CellIndex(double value, double size);
    static std::uint64_t SlotHash(std::int64_t cx, std::int64_t cy, std::uint64_t tag);
    const Slot* FindSlot(std::int64_t cx, std::int64_t cy, std::uint64_t tag) const;

    double FSizeX;
    double FSizeY;
    std::vector<Entry> FEntries; // sorted by cell and tag by Build
    std::vector<Slot> FSlots;    // open addressing; begin -1 marks a free slot
    std::uint64_t FSlotMask = 0;
};
