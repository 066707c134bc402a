/*
 * Runs the editing of a grid cell in a control placed over it. TMetaCellEditor owns that control,
 * creates it on the grid's viewport, shows it and puts it away; TInplaceLink carries the control's
 * side, that is entering, leaving and the handling of keys. An edit begins with EnterEditing,
 * which records the cell and its value, and ends in ExitCommon, which relies on that record. Keys
 * pass through the user's handlers first and then go to the control, to the grid or nowhere.
 */
#include "MetaCellEditor.h"

#include "GridColumns.h"
#include "XStringGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

TMetaCellEditor::TMetaCellEditor(QObject* Owner, const QString& Name)
    : QObject(Owner), TCellEditor(Name) {
    setObjectName(Name);
}

// Only the control is deleted here. FLink is cleared first, so nothing reaches the link while the
// control is going.
TMetaCellEditor::~TMetaCellEditor() {
    FLink = nullptr;
    delete FEditor.data();
}

TXStringGrid* TMetaCellEditor::GridView() const {
    return Grid() != nullptr ? qobject_cast<TXStringGrid*>(Grid()->View()) : nullptr;
}

QWidget* TMetaCellEditor::Editor() const {
    return FEditor.data();
}

// FLink may be used only as long as the control exists, so callers should come through here rather
// than read the field.
TInplaceLink* TMetaCellEditor::Link() const {
    return FEditor.isNull() ? nullptr : FLink;
}

void TMetaCellEditor::Init() {
    TXStringGrid* View = GridView();
    TInplaceLink* Made = View != nullptr ? CreateEditor(View->viewport()) : nullptr;
    if (Made == nullptr)
        throw ECellEditorError(QStringLiteral("Cell Editor not of type TCellEditor"));
    // The old control goes only after the new one has been made, so when the creation fails and
    // throws, the previous editor and link remain as they were.
    delete FEditor.data();
    FLink = Made;
    FEditor = &Made->Control();
    FEditor->hide();
}

void TMetaCellEditor::EnsureEditor() {
    TXStringGrid* View = GridView();
    // A control sitting on another grid's viewport is rebuilt too, as it cannot be shown over this
    // grid's cells. The test of the link comes first and guards the access to FEditor. Without a
    // grid view, Init throws.
    if (Link() == nullptr || View == nullptr || FEditor->parentWidget() != View->viewport())
        Init();
}

void TMetaCellEditor::Draw(const QRect& Rect) {
    if (FEditor.isNull())
        return;
    FEditor->setGeometry(Rect);
    FEditor->show();
    FEditor->raise();
    // The focus comes after showing, since a hidden widget cannot take it at once.
    if (FEditor->isEnabled() && FEditor->focusPolicy() != Qt::NoFocus)
        FEditor->setFocus(Qt::OtherFocusReason);
}

void TMetaCellEditor::Clear() {
    TXStringGrid* View = GridView();
    if (!FEditor.isNull()) {
        // The grid takes the focus before the control goes, so that hiding
        // it does not pass the focus on to another widget of the form.
        if (FEditor->hasFocus() && View != nullptr && View->isVisible() && View->isEnabled())
            View->setFocus(Qt::OtherFocusReason);
        // The control is only hidden and stays available for the next edit.
        FEditor->hide();
    }
    if (Grid() != nullptr)
        Grid()->SetCellEditor(nullptr);
    if (View != nullptr)
        View->SetEditorMode(false);
}

void TMetaCellEditor::FinishEdit() {
    if (Link() != nullptr && IsInEditMode())
        Link()->ExitEditing();
}

// Unlike after the destructor, the editor itself lives on; EnsureEditor can build a new control
// for it later.
void TMetaCellEditor::GridWindowDestroyed() {
    FLink = nullptr;
    delete FEditor.data();
}

void TMetaCellEditor::SetCellText(const QString& Value) {
    TXStringGrid* View = GridView();
    // A view implies a grid, because GridView returns null without one; no separate check is
    // needed.
    if (View != nullptr)
        View->SetEditText(Grid()->EditCol(), Grid()->EditRow(), Value);
}

QString TMetaCellEditor::CurrentCellText() const {
    return Grid() != nullptr ? Grid()->Cells(Grid()->Col(), Grid()->Row()) : QString();
}

bool TMetaCellEditor::CurrentColumnLocked() const {
    // A cursor column without a column item counts as not locked.
    if (Grid() == nullptr || Grid()->Col() >= Grid()->Columns().Count())
        return false;
    return Grid()->Columns().Items(Grid()->Col()).LockedForChanges();
}

// ---- the in-place controls' common part ----

TInplaceLink::TInplaceLink(QWidget& Control, TMetaCellEditor& CellEditor)
    : FControl(Control), FCellEditor(CellEditor) {
    // Click focus keeps the control out of the form's Tab order, while Draw can still give it the
    // focus.
    Control.setFocusPolicy(Qt::ClickFocus);
    Control.setAttribute(Qt::WA_MacShowFocusRect, false);
}

// Tells whether a loss of focus is only passing, so that the edit need not end: a popup opened,
// the window was deactivated, or the focus went to a descendant of the control. The walk up the
// parents finds the control itself as well, and that case answers false.
bool TInplaceLink::IsPassingFocus(const QFocusEvent* Event) const {
    if (Event->reason() == Qt::PopupFocusReason || Event->reason() == Qt::ActiveWindowFocusReason)
        return true;
    // The control's own popup window (a list, a calendar) taking the focus.
    for (const QWidget* Focus = QApplication::focusWidget(); Focus != nullptr;
         Focus = Focus->parentWidget())
        if (Focus == &FControl)
            return QApplication::focusWidget() != &FControl;
    return false;
}

bool TInplaceLink::IsTabPress(const QEvent* Event) {
    if (Event->type() != QEvent::KeyPress)
        return false;
    const int Key = static_cast<const QKeyEvent*>(Event)->key();
    return Key == Qt::Key_Tab || Key == Qt::Key_Backtab;
}

bool TInplaceLink::EnterEditing(int ComboItemIdx, QString& Text) {
    TXStringGridCore* Grid = FCellEditor.Grid();
    if (Grid == nullptr)
        return false;
    FCellEditor.StopRefocus = false;
    FInCol = Grid->Col();
    FInRow = Grid->Row();
    // Recorded before the handler runs and even when there is none, because ExitCommon compares
    // with it. If the handler turns "5" into "5.00" and the cell still holds that on leaving, the
    // exit reports a change.
    FValueOnEnter = Grid->Cells(FInCol, FInRow);
    if (!FCellEditor.OnEnterEdit)
        return false;
    Text = FValueOnEnter;
    FCellEditor.OnEnterEdit(FCellEditor.GridView(), FInCol, FInRow, ComboItemIdx, Text);
    Grid->SetCells(FInCol, FInRow, Text);
    return true;
}

void TInplaceLink::ExitCommon(int ComboItemIdx, bool CurrentCell) {
    // An exit outside an edit, or one caused by the exit itself (the grid
    // taking the focus), writes nothing.
    if (FExiting || !FCellEditor.IsInEditMode())
        return;
    TXStringGrid* View = FCellEditor.GridView();
    TXStringGridCore* Grid = FCellEditor.Grid();
    // Set before Clear, which moves the focus to the grid; the control's loss of focus could
    // otherwise start a second exit within this one.
    FExiting = true;
    FCellEditor.EndEdit();
    FCellEditor.Clear();
    if (FCellEditor.OnExitEdit && Grid != nullptr) {
        // CurrentCell chooses the cell under the cursor now; otherwise it is the cell recorded on
        // entering, even if the cursor has moved since.
        const int Col = CurrentCell ? Grid->Col() : FInCol;
        const int Row = CurrentCell ? Grid->Row() : FInRow;
        // Rows or columns may have changed since the edit began, so the cell must still exist
        // before it is read or written.
        if (Grid->IsWhiteColumn(Col) && Row >= 0 && Row < Grid->RowCount()) {
            QString Text = Grid->Cells(Col, Row);
            FCellEditor.OnExitEdit(View, Col, Row, ComboItemIdx, Text != FValueOnEnter, Text);
            // Only a text altered by the exit handler is written here and marks the grid as
            // modified.
            if (Text != Grid->Cells(Col, Row)) {
                Grid->SetCells(Col, Row, Text);
                Grid->Modified = true;
            }
            if (View != nullptr)
                View->Invalidate_Cell(Col, Row);
        }
    }
    // The focus went to another widget of the form: the grid is left too,
    // unless a search opened the editor.
    const QWidget* Focus = QApplication::focusWidget();
    // The grid, its child widgets and a missing focus widget do not count as leaving.
    if (View != nullptr && Focus != nullptr && Focus != View && !View->isAncestorOf(Focus) &&
        !FCellEditor.StopRefocus)
        View->ExitGrid();
    FExiting = false;
}

// Returns the key to go on with, which the handler may have replaced, or 0 when the edit has ended
// and the key is used up. Leaves is only the starting value: the handler can keep the edit open or
// end it on some other key.
int TInplaceLink::KeyDownHook(QKeyEvent* Event, bool Leaves, bool BaseKeys) {
    int Key = Event->key();
    bool EndEdit = Leaves;
    if (FCellEditor.OnEditKeyDown)
        FCellEditor.OnEditKeyDown(&FControl, Key, Event->modifiers(), EndEdit);
    if (!EndEdit)
        return Key;
    LeaveByKey(Key, Event->modifiers(), BaseKeys);
    return 0;
}

bool TInplaceLink::KeyUpHook(QKeyEvent* Event, bool BaseKeys) {
    if (!FCellEditor.OnEditKeyUp)
        return false;
    int Key = Event->key();
    bool EndEdit = false;
    FCellEditor.OnEditKeyUp(&FControl, Key, Event->modifiers(), EndEdit);
    if (!EndEdit)
        return false;
    // The edit is closed before the grid gets the key, so the grid handles it without an open
    // editor.
    ExitEditing();
    TXStringGrid* View = FCellEditor.GridView();
    if (View != nullptr) {
        if (BaseKeys)
            View->HandleKeyUp(Key, Event->modifiers());
        else
            View->KeyDown(Key, Event->modifiers());
    }
    FocusGrid();
    return true;
}

QChar TInplaceLink::KeyPressHook(QChar Key, bool DropCodes) {
    // The handler comes first and so sees the codes dropped below. These are Ctrl+F (6), Ctrl+O
    // (15) and Ctrl+S (19), as TypedText numbers the letters from A = 1.
    if (FCellEditor.OnEditKeyPress)
        FCellEditor.OnEditKeyPress(&FControl, Key);
    if (DropCodes && (Key.unicode() == 6 || Key.unicode() == 15 || Key.unicode() == 19))
        return QChar();
    return Key;
}

void TInplaceLink::KeyPress(QKeyEvent* Event, bool Leaves, const QString& Text,
                            const TKeyRules& Rules,
                            const std::function<void(QKeyEvent*)>& Inherited) {
    const int Typed = Event->key();
    const int Key = KeyDownHook(Event, Leaves, Rules.BaseKeys);
    if (Key == 0)
        return;
    // A key replaced by the handler goes on without text, so the character of the original key is
    // not typed; filter and press handler are skipped.
    if (Key != Typed) {
        QKeyEvent Changed = Rewritten(Event, Key, QString());
        Inherited(&Changed);
        return;
    }
    // Reached only when the key did not end the edit: Enter then just moves the focus to the grid,
    // and Tab is swallowed.
    if (Rules.EnterAndTab) {
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            FocusGrid();
            return;
        }
        if (Key == Qt::Key_Tab || Key == Qt::Key_Backtab)
            return;
    }
    const QString Typing = TypedText(Event);
    // Arrows, function keys and texts of several characters go to the control unfiltered.
    if (Typing.size() != 1) {
        Inherited(Event);
        return;
    }
    QChar Ch = Typing[0];
    // Control characters such as Backspace bypass the filter, so editing keys work under every
    // cell format. The filter may swap a character for another or refuse it with a null one.
    if (Rules.Filter && Ch.category() != QChar::Other_Control) {
        const TCellFormat& Format = FCellEditor.CellFormat();
        Ch = FilterCellKey(Ch, Text, Format.AngCharGrd, Format.AngCharMin, Format.AngCharSec,
                           Format.CellType, Format.StringCase);
        if (Ch.isNull())
            return;
    }
    Ch = KeyPressHook(Ch, Rules.DropCodes);
    if (Ch.isNull())
        return;
    // An unchanged character travels in its original event; only a changed one needs a rewritten
    // event.
    if (Ch == Typing[0]) {
        Inherited(Event);
        return;
    }
    QKeyEvent Insert = Rewritten(Event, Key, QString(Ch));
    Inherited(&Insert);
}

void TInplaceLink::LeaveByKey(int Key, Qt::KeyboardModifiers Shift, bool BaseKeys) {
    // The edit ends first, so that the value is stored before the key moves the cursor or opens a
    // search.
    ExitEditing();
    TXStringGrid* View = FCellEditor.GridView();
    if (View == nullptr)
        return;
    // A key that leaves the grid moves the focus on from the grid itself.
    const bool LeavesGrid = View->TabLeavesGrid(Key, Shift);
    if (LeavesGrid)
        FocusGrid();
    if (BaseKeys)
        View->HandleKeyDown(Key, Shift);
    else
        View->KeyDown(Key, Shift);
    // For a key that stays in the grid the focus returns only after the grid has handled it.
    if (!LeavesGrid)
        FocusGrid();
}

void TInplaceLink::FocusGrid() const {
    TXStringGrid* View = FCellEditor.GridView();
    if (View != nullptr && View->isVisible() && View->isEnabled())
        View->setFocus(Qt::OtherFocusReason);
}

bool TInplaceLink::TabLeaves() const {
    const TXStringGrid* View = FCellEditor.GridView();
    return View != nullptr && View->HasOption(goTabs);
}

bool TInplaceLink::CommonLeaves(int Key, Qt::KeyboardModifiers Shift) const {
    // Tab ends the edit when the grid moves by Tab (goTabs) or when this Tab leaves the grid
    // altogether.
    if (Key == Qt::Key_Tab || Key == Qt::Key_Backtab)
        return TabLeaves() || TXStringGrid::IsLeavingTab(Key, Shift);
    return Key == Qt::Key_Return || Key == Qt::Key_Enter || IsSearchKey(Key, Shift);
}

// Decides whether an arrow key has no room left in the text. In "abc", Left is at the edge at
// position 0 and Right at position 3; an empty text is at both. With a selection the arrow still
// has work to do in the control.
bool TInplaceLink::AtEdge(const QLineEdit& Edit, int Key) {
    if (Edit.hasSelectedText())
        return false;
    if (Key == Qt::Key_Left)
        return Edit.cursorPosition() == 0;
    return Key == Qt::Key_Right && Edit.cursorPosition() >= Edit.text().size();
}

bool TInplaceLink::IsSearchKey(int Key, Qt::KeyboardModifiers Shift) {
    const Qt::KeyboardModifiers Mods =
        Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // F3 counts with any modifiers, but F and H only with Ctrl alone, so Ctrl+Shift+F is no search
    // key.
    return Key == Qt::Key_F3 ||
           ((Key == Qt::Key_F || Key == Qt::Key_H) && Mods == Qt::ControlModifier);
}

QString TInplaceLink::TypedText(const QKeyEvent* Event) {
    const Qt::KeyboardModifiers Mods =
        Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int Key = Event->key();
    // Ctrl with a letter gives the codes 1 to 26 whatever text the event carries, so Ctrl+F is
    // always 6. Ctrl+Alt does not match, which leaves characters typed with such a combination as
    // they came.
    if (Mods == Qt::ControlModifier && Key >= Qt::Key_A && Key <= Qt::Key_Z)
        return QString(QChar(Key - Qt::Key_A + 1));
    return Event->text();
}

QKeyEvent TInplaceLink::Rewritten(const QKeyEvent* Event, int Key, const QString& Text) {
    return QKeyEvent(Event->type(), Key, Event->modifiers(), Text, Event->isAutoRepeat(),
                     static_cast<quint16>(Event->count()));
}
