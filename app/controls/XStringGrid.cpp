#include "XStringGrid.h"

#include "CellEditor.h"
#include "ControlPorts.h"
#include "GridColumns.h"
#include "GridUndoRecorder.h"

#include <FctStrMessages.h>
#include <LangSharedTexts.h>
#include <MsgDlg.h>

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {
// Rows or columns a page may hold; bounds the walks of a viewport whose rows
// are 0 px high.
constexpr int MaxVisibleLines = 4096;
} // namespace

TXStringGrid::TXStringGrid(QWidget* Parent)
    : QAbstractScrollArea(Parent), FCore(QString(), logicalDpiY()) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FCore.SetFont(font(), FCore.FontColor());
    FLeftCol = FCore.FixedCols();
    FUltColSel = FCore.FixedCols();
    FUltRowSel = FCore.FixedRows();
    FCore.SetView(this);
    FAutoScroll.setInterval(60);
    connect(&FAutoScroll, &QTimer::timeout, this, &TXStringGrid::AutoScrollStep);
    FHintReshow.setParent(this);
    FHintReshow.setObjectName(QStringLiteral("hintReshow"));
    FHintReshow.setSingleShot(true);
    FHintReshow.setInterval(50);
    connect(&FHintReshow, &QTimer::timeout, this, &TXStringGrid::ReshowHint);
    ConnectCore();
    UpdateScrollBars();
}

TXStringGrid::~TXStringGrid() {
    for (int Col = 0; Col < FCore.Columns().Count(); ++Col)
        FCore.Columns().Items(Col).SetImages(nullptr);
}

void TXStringGrid::ConnectCore() {
    FCore.OnEndEditing = [this] { ForceToStopCellEditing(); };
    FCore.OnEditFoundText = [this](int ACol, int ARow, int SelStart, int SelLength) {
        EditFoundText(ACol, ARow, SelStart, SelLength);
    };
    FCore.OnGridLinesChanged = [this] {
        UpdateScrollBars();
        viewport()->update();
        EditorFollowsCell();
    };
    FCore.OnPasteFieldsDropped = [this](int Count) {
        ShowMsgWarning(
            FillPlaceholders(GridMenuTexts().pasteFieldsDropped, {QString::number(Count)}, true),
            true, this, false);
    };
}

void TXStringGrid::EditFoundText(int ACol, int ARow, int SelStart, int SelLength) {
    if (isVisible() && isEnabled())
        setFocus(Qt::OtherFocusReason);
    MoveCursor(ACol, ARow, false);
    TCellEditor* Editor =
        FCore.IsWhiteColumn(ACol) ? FCore.Columns().Items(ACol).Editor() : nullptr;
    if (!HasOption(goEditing) || Editor == nullptr || !Editor->IsTextEditor())
        return;
    // The grid's window may be inactive behind the find dialog, so the
    // editor opens whether or not the grid holds the focus yet.
    OpenColumnEditor(ACol, ARow);
    if (!Editor->IsInEditMode())
        return;
    Editor->SelectText(SelStart, SelLength);
    Editor->StopRefocus = true;
}

void TXStringGrid::DestroyWnd() {
    // The column editors' in-place windows are children of the viewport and
    // go with it; editing ends first so that no editor keeps a stale cell.
    ForceToStopCellEditing();
    for (int Col = 0; Col < FCore.Columns().Count(); ++Col)
        if (TCellEditor* Editor = FCore.Columns().Items(Col).Editor())
            Editor->GridWindowDestroyed();
}

void TXStringGrid::SetEnabled(bool Value) {
    setEnabled(Value);
}

void TXStringGrid::changeEvent(QEvent* Event) {
    if (Event->type() == QEvent::EnabledChange) {
        FCore.SetEnabled(isEnabled());
        viewport()->update();
    } else if (Event->type() == QEvent::FontChange) {
        FCore.SetFont(font(), FCore.FontColor());
    }
    QAbstractScrollArea::changeEvent(Event);
}

// ---- geometry and scrolling ----

int TXStringGrid::FixedWidth() const {
    int Width = 0;
    for (int Col = 0; Col < FCore.FixedCols(); ++Col)
        Width += FCore.ColWidths(Col) + FCore.GridLineWidth();
    return Width;
}

int TXStringGrid::FixedHeight() const {
    int Height = 0;
    for (int Row = 0; Row < FCore.FixedRows(); ++Row)
        Height += FCore.RowHeights(Row) + FCore.GridLineWidth();
    return Height;
}

int TXStringGrid::ColLeft(int ACol) const {
    if (ACol < 0 || ACol >= FCore.ColCount())
        return -1;
    const bool Fixed = ACol < FCore.FixedCols();
    if (!Fixed && ACol < FLeftCol)
        return -1;
    int X = Fixed ? 0 : FixedWidth();
    const int Limit = viewport()->width();
    for (int Col = Fixed ? 0 : FLeftCol; Col < ACol; ++Col) {
        X += FCore.ColWidths(Col) + FCore.GridLineWidth();
        if (X > Limit)
            return -1;
    }
    return X;
}

int TXStringGrid::RowTop(int ARow) const {
    if (ARow < 0 || ARow >= FCore.RowCount())
        return -1;
    const bool Fixed = ARow < FCore.FixedRows();
    if (!Fixed && ARow < TopRow())
        return -1;
    int Y = Fixed ? 0 : FixedHeight();
    const int Limit = viewport()->height();
    for (int Row = Fixed ? 0 : TopRow(); Row < ARow; ++Row) {
        Y += FCore.RowHeights(Row) + FCore.GridLineWidth();
        if (Y > Limit)
            return -1;
    }
    return Y;
}

QRect TXStringGrid::CellRect(int ACol, int ARow) const {
    const int X = ColLeft(ACol);
    const int Y = RowTop(ARow);
    if (X < 0 || Y < 0 || X >= viewport()->width() || Y >= viewport()->height())
        return {};
    return QRect(X, Y, FCore.ColWidths(ACol), FCore.RowHeights(ARow));
}

QPoint TXStringGrid::MouseCoord(QPoint Point) const {
    const auto Find = [](int Pos, int Fixed, int First, int Count, int Limit, auto Size) {
        if (Pos < 0 || Pos >= Limit)
            return -1;
        int Edge = 0;
        for (int i = 0; i < Fixed; ++i) {
            Edge += Size(i);
            if (Pos < Edge)
                return i;
        }
        for (int i = First; i < Count && Edge <= Limit; ++i) {
            Edge += Size(i);
            if (Pos < Edge)
                return i;
        }
        return -1;
    };
    const int Line = FCore.GridLineWidth();
    const int Col = Find(Point.x(), FCore.FixedCols(), FLeftCol, FCore.ColCount(),
                         viewport()->width(), [&](int C) { return FCore.ColWidths(C) + Line; });
    const int Row = Find(Point.y(), FCore.FixedRows(), TopRow(), FCore.RowCount(),
                         viewport()->height(), [&](int R) { return FCore.RowHeights(R) + Line; });
    if (Col < 0 || Row < 0)
        return {-1, -1};
    return {Col, Row};
}

int TXStringGrid::VisibleRowCount() const {
    const int Space = viewport()->height() - FixedHeight();
    int Used = 0;
    int Count = 0;
    for (int Row = TopRow(); Row < FCore.RowCount() && Count < MaxVisibleLines; ++Row) {
        Used += FCore.RowHeights(Row) + FCore.GridLineWidth();
        if (Used > Space)
            break;
        ++Count;
    }
    return Count;
}

int TXStringGrid::VisibleColCount() const {
    const int Space = viewport()->width() - FixedWidth();
    int Used = 0;
    int Count = 0;
    for (int Col = FLeftCol; Col < FCore.ColCount() && Count < MaxVisibleLines; ++Col) {
        Used += FCore.ColWidths(Col) + FCore.GridLineWidth();
        if (Used > Space)
            break;
        ++Count;
    }
    return Count;
}

namespace {
// The first index from which the lines up to the last one fill the space
// (at least the last line itself), walking back from the end only.
template <typename Size> int LastPageStart(int First, int Count, int Space, Size SizeOf) {
    int Used = 0;
    int Start = Count - 1;
    for (int i = Count - 1; i >= First && Count - i <= MaxVisibleLines; --i) {
        Used += SizeOf(i);
        if (Used > Space)
            break;
        Start = i;
    }
    return std::max(First, Start);
}
} // namespace

void TXStringGrid::UpdateScrollBars() {
    const int Line = FCore.GridLineWidth();
    const int MaxTop =
        LastPageStart(FCore.FixedRows(), FCore.RowCount(), viewport()->height() - FixedHeight(),
                      [&](int R) { return FCore.RowHeights(R) + Line; });
    const int MaxLeft =
        LastPageStart(FCore.FixedCols(), FCore.ColCount(), viewport()->width() - FixedWidth(),
                      [&](int C) { return FCore.ColWidths(C) + Line; });
    // The bars' signals stay on, so that the area shows or hides each bar
    // by its range; meanwhile the position is the grid's own and is not
    // read back from the bars.
    const bool Updating = std::exchange(FUpdatingScrollBars, true);
    verticalScrollBar()->setRange(0, MaxTop - FCore.FixedRows());
    verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount()));
    horizontalScrollBar()->setRange(0, MaxLeft - FCore.FixedCols());
    horizontalScrollBar()->setPageStep(std::max(1, VisibleColCount()));
    FCore.SetTopRow(std::clamp(TopRow(), FCore.FixedRows(), MaxTop));
    FLeftCol = std::clamp(FLeftCol, FCore.FixedCols(), MaxLeft);
    verticalScrollBar()->setValue(TopRow() - FCore.FixedRows());
    horizontalScrollBar()->setValue(FLeftCol - FCore.FixedCols());
    FUpdatingScrollBars = Updating;
}

void TXStringGrid::EditorFollowsCell() {
    const TCellEditor* Editor = FCore.CellEditor();
    if (Editor == nullptr || !Editor->IsInEditMode())
        return;
    if (CellRect(FCore.EditCol(), FCore.EditRow()).isEmpty())
        ForceToStopCellEditing();
    else
        ShowColumnEditor(FCore.EditCol(), FCore.EditRow());
}

void TXStringGrid::SetTopRow(int Value) {
    FCore.SetTopRow(std::clamp(Value, FCore.FixedRows(), FCore.RowCount() - 1));
    UpdateScrollBars();
    viewport()->update();
    EditorFollowsCell();
}

void TXStringGrid::SetLeftCol(int Value) {
    FLeftCol = std::clamp(Value, FCore.FixedCols(), FCore.ColCount() - 1);
    UpdateScrollBars();
    viewport()->update();
    EditorFollowsCell();
}

void TXStringGrid::scrollContentsBy(int, int) {
    if (FUpdatingScrollBars)
        return;
    const int NewTop = FCore.FixedRows() + verticalScrollBar()->value();
    const int NewLeft = FCore.FixedCols() + horizontalScrollBar()->value();
    const bool Vertical = NewTop != TopRow();
    const bool Horizontal = NewLeft != FLeftCol;
    FCore.SetTopRow(NewTop);
    FLeftCol = NewLeft;
    viewport()->update();
    EditorFollowsCell();
    if (Vertical && OnScrollVertical)
        OnScrollVertical();
    if (Horizontal && OnScrollHorizontal)
        OnScrollHorizontal();
}

void TXStringGrid::resizeEvent(QResizeEvent* Event) {
    QAbstractScrollArea::resizeEvent(Event);
    UpdateScrollBars();
}

void TXStringGrid::MakeCellVisible(int ACol, int ARow) {
    if (ARow >= FCore.FixedRows()) {
        if (ARow < TopRow())
            SetTopRow(ARow);
        else if (ARow >= TopRow() + std::max(1, VisibleRowCount())) {
            const int Line = FCore.GridLineWidth();
            SetTopRow(LastPageStart(FCore.FixedRows(), ARow + 1,
                                    viewport()->height() - FixedHeight(),
                                    [&](int R) { return FCore.RowHeights(R) + Line; }));
        }
    }
    if (ACol >= FCore.FixedCols()) {
        if (ACol < FLeftCol)
            SetLeftCol(ACol);
        else if (ACol >= FLeftCol + std::max(1, VisibleColCount())) {
            const int Line = FCore.GridLineWidth();
            SetLeftCol(LastPageStart(FCore.FixedCols(), ACol + 1,
                                     viewport()->width() - FixedWidth(),
                                     [&](int C) { return FCore.ColWidths(C) + Line; }));
        }
    }
}

void TXStringGrid::Invalidate_Cell(int ACol, int ARow) {
    const QRect Rect = CellRect(ACol, ARow);
    if (!Rect.isEmpty())
        viewport()->update(Rect.adjusted(-FCore.GridLineWidth(), -FCore.GridLineWidth(),
                                         FCore.GridLineWidth(), FCore.GridLineWidth()));
}

void TXStringGrid::Invalidate_Col(int ACol) {
    const int X = ColLeft(ACol);
    if (X >= 0)
        viewport()->update(X, 0, FCore.ColWidths(ACol) + FCore.GridLineWidth(),
                           viewport()->height());
}

void TXStringGrid::Invalidate_Row(int ARow) {
    const int Y = RowTop(ARow);
    if (Y >= 0)
        viewport()->update(0, Y, viewport()->width(),
                           FCore.RowHeights(ARow) + FCore.GridLineWidth());
}

void TXStringGrid::PostHighlight(int ACol, int ARow) {
    // The title cell of the column and the band of the row are repainted
    // with the next paint, as the highlight options ask.
    if (HasOptionEx(FCore.OptionsEx(), goExHilightColTitle) && FCore.FixedRows() > 0)
        Invalidate_Cell(ACol, FCore.FixedRows() - 1);
    if (HasOptionEx(FCore.OptionsEx(), goExHilightRow))
        Invalidate_Row(ARow);
}

void TXStringGrid::SetColumnImages(int ACol, const QList<QPixmap>& Images) {
    if (ACol < 0 || ACol >= FCore.Columns().Count())
        return;
    FImageLists.push_back(std::make_unique<TImageList>(Images));
    FCore.Columns().Items(ACol).SetImages(FImageLists.back().get());
    Invalidate_Col(ACol);
}

// ---- selection ----

void TXStringGrid::SelectionChanged(const TGridRect& OldSel) {
    const TGridRect NewSel = FCore.Selection();
    if (GridRectEquals(OldSel, NewSel)) {
        viewport()->update();
        return;
    }
    PostHighlight(OldSel.Right, OldSel.Bottom);
    FCore.SelectionMoved(OldSel);
    if (GridRectIsCell(NewSel) && OnCellSelected)
        OnCellSelected(FCore.Col(), FCore.Row());
    viewport()->update();
}

bool TXStringGrid::SelectCell(int ACol, int ARow) {
    if (ACol >= 0 && ACol < FCore.Columns().Count())
        FCore.Columns().Items(ACol).SetImageEditMode(emStop);
    if (FSelUltCell) {
        FUltColSel = std::max(ACol, FCore.FixedCols());
        FUltRowSel = std::max(ARow, FCore.FixedRows());
        FCore.FocusCell(FCore.Col(), FCore.Row());
    }
    if (FCore.ChangeCell && FCore.Enabled()) {
        if (OnSelectCell) {
            bool CanSelect = true;
            OnSelectCell(ACol, ARow, CanSelect);
        }
        PostHighlight(FCore.Col(), FCore.Row());
        PostHighlight(ACol, ARow);
    }
    return true;
}

void TXStringGrid::MoveCursor(int ACol, int ARow, bool Extend) {
    const TGridRect White = FCore.GetWhiteRect();
    ACol = std::clamp(ACol, White.Left, White.Right);
    ARow = std::clamp(ARow, White.Top, White.Bottom);
    const TGridRect OldSel = FCore.Selection();
    const bool Range = Extend && HasOption(goRangeSelect);
    if (Range)
        FSelUltCell = false;
    if (!SelectCell(ACol, ARow))
        return;
    if (Range)
        FCore.SelectRange(FUltColSel, FUltRowSel, ACol, ARow);
    else
        FCore.FocusCell(ACol, ARow);
    MakeCellVisible(ACol, ARow);
    SelectionChanged(OldSel);
}

void TXStringGrid::MarkSelection(int ALeft, int ATop, int ARight, int ABottom) {
    const TGridRect OldSel = FCore.Selection();
    const TGridRect White = FCore.GetWhiteRect();
    FUltColSel = std::clamp(ALeft, White.Left, White.Right);
    FUltRowSel = std::clamp(ATop, White.Top, White.Bottom);
    FCore.SelectRange(ALeft, ATop, ARight, ABottom);
    SelectionChanged(OldSel);
}

// Every cell selected, the cursor left on its cell (a key after Ctrl+A acts
// on the cell the user picked, not on the last one).
void TXStringGrid::SelectAllCells() {
    const TGridRect OldSel = FCore.Selection();
    const TGridRect White = FCore.GetWhiteRect();
    FUltColSel = White.Left;
    FUltRowSel = White.Top;
    FCore.SelectAroundCursor(White);
    SelectionChanged(OldSel);
}

void TXStringGrid::SelectCol(int ACol) {
    if (!FCore.IsWhiteColumn(ACol))
        return;
    const int Last = FCore.RowCount() - 1;
    MarkSelection(ACol, Last, ACol, Last);
    SelectCell(ACol, Last);
    MarkSelection(ACol, FCore.FixedRows(), ACol, Last);
}

void TXStringGrid::SelectRow(int ARow, bool UseStopSelectAux) {
    if (!FCore.IsWhiteRow(ARow))
        return;
    if (UseStopSelectAux)
        FCore.StopSelectAux = true;
    const int Last = FCore.ColCount() - 1;
    MarkSelection(Last, ARow, Last, ARow);
    SelectCell(Last, ARow);
    MarkSelection(FCore.FixedCols(), ARow, Last, ARow);
    if (UseStopSelectAux)
        FCore.StopSelectAux = false;
}

void TXStringGrid::UnSelect() {
    MarkSelection(FCore.Col(), FCore.Row(), FCore.Col(), FCore.Row());
}

bool TXStringGrid::ColIsSelected(int ACol) const {
    const TGridRect Sel = SelRect();
    return Sel.Top == FCore.FixedRows() && Sel.Bottom == FCore.RowCount() - 1 && ACol >= Sel.Left &&
           ACol <= Sel.Right;
}

bool TXStringGrid::RowIsSelected(int ARow) const {
    return HasRowsSelected() && ARow >= SelRect().Top && ARow <= SelRect().Bottom;
}

bool TXStringGrid::CellIsSelected(int ACol, int ARow) const {
    const TGridRect Sel = SelRect();
    return ACol >= Sel.Left && ACol <= Sel.Right && ARow >= Sel.Top && ARow <= Sel.Bottom;
}

bool TXStringGrid::HasRowSelected() const {
    return HasRowsSelected() && SelRect().Top == SelRect().Bottom;
}

bool TXStringGrid::HasRowsSelected() const {
    return SelRect().Left == FCore.FixedCols() && SelRect().Right == FCore.ColCount() - 1;
}

bool TXStringGrid::HasAllRowsSelected() const {
    return HasRowsSelected() && SelRect().Top == FCore.FixedRows() &&
           SelRect().Bottom == FCore.RowCount() - 1;
}

bool TXStringGrid::HasCellsSelected() const {
    return !GridRectIsCell(SelRect());
}

void TXStringGrid::GetRowsFromTo(int& FromRow, int& ToRow) const {
    if (HasRowsSelected()) {
        FromRow = SelRect().Top;
        ToRow = SelRect().Bottom;
    } else {
        FromRow = FCore.FixedRows();
        ToRow = FCore.RowCount() - 1;
    }
}

bool TXStringGrid::SelectionIsEmpty(int ALeft, int ATop, int ARight, int ABottom) const {
    const TGridRect Rect = FCore.NormalizedSelection(MakeGridRect(ALeft, ATop, ARight, ABottom));
    for (int Row = Rect.Top; Row <= Rect.Bottom; ++Row)
        for (int Col = Rect.Left; Col <= Rect.Right; ++Col)
            if (!FCore.Cells(Col, Row).isEmpty())
                return false;
    return true;
}

bool TXStringGrid::SelectionIsEmpty() const {
    const TGridRect Sel = SelRect();
    return SelectionIsEmpty(Sel.Left, Sel.Top, Sel.Right, Sel.Bottom);
}

void TXStringGrid::ReduceSelectionToCol(int ACol) {
    const TGridRect Sel = SelRect();
    if (ACol < Sel.Left || ACol > Sel.Right)
        return;
    const TGridRect OldSel = FCore.Selection();
    FCore.SelectRange(ACol, Sel.Top, ACol, Sel.Bottom);
    SelectionChanged(OldSel);
}

void TXStringGrid::ReduceSelectionToRow(int ARow) {
    const TGridRect Sel = SelRect();
    if (ARow < Sel.Top || ARow > Sel.Bottom)
        return;
    const TGridRect OldSel = FCore.Selection();
    FCore.SelectRange(Sel.Left, ARow, Sel.Right, ARow);
    SelectionChanged(OldSel);
}

void TXStringGrid::FixSelectionToAllCols() {
    const TGridRect Sel = SelRect();
    const TGridRect OldSel = FCore.Selection();
    FCore.SelectRange(FCore.FixedCols(), Sel.Top, FCore.ColCount() - 1, Sel.Bottom);
    SelectionChanged(OldSel);
}

// ---- editing ----

void TXStringGrid::SetEditorMode(bool Value) {
    if (!Value) {
        FEditorMode = false;
        Invalidate_Cell(FCore.Col(), FCore.Row());
        return;
    }
    const int Col = FCore.Col();
    const int Row = FCore.Row();
    if (!HasOption(goEditing) || !hasFocus() || Row < FCore.FixedRows() ||
        Col >= FCore.Columns().Count())
        return;
    TXStringColumnItem& Item = FCore.Columns().Items(Col);
    if (Item.Editor() != nullptr) {
        OpenColumnEditor(Col, Row);
    } else if (Item.HasImages()) {
        FEditorMode = true;
        if (Item.ImageEditMode() == emStop) {
            SelectCell(Col, Row);
            Item.SetImageEditMode(emEditing);
            Invalidate_Cell(Col, Row);
        }
    }
}

void TXStringGrid::OpenColumnEditor(int ACol, int ARow) {
    TXStringColumnItem& Item = FCore.Columns().Items(ACol);
    TCellEditor* Editor = Item.Editor();
    if (Editor == nullptr || ARow < FCore.FixedRows())
        return;
    FEditorMode = true;
    FCore.SetCellEditor(Editor);
    Editor->SetFont(Item.Font());
    Editor->StartEdit();
    FCore.SetEditCell(ACol, ARow);
    ShowColumnEditor(ACol, ARow);
}

void TXStringGrid::ShowColumnEditor(int ACol, int ARow) {
    if (ACol < 0 || ACol >= FCore.Columns().Count())
        return;
    TCellEditor* Editor = FCore.Columns().Items(ACol).Editor();
    if (Editor == nullptr)
        return;
    MarkSelection(ACol, ARow, ACol, ARow);
    FCore.IntrCell = FCore.Cells(ACol, ARow);
    if (OnDrawEditor)
        OnDrawEditor(ACol, ARow, Editor);
    const QRect Rect = CellRectCorrected(ACol, ARow);
    if (Editor->IsInEditMode() && !Rect.isEmpty())
        Editor->Draw(Rect);
}

void TXStringGrid::ForceToStopCellEditing() {
    TCellEditor* Editor = FCore.CellEditor();
    const bool Editing = Editor != nullptr && Editor->IsInEditMode();
    if (!HasOption(goEditing) || (!FEditorMode && !Editing))
        return;
    FEditorMode = false;
    if (Editing)
        Editor->FinishEdit();
    Invalidate_Cell(FCore.Col(), FCore.Row());
    if (isVisible() && isEnabled())
        setFocus(Qt::OtherFocusReason);
}

void TXStringGrid::StepImageCell(int ACol, int ARow) {
    if (!FCore.IsWhiteColumn(ACol) || !FCore.IsWhiteRow(ARow))
        return;
    TXStringColumnItem& Item = FCore.Columns().Items(ACol);
    if (!Item.HasImages() || Item.LockedForChanges() || !FEditorMode ||
        Item.ImageEditMode() != emEditing)
        return;
    if (FCore.Cells(ACol, ARow).isEmpty() && !Item.ImagesStrings().isEmpty()) {
        FCore.IntrCell = FCore.Cells(ACol, ARow);
        SetEditText(ACol, ARow, Item.ImagesStrings().constFirst());
    }
    const QString Old = FCore.Cells(ACol, ARow);
    const QString Next = Item.GetNextImageString(Old);
    if (Next != Old) {
        FCore.SetCell(ACol, ARow, Next);
        FCore.Modified = true;
    }
    FEditorMode = false;
    Invalidate_Cell(ACol, ARow);
}

void TXStringGrid::SetEditText(int ACol, int ARow, const QString& Value) {
    if (!FCore.IsWhiteColumn(ACol) || ARow < 0 || ARow >= FCore.RowCount())
        return;
    const QString Text = FCore.Columns().Items(ACol).KeepFormatedText()
                             ? FCore.FormatTextAt(ACol, ARow, Value)
                             : Value;
    FCore.SetCells(ACol, ARow, Text);
    if (Text != FCore.IntrCell)
        FCore.Modified = true;
    if (FCore.RecorderActive())
        FCore.SGUndoRedo()->CellChanged(ACol, ARow, FCore.IntrCell, Text);
    if (OnSetEditText)
        OnSetEditText(ACol, ARow, Text);
    Invalidate_Cell(ACol, ARow);
}

void TXStringGrid::ExitGrid() {
    if (OnExit)
        OnExit();
    FUseEnterEvent = true;
    PostHighlight(FCore.Col(), FCore.Row());
}

void TXStringGrid::SaltLaTastaEnter() {
    if (FCore.Col() < FCore.ColCount() - 1)
        MoveCursor(FCore.Col() + 1, FCore.Row(), false);
    else
        FCore.InsertRow(FCore.Row() + 1);
    UpdateScrollBars();
    viewport()->update();
}

void TXStringGrid::InsertRowFocused(int ARow) {
    ForceToStopCellEditing();
    FCore.InsertRow(ARow);
    UpdateScrollBars();
    MakeCellVisible(FCore.Col(), FCore.Row());
    viewport()->update();
    // A scrolling page that holds the grid shows the new cell too.
    const QRect Cell = CellRect(FCore.Col(), FCore.Row());
    for (QWidget* Parent = parentWidget(); Parent != nullptr; Parent = Parent->parentWidget())
        if (auto* Page = qobject_cast<QScrollArea*>(Parent);
            Page != nullptr && Page->widget() != nullptr && Page->widget()->isAncestorOf(this)) {
            const QPoint Centre = viewport()->mapTo(Page->widget(), Cell.center());
            Page->ensureVisible(Centre.x(), Centre.y(), Cell.width() / 2, Cell.height());
        }
    if (isVisible() && isEnabled())
        setFocus(Qt::OtherFocusReason);
}

// ---- focus ----

void TXStringGrid::focusInEvent(QFocusEvent* Event) {
    FCore.TakeNumberingColWidth();
    FSelUltCell = true;
    if (FUseEnterEvent) {
        FUseEnterEvent = false;
        if (OnEnter)
            OnEnter();
    }
    QAbstractScrollArea::focusInEvent(Event);
    Invalidate_Cell(FCore.Col(), FCore.Row());
    PostHighlight(FCore.Col(), FCore.Row());
}

void TXStringGrid::focusOutEvent(QFocusEvent* Event) {
    // Focus taken by the grid's own editor, a popup or another window is
    // no exit: the user has not left the grid.
    const QWidget* Next = QApplication::focusWidget();
    const bool OwnEditor = Next != nullptr && Next != this && isAncestorOf(Next);
    const bool Passing =
        Event->reason() == Qt::PopupFocusReason || Event->reason() == Qt::ActiveWindowFocusReason;
    if (!OwnEditor && !Passing)
        ExitGrid();
    for (int Col = 0; Col < FCore.Columns().Count(); ++Col)
        FCore.Columns().Items(Col).SetImageEditMode(emStop);
    Invalidate_Cell(FCore.Col(), FCore.Row());
    QAbstractScrollArea::focusOutEvent(Event);
}

// ---- sorts ----

void TXStringGrid::SortWithHourglass(const std::function<void()>& Sort) {
    ForceToStopCellEditing();
    ScreenCursor().SetScreenCursor(TScreenCursor::crHourGlass);
    const auto Handler = std::exchange(OnSelectCell, nullptr);
    const TGridRect OldSel = FCore.Selection();
    try {
        Sort();
    } catch (...) {
        OnSelectCell = Handler;
        ScreenCursor().SetScreenCursor(TScreenCursor::crDefault);
        throw;
    }
    OnSelectCell = Handler;
    ScreenCursor().SetScreenCursor(TScreenCursor::crDefault);
    MakeCellVisible(FCore.Col(), FCore.Row());
    SelectionChanged(OldSel);
}

void TXStringGrid::SortTable(int ACol, int AColDependent, TColSortType ColSortType,
                             TColSortType ColSortTypeDependent, bool Ascending,
                             bool SelectUpperCell) {
    SortWithHourglass([&] {
        FCore.SortTable(ACol, AColDependent, ColSortType, ColSortTypeDependent, Ascending,
                        SelectUpperCell);
    });
}

void TXStringGrid::SortTableByObjectInt(int ACol, bool Ascending, bool SelectUpperCell) {
    SortWithHourglass([&] { FCore.SortTableByObjectInt(ACol, Ascending, SelectUpperCell); });
}

// ---- mouse positions ----

void TXStringGrid::SetCursorPos(QPoint ScreenPoint) {
    FLastCursorPos = ScreenPoint;
    QCursor::setPos(ScreenPoint);
}

void TXStringGrid::CellCenterToMouse(int ACol, int ARow) {
    if (FCore.IsWhiteColumn(ACol) && FCore.IsWhiteRow(ARow))
        SelectCell(ACol, ARow);
    const QRect Rect = CellRect(ACol, ARow);
    const QPoint Center = Rect.isEmpty() ? viewport()->rect().center() : Rect.center();
    SetCursorPos(viewport()->mapToGlobal(Center));
}

void TXStringGrid::SelectAndCellCenterToMouse(int ACol, int ARow, bool MoveMouse) {
    MoveCursor(ACol, ARow, false);
    if (MoveMouse)
        CellCenterToMouse(ACol, ARow);
}

bool TXStringGrid::MouseCursorIsInsideWhiteCell() const {
    const QPoint Cell = MouseCoord(viewport()->mapFromGlobal(QCursor::pos()));
    return FCore.IsWhiteColumn(Cell.x()) && FCore.IsWhiteRow(Cell.y());
}

bool TXStringGrid::MouseCursorIsInsideCell(int ACol, int ARow) const {
    return MouseCoord(viewport()->mapFromGlobal(QCursor::pos())) == QPoint(ACol, ARow);
}

bool TXStringGrid::MouseCursorIsInsideRow(int ARow) const {
    const QPoint Cell = MouseCoord(viewport()->mapFromGlobal(QCursor::pos()));
    return Cell.y() == ARow && FCore.IsWhiteColumn(Cell.x());
}

QPoint TXStringGrid::GetCellPoint(int ACol, int ARow, TPointPosType PointPosType,
                                  bool TranslateToScreen) const {
    const QRect Rect = CellRect(ACol, ARow);
    const int Right = Rect.left() + Rect.width();
    const int Bottom = Rect.top() + Rect.height();
    QPoint Point;
    switch (PointPosType) {
    case pptTopLeft:
        Point = Rect.topLeft();
        break;
    case pptBottomRight:
        Point = QPoint(Right, Bottom);
        break;
    case pptLeftBottom:
        Point = QPoint(Rect.left(), Bottom);
        break;
    case pptRightTop:
        Point = QPoint(Right, Rect.top());
        break;
    }
    return TranslateToScreen ? viewport()->mapToGlobal(Point) : Point;
}

QRect TXStringGrid::CellRectCorrected(int ACol, int ARow) const {
    QRect Rect = CellRect(ACol, ARow);
    if (Rect.width() > width() - 4)
        Rect.setWidth(width() - 4);
    return Rect;
}
