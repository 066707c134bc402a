/*
 * Keeps a grid's cells in fixed slots and lets FRows say which slot each row shows, so row
 * operations edit slot numbers while column operations shift cells inside each row's slot.
 * TakeSlots hands out slots and FreeSlot returns them already emptied, so a reused slot needs no
 * clearing. Resize rebuilds the chunks only when the column count changes; row counts are adjusted
 * through InsertRows and EraseRows. Heights are keyed by slot, so code that frees, renumbers or
 * reorders slots has to keep FRowHeights in step.
 */
#include "GridCellStore.h"

#include <algorithm>
#include <utility>

// make_unique value-initialises both arrays, so each text starts empty and each object starts as
// 0, which is NoCellObject.
TGridCellStore::TChunk TGridCellStore::NewChunk(int AColCount) {
    const std::size_t Cells =
        static_cast<std::size_t>(ChunkSlots) * static_cast<std::size_t>(AColCount);
    return TChunk{std::make_unique<QString[]>(Cells), std::make_unique<TCellObject[]>(Cells)};
}

void TGridCellStore::Resize(int AColCount, int ARowCount) {
    const auto NewRows = static_cast<std::size_t>(std::max(ARowCount, 0));
    const int NewCols = std::max(AColCount, 0);
    if (NewCols != FColCount) {
        // Rebuild with the new slot width; the slots come out in row order.
        const std::size_t KeptRows = std::min(FRows.size(), NewRows);
        const int KeptCols = std::min(FColCount, NewCols);
        std::vector<TChunk> Chunks;
        std::unordered_map<std::uint32_t, int> Heights;
        for (std::size_t Row = 0; Row < KeptRows; ++Row) {
            if (Row % ChunkSlots == 0)
                Chunks.push_back(NewChunk(NewCols));
            // With 5 new columns, row 300 lands in the second chunk at offset (300 % 256) * 5 =
            // 220.
            const std::size_t Offset = (Row % ChunkSlots) * static_cast<std::size_t>(NewCols);
            QString* Texts = Chunks.back().Texts.get() + Offset;
            TCellObject* Objects = Chunks.back().Objects.get() + Offset;
            const std::uint32_t OldSlot = FRows[Row];
            // RowTexts still computes with the old FColCount and FChunks here, so neither member
            // may change before this loop ends.
            std::move(RowTexts(OldSlot), RowTexts(OldSlot) + KeptCols, Texts);
            std::copy(RowObjects(OldSlot), RowObjects(OldSlot) + KeptCols, Objects);
            if (const auto Found = FRowHeights.find(OldSlot); Found != FRowHeights.end())
                Heights.emplace(static_cast<std::uint32_t>(Row), Found->second);
        }
        FChunks = std::move(Chunks);
        FRowHeights = std::move(Heights);
        FColCount = NewCols;
        // The free slots named places in the old chunks. After the rebuild, slots 0 to KeptRows -
        // 1 are all in use and row n sits in slot n, which is also how Heights was keyed.
        FFreeSlots.clear();
        FSlotCount = static_cast<std::uint32_t>(KeptRows);
        FRows.resize(KeptRows);
        for (std::size_t Row = 0; Row < KeptRows; ++Row)
            FRows[Row] = static_cast<std::uint32_t>(Row);
    }
    if (NewRows > FRows.size())
        InsertRows(RowCount(), static_cast<int>(NewRows - FRows.size()));
    else if (NewRows < FRows.size())
        EraseRows(static_cast<int>(NewRows), static_cast<int>(FRows.size() - NewRows));
}

void TGridCellStore::TakeSlots(std::vector<std::uint32_t>& Slots) {
    std::size_t Taken = 0;
    while (Taken < Slots.size() && !FFreeSlots.empty()) {
        Slots[Taken++] = FFreeSlots.back();
        FFreeSlots.pop_back();
    }
    while (Taken < Slots.size()) {
        // A multiple of 256 means the existing chunks are full, or that there are none yet. After
        // a rebuild with 300 rows, slot 300 still fits the second chunk.
        if (FSlotCount % ChunkSlots == 0)
            FChunks.push_back(NewChunk(FColCount));
        Slots[Taken++] = FSlotCount++;
    }
}

// Empties the slot for its next user. Its height goes too, or the next row given this slot would
// inherit it. FRows is left alone, so the caller must drop the handle.
void TGridCellStore::FreeSlot(std::uint32_t Slot) {
    QString* Texts = RowTexts(Slot);
    TCellObject* Objects = RowObjects(Slot);
    for (int Col = 0; Col < FColCount; ++Col) {
        Texts[Col] = QString();
        Objects[Col] = NoCellObject;
    }
    FRowHeights.erase(Slot);
    FFreeSlots.push_back(Slot);
}

void TGridCellStore::InsertRows(int ARow, int Count) {
    if (Count <= 0)
        return;
    std::vector<std::uint32_t> Slots(static_cast<std::size_t>(Count));
    TakeSlots(Slots);
    FRows.insert(FRows.begin() + ARow, Slots.begin(), Slots.end());
}

void TGridCellStore::EraseRows(int ARow, int Count) {
    if (Count <= 0)
        return;
    const auto First = FRows.begin() + ARow;
    for (auto Row = First; Row != First + Count; ++Row)
        FreeSlot(*Row);
    FRows.erase(First, First + Count);
}

void TGridCellStore::MoveRow(int FromIndex, int ToIndex) {
    MoveElement(FRows.begin(), FromIndex, ToIndex);
}

void TGridCellStore::SwapRows(int ARow1, int ARow2) {
    std::swap(FRows[static_cast<std::size_t>(ARow1)], FRows[static_cast<std::size_t>(ARow2)]);
}

// Order {2, 0, 1} turns slots a, b, c into c, a, b. A height on the middle row belonged to b and
// is handed to a, which now stands there.
void TGridCellStore::PermuteRows(int First, const std::vector<int>& Order) {
    const auto Begin = FRows.begin() + First;
    const std::vector<std::uint32_t> Old(Begin, Begin + static_cast<std::ptrdiff_t>(Order.size()));
    std::vector<std::pair<std::size_t, int>> Heights;
    // The old heights are all taken out before new ones are written, because both sets use the
    // same slots as keys.
    if (!FRowHeights.empty())
        for (std::size_t k = 0; k < Old.size(); ++k)
            if (const auto Found = FRowHeights.find(Old[k]); Found != FRowHeights.end()) {
                Heights.emplace_back(k, Found->second);
                FRowHeights.erase(Found);
            }
    for (std::size_t k = 0; k < Order.size(); ++k)
        Begin[static_cast<std::ptrdiff_t>(k)] = Old[static_cast<std::size_t>(Order[k])];
    for (const auto& [Place, Height] : Heights)
        FRowHeights[Begin[static_cast<std::ptrdiff_t>(Place)]] = Height;
}

// Walks the rows in use only; free slots hold nothing that would need moving.
void TGridCellStore::MoveColumn(int FromIndex, int ToIndex) {
    for (const std::uint32_t RowSlot : FRows) {
        MoveElement(RowTexts(RowSlot), FromIndex, ToIndex);
        MoveElement(RowObjects(RowSlot), FromIndex, ToIndex);
    }
}

void TGridCellStore::SwapColumns(int ACol1, int ACol2) {
    for (const std::uint32_t RowSlot : FRows) {
        std::swap(RowTexts(RowSlot)[ACol1], RowTexts(RowSlot)[ACol2]);
        std::swap(RowObjects(RowSlot)[ACol1], RowObjects(RowSlot)[ACol2]);
    }
}

int TGridCellStore::RowHeight(int ARow) const {
    if (ARow < 0 || ARow >= RowCount())
        return FDefaultRowHeight;
    const auto Found = FRowHeights.find(Slot(ARow));
    return Found == FRowHeights.end() ? FDefaultRowHeight : Found->second;
}

void TGridCellStore::SetRowHeight(int ARow, int Height) {
    if (ARow < 0 || ARow >= RowCount())
        return;
    // A row at the default height keeps no entry, so it follows later changes of the default.
    if (Height == FDefaultRowHeight)
        FRowHeights.erase(Slot(ARow));
    else
        FRowHeights[Slot(ARow)] = Height;
}
