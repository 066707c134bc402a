/*
 * Holds the state of a string grid apart from its painting: cells, column objects, widths, cursor,
 * selection, colours and row numbering. A size change first alters the cells, then clamps the
 * cursor and ends in SizeChanged, which brings the column objects into line, renumbers, calls the
 * handler and tells the undo recorder. SetCells and SetObjects write silently, while SetCell and
 * SetObject also report to the recorder. An attached recorder is addressed only while
 * RecorderActive holds, so pausing it silences these reports.
 */
#include "XStringGridCore.h"

#include "CellEditor.h"
#include "GridUndoRecorder.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

class TFontMetricsMeasurer final : public TGridTextMeasurer {
public:
    int TextWidth(const QString& Text, const QFont& Font, int PPI) const override {
        QFont Scaled(Font);
        // Points become pixels at 72 to the inch, so 9 pt at 96 PPI gives 12 pixels. A font sized
        // in pixels reports no positive point size and is measured as it is.
        if (Font.pointSizeF() > 0)
            Scaled.setPixelSize(static_cast<int>(std::lround(Font.pointSizeF() * PPI / 72.0)));
        return QFontMetrics(Scaled).horizontalAdvance(Text);
    }
};

// Cells returns a reference, so a position outside the grid needs a string that outlives the call.
const QString EmptyText;

} // namespace

const TGridTextMeasurer& FontTextMeasurer() {
    static const TFontMetricsMeasurer Measurer;
    return Measurer;
}

TXStringGridCore::TXStringGridCore(const QString& Name, int PPI)
    : FName(Name), FPPI(PPI), FMeasurer(&FontTextMeasurer()), FColumns(*this),
      FPix2(GridScaleToPPI(2, PPI)) {
    constexpr int InitialCount = 5;
    // Cells and widths are sized directly, not through Resize, so building the grid calls no
    // handler and leaves SizeChanged out.
    FCells.Resize(InitialCount, InitialCount);
    FColWidths.assign(InitialCount, FDefaultColWidth);
    for (int i = 0; i < InitialCount; ++i)
        FColumns.Add();
    FSelection = NormalizedSelection(FSelection);
    // Taken once, from the colours at construction: SetStyleColors replaces the grid and text
    // colours only where these flags are set.
    FUseInitialWindowsColor = FColor == GridColorWindow();
    FUseInitialWindowTextColor = FFontColor == GridColorWindowText();
}

TXStringGridCore::~TXStringGridCore() {
    while (FColumns.Count() > 0)
        FColumns.DeleteLast();
}

bool TXStringGridCore::RecorderActive() const {
    return FSGUndoRedo != nullptr && !FSGUndoRedo->StopRecord();
}

// Runs DoWork with recording stopped and starts it again afterwards, also when DoWork throws. If
// recording was already stopped, Paused is null and nothing is restarted, so a nested call does
// not end the pause of the outer one.
void TXStringGridCore::WithRecorderPaused(const std::function<void()>& DoWork) {
    TSGUndoRedo* const Paused = RecorderActive() ? FSGUndoRedo : nullptr;
    if (Paused != nullptr)
        Paused->SetStopRecord(true);
    try {
        DoWork();
    } catch (...) {
        if (Paused != nullptr)
            Paused->SetStopRecord(false);
        throw;
    }
    if (Paused != nullptr)
        Paused->SetStopRecord(false);
}

// The recorder is picked once, before the work, so BeginRecord and EndRecord reach the same object
// with the same Flag even if DoWork stops recording meanwhile. EndRecord also follows when DoWork
// throws, which keeps the bracket closed.
void TXStringGridCore::InRecordBracket(bool Flag, const std::function<void()>& DoWork) {
    TSGUndoRedo* const Recorder = RecorderActive() ? FSGUndoRedo : nullptr;
    if (Recorder != nullptr)
        Recorder->BeginRecord(Flag);
    try {
        DoWork();
    } catch (...) {
        if (Recorder != nullptr)
            Recorder->EndRecord(Flag);
        throw;
    }
    if (Recorder != nullptr)
        Recorder->EndRecord(Flag);
}

// ---- size ----

bool TXStringGridCore::SetRowCount(int Value) {
    // At least one data row must remain below the fixed ones: with one fixed row, 1 is refused and
    // 2 accepted. ClampCursor relies on this.
    if (Value <= FFixedRows || Value > MaxGridRowCount)
        return false;
    return Resize(ColCount(), Value);
}

bool TXStringGridCore::SetColCount(int Value) {
    if (Value <= FFixedCols || Value > MaxGridColCount)
        return false;
    return Resize(Value, RowCount());
}

bool TXStringGridCore::Resize(int AColCount, int ARowCount) {
    const int OldColCount = ColCount();
    const int OldRowCount = RowCount();
    if (AColCount == OldColCount && ARowCount == OldRowCount)
        return true;
    FCells.Resize(AColCount, ARowCount);
    // Only columns being added get the default width; the remaining ones keep theirs.
    FColWidths.resize(static_cast<std::size_t>(AColCount), FDefaultColWidth);
    // Must come before SizeChanged, whose handler may read the cursor and selection.
    ClampCursor();
    SizeChanged(OldColCount, OldRowCount);
    return true;
}

void TXStringGridCore::SizeChanged(int OldColCount, int OldRowCount) {
    if (OldColCount != ColCount() || OldRowCount != RowCount())
        Modified = true;
    // Column objects are dropped or added at the end only, so those that stay keep their index.
    // Their count must equal ColCount() before the renumbering and the handler, which may use
    // them.
    while (FColumns.Count() > ColCount())
        FColumns.DeleteLast();
    while (FColumns.Count() < ColCount())
        FColumns.Add();
    RenumColumn(FNumberingForCol);
    // StopSizeChanged mutes this handler alone; the recorder below is still told.
    if (!StopSizeChanged && OnSizeChanged)
        OnSizeChanged(ColCount(), RowCount());
    if (RecorderActive())
        FSGUndoRedo->SizeChanged(OldColCount, OldRowCount, ColCount(), RowCount());
}

// Takes rows out at ARow, whereas Resize only states a new count. The old row count has to be read
// before the erasing, because SizeChanged compares it with the current one.
void TXStringGridCore::RemoveRows(int ARow, int Count) {
    const int OldRowCount = RowCount();
    FCells.EraseRows(ARow, Count);
    ClampCursor();
    SizeChanged(ColCount(), OldRowCount);
}

bool TXStringGridCore::SetFixedRows(int Value) {
    if (Value < 0 || Value >= RowCount())
        return false;
    FFixedRows = Value;
    ClampCursor();
    return true;
}

bool TXStringGridCore::SetFixedCols(int Value) {
    if (Value < 0 || Value >= ColCount())
        return false;
    FFixedCols = Value;
    ClampCursor();
    return true;
}

// Moves cursor, top row and selection back into the data cells: when 10 rows shrink to 4, a cursor
// on row 8 goes to row 3. std::clamp needs its lower bound not above the upper one, so there must
// be at least one row and column beyond the fixed ones.
void TXStringGridCore::ClampCursor() {
    FCol = std::clamp(FCol, FFixedCols, ColCount() - 1);
    FRow = std::clamp(FRow, FFixedRows, RowCount() - 1);
    FTopRow = std::clamp(FTopRow, FFixedRows, RowCount() - 1);
    FSelection = NormalizedSelection(FSelection);
}

int TXStringGridCore::ColWidths(int ACol) const {
    return ACol >= 0 && ACol < ColCount() ? FColWidths[static_cast<std::size_t>(ACol)] : 0;
}

// Overwrites widths set for single columns too, and announces the change once for all of them.
// Columns added later start with this width.
void TXStringGridCore::SetDefaultColWidth(int Value) {
    FDefaultColWidth = Value;
    std::fill(FColWidths.begin(), FColWidths.end(), Value);
    ColWidthsChanged();
}

void TXStringGridCore::SetColWidths(int ACol, int Value) {
    // An unchanged width returns early, so repeated renumbering with the same width raises no
    // event.
    if (ACol < 0 || ACol >= ColCount() || FColWidths[static_cast<std::size_t>(ACol)] == Value)
        return;
    FColWidths[static_cast<std::size_t>(ACol)] = Value;
    ColWidthsChanged();
}

void TXStringGridCore::SetRowHeights(int ARow, int Value) {
    if (ARow < 0 || ARow >= RowCount() || FCells.RowHeight(ARow) == Value)
        return;
    FCells.SetRowHeight(ARow, Value);
    RowHeightsChanged();
}

std::vector<int> TXStringGridCore::ColumnsWidth() const {
    std::vector<int> Widths;
    for (int i = 0; i < FColumns.Count(); ++i)
        Widths.push_back(FColumns.Items(i).Width());
    return Widths;
}

void TXStringGridCore::SetColumnsWidth(const std::vector<int>& Widths) {
    // A list shorter than the grid sets the leading columns only; a longer one is ignored as a
    // whole.
    if (Widths.empty() || Widths.size() > static_cast<std::size_t>(ColCount()))
        return;
    for (std::size_t i = 0; i < Widths.size(); ++i)
        FColumns.Items(static_cast<int>(i)).SetWidth(Widths[i]);
}

// Also sets the row count at once, growing the grid as well as shrinking it. With one fixed row a
// maximum of 1 becomes 2. Zero or less is stored and leaves the rows alone.
void TXStringGridCore::SetMaxRowCount(int Value) {
    FMaxRowCount = Value;
    if (Value <= 0)
        return;
    // The grid keeps at least one data row.
    if (FMaxRowCount <= FFixedRows)
        FMaxRowCount = FFixedRows + 1;
    // The grid's own limit caps just the row count; FMaxRowCount keeps the larger value.
    SetRowCount(std::min(FMaxRowCount, MaxGridRowCount));
}

// ---- cells ----

const QString& TXStringGridCore::Cells(int ACol, int ARow) const {
    return FCells.IsCell(ACol, ARow) ? FCells.Text(ACol, ARow) : EmptyText;
}

void TXStringGridCore::SetCells(int ACol, int ARow, const QString& Value) {
    if (FCells.IsCell(ACol, ARow))
        FCells.Text(ACol, ARow) = Value;
}

void TXStringGridCore::SetCells(int ACol, int ARow, QString&& Value) {
    if (FCells.IsCell(ACol, ARow))
        FCells.Text(ACol, ARow) = std::move(Value);
}

TCellObject TXStringGridCore::Objects(int ACol, int ARow) const {
    return FCells.IsCell(ACol, ARow) ? FCells.Object(ACol, ARow) : NoCellObject;
}

void TXStringGridCore::SetObjects(int ACol, int ARow, TCellObject Value) {
    if (FCells.IsCell(ACol, ARow))
        FCells.Object(ACol, ARow) = Value;
}

void TXStringGridCore::SetCell(int ACol, int ARow, const QString& Value) {
    if (!FCells.IsCell(ACol, ARow))
        return;
    // The old text is kept for the recorder, which is told only when the text really differs.
    QString Old = std::exchange(FCells.Text(ACol, ARow), Value);
    if (RecorderActive() && Old != Value)
        FSGUndoRedo->CellChanged(ACol, ARow, Old, Value);
}

void TXStringGridCore::SetObject(int ACol, int ARow, TCellObject Value) {
    if (!FCells.IsCell(ACol, ARow))
        return;
    const TCellObject Old = std::exchange(FCells.Object(ACol, ARow), Value);
    if (RecorderActive() && Old != Value)
        FSGUndoRedo->CellObjectChanged(ACol, ARow, Old, Value);
}

QString TXStringGridCore::FormatTextAt(int ACol, int ARow, const QString& Text) const {
    // Fixed cells and empty texts are shown as they are; other texts go through the format of
    // their column's editor, if it has one.
    if (ARow < FFixedRows || ACol < FFixedCols || ACol >= FColumns.Count() || Text.isEmpty())
        return Text;
    const TCellEditor* Editor = FColumns.Items(ACol).Editor();
    return Editor != nullptr ? Editor->CellFormat().FormatText(Text) : Text;
}

QString TXStringGridCore::GetFormatedCells(int ACol, int ARow) const {
    return FormatTextAt(ACol, ARow, Cells(ACol, ARow));
}

// ---- cursor and selection ----

void TXStringGridCore::FocusCell(int ACol, int ARow) {
    FCol = std::clamp(ACol, FFixedCols, ColCount() - 1);
    FRow = std::clamp(ARow, FFixedRows, RowCount() - 1);
    FSelection = MakeGridRect(FCol, FRow, FCol, FRow);
}

// Puts the cursor on the top left cell of the normalised range, unlike SelectRange.
void TXStringGridCore::SetSelection(const TGridRect& Rect) {
    FSelection = NormalizedSelection(Rect);
    FCol = FSelection.Left;
    FRow = FSelection.Top;
}

// The cursor goes to the moving end, not to the anchor: from column 2, row 3 to column 5, row 7 it
// stands at column 5, row 7. Dragging up or left works as well, since the corners are put in
// order.
void TXStringGridCore::SelectRange(int AnchorCol, int AnchorRow, int ACol, int ARow) {
    FSelection = NormalizedSelection(MakeGridRect(AnchorCol, AnchorRow, ACol, ARow));
    FCol = std::clamp(ACol, FFixedCols, ColCount() - 1);
    FRow = std::clamp(ARow, FFixedRows, RowCount() - 1);
}

// Widens the range until it holds the cursor, which itself stays put: rows 4 to 6 with the cursor
// on row 2 select rows 2 to 6.
void TXStringGridCore::SelectAroundCursor(const TGridRect& Rect) {
    const TGridRect Range = NormalizedSelection(Rect);
    FSelection = MakeGridRect(std::min(Range.Left, FCol), std::min(Range.Top, FRow),
                              std::max(Range.Right, FCol), std::max(Range.Bottom, FRow));
}

TGridRect TXStringGridCore::AdjustSelGridRect(const TGridRect& Rect) const {
    const TGridRect White = GetWhiteRect();
    const auto ClampCol = [&](int C) { return std::clamp(C, White.Left, White.Right); };
    const auto ClampRow = [&](int R) { return std::clamp(R, White.Top, White.Bottom); };
    return MakeGridRect(ClampCol(Rect.Left), ClampRow(Rect.Top), ClampCol(Rect.Right),
                        ClampRow(Rect.Bottom));
}

// Orders the corners first and clamps them afterwards, so a rectangle given from bottom right to
// top left comes out the right way round.
TGridRect TXStringGridCore::NormalizedSelection(const TGridRect& Rect) const {
    return AdjustSelGridRect(
        MakeGridRect(std::min(Rect.Left, Rect.Right), std::min(Rect.Top, Rect.Bottom),
                     std::max(Rect.Left, Rect.Right), std::max(Rect.Top, Rect.Bottom)));
}

TGridRect TXStringGridCore::SelRect() const {
    return NormalizedSelection(FSelection);
}

void TXStringGridCore::SetEditCell(int ACol, int ARow) {
    FEditCol = ACol;
    FEditRow = ARow;
}

// ---- appearance ----

void TXStringGridCore::SetEnabled(bool Value) {
    FEnabled = Value;
    for (int i = 0; i < FColumns.Count(); ++i)
        FColumns.Items(i).SetEnabled(Value);
    // FSavedFontColor holds the colour for the enabled state, so graying the text does not lose
    // it.
    FFontColor = Value ? FSavedFontColor : FXclGrayText;
}

void TXStringGridCore::SetFont(const QFont& Font, const QColor& FontColor) {
    FFont = Font;
    FFontColor = FontColor;
    // A colour set while the grid is disabled is shown but not saved; enabling goes back to the
    // saved one.
    if (FEnabled)
        FSavedFontColor = FontColor;
}

void TXStringGridCore::SetXclColors(const QColor& Highlight, const QColor& HighlightText,
                                    const QColor& GrayText) {
    FXclHighlight = Highlight;
    FXclHighlightText = HighlightText;
    FXclGrayText = GrayText;
}

namespace {
// A colour as one number, red in the low byte, for the distance of two colours.
int ColorNumber(const QColor& Color) {
    // Blue has the greatest weight: red 1, green 2, blue 3 give 1 + 512 + 196608 = 197121.
    return Color.red() | Color.green() << 8 | Color.blue() << 16;
}
} // namespace

void TXStringGridCore::SetStyleColors(const TGridStyleColors& Style) {
    SetXclColors(Style.Highlight, Style.HighlightText, Style.GrayText);
    if (FUseInitialWindowsColor)
        FColor = Style.Grid;
    // Goes into the saved colour, not FFontColor; the SetEnabled call at the end brings it, or the
    // gray set above, into use.
    if (FUseInitialWindowTextColor)
        FSavedFontColor = Style.GridItemText;
    for (int i = 0; i < FColumns.Count(); ++i)
        FColumns.Items(i).SetStyleColors(i < FFixedCols, Style);
    FFixedColor = Style.BtnFace;
    if (FInitialGridLineColor == GridColorBtnShadow()) {
        // The one of shadow and face further from the cells' colour.
        const int Grid = ColorNumber(Style.Grid);
        // On white cells (16777215), a face of 240, 240, 240 lies 986895 away and a shadow of 160,
        // 160, 160 lies 6250335 away, so the shadow is taken. Equal distances give the face.
        FGridLineColor = std::abs(ColorNumber(Style.BtnFace) - Grid) <
                                 std::abs(ColorNumber(Style.BtnShadow) - Grid)
                             ? Style.BtnShadow
                             : Style.BtnFace;
    }
    SetEnabled(FEnabled);
}

void TXStringGridCore::SetGridLineWidth(int Value) {
    Value = std::max(0, Value);
    if (Value == FGridLineWidth)
        return;
    FGridLineWidth = Value;
    if (OnGridLinesChanged)
        OnGridLinesChanged();
}

void TXStringGridCore::SetGridLineColor(const QColor& Value) {
    FGridLineColor = Value;
    // Only the first colour set this way counts as the initial one, which decides whether
    // SetStyleColors may replace the line colour.
    if (!FInitialGridLineColorStored) {
        FInitialGridLineColor = Value;
        FInitialGridLineColorStored = true;
    }
}

void TXStringGridCore::SetSGUndoRedo(TSGUndoRedo* Value) {
    FSGUndoRedo = Value;
    if (Value != nullptr) {
        Value->SetXStringGrid(this);
        Value->Clear();
    }
}

// ---- numbering ----

void TXStringGridCore::SetNumberingForCol(int Value) {
    if (Value == FNumberingForCol)
        return;
    // An index outside the grid is kept as well: RenumColumn ignores it, and SizeChanged tries
    // again at each change of size.
    FNumberingForCol = Value;
    if (Value >= 0 && Value < ColCount()) {
        FColumns.Items(Value).SetLockedForChanges(true);
        RenumColumn(Value);
    }
}

void TXStringGridCore::SetNumberingStartNo(int Value) {
    if (Value == FNumberingStartNo)
        return;
    FNumberingStartNo = Value;
    RenumColumn(FNumberingForCol);
}

void TXStringGridCore::SetNumberingAutosizeCol(bool Value) {
    if (Value == FNumberingAutosizeCol)
        return;
    FNumberingAutosizeCol = Value;
    if (Value && FNumberingForCol >= 0)
        RenumColumn(FNumberingForCol);
}

// Notes the column's width as the lower limit for autosizing, once only; a width given through
// SetNumberingColWidth also counts as that one time.
void TXStringGridCore::TakeNumberingColWidth() {
    if (!FIsFirstEnter || FNumberingForCol < 0)
        return;
    FNumberingColWidth = ColWidths(FNumberingForCol);
    FIsFirstEnter = false;
}

void TXStringGridCore::SetNumberingColWidth(int Value) {
    FNumberingColWidth = Value;
    FIsFirstEnter = false;
}

int TXStringGridCore::NumberingWidth() const {
    bool IsNumber = false;
    // Reads the last number from its cell, so the numbers must be written first. The width is that
    // of at least "999": a last number of 42 measures 999, one of 1500 measures 1500. The scaled
    // margin is added, and the result never falls below FNumberingColWidth.
    const int Last = Cells(FNumberingForCol, RowCount() - 1).toInt(&IsNumber);
    const int Number = IsNumber && Last >= 1 ? std::max(Last, 999) : 999;
    const int Measured = FMeasurer->TextWidth(QString::number(Number),
                                              FColumns.Items(FNumberingForCol).Font(), FPPI);
    return std::max(Measured + GridScaleToPPI(5, FPPI), FNumberingColWidth);
}

void TXStringGridCore::RenumColumn(int ACol) {
    if (ACol < 0 || ACol >= ColCount() || RowCount() <= FFixedRows)
        return;
    // 64 bits wide, so counting up from a start near the int limit does not overflow. With start
    // 1, one fixed row and 4 rows, rows 1 to 3 get 1, 2 and 3. The texts go straight into FCells,
    // past the recorder.
    qint64 Number = FNumberingStartNo;
    for (int Row = FFixedRows; Row < RowCount(); ++Row)
        FCells.Text(ACol, Row) = QString::number(Number++);
    // Has to precede the autosizing below, or the widened column would become its own lower limit.
    if (FIsFirstEnter) {
        FNumberingColWidth = ColWidths(ACol);
        FIsFirstEnter = false;
    }
    if (FNumberingAutosizeCol && FNumberingForCol >= 0 && FNumberingForCol < ColCount())
        SetColWidths(ACol, NumberingWidth());
}

void TXStringGridCore::StopNumberingColumn() {
    // A second call must not pass, as it would save the −1 set below and lose the column.
    if (FStopNumberingIsUsed)
        return;
    FSaveColForNumbering = FNumberingForCol;
    // With −1 RenumColumn returns at once, so many size changes can run without renumbering each
    // time.
    FNumberingForCol = -1;
    FStopNumberingIsUsed = true;
}

void TXStringGridCore::AllowNumberingColumn() {
    if (!FStopNumberingIsUsed)
        return;
    // Restores the column saved by StopNumberingColumn, replacing one set in between, and the
    // renumbering then catches up in a single pass.
    FNumberingForCol = FSaveColForNumbering;
    FStopNumberingIsUsed = false;
    RenumColumn(FNumberingForCol);
}

// ---- events and handlers ----

void TXStringGridCore::DoEndUpdate() {
    if (OnEndUpdate)
        OnEndUpdate();
}

void TXStringGridCore::DoInitiatlizeUndoRedo() {
    if (OnInitializeUndoRedo)
        OnInitializeUndoRedo();
}

void TXStringGridCore::DoFinalizeUndoRedo() {
    if (OnFinalizeUndoRedo)
        OnFinalizeUndoRedo();
}

// Expects FSelection to hold the new range already; OldSel is the range before the move. The
// handler runs ahead of the recorder.
void TXStringGridCore::SelectionMoved(const TGridRect& OldSel) {
    if (OnSelectionMoved)
        OnSelectionMoved(OldSel, FSelection);
    if (RecorderActive())
        FSGUndoRedo->SelectionMoved(this, OldSel, FSelection);
}

// Moves the column object and records the move; cell texts and FColWidths are not touched here.
void TXStringGridCore::ColumnMoved(int FromIndex, int ToIndex) {
    FColumns.Move(FromIndex, ToIndex);
    if (RecorderActive())
        FSGUndoRedo->ColumnMoved(FromIndex, ToIndex);
}

// Only records the move; no row changes place here.
void TXStringGridCore::RowMoved(int FromIndex, int ToIndex) {
    if (RecorderActive())
        FSGUndoRedo->RowMoved(FromIndex, ToIndex);
}

void TXStringGridCore::ColWidthsChanged() {
    if (OnColWidthsChanged)
        OnColWidthsChanged();
    if (RecorderActive())
        FSGUndoRedo->ColWidthsChanged();
}

// Unlike column widths, row heights are not reported to the recorder.
void TXStringGridCore::RowHeightsChanged() {
    if (OnRowHeightsChanged)
        OnRowHeightsChanged();
}
