#pragma once

#include "GridCellStore.h"
#include "GridColors.h"
#include "GridColumns.h"
#include "GridSortTypes.h"
#include "GridUnitRoutines.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class QObject;
class TCellEditor;
class TClipboardPort;
class TSGUndoRedo;

// Extra options of the grid (bit number = position in the set).
enum TGridOptionEx {
    goExImmediateEditMode = 0,
    goExMultiLine = 1,
    goExMultiLineOnlyForHeader = 2,
    goExUsePasteDelimCharTab = 3,
    goExUsePasteDelimCharComma = 4,
    goExUsePasteDelimCharSpace = 5,
    goExHilightColTitle = 6,
    goExHilightRow = 7
};
using TGridOptionsEx = std::uint8_t;
constexpr TGridOptionsEx DefaultGridOptionsEx = 217;
constexpr bool HasOptionEx(TGridOptionsEx Options, TGridOptionEx Option) {
    return (Options >> Option) & 1U;
}

using TGridCoordArray = std::vector<QPoint>;
using TProgressProc = std::function<void(int Row)>;
enum TPointPosType { pptTopLeft, pptBottomRight, pptLeftBottom, pptRightTop };

// The width of a text in a font at a density; the view measures with the
// toolkit's fonts, tests with a fixed advance.
class TGridTextMeasurer {
public:
    virtual int TextWidth(const QString& Text, const QFont& Font, int PPI) const = 0;

protected:
    ~TGridTextMeasurer() = default;
};
// The measurer of the toolkit's font metrics (a GUI application must exist).
const TGridTextMeasurer& FontTextMeasurer();

// The limits a row or column count may not pass.
constexpr int MaxGridRowCount = 16777216;
constexpr int MaxGridColCount = 16384;
// The most pairs of equal texts a duplicate check lists.
constexpr int MaxDuplicatePairs = 1'000'000;

// The data grid without its window: cells, typed columns, the numbering
// column, the row-count rules, the permission predicates, the emptiness
// queries, the row and column operations and the calls to an undo recorder.
// The view owns one and draws it, and turns keys and mouse into its calls.
// No operation fails on a bad index, count or rectangle: it does nothing or
// answers its neutral value.
class TXStringGridCore {
public:
    explicit TXStringGridCore(const QString& Name = QString(), int PPI = 96);
    TXStringGridCore(const TXStringGridCore&) = delete;
    TXStringGridCore& operator=(const TXStringGridCore&) = delete;
    ~TXStringGridCore();

    const QString& Name() const { return FName; }
    int PPI() const { return FPPI; }
    // The text inset follows the density.
    void SetPPI(int Value) {
        FPPI = Value;
        FPix2 = GridScaleToPPI(2, Value);
    }
    const TGridTextMeasurer& Measurer() const { return *FMeasurer; }
    void SetMeasurer(const TGridTextMeasurer& Measurer) { FMeasurer = &Measurer; }

    // Size. A row count not above FixedRows, a column count not above
    // FixedCols, or counts above the limits are refused: false, no change.
    int RowCount() const { return FCells.RowCount(); }
    bool SetRowCount(int Value);
    int ColCount() const { return FCells.ColCount(); }
    bool SetColCount(int Value);
    int FixedRows() const { return FFixedRows; }
    bool SetFixedRows(int Value);
    int FixedCols() const { return FFixedCols; }
    bool SetFixedCols(int Value);
    // Every column, and each one added later, takes the default width.
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FCells.DefaultRowHeight(); }
    void SetDefaultRowHeight(int Value) { FCells.SetDefaultRowHeight(Value); }
    // The pixels of the lines between the cells (drawn that many times); a
    // new width moves the cells, and OnGridLinesChanged tells the view.
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int Value);
    int RowHeights(int ARow) const { return FCells.RowHeight(ARow); }
    void SetRowHeights(int ARow, int Value);
    std::vector<int> ColumnsWidth() const;
    // Widths of the first columns; an empty or too long array changes nothing.
    void SetColumnsWidth(const std::vector<int>& Widths);

    // Direct cell access, unrecorded; outside the grid reads are empty and
    // writes do nothing.
    const QString& Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& Value);
    void SetCells(int ACol, int ARow, QString&& Value);
    TCellObject Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, TCellObject Value);
    // Recorded writes: the recorder hears of a real change only.
    void SetCell(int ACol, int ARow, const QString& Value);
    void SetObject(int ACol, int ARow, TCellObject Value);
    // The text as shown: the column editor's format applied to a data cell.
    QString GetFormatedCells(int ACol, int ARow) const;
    QString FormatedCells(int ACol, int ARow) const { return GetFormatedCells(ACol, ARow); }
    QString FormatTextAt(int ACol, int ARow, const QString& Text) const;

    // Cursor and selection (the view moves them and reports moves through
    // SelectionMoved).
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    const TGridRect& Selection() const { return FSelection; }
    // The cursor on one cell, selected alone.
    void FocusCell(int ACol, int ARow);
    void SetSelection(const TGridRect& Rect);
    // The selection between an anchor cell and the cursor cell, each clamped
    // to the white rectangle; the cursor stays at its corner.
    void SelectRange(int AnchorCol, int AnchorRow, int ACol, int ARow);
    // The selection widened to hold Rect as well as the cursor cell, which
    // stays where it is.
    void SelectAroundCursor(const TGridRect& Rect);
    // The selection within the white rectangle.
    TGridRect SelRect() const;
    // Each coordinate limited to the white rectangle; the order is kept.
    TGridRect AdjustSelGridRect(const TGridRect& Rect) const;
    // Clamped as above, with left <= right and top <= bottom.
    TGridRect NormalizedSelection(const TGridRect& Rect) const;
    int TopRow() const { return FTopRow; }
    void SetTopRow(int Value) { FTopRow = Value; }

    TXStringColumns& Columns() { return FColumns; }
    const TXStringColumns& Columns() const { return FColumns; }
    void SetColumns(const TXStringColumns& Source) { FColumns.Assign(Source); }

    TGridOptionsEx OptionsEx() const { return FOptionsEx; }
    void SetOptionsEx(TGridOptionsEx Value) { FOptionsEx = Value; }
    int MaxRowCount() const { return FMaxRowCount; }
    void SetMaxRowCount(int Value);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    const QFont& Font() const { return FFont; }
    QColor FontColor() const { return FFontColor; }
    void SetFont(const QFont& Font, const QColor& FontColor);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value) { FColor = Value; }
    QColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(const QColor& Value) { FFixedColor = Value; }
    QColor FixedLineColor() const { return FFixedLineColor; }
    void SetFixedLineColor(const QColor& Value) { FFixedLineColor = Value; }
    QColor GridLineColor() const { return FGridLineColor; }
    // The first colour ever written is kept as the initial one.
    void SetGridLineColor(const QColor& Value);
    QColor SavedFontColor() const { return FSavedFontColor; }
    QColor XclGrayText() const { return FXclGrayText; }
    QColor XclHighlight() const { return FXclHighlight; }
    QColor XclHighlightText() const { return FXclHighlightText; }
    // The selection colours and the disabled text colour of the active style.
    void SetXclColors(const QColor& Highlight, const QColor& HighlightText, const QColor& GrayText);
    // Takes the colours of the active style: selection and grey text,
    // the colours the grid and each column kept from their creation, the
    // fixed colour, and a grid line colour apart from the cells' when the
    // first one given was the button shadow.
    void SetStyleColors(const TGridStyleColors& Style);
    int Pix2() const { return FPix2; }

    // The recorder is not owned; assigning binds it to this grid and clears it.
    TSGUndoRedo* SGUndoRedo() const { return FSGUndoRedo; }
    void SetSGUndoRedo(TSGUndoRedo* Value);

    // Numbering column.
    int NumberingForCol() const { return FNumberingForCol; }
    void SetNumberingForCol(int Value);
    int NumberingStartNo() const { return FNumberingStartNo; }
    void SetNumberingStartNo(int Value);
    // Whether renumbering widens the numbering column to its last number;
    // switching it on renumbers.
    bool NumberingAutosizeCol() const { return FNumberingAutosizeCol; }
    void SetNumberingAutosizeCol(bool Value);
    void RenumColumn(int ACol);
    void StopNumberingColumn();
    void AllowNumberingColumn();
    // The numbering column's smallest width is taken at the first focus entry.
    void TakeNumberingColWidth();
    // That smallest width once taken, else 0; set by a restored layout and a
    // density change.
    int NumberingColWidth() const { return FIsFirstEnter ? 0 : FNumberingColWidth; }
    void SetNumberingColWidth(int Value);

    // Plain state kept for the operations and the owner.
    // The widget that shows this grid, for the column editors' in-place controls.
    QObject* View() const { return FView; }
    void SetView(QObject* View) { FView = View; }
    TCellEditor* CellEditor() const { return FCellEditor; }
    void SetCellEditor(TCellEditor* Editor) { FCellEditor = Editor; }
    int EditCol() const { return FEditCol; }
    int EditRow() const { return FEditRow; }
    void SetEditCell(int ACol, int ARow);
    QChar LastChar = QChar();
    QString IntrCell;
    bool Modified = false;
    bool ChangeCell = true;
    bool SaveObjIdxComboAtPaste = false;
    bool ColumnsIsInverted = false;
    QString AllocFileName;
    int AllocIdxEnc = 2;
    bool ClearObjects = true;
    bool StopSelectAux = false;
    TGridCoordArray ReplacedTextCells;
    bool StopSizeChanged = false;

    // Events, each called only when set.
    std::function<void()> OnEndUpdate;
    std::function<void(const TGridCoordArray& ChangedCells)> OnEndReplaceText;
    std::function<void(int AColCount, int ARowCount)> OnSizeChanged;
    std::function<void(const TGridRect& OldSel, const TGridRect& NewSel)> OnSelectionMoved;
    std::function<void()> OnColWidthsChanged;
    std::function<void()> OnRowHeightsChanged;
    std::function<void()> OnInitializeUndoRedo;
    std::function<void()> OnFinalizeUndoRedo;
    void DoEndUpdate();
    void DoInitiatlizeUndoRedo();
    void DoFinalizeUndoRedo();

    // The view reports each move of the selection (the grid's own cursor
    // moves report nothing).
    void SelectionMoved(const TGridRect& OldSel);

    // Permission predicates.
    bool GetPossibleToAddRow(int ARow) const;
    bool GetPossibleToDelRow(int ARow) const;
    bool GetPossibleToMoveUpRow(int ARow) const;
    bool GetPossibleToMoveDownRow(int ARow) const;
    bool GetPossibleToInsertRow();
    bool GetPossibleToSwapRows(bool DirectionDown);
    bool GetPossibleToSwapColumns(bool DirectionRight);
    bool EnabledToDelete() const;
    bool EnabledToCut() const { return EnabledToDelete(); }
    bool EnabledToCopy() const { return true; }
    // ClipboardHasText is the clipboard's answer.
    bool EnabledToPaste(bool ClipboardHasText) const {
        return ClipboardHasText && EnabledToDelete();
    }
    bool EnabledToInvert() const;

    // Queries.
    bool IsEmpty() const;
    bool RowIsEmpty(int ARow) const;
    bool ColIsEmpty(int ACol) const;
    int GetFirstEmptyRow() const;
    int GetNotEmptyLastRow() const;
    bool RowsIsEqual(int ARow1, int ARow2) const;
    TGridRect GetWhiteRect() const;
    bool IsWhiteColumn(int ACol) const;
    bool IsWhiteRow(int ARow) const;

    // Row and column operations.
    void InsertRow(int ARow);
    void DeleteRow(int ARow, bool DelRow1, bool ASelectRow);
    void DeleteAllRows(bool DelFixedRows, bool ClearLockedForChanges);
    void DeleteEmptyRows();
    void ClearRow(int ARow, bool ClearFixedCols, bool ForceClearLocked, bool SaveUndoRedo);
    void ClearCol(int ACol, bool ClearFixedRows, bool AClearObjects, bool SaveUndoRedo);
    void ClearAllCells(bool ClearFixedRows, bool ClearFixedCols, bool ForceClearLocked,
                       bool SaveUndoRedo);
    void ClearSelection(bool ForceClearLocked);
    void SetTextToSelection(const QString& Value, bool CheckEditPermison, bool AClearObjects,
                            bool ForceClearLocked, bool RemoveGhili);
    bool SwapRows(int FromIndex, int ToIndex, bool MoveSelection);
    bool SwapColumns(int FromIndex, int ToIndex, bool MoveSelection);
    // Rotations: the row or column at FromIndex goes to ToIndex, those
    // between shift by one; heights and widths travel with them.
    void MoveRow(int FromIndex, int ToIndex);
    void MoveColumn(int FromIndex, int ToIndex);
    void ReverseRows();
    void ReverseSelection();
    void InvertColumns(int IdxCol1, int IdxCol2, bool InvertHeader,
                       const TProgressProc& ProgressProc);
    void MultiplyCol(int FromCol, int ToCol, bool CopyFixedRows);
    void CopyGridToStringList(QStringList& StringList, bool ClearEmptyRows, QChar chDesp,
                              int maxRows) const;
    void LoadFromStringList(const QStringList& StringList, QChar chDesp, int maxRows);
    void LoadFromXStringGrid(const TXStringGridCore& AXStringGrid, int maxRows);
    void CopyColWidths(const TXStringGridCore& XStringGrid);
    int GetColumnsWidths(int FromCol, int ToCol) const;
    void GetColArray(int ACol, int FromRow, int ToRow, bool UpCase, bool LoadFormated,
                     QStringList& LstStrCol) const;
    QString GetCsvRowTexts(int ARow, const QString& chCsv) const;

    // Copy, cut and paste of cell blocks as clipboard text (GridPaste.cpp).
    // The clipboard is the port set, else the system's.
    TClipboardPort& ClipboardPort() const;
    void SetClipboardPort(TClipboardPort* Port) { FClipboardPort = Port; }
    QString GetTextsFromRect(const TGridRect& SelRect, bool Formated) const;
    QString GetSelectedTexts(bool Formated) const;
    void CopySelectionToClipBoard();
    void CutSelection(bool CopyToClipbrd, bool ForceClearLocked);
    // The clipboard paste; the handler (may be empty) restores the objects
    // the owner keeps with its clipboard data.
    void PasteAndSelect(const std::function<void(TXStringGridCore&)>& AddObjectsFromClipboard);
    void PasteAndSelect(const QString& FromTexts, bool UseSelect);
    void PasteAndSelect(const QStringList& LstRowStr, bool UseSelect);
    TGridRect GetGridRectAfterPaste(const QStringList& LstRowStr);
    // Fields of the last paste that lay past the last column and were left
    // out; a paste that leaves some out tells OnPasteFieldsDropped.
    int PasteDroppedFields() const { return FPasteDroppedFields; }
    std::function<void(int Count)> OnPasteFieldsDropped;
    void GetSelectedObjects(std::vector<TCellObject>& SelObjects, int& SelWidth,
                            int& SelHeight) const;
    void GetSelectedObjects(std::vector<TCellObject>& SelObjects, std::vector<int>& SelCols,
                            int& SelWidth, int& SelHeight) const;
    void PasteObjects(const std::vector<TCellObject>& SelObjects, int SelWidth, int SelHeight);

    // Search and replace (GridSearch.cpp).
    bool FindText(const QString& TextToFind, bool& HasTextInside, bool OnlyAscii,
                  bool CaseSensitive, bool FindNext, bool SelectText, bool StartFromFirstPos,
                  bool InSelection);
    bool FindTextInAllCeels(const QString& TextToFind, bool OnlyAscii, bool CaseSensitive,
                            bool InSelection, bool OnlyFormated, int& CountFinded,
                            TGridCoordArray& CellList);
    bool ReplaceTextInCell(int ICol, int IRow, const QString& TextToFind,
                           const QString& TextForReplace, bool CaseSensitive, bool ReplaceAll,
                           int& CountReplace);
    bool ReplaceTextInAllCells(const QString& TextToFind, const QString& TextForReplace,
                               bool CaseSensitive, bool InSelection, int& CountReplace);
    // The view's part of a search: ending the in-place editing, and opening
    // the column's text editor on a cell with the found characters selected.
    std::function<void()> OnEndEditing;
    std::function<void(int ACol, int ARow, int SelStart, int SelLength)> OnEditFoundText;
    // The view's part of a new line width: drawing the grid again.
    std::function<void()> OnGridLinesChanged;

    // Lookups and duplicate checks (GridSearch.cpp).
    int FindRowPosFromCol(const QString& CellText, int ACol, int FromRow, int ToRow) const;
    int FindRowPosFromCol(const QString& CellText, int ACol) const;
    int FindRowPosFromCol(TCellObject IntObj, int ACol, int FromRow, int ToRow) const;
    int FindRowPosFromCol(TCellObject IntObj, int ACol) const;
    // At most MaxDuplicatePairs pairs are listed.
    bool CheckMultipleValuesOnCol(const std::function<void(const TXStringGridCore&)>& AOnProgress,
                                  bool UpCase, bool CheckFormated, int ACol, int FromRow, int ToRow,
                                  const QStringList& LstAvoidStr, std::vector<int>& LstRowsFrom,
                                  std::vector<int>& LstRowsTo) const;
    bool CheckMultipleValuesOnCol(const std::function<void(const TXStringGridCore&)>& AOnProgress,
                                  bool UpCase, bool CheckFormated, int ACol, int FromRow, int ToRow,
                                  const QStringList& LstAvoidStr, int& OutRowFrom,
                                  int& OutRowTo) const;
    bool SameValueOnCol(bool UpCase, bool CheckFormated, int ACol, int FromRow, int ToRow,
                        const QString& Value) const;

    // Sorts (GridSort.cpp); rows with equal keys keep their order.
    void SortTable(int ACol, int AColDependent, TColSortType ColSortType,
                   TColSortType ColSortTypeDependent, bool Ascending, bool SelectUpperCell);
    void SortTableByObjectInt(int ACol, bool Ascending, bool SelectUpperCell);
    void SortColumn(int ACol, const TCompareProc& Compare, const TSwapProc& Swap);
    void QuickSortRows(int ACol, int L, int R, const TCompareProc& Compare, const TSwapProc& Swap);

    // True while a recorder is assigned and recording.
    bool RecorderActive() const;
    // The work between BeginRecord(Flag) and EndRecord(Flag) of an active
    // recorder; the end is recorded also when the work fails.
    void InRecordBracket(bool Flag, const std::function<void()>& DoWork);

private:
    friend class TXStringColumnItem;
    // What the grid does after its counts changed (columns follow, new cells
    // empty, renumbering, event, recorder).
    void SizeChanged(int OldColCount, int OldRowCount);
    bool Resize(int AColCount, int ARowCount);
    void ColumnMoved(int FromIndex, int ToIndex);
    void RowMoved(int FromIndex, int ToIndex);
    void ColWidthsChanged();
    void RowHeightsChanged();
    // Count rows from ARow removed, then the size-change steps.
    void RemoveRows(int ARow, int Count);
    // Texts and objects of every column of the row.
    void ClearWholeRow(int ARow);
    void ClampCursor();
    int NumberingWidth() const;
    bool ColumnLocked(int ACol) const;
    bool ColumnTakesText(int ACol, const QString& Value, bool CheckEditPermison,
                         bool ForceClearLocked) const;
    void ClearCell(int ACol, int ARow, bool ClearText);
    // The rectangle a paste of the rows' fields fills, growing the rows it
    // needs; with Write the fields are written too.
    TGridRect PasteBlock(const QList<QStringList>& Rows, bool Write);
    void PasteRows(const QList<QStringList>& Rows, bool UseSelect);
    TGridRect RectAfterPaste(const QList<QStringList>& Rows);
    // The data cells of every data row move to their place in the order: row
    // FixedRows + k receives old data row FixedRows + Order[k].
    void PermuteDataRows(const std::vector<int>& Order);
    // The old cursor row's new place, or the first data row, becomes the cursor row.
    void PlaceCursorAfterSort(const std::vector<int>& Order, bool SelectUpperCell);
    // The work with an active recorder paused.
    void WithRecorderPaused(const std::function<void()>& DoWork);

    QString FName;
    int FPPI;
    const TGridTextMeasurer* FMeasurer;
    TGridCellStore FCells;
    std::vector<int> FColWidths;
    int FFixedRows = 1;
    int FFixedCols = 1;
    int FDefaultColWidth = 64;
    int FGridLineWidth = 1;
    int FCol = 1;
    int FRow = 1;
    int FTopRow = 1;
    TGridRect FSelection{1, 1, 1, 1};
    TXStringColumns FColumns;
    TGridOptionsEx FOptionsEx = DefaultGridOptionsEx;
    int FMaxRowCount = 0;
    bool FEnabled = true;
    QFont FFont;
    QColor FFontColor = GridColorWindowText();
    QColor FColor = GridColorWindow();
    QColor FFixedColor = GridColorBtnFace();
    QColor FFixedLineColor = QColor(0, 0, 0);
    QColor FGridLineColor = GridColorBtnShadow();
    QColor FInitialGridLineColor = GridColorBtnShadow();
    bool FInitialGridLineColorStored = false;
    QColor FSavedFontColor = GridColorWindowText();
    bool FUseInitialWindowsColor = true;
    bool FUseInitialWindowTextColor = true;
    QColor FXclGrayText = GridColorGrayText();
    QColor FXclHighlight = GridColorHighlight();
    QColor FXclHighlightText = GridColorHighlightText();
    int FPix2;
    TSGUndoRedo* FSGUndoRedo = nullptr;
    TClipboardPort* FClipboardPort = nullptr;
    QObject* FView = nullptr;
    TCellEditor* FCellEditor = nullptr;
    int FPasteDroppedFields = 0;
    int FEditCol = 0;
    int FEditRow = 0;
    int FNumberingForCol = -1;
    int FNumberingStartNo = 1;
    bool FNumberingAutosizeCol = true;
    int FNumberingColWidth = 64;
    int FSaveColForNumbering = -1;
    bool FStopNumberingIsUsed = false;
    bool FIsFirstEnter = true;
};
