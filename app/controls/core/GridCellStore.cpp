#include "GridCellStore.h"

#include <algorithm>
#include <utility>

void TGridCellStore::Resize(int AColCount, int ARowCount) {
    const auto NewRows = static_cast<std::size_t>(std::max(ARowCount, 0));
    const int NewCols = std::max(AColCount, 0);
    if (NewCols != FColCount) {
        // Rebuild with the new slot width; the slots come out in row order.
        const std::size_t KeptRows = std::min(FRows.size(), NewRows);
        const auto Width = static_cast<std::size_t>(NewCols);
        std::vector<QString> Texts(KeptRows * Width);
        std::vector<TCellObject> Objects(KeptRows * Width, NoCellObject);
        std::unordered_map<std::uint32_t, int> Heights;
        const int KeptCols = std::min(FColCount, NewCols);
        for (std::size_t Row = 0; Row < KeptRows; ++Row) {
            for (int Col = 0; Col < KeptCols; ++Col) {
                Texts[Row * Width + static_cast<std::size_t>(Col)] =
                    std::move(FTexts[Cell(Col, static_cast<int>(Row))]);
                Objects[Row * Width + static_cast<std::size_t>(Col)] =
                    FObjects[Cell(Col, static_cast<int>(Row))];
            }
            if (const auto Found = FRowHeights.find(FRows[Row]); Found != FRowHeights.end())
                Heights.emplace(static_cast<std::uint32_t>(Row), Found->second);
        }
        FTexts = std::move(Texts);
        FObjects = std::move(Objects);
        FRowHeights = std::move(Heights);
        FColCount = NewCols;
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

std::uint32_t TGridCellStore::TakeSlot() {
    if (!FFreeSlots.empty()) {
        const std::uint32_t Slot = FFreeSlots.back();
        FFreeSlots.pop_back();
        return Slot;
    }
    const std::uint32_t Slot = FSlotCount++;
    FTexts.resize(FTexts.size() + static_cast<std::size_t>(FColCount));
    FObjects.resize(FObjects.size() + static_cast<std::size_t>(FColCount), NoCellObject);
    return Slot;
}

void TGridCellStore::FreeSlot(std::uint32_t Slot) {
    const std::size_t First = static_cast<std::size_t>(Slot) * static_cast<std::size_t>(FColCount);
    for (std::size_t i = First; i < First + static_cast<std::size_t>(FColCount); ++i) {
        FTexts[i] = QString();
        FObjects[i] = NoCellObject;
    }
    FRowHeights.erase(Slot);
    FFreeSlots.push_back(Slot);
}

void TGridCellStore::InsertRows(int ARow, int Count) {
    if (Count <= 0)
        return;
    std::vector<std::uint32_t> Slots(static_cast<std::size_t>(Count));
    for (auto& Slot : Slots)
        Slot = TakeSlot();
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
    const auto From = FRows.begin() + FromIndex;
    const auto To = FRows.begin() + ToIndex;
    if (FromIndex < ToIndex)
        std::rotate(From, From + 1, To + 1);
    else if (FromIndex > ToIndex)
        std::rotate(To, From, From + 1);
}

void TGridCellStore::SwapRows(int ARow1, int ARow2) {
    std::swap(FRows[static_cast<std::size_t>(ARow1)], FRows[static_cast<std::size_t>(ARow2)]);
}

void TGridCellStore::MoveColumn(int FromIndex, int ToIndex) {
    for (int Row = 0; Row < RowCount(); ++Row) {
        const auto Base = static_cast<std::ptrdiff_t>(Cell(0, Row));
        const auto Rotate = [&](auto& Cells) {
            const auto First = Cells.begin() + Base;
            if (FromIndex < ToIndex)
                std::rotate(First + FromIndex, First + FromIndex + 1, First + ToIndex + 1);
            else if (FromIndex > ToIndex)
                std::rotate(First + ToIndex, First + FromIndex, First + FromIndex + 1);
        };
        Rotate(FTexts);
        Rotate(FObjects);
    }
}

void TGridCellStore::SwapColumns(int ACol1, int ACol2) {
    for (int Row = 0; Row < RowCount(); ++Row) {
        std::swap(Text(ACol1, Row), Text(ACol2, Row));
        std::swap(Object(ACol1, Row), Object(ACol2, Row));
    }
}

int TGridCellStore::RowHeight(int ARow) const {
    if (ARow < 0 || ARow >= RowCount())
        return FDefaultRowHeight;
    const auto Found = FRowHeights.find(FRows[static_cast<std::size_t>(ARow)]);
    return Found == FRowHeights.end() ? FDefaultRowHeight : Found->second;
}

void TGridCellStore::SetRowHeight(int ARow, int Height) {
    if (ARow < 0 || ARow >= RowCount())
        return;
    const std::uint32_t Slot = FRows[static_cast<std::size_t>(ARow)];
    if (Height == FDefaultRowHeight)
        FRowHeights.erase(Slot);
    else
        FRowHeights[Slot] = Height;
}
