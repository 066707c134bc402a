#pragma once

#include "GridCellStore.h"
#include "GridUnitRoutines.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <vector>

class QObject;
class TXStringGridCore;

// What an undo recorder of the data grid is told. The grid calls these only
// while a recorder is assigned and its StopRecord is false. This base keeps
// the bookkeeping every recorder needs (the bound grid, the selection before
// and after a change, the column widths, a memory budget); a working undo is
// a descendant that implements the recording operations.
class TSGUndoRedo {
public:
    TSGUndoRedo() = default;
    TSGUndoRedo(const TSGUndoRedo&) = delete;
    TSGUndoRedo& operator=(const TSGUndoRedo&) = delete;
    virtual ~TSGUndoRedo() = default;

    TXStringGridCore* XStringGrid() const { return FXStringGrid; }
    // Binds the grid and takes its selection and column widths.
    void SetXStringGrid(TXStringGridCore* Grid);

    std::uint64_t MaxMemSizeInMB() const { return FMaxMemSizeInMB; }
    // A budget of 0 stops recording.
    void SetMaxMemSizeInMB(std::uint64_t Value);
    void SetMaxMemSize(std::uint64_t Value);

    bool StopRecord() const { return FStopRecord; }
    void SetStopRecord(bool Value) { FStopRecord = Value; }
    bool StopSelect() const { return FStopSelect; }
    // Always true while the budget is 0.
    void SetStopSelect(bool Value);

    const std::vector<std::int32_t>& LastColWidths() const { return FLastColWidths; }
    const TGridRect& OldSelGridRect() const { return FOldSelGridRect; }
    void SetOldSelGridRect(const TGridRect& Rect) { FOldSelGridRect = Rect; }
    const TGridRect& NewSelGridRect() const { return FNewSelGridRect; }
    void SetNewSelGridRect(const TGridRect& Rect) { FNewSelGridRect = Rect; }

    // The bound grid's selection as the old selection.
    void SetOldSelGridRect();
    // The width of every column of the bound grid; nothing without a grid.
    void SaveColWidthsTo(std::vector<std::int32_t>& AColWidths) const;
    void SaveLastColWidths() { SaveColWidthsTo(FLastColWidths); }

    int RedoCount() const { return GetRedoCount(); }
    int UndoCount() const { return GetUndoCount(); }

    virtual void ApplyMaxMemSize(std::uint64_t Value) = 0;
    virtual int GetRedoCount() const { return 0; }
    virtual int GetUndoCount() const { return 0; }
    // A descendant empties its stacks and calls this.
    virtual void Clear() { SetOldSelGridRect(); }

    virtual void BeginRecord(bool AddInitializeEvent) = 0;
    virtual void EndRecord(bool AddFinalizeEvent) = 0;
    virtual void SelectionMoved(TXStringGridCore* Sender, const TGridRect& OldSel,
                                const TGridRect& NewSel) = 0;
    virtual void CellObjectChanged(int ACol, int ARow, TCellObject OldObject,
                                   TCellObject NewObject) = 0;
    virtual void CellChanged(int ACol, int ARow, const QString& OldTextCell,
                             const QString& NewTextCell) = 0;
    virtual void CellStreamChanged(int ACol, int ARow, const QByteArray& OldStream,
                                   const QByteArray& NewStream) = 0;
    virtual void ControlStreamChanged(QObject* Sender, const QByteArray& OldStream,
                                      const QByteArray& NewStream) = 0;
    virtual void ControlTextChanged(QObject* Sender, const QString& OldStr,
                                    const QString& NewStr) = 0;
    virtual void ControlPointChanged(QObject* Sender, const QPoint& OldPnt,
                                     const QPoint& NewPnt) = 0;
    virtual void RowMoved(int FromIndex, int ToIndex) = 0;
    virtual void ColumnMoved(int FromIndex, int ToIndex) = 0;
    virtual void ColWidthsChanged() = 0;
    virtual void SizeChanged(int OldColCount, int OldRowCount, int NewColCount,
                             int NewRowCount) = 0;
    virtual void InsertRow(int ARow) = 0;
    virtual void DeleteRow(int ARow, bool DelRow1, bool SelectRow) = 0;
    virtual void SwapRows(int AFromIndex, int AToIndex, bool MoveSelection) = 0;
    virtual void SwapColumns(int AFromIndex, int AToIndex, bool MoveSelection) = 0;
    virtual void SelectionChangedSaveOld(const TGridRect& AFromRect) = 0;
    virtual void SelectionChangedSaveNewTo(const TGridRect& AToRect) = 0;
    virtual void SelectionChangedSaveNew() = 0;
    virtual void CutSelectionSaveOld(const TGridRect& AFromRect) = 0;
    virtual void CutSelectionSaveNew() = 0;

private:
    TXStringGridCore* FXStringGrid = nullptr;
    std::uint64_t FMaxMemSizeInMB = 2048;
    std::vector<std::int32_t> FLastColWidths;
    TGridRect FOldSelGridRect;
    TGridRect FNewSelGridRect;
    bool FStopRecord = true;
    bool FStopSelect = false;
};
