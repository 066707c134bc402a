// Keys, mouse and wheel of the data grid.
#include "XStringGrid.h"

#include "CellEditor.h"
#include "ControlPorts.h"
#include "GridColumns.h"
#include "GridCursors.h"
#include "GridUndoRecorder.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {
bool ShiftOnly(Qt::KeyboardModifiers Shift) {
    return (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
           Qt::ShiftModifier;
}
bool CtrlOnly(Qt::KeyboardModifiers Shift) {
    return (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
           Qt::ControlModifier;
}
// Pixels either side of a column edge where a press starts sizing.
constexpr int SizingMargin = 3;
// A character a key types into a cell: no control character (the X11
// platform gives Delete, Escape and Backspace the texts U+007F, U+001B and
// U+0008) and nothing up to the space.
bool IsTypedCellChar(QChar Key) {
    return Key.unicode() > 32 && Key.category() != QChar::Other_Control;
}
} // namespace

// ---- keys ----

void TXStringGrid::keyPressEvent(QKeyEvent* Event) {
    // KeyDown takes this copy by reference and sets it to 0 when the grid has used the key. A key
    // left over becomes a typed character or goes on to the base class.
    int Key = Event->key();
    const Qt::KeyboardModifiers Shift = Event->modifiers();
    if (Key == Qt::Key_Menu || (Key == Qt::Key_F10 && ShiftOnly(Shift))) {
        ShowPopupMenu(CursorCellCentre(), false);
        Event->accept();
        return;
    }
    KeyDown(Key, Shift);
    if (Key != 0) {
        const QString Text = Event->text();
        // Escape the grid did not use goes on to its form, which may close.
        if (Text.size() == 1 && Key != Qt::Key_Escape &&
            !(Shift & (Qt::ControlModifier | Qt::AltModifier))) {
            // The event is accepted even when no editor opens. Where Delete carries the text
            // U+007F it ends here too, with nothing typed; its work is done on release, in
            // GridKeyUp.
            TypedCharacter(Text.front());
            Event->accept();
            return;
        }
        QAbstractScrollArea::keyPressEvent(Event);
        return;
    }
    Event->accept();
}

void TXStringGrid::contextMenuEvent(QContextMenuEvent* Event) {
    // A click reaches the grid through its viewport, in viewport coordinates.
    const bool ByMouse = Event->reason() == QContextMenuEvent::Mouse;
    ShowPopupMenu(ByMouse ? Event->pos() : CursorCellCentre(), ByMouse);
    Event->accept();
}

QPoint TXStringGrid::CursorCellCentre() const {
    const QRect Cell = CellRect(FCore.Col(), FCore.Row());
    return Cell.isEmpty() ? viewport()->rect().center() : Cell.center();
}

// Point is in viewport coordinates; one outside the viewport is replaced by its centre before
// OnContextPopup sees it. That handler runs even when there is no menu, and by setting Handled it
// keeps the menu from opening. popup() returns at once, so the caller carries on while the menu is
// up.
void TXStringGrid::ShowPopupMenu(QPoint Point, bool ByMouse) {
    if (!viewport()->rect().contains(Point))
        Point = viewport()->rect().center();
    bool Handled = false;
    if (OnContextPopup)
        OnContextPopup(Point, ByMouse, Handled);
    if (Handled || FPopupMenu == nullptr || FPopupMenu->actions().isEmpty())
        return;
    FPopupMenu->popup(viewport()->mapToGlobal(Point));
}

void TXStringGrid::keyReleaseEvent(QKeyEvent* Event) {
    // A held key can produce repeated releases in Qt, marked as auto-repeat. Letting them through
    // would run GridKeyUp's Delete again and again; as it is, the cells are cleared once, when the
    // key really comes up.
    if (!Event->isAutoRepeat())
        GridKeyUp(Event->key(), Event->modifiers());
    Event->accept();
}

void TXStringGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    // The press of Shift itself is left to GridKeyDown, which clears FSelUltCell by the key code,
    // so the outcome does not hang on whether the event already lists Shift among its modifiers.
    if (Key != Qt::Key_Shift)
        FSelUltCell = !(Shift & Qt::ShiftModifier);
    if (ShortcutKeyDown(Key, Shift)) {
        Key = 0;
        return;
    }
    // GridKeyDown goes first because it may add a row without using the key. Tab at the last cell
    // works this way: the row is appended, Consumed stays false, and BaseKeyDown then steps into
    // the new row. In the other order Tab would still meet the grid at its old size.
    bool Consumed = false;
    GridKeyDown(Key, Shift, Consumed);
    if (Consumed || BaseKeyDown(Key, Shift))
        Key = 0;
}

// Unlike KeyDown this leaves out GridKeyDown, so a key arriving here adds no row, and Return,
// Escape and F2 stay unused.
void TXStringGrid::HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    if (ShortcutKeyDown(Key, Shift) || BaseKeyDown(Key, Shift))
        Key = 0;
}

// The shortcut keys act when pressed, wherever the press arrives first (the
// grid, or a cell editor that hands the key back): a release may reach
// another widget, or come after Ctrl is up. With a popup menu the menu's items
// of the shortcut decide (their handlers may do more) and the clipboard keys
// do nothing else; without one the grid's own operation runs. A hidden menu's
// shortcuts are not live by themselves.
bool TXStringGrid::ShortcutKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    if (IsLeavingTab(Key, Shift)) {
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift, so going forward needs
        // Key_Tab and no Shift. This test stands before CtrlOnly, which would turn Ctrl+Shift+Tab
        // away.
        LeaveToNextControl(Key == Qt::Key_Tab && !(Shift & Qt::ShiftModifier));
        return true;
    }
    const bool HasMenu = FPopupMenu != nullptr && !FPopupMenu->actions().isEmpty();
    // The result tells whether a menu with items exists, not whether one of them matched. A menu
    // lacking a Ctrl+C item therefore still keeps CopySelectionToClipBoard from running.
    const auto Clipboard = [&](Qt::Key Letter) {
        ClickPopupShortCut(QKeySequence(Qt::CTRL | Letter));
        return HasMenu;
    };
    if (Key == Qt::Key_F3 && !(Shift & (Qt::ShiftModifier | Qt::AltModifier))) {
        ClickPopupShortCut(QKeySequence(Qt::Key_F3));
        return true;
    }
    if (!CtrlOnly(Shift))
        return false;
    switch (Key) {
    case Qt::Key_A:
        SelectAllCells();
        break;
    case Qt::Key_C:
        if (!Clipboard(Qt::Key_C))
            FCore.CopySelectionToClipBoard();
        break;
    case Qt::Key_V:
        if (!Clipboard(Qt::Key_V)) {
            // The old selection has to be read before the paste, which can replace it.
            // PasteAndSelect works on FCore directly, so the widget's scroll bars and selection
            // are brought into line afterwards.
            const TGridRect OldSel = FCore.Selection();
            FCore.PasteAndSelect(std::function<void(TXStringGridCore&)>());
            UpdateScrollBars();
            SelectionChanged(OldSel);
        }
        break;
    case Qt::Key_X:
        if (!Clipboard(Qt::Key_X))
            FCore.CutSelection(true, false);
        break;
    case Qt::Key_F:
    case Qt::Key_H:
        ClickPopupShortCut(QKeySequence(Qt::CTRL | Key));
        break;
    default:
        return false;
    }
    viewport()->update();
    return true;
}

void TXStringGrid::HandleKeyUp(int& Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_Shift)
        FSelUltCell = true;
}

void TXStringGrid::HandleKeyPress(QChar& Key) {
    if (!HasOption(goEditing) || !IsTypedCellChar(Key))
        return;
    SetEditorMode(true);
}

bool TXStringGrid::AppendRowByKey() {
    bool Grown = false;
    // StopSizeChanged is raised so that growing the row count does not report the new size yet.
    // OnSizeChanged is called by hand after ClearRow, so its handler finds the new row already
    // cleared. The earlier flag value is put back even when SetRowCount refuses, and in that case
    // nothing is cleared or reported.
    FCore.InRecordBracket(false, [&] {
        const bool Stop = FCore.StopSizeChanged;
        FCore.StopSizeChanged = true;
        Grown = FCore.SetRowCount(FCore.RowCount() + 1);
        FCore.StopSizeChanged = Stop;
        if (!Grown)
            return;
        FCore.ClearRow(FCore.RowCount() - 1, false, true, true);
        if (FCore.OnSizeChanged)
            FCore.OnSizeChanged(FCore.ColCount(), FCore.RowCount());
    });
    UpdateScrollBars();
    return Grown;
}

void TXStringGrid::GridKeyDown(int Key, Qt::KeyboardModifiers Shift, bool& Consumed) {
    const int Col = FCore.Col();
    const int Row = FCore.Row();
    TXStringColumnItem* Item =
        Col < FCore.Columns().Count() ? &FCore.Columns().Items(Col) : nullptr;
    const bool ImageCol = Item != nullptr && Item->HasImages();
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (ImageCol) {
            if (Item->ImageEditMode() == emStop) {
                SelectCell(Col, Row);
                Item->SetImageEditMode(emEditing);
            }
            // FEditorMode is set on both sides of StepImageCell, so it is true going into the step
            // and true after it, whatever the step does to it. Return is used in text columns as
            // well, so it does not reach a form's default button.
            FEditorMode = true;
            StepImageCell(Col, Row);
            FEditorMode = true;
            Invalidate_Cell(Col, Row);
        } else {
            UnSelect();
        }
        Consumed = true;
        return;
    }
    // Escape ends a picture cell's edit; otherwise it goes on to the form.
    if (Key == Qt::Key_Escape && ImageCol && Item->ImageEditMode() == emEditing) {
        Item->SetImageEditMode(emStop);
        SetEditorMode(false);
        Consumed = true;
        return;
    }
    if (Key == Qt::Key_Shift) {
        FSelUltCell = false;
        return;
    }
    if (Key == Qt::Key_F2 && HasOption(goEditing)) {
        SetEditorMode(true);
        Consumed = true;
        return;
    }
    // Down adds a row from any column of the last row, Right only from the last column, and both
    // need goEditing and a MaxRowCount() of 0. With 5 rows, Down in row 4 makes 6 and moves to row
    // 5. Unlike Tab, the arrows do not ask whether the last row is empty.
    const bool Adds =
        Key == Qt::Key_Tab
            ? TabAddsRow()
            : (Key == Qt::Key_Down || (Key == Qt::Key_Right && Col == FCore.ColCount() - 1)) &&
                  HasOption(goEditing) && FCore.MaxRowCount() == 0 && Row == FCore.RowCount() - 1;
    if (!ShiftOnly(Shift) && Adds && AppendRowByKey()) {
        if (Key == Qt::Key_Right) {
            MoveCursor(FCore.FixedCols(), FCore.RowCount() - 1, false);
            Consumed = true;
        } else if (Key == Qt::Key_Down) {
            MoveCursor(Col, FCore.RowCount() - 1, false);
            Consumed = true;
        }
    }
}

// The arrow and paging keys work out a target cell, which the MoveCursor at the end gets as it
// stands, with Shift extending the selection. The target is not limited here: Up in row 0 hands on
// row -1.
bool TXStringGrid::BaseKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    const TGridRect White = FCore.GetWhiteRect();
    const bool Ctrl = Shift & Qt::ControlModifier;
    const bool Extend = Shift & Qt::ShiftModifier;
    int Col = FCore.Col();
    int Row = FCore.Row();
    // One row of the old view stays visible after a page step: 10 visible rows give a step of 9.
    // The lower bound of 1 keeps the keys moving when a single row or none is visible.
    const int Page = std::max(1, VisibleRowCount() - 1);
    switch (Key) {
    case Qt::Key_Up:
        --Row;
        break;
    case Qt::Key_Down:
        ++Row;
        break;
    case Qt::Key_Left:
        --Col;
        break;
    case Qt::Key_Right:
        ++Col;
        break;
    case Qt::Key_PageUp:
        // Without Ctrl the top row and the cursor's row move by the same number, so away from the
        // ends the cursor keeps its place in the view. With Ctrl the cursor goes straight to the
        // first data row.
        Row = Ctrl ? White.Top : Row - Page;
        if (!Ctrl)
            SetTopRow(TopRow() - Page);
        break;
    case Qt::Key_PageDown:
        Row = Ctrl ? White.Bottom : Row + Page;
        if (!Ctrl)
            SetTopRow(TopRow() + Page);
        break;
    case Qt::Key_Home:
        Col = White.Left;
        if (Ctrl)
            Row = White.Top;
        break;
    case Qt::Key_End:
        Col = White.Right;
        if (Ctrl)
            Row = White.Bottom;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!HasOption(goTabs))
            return false;
        const bool Back = Key == Qt::Key_Backtab || Extend;
        if (TabLeavesGrid(Key, Shift)) {
            LeaveToNextControl(!Back);
            return true;
        }
        // Reached when TabLeavesGrid has held back because a row could be added, but none was, as
        // when the key came through HandleKeyDown. The key is then used without moving.
        if (!Back && Col == White.Right && Row == White.Bottom)
            return true;
        // With data columns 0 to 2, Tab in column 2 of row 4 gives column 3, which wraps to column
        // 0 of row 5; Shift+Tab in column 0 goes to column 2 of the row above. The move passes
        // false even with Shift down, since Shift means direction here and must not extend the
        // selection.
        Col += Back ? -1 : 1;
        if (Col > White.Right) {
            Col = White.Left;
            ++Row;
        } else if (Col < White.Left) {
            Col = White.Right;
            --Row;
        }
        MoveCursor(Col, Row, false);
        return true;
    }
    default:
        return false;
    }
    MoveCursor(Col, Row, Extend);
    return true;
}

void TXStringGrid::GridKeyUp(int Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_Shift)
        FSelUltCell = true;
    // Delete works on release. In a picture column it empties the current cell alone and ends its
    // edit, whatever else is selected; elsewhere ClearSelection takes over.
    if (Key == Qt::Key_Delete) {
        const int Col = FCore.Col();
        TXStringColumnItem* Item =
            Col < FCore.Columns().Count() ? &FCore.Columns().Items(Col) : nullptr;
        if (Item != nullptr && Item->HasImages()) {
            Item->SetImageEditMode(emStop);
            FCore.SetCell(Col, FCore.Row(), QString());
            SetEditorMode(false);
        } else {
            FCore.ClearSelection(false);
        }
    }
    viewport()->update();
}

bool TXStringGrid::ClickPopupShortCut(const QKeySequence& ShortCut) {
    if (FPopupMenu == nullptr || FPopupMenu->actions().isEmpty())
        return false;
    if (isVisible() && isEnabled())
        setFocus(Qt::OtherFocusReason);
    bool Found = false;
    for (QAction* Action : FPopupMenu->actions()) {
        if (Action->shortcut() != ShortCut)
            continue;
        // A disabled item still counts as found. The loop goes on after a match, so several
        // enabled items sharing the shortcut are all triggered.
        Found = true;
        if (Action->isEnabled())
            Action->trigger();
    }
    return Found;
}

void TXStringGrid::TypedCharacter(QChar Key) {
    FCore.LastChar = QChar();
    const int Col = FCore.Col();
    const TCellEditor* Editor =
        Col < FCore.Columns().Count() ? FCore.Columns().Items(Col).Editor() : nullptr;
    // The key that starts an edit is the edit's first character. With
    // goExImmediateEditMode a key the column's format refuses opens nothing;
    // without it the editor opens on the cell's text, as it would for a key
    // it refuses itself.
    if (Editor != nullptr && HasOption(goEditing) && IsTypedCellChar(Key)) {
        const TCellFormat& Format = Editor->CellFormat();
        const QChar Accepted = FilterCellKey(Key, QString(), Format.AngCharGrd, Format.AngCharMin,
                                             Format.AngCharSec, Format.CellType, Format.StringCase);
        if (Accepted.isNull()) {
            Beeper().Beep();
            if (HasOptionEx(FCore.OptionsEx(), goExImmediateEditMode))
                return;
        }
        FCore.LastChar = Accepted;
    }
    // HandleKeyPress gets the key as typed and merely tests it. The character that passed the
    // column's format travels in FCore.LastChar, which therefore has to be set before the editor
    // opens.
    HandleKeyPress(Key);
}

bool TXStringGrid::IsLeavingTab(int Key, Qt::KeyboardModifiers Shift) {
    return (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && (Shift & Qt::ControlModifier) &&
           !(Shift & Qt::AltModifier);
}

// With goTabs, Shift+Tab at the first data cell and Tab at the last (where it
// adds no row) leave the grid as Ctrl+Tab does, so that the Tab keys never
// stop at its edges.
bool TXStringGrid::TabLeavesGrid(int Key, Qt::KeyboardModifiers Shift) const {
    if (IsLeavingTab(Key, Shift))
        return true;
    if ((Key != Qt::Key_Tab && Key != Qt::Key_Backtab) || !HasOption(goTabs))
        return false;
    const TGridRect White = FCore.GetWhiteRect();
    if (Key == Qt::Key_Backtab || (Shift & Qt::ShiftModifier))
        return FCore.Col() == White.Left && FCore.Row() == White.Top;
    return FCore.Col() == White.Right && FCore.Row() == White.Bottom && !TabAddsRow();
}

// Where the grid grows (goEditing without a row limit), Tab at the last cell
// adds a row after a last row that holds something; an empty last row (one
// Tab just added, nothing typed in it) gets no other after it, so that Tab
// from there leaves the grid.
bool TXStringGrid::TabAddsRow() const {
    const int Last = FCore.RowCount() - 1;
    return HasOption(goTabs) && HasOption(goEditing) && FCore.MaxRowCount() == 0 &&
           FCore.Col() == FCore.ColCount() - 1 && FCore.Row() == Last && !FCore.RowIsEmpty(Last);
}

// Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the next or previous control
// of the window, also where Tab moves between the cells; an edit under way
// ends first, its text kept.
void TXStringGrid::LeaveToNextControl(bool Next) {
    // Qt moves the focus on from the window's focused widget, so once the edit has ended the grid
    // takes the focus back, or the search could start from somewhere else. The base class is
    // called by name because the override refuses to move under goTabs.
    ForceToStopCellEditing();
    if (!hasFocus() && isVisible() && isEnabled())
        setFocus(Qt::TabFocusReason);
    QAbstractScrollArea::focusNextPrevChild(Next);
}

// Qt asks this before it hands a plain Tab to keyPressEvent; answering false is what lets the key
// arrive there and reach BaseKeyDown.
bool TXStringGrid::focusNextPrevChild(bool Next) {
    // With goTabs the Tab keys move between cells instead of leaving.
    if (HasOption(goTabs))
        return false;
    return QAbstractScrollArea::focusNextPrevChild(Next);
}

// ---- mouse ----

int TXStringGrid::SizingColumnAt(int X) const {
    for (int Col = 0; Col < FCore.ColCount(); ++Col) {
        const QRect Rect = CellRect(Col, 0);
        if (Rect.isEmpty()) {
            if (Col >= FCore.FixedCols() && Col >= FLeftCol)
                break;
            continue;
        }
        // QRect::right() is one pixel short of the edge, hence left plus width. A column at 100
        // that is 80 wide has its edge at 180 and answers for X from 177 to 183. Where two edges
        // are in reach the lower column wins. The result is the column that ends there, the one to
        // be resized.
        const int Edge = Rect.left() + Rect.width();
        if (std::abs(X - Edge) <= SizingMargin)
            return Col;
    }
    return -1;
}

// Besides the pointer's shape this sets FCursorKind, which mousePressEvent reads to choose between
// selecting all, a column or a row. A press calls this first, so it does what the cursor at that
// point promised.
void TXStringGrid::UpdateMouseCursor(QPoint Point) {
    const QPoint Cell = MouseCoord(Point);
    const int Col = Cell.x();
    const int Row = Cell.y();
    FCursorKind = TMouseCursorKind::Default;
    const bool FixedCorner =
        Col >= 0 && Col < FCore.FixedCols() && Row >= 0 && Row < FCore.FixedRows();
    if (Col >= 0 && (FCore.FixedRows() > 0 || FCore.FixedCols() > 0)) {
        if (FixedCorner && Col == 0 && Row == 0) {
            FCursorKind = TMouseCursorKind::All;
        } else if (Row == 0 && FCore.IsWhiteColumn(Col)) {
            const TXStringColumnItem& Item = FCore.Columns().Items(Col);
            const QStringList* Items =
                Item.Editor() != nullptr ? Item.Editor()->DropDownItems() : nullptr;
            const bool TwoState = Item.AllowToInvertValues() &&
                                  (Item.HasImages() || (Items != nullptr && Items->size() == 2));
            FCursorKind = TwoState ? TMouseCursorKind::Inv : TMouseCursorKind::Col;
        } else if (Col == 0 && FCore.FixedCols() > 0 && FCore.IsWhiteRow(Row) &&
                   !FCore.Columns().Items(0).HasImages()) {
            FCursorKind = TMouseCursorKind::Row;
        }
    }
    // Within reach of a sizing edge the header kind is withdrawn, so that a press there does not
    // pick the column. The same test is repeated under Default to tell this case, which gets the
    // split cursor, from plain cells.
    if (HasOption(goColSizing) && Row >= 0 && Row < FCore.FixedRows() &&
        SizingColumnAt(Point.x()) >= 0)
        FCursorKind = TMouseCursorKind::Default;
    switch (FCursorKind) {
    case TMouseCursorKind::All:
        viewport()->setCursor(GridCursor(TGridCursor::SelectAll));
        break;
    case TMouseCursorKind::Col:
        viewport()->setCursor(GridCursor(TGridCursor::SelectCol));
        break;
    case TMouseCursorKind::Row:
        viewport()->setCursor(GridCursor(TGridCursor::SelectRow));
        break;
    case TMouseCursorKind::Inv:
        viewport()->setCursor(GridCursor(TGridCursor::Invert));
        break;
    case TMouseCursorKind::Default:
        if (HasOption(goColSizing) && Row >= 0 && Row < FCore.FixedRows() &&
            SizingColumnAt(Point.x()) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
        break;
    }
}

void TXStringGrid::HeaderClick(int ACol, Qt::KeyboardModifiers Shift, Qt::MouseButton Button) {
    SetEditorMode(false);
    TXStringColumnItem& Item = FCore.Columns().Items(ACol);
    if (Item.HasImages())
        Item.SetImageEditMode(emStop);
    const bool ShiftClick = Button == Qt::LeftButton && ShiftOnly(Shift);
    // A Shift click selects from the anchor column to the clicked one and leaves the anchor in
    // place: with the anchor at 2, a click on 5 marks 2 to 5, and a following click on 1 marks 1
    // to 2.
    const int Left = ShiftClick ? std::min(FUltColSel, ACol) : ACol;
    const int Right = ShiftClick ? std::max(FUltColSel, ACol) : ACol;
    if (!ShiftClick && Item.AllowToInvertValues() && !Item.LockedForChanges() &&
        FCore.RowCount() > FCore.FixedRows()) {
        // The first data row decides for the whole column: its next value is written to every data
        // row, so a mixed column comes out uniform. An empty next value leaves the cells and
        // Modified alone.
        const QString Value = Item.GetNextValue(FCore.Cells(ACol, FCore.FixedRows()));
        if (!Value.isEmpty()) {
            for (int Row = FCore.FixedRows(); Row < FCore.RowCount(); ++Row)
                FCore.SetCell(ACol, Row, Value);
            FCore.Modified = true;
        }
    }
    const int Last = FCore.RowCount() - 1;
    const bool Follow = FSelUltCell;
    SelectCell(Right, Last);
    const int AnchorCol = ShiftClick ? FUltColSel : Left;
    MarkSelection(Left, FCore.FixedRows(), Right, Last);
    FUltColSel = Follow ? Left : AnchorCol;
    FUltRowSel = FCore.FixedRows();
}

void TXStringGrid::RowHeaderClick(int ARow, Qt::KeyboardModifiers Shift, Qt::MouseButton Button) {
    const bool ShiftClick = Button == Qt::LeftButton && ShiftOnly(Shift);
    const int Top = ShiftClick ? std::min(FUltRowSel, ARow) : ARow;
    const int Bottom = ShiftClick ? std::max(FUltRowSel, ARow) : ARow;
    const int Last = FCore.ColCount() - 1;
    // The flag and the old anchor are taken before SelectCell, so they hold the state at the press
    // whatever that call does. With the anchor at row 3, a Shift click on row 7 marks rows 3 to 7
    // and keeps the anchor at 3.
    const bool Follow = FSelUltCell;
    const int AnchorRow = FUltRowSel;
    SelectCell(Last, Bottom);
    MarkSelection(FCore.FixedCols(), Top, Last, Bottom);
    FUltColSel = FCore.FixedCols();
    FUltRowSel = Follow ? Top : AnchorRow;
}

void TXStringGrid::mousePressEvent(QMouseEvent* Event) {
    const QPoint Point = Event->position().toPoint();
    if (!viewport()->rect().contains(Point))
        return;
    if (!hasFocus() && isEnabled())
        setFocus(Qt::MouseFocusReason);
    const Qt::KeyboardModifiers Shift = Event->modifiers();
    const Qt::MouseButton Button = Event->button();
    FSelUltCell = !(Shift & Qt::ShiftModifier);
    UpdateMouseCursor(Point);
    const QPoint Cell = MouseCoord(Point);
    const int Col = Cell.x();
    const int Row = Cell.y();
    if (Col < 0 || Row < 0)
        return;
    FLastMouse = Point;
    // Sizing is tried before selection, so a press near a column edge in the fixed rows does not
    // move the cursor.
    if (Button == Qt::LeftButton && HasOption(goColSizing) && Row < FCore.FixedRows()) {
        const int Sized = SizingColumnAt(Point.x());
        if (Sized >= 0) {
            FDrag = TDrag::Size;
            FDragCol = Sized;
            FDragStartX = Point.x();
            FDragStartWidth = FCore.ColWidths(Sized);
            return;
        }
    }
    TXStringColumnItem& Item = FCore.Columns().Items(Col);
    if (FEditorMode && HasOption(goEditing) && Item.Editor() == nullptr && !Item.HasImages()) {
        SetEditorMode(false);
        SelectCell(Col, Row);
    }
    // A right press on the top row, or with cells selected, goes no further, so that the context
    // menu can act on the selection as it was.
    if (Button == Qt::RightButton && (HasCellsSelected() || Row == 0))
        return;
    if (HasOption(goAlwaysShowEditor) && FCore.IsWhiteColumn(Col) && FCore.IsWhiteRow(Row)) {
        FEditorMode = false;
        Item.SetImageEditMode(emStop);
    }
    const bool DataCell = FCore.IsWhiteColumn(Col) && FCore.IsWhiteRow(Row);
    if (HasOption(goRowMoving) && Button == Qt::LeftButton && Col < FCore.FixedCols() &&
        FCore.IsWhiteRow(Row)) {
        // The drag is merely armed here. The press still selects the row or moves the cursor
        // below, and the row itself moves on release, if that lands on another one.
        FDrag = TDrag::MoveRow;
        FDragRow = Row;
    }
    if (FCursorKind != TMouseCursorKind::Default) {
        if (Col < FCore.FixedCols() && Row < FCore.FixedRows()) {
            SetEditorMode(false);
            SelectAllCells();
            return;
        }
        if (Row == 0 && FCore.IsWhiteColumn(Col)) {
            const QRect Rect = CellRect(Col, Row);
            // The header's left and right spaces take neither the click nor the drag. With left
            // 100, width 80 and spaces of 5 and 10, X from 105 to 170 counts.
            if (Point.x() >= Rect.left() + Item.HeaderSpaceLeft() &&
                Point.x() <= Rect.left() + Rect.width() - Item.HeaderSpaceRight()) {
                if (HasOption(goColMoving) && Button == Qt::LeftButton) {
                    FDrag = TDrag::Move;
                    FDragCol = Col;
                }
                HeaderClick(Col, Shift, Button);
            }
            return;
        }
        if (Col == 0 && FCore.IsWhiteRow(Row)) {
            RowHeaderClick(Row, Shift, Button);
            return;
        }
    }
    if (Col < FCore.FixedCols() && FCore.IsWhiteRow(Row)) {
        MoveCursor(FCore.FixedCols(), Row, false);
        return;
    }
    if (!DataCell)
        return;
    const bool ShiftClick = Button == Qt::LeftButton && ShiftOnly(Shift);
    if (ShiftClick) {
        SetEditorMode(false);
        const int AnchorCol = FUltColSel;
        if (AnchorCol < FCore.Columns().Count() &&
            FCore.Columns().Items(AnchorCol).ImageEditMode() == emEditing) {
            FCore.Columns().Items(AnchorCol).SetImageEditMode(emStop);
            Invalidate_Cell(AnchorCol, FUltRowSel);
        }
        MoveCursor(Col, Row, true);
        return;
    }
    if (Item.HasImages() && Item.ImageEditMode() == emEditing && Col == FCore.Col() &&
        Row == FCore.Row()) {
        FEditorMode = true;
        StepImageCell(Col, Row);
        return;
    }
    MoveCursor(Col, Row, false);
    if (Button == Qt::LeftButton)
        FDrag = TDrag::Select;
}

void TXStringGrid::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint Point = Event->position().toPoint();
    if (FDrag == TDrag::Size) {
        // The width comes from where the drag began, not from the last move, so pulling past zero
        // and back loses nothing. Started at X 200 with width 80, the pointer at 150 gives 30 and
        // at 90 gives 0.
        FCore.SetColWidths(FDragCol, std::max(0, FDragStartWidth + Point.x() - FDragStartX));
        UpdateScrollBars();
        viewport()->update();
        return;
    }
    if (FDrag == TDrag::Select) {
        FLastMouse = Point;
        if (viewport()->rect().contains(Point)) {
            FAutoScroll.stop();
            const QPoint Cell = MouseCoord(Point);
            if (FCore.IsWhiteColumn(Cell.x()) && FCore.IsWhiteRow(Cell.y()) &&
                QPoint(FCore.Col(), FCore.Row()) != Cell)
                MoveCursor(Cell.x(), Cell.y(), true);
        } else {
            // Outside the viewport the first step is made at once and the timer repeats it while
            // the pointer rests, since no move events come then. Coming back inside stops the
            // timer.
            AutoScrollStep();
            FAutoScroll.start();
        }
        return;
    }
    if (Point.x() == FoldX && Point.y() == FoldY)
        return;
    if (!viewport()->rect().contains(Point))
        return;
    FoldX = Point.x();
    FoldY = Point.y();
    UpdateMouseCursor(Point);
}

void TXStringGrid::AutoScrollStep() {
    if (FDrag != TDrag::Select) {
        FAutoScroll.stop();
        return;
    }
    // One row or column past the cursor toward the pointer per step.
    int Col = FCore.Col();
    int Row = FCore.Row();
    const QRect Area = viewport()->rect();
    // The upper and left limits are the ends of the fixed rows and columns, not 0, so a pointer
    // beyond the right edge at header height moves the cursor up as well as right.
    if (FLastMouse.y() >= Area.bottom())
        ++Row;
    else if (FLastMouse.y() < FixedHeight())
        --Row;
    if (FLastMouse.x() >= Area.right())
        ++Col;
    else if (FLastMouse.x() < FixedWidth())
        --Col;
    if (QPoint(Col, Row) != QPoint(FCore.Col(), FCore.Row()))
        MoveCursor(Col, Row, true);
}

void TXStringGrid::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint Point = Event->position().toPoint();
    // Clearing FDrag first means that the early returns below, and code called by the moves, find
    // no drag going on. A drop on the column or row where it began moves nothing, so an ordinary
    // click keeps its selection.
    const TDrag Drag = std::exchange(FDrag, TDrag::None);
    FAutoScroll.stop();
    if (Drag == TDrag::Move) {
        const QPoint Cell = MouseCoord(Point);
        if (FCore.IsWhiteColumn(Cell.x()) && Cell.x() != FDragCol) {
            FCore.MoveColumn(FDragCol, Cell.x());
            SelectCol(Cell.x());
        }
    } else if (Drag == TDrag::MoveRow) {
        const QPoint Cell = MouseCoord(Point);
        if (FCore.IsWhiteRow(Cell.y()) && Cell.x() >= 0 && Cell.y() != FDragRow) {
            FCore.MoveRow(FDragRow, Cell.y());
            // The numbers stay in sequence; the moved row keeps its texts.
            FCore.RenumColumn(FCore.NumberingForCol());
            SelectRow(Cell.y(), false);
        }
    }
    if (!viewport()->rect().contains(Point))
        return;
    if (!HasOption(goEditing) && (Event->modifiers() & Qt::ShiftModifier)) {
        const TGridRect Sel = FCore.Selection();
        FCore.SetSelection(Sel);
    }
    if (HasOption(goColMoving) && MouseCoord(Point).y() == 0)
        viewport()->update();
}

void TXStringGrid::wheelEvent(QWheelEvent* Event) {
    ForceToStopCellEditing();
    const QPoint Cell = MouseCoord(Event->position().toPoint());
    const int Delta = Event->angleDelta().y();
    // An ignored wheel event goes on to the parent widget. A purely horizontal turn has a Delta of
    // 0 and is among them, though an edit under way has been ended by then.
    if (Cell.x() < 0 || Delta == 0) {
        Event->ignore();
        return;
    }
    const bool Down = Delta < 0;
    if (Event->modifiers() & Qt::ShiftModifier) {
        SetTopRow(TopRow() + (Down ? 1 : -1));
        Event->accept();
        return;
    }
    if (FCore.RecorderActive())
        FCore.SGUndoRedo()->SetStopSelect(Down ? FCore.Row() < FCore.RowCount() - 1
                                               : FCore.Row() > FCore.FixedRows());
    // The handler goes first and can claim the turn through Handled. Otherwise the cursor moves
    // one row per event, whatever the size of Delta.
    bool Handled = false;
    const auto& Handler = Down ? OnMouseWheelDown : OnMouseWheelUp;
    if (Handler)
        Handler(Event->modifiers(), Event->globalPosition().toPoint(), Handled);
    if (!Handled) {
        FSelUltCell = true;
        MoveCursor(FCore.Col(), FCore.Row() + (Down ? 1 : -1), false);
    }
    Event->accept();
}
