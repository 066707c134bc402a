#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// The element at From of a sequence goes to To, those between shift by one
// toward From's place: the rotation behind every row and column move.
template <typename Iterator> void MoveElement(Iterator Begin, int From, int To) {
    if (From < To)
        std::rotate(Begin + From, Begin + From + 1, Begin + To + 1);
    else if (From > To)
        std::rotate(Begin + To, Begin + From, Begin + From + 1);
}

// The object of a cell: the program stores small integers there (a drop-down
// item index + 1, for instance), never owned objects; 0 is "no object".
using TCellObject = std::int32_t;
constexpr TCellObject NoCellObject = 0;

// The cells of a grid, built for a million rows. Each row is a slot of
// ColCount texts and objects; slots lie in contiguous arrays of 256 slots,
// so growing never moves the texts already stored. The grid's rows are
// handles to slots: inserting, deleting and moving rows moves 4-byte handles
// and never copies a text. Slots of deleted rows are reused. Row heights are
// a default plus the few rows that differ, kept by slot so they travel with
// their rows.
class TGridCellStore {
public:
    int ColCount() const { return FColCount; }
    int RowCount() const { return static_cast<int>(FRows.size()); }
    bool IsCell(int ACol, int ARow) const {
        return ACol >= 0 && ACol < FColCount && ARow >= 0 && ARow < RowCount();
    }

    // The cells of both old and new range keep their contents; new ones are empty.
    void Resize(int AColCount, int ARowCount);

    // Callers pass a valid cell.
    const QString& Text(int ACol, int ARow) const { return RowTexts(Slot(ARow))[ACol]; }
    QString& Text(int ACol, int ARow) { return RowTexts(Slot(ARow))[ACol]; }
    TCellObject Object(int ACol, int ARow) const { return RowObjects(Slot(ARow))[ACol]; }
    TCellObject& Object(int ACol, int ARow) { return RowObjects(Slot(ARow))[ACol]; }

    // Count empty rows before ARow (0 .. RowCount).
    void InsertRows(int ARow, int Count);
    // Count rows from ARow, which the caller keeps within the grid.
    void EraseRows(int ARow, int Count);
    // Every row from FirstRow for which Remove(row) is true, in one pass; the
    // number removed.
    template <typename Predicate> int EraseRowsIf(int FirstRow, Predicate Remove);
    // The row at FromIndex goes to ToIndex, the rows between shift by one.
    void MoveRow(int FromIndex, int ToIndex);
    void SwapRows(int ARow1, int ARow2);
    // The rows from First on take a new order: element k of Order is the row,
    // counted from First, that goes to First + k. Row heights stay at their
    // places.
    void PermuteRows(int First, const std::vector<int>& Order);
    // The same for the cells of two columns in every row.
    void MoveColumn(int FromIndex, int ToIndex);
    void SwapColumns(int ACol1, int ACol2);

    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Height) { FDefaultRowHeight = Height; }
    int RowHeight(int ARow) const;
    void SetRowHeight(int ARow, int Height);

private:
    static constexpr std::uint32_t ChunkSlots = 256;
    struct TChunk {
        std::unique_ptr<QString[]> Texts;
        std::unique_ptr<TCellObject[]> Objects;
    };

    std::uint32_t Slot(int ARow) const { return FRows[static_cast<std::size_t>(ARow)]; }
    std::size_t SlotOffset(std::uint32_t ASlot) const {
        return static_cast<std::size_t>(ASlot % ChunkSlots) * static_cast<std::size_t>(FColCount);
    }
    QString* RowTexts(std::uint32_t ASlot) const {
        return FChunks[ASlot / ChunkSlots].Texts.get() + SlotOffset(ASlot);
    }
    TCellObject* RowObjects(std::uint32_t ASlot) const {
        return FChunks[ASlot / ChunkSlots].Objects.get() + SlotOffset(ASlot);
    }
    // A chunk of empty cells for ChunkSlots slots of AColCount cells.
    static TChunk NewChunk(int AColCount);
    // Fills Slots with free slots, reused first, then new ones.
    void TakeSlots(std::vector<std::uint32_t>& Slots);
    void FreeSlot(std::uint32_t Slot);

    int FColCount = 0;
    std::vector<TChunk> FChunks;
    std::vector<std::uint32_t> FRows;
    std::vector<std::uint32_t> FFreeSlots;
    std::uint32_t FSlotCount = 0;
    int FDefaultRowHeight = 24;
    std::unordered_map<std::uint32_t, int> FRowHeights;
};

template <typename Predicate> int TGridCellStore::EraseRowsIf(int FirstRow, Predicate Remove) {
    std::size_t Kept = static_cast<std::size_t>(FirstRow);
    for (std::size_t Row = Kept; Row < FRows.size(); ++Row) {
        if (Remove(static_cast<int>(Row)))
            FreeSlot(FRows[Row]);
        else
            FRows[Kept++] = FRows[Row];
    }
    const int Removed = static_cast<int>(FRows.size() - Kept);
    FRows.resize(Kept);
    return Removed;
}
