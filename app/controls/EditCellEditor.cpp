/*
 * Edits the text of grid cells in a line edit laid over the current cell, either plain with
 * typing, point and paste rules, or bound to an input mask. StartEdit makes the edit, sets the
 * edit-mode flag and fills in a waiting typed character, the cell's text or the default; EndEdit
 * writes the text back to the cell. The focus-in handlers do their work only while that flag is
 * set. Mask, length limit and button texts are stored in the cell editor and passed on to an
 * existing in-place edit; otherwise its constructor reads them.
 */
#include "EditCellEditor.h"

#include "CharacterLimit.h"
#include "ControlPorts.h"
#include "PasteMenu.h"
#include "PastedCellText.h"
#include "XStringGrid.h"

#include <FctStrEdit.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>

namespace {
bool IsNumberCell(TCellType Type) {
    return Type == ctReal || Type == ctAngle || Type == ctInteger || Type == ctHexa;
}

// Opens a line edit on the current cell: with the character that started
// the edit, or else with the cell's text (DefaultText for an empty cell).
// True when a typed character started it.
bool OpenLineEdit(QLineEdit& Edit, bool Locked, const QFont& Font, TXStringGridCore& Core,
                  const QString& CellText, const QString& DefaultText) {
    Edit.setReadOnly(Locked);
    Edit.setFont(Font);
    // The typed character replaces the old text and is cleared at once, or the next edit would
    // start with it again.
    if (!Core.LastChar.isNull()) {
        Edit.setText(QString(Core.LastChar));
        Core.LastChar = QChar();
        return true;
    }
    Edit.setText(CellText.isEmpty() ? DefaultText : CellText);
    return false;
}

} // namespace

// ---- text editor ----

TEditCellEditor::TEditCellEditor(QObject* Owner, const QString& Name)
    : TMetaCellEditor(Owner, Name) {}

TEditInplace* TEditCellEditor::Inplace() const {
    return static_cast<TEditInplace*>(Link());
}

TInplaceLink* TEditCellEditor::CreateEditor(QWidget* Parent) {
    return new TEditInplace(Parent, *this);
}

void TEditCellEditor::ApplyElipsis() const {
    TInplaceSpeedButton* Button = Inplace() != nullptr ? Inplace()->Button() : nullptr;
    if (Button == nullptr)
        return;
    Button->setText(FElipsisCaption);
    Button->setFont(FElipsisFont);
    Button->setToolTip(FElipsisHint);
}

void TEditCellEditor::SetElipsisCaption(const QString& Value) {
    FElipsisCaption = Value;
    ApplyElipsis();
}

void TEditCellEditor::SetElipsisFont(const QFont& Value) {
    FElipsisFont = Value;
    ApplyElipsis();
}

void TEditCellEditor::SetElipsisHint(const QString& Value) {
    FElipsisHint = Value;
    ApplyElipsis();
}

void TEditCellEditor::SetMaxLength(int Value) {
    FMaxLength = Value;
    if (Inplace() != nullptr)
        SetMaxCharacters(Inplace(), Value);
}

// EnsureEditor comes first because the edit is used without a null test below. A typed character
// stays unselected with the caret behind it, so the next key adds to it; the cell's text is
// selected whole, so the next key replaces it.
void TEditCellEditor::StartEdit() {
    EnsureEditor();
    TEditInplace* Edit = Inplace();
    FIsInEditMode = true;
    if (OpenLineEdit(*Edit, CurrentColumnLocked(), Font(), *Grid(), CurrentCellText(),
                     DefaultText)) {
        Edit->deselect();
        Edit->setCursorPosition(1);
        return;
    }
    Edit->selectAll();
}

void TEditCellEditor::EndEdit() {
    FIsInEditMode = false;
    if (Inplace() != nullptr && Grid() != nullptr)
        SetCellText(Inplace()->text());
}

// With a button the edit gives up a square of the cell's height: a cell 100 wide and 20 high
// leaves 80 for the edit, followed by a button of 20 by 20.
void TEditCellEditor::Draw(const QRect& Rect) {
    TEditInplace* Edit = Inplace();
    if (Edit == nullptr)
        return;
    TInplaceSpeedButton* Button = Edit->Button();
    QRect EditRect = Rect;
    if (Button != nullptr)
        EditRect.setWidth(Rect.width() - Rect.height());
    TMetaCellEditor::Draw(EditRect);
    if (Button != nullptr) {
        Button->setGeometry(EditRect.left() + EditRect.width(), EditRect.top(), Rect.height(),
                            Rect.height());
        Button->show();
        Button->raise();
    }
}

void TEditCellEditor::SelectText(int Start, int Length) {
    if (Inplace() != nullptr && IsInEditMode())
        Inplace()->setSelection(Start, Length);
}

// The button is a sibling of the edit, so it has to be hidden separately.
void TEditCellEditor::Clear() {
    TMetaCellEditor::Clear();
    if (Inplace() != nullptr && Inplace()->Button() != nullptr)
        Inplace()->Button()->hide();
}

// ---- text editor's in-place edit ----

TEditInplace::TEditInplace(QWidget* Parent, TEditCellEditor& CellEditor)
    : TInplaceControl(Parent, CellEditor), FEditor(CellEditor) {
    setFrame(false);
    setTextMargins(2, 2, 2, 0);
    SetMaxCharacters(this, CellEditor.MaxLength());
    hide();
    if (!CellEditor.hasElipsis())
        return;
    FButton = new TInplaceSpeedButton(Parent);
    FButton->hide();
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setCursor(Qt::ArrowCursor);
    FButton->setText(CellEditor.ElipsisCaption());
    FButton->setFont(CellEditor.ElipsisFont());
    FButton->setToolTip(CellEditor.ElipsisHint());
    // The handler is looked up at each click, so OnElipsisClick may be set after the button was
    // made.
    connect(FButton, &QToolButton::clicked, this, [this] {
        if (FEditor.OnElipsisClick)
            FEditor.OnElipsisClick(FButton);
    });
}

// The button is a child of Parent and would outlive the edit. If Parent has deleted it first, the
// QPointer is null and the delete does nothing.
TEditInplace::~TEditInplace() {
    delete FButton.data();
}

// A nonzero result of IsValidFormat costs a beep but does not hold the user back: ExitCommon runs
// either way.
void TEditInplace::ExitEditing() {
    if (!isVisible() || !FEditor.IsInEditMode())
        return;
    if (FEditor.CellFormat().IsValidFormat(text()) != 0)
        Beeper().Beep();
    ExitCommon(-1);
}

// KeyDownHook sees a key first; a printable character then passes AdmitTyped and KeyPressHook, and
// what comes out of both is inserted. Up and Down count as leaving the cell, Left and Right only
// when AtEdge agrees.
void TEditInplace::keyPressEvent(QKeyEvent* Event) {
    const int Typed = Event->key();
    const bool Leaves = CommonLeaves(Typed, Event->modifiers()) || Typed == Qt::Key_Up ||
                        Typed == Qt::Key_Down ||
                        ((Typed == Qt::Key_Left || Typed == Qt::Key_Right) && AtEdge(*this, Typed));
    const int Key = KeyDownHook(Event, Leaves);
    if (Key == 0)
        return;
    // A key replaced by the hook is passed on without text, so it acts as a command key and skips
    // the character filter.
    if (Key != Typed) {
        QKeyEvent Changed = Rewritten(Event, Key, QString());
        QLineEdit::keyPressEvent(&Changed);
        return;
    }
    // Caught before QLineEdit sees it, since its own paste would skip the clean-up in Paste.
    if (Event->matches(QKeySequence::Paste)) {
        Paste(QClipboard::Clipboard);
        return;
    }
    // Enter and Escape hand the focus to the grid, which ends editing with
    // the typed text kept; Tab is dropped.
    if (Key == Qt::Key_Escape || Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        FocusGrid();
        return;
    }
    if (Key == Qt::Key_Tab || Key == Qt::Key_Backtab)
        return;
    const QString Text = TypedText(Event);
    if (Text.size() != 1) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    // Control characters such as Backspace skip AdmitTyped, and a refusal by the hook drops them
    // without a beep.
    if (Text[0].category() == QChar::Other_Control) {
        if (!KeyPressHook(Text[0], true).isNull())
            QLineEdit::keyPressEvent(Event);
        return;
    }
    const QChar Admitted = AdmitTyped(Text[0]);
    if (Admitted.isNull()) {
        Beeper().Beep();
        return;
    }
    const QChar Hooked = KeyPressHook(Admitted, false);
    if (Hooked.unicode() == 6 || Hooked.unicode() == 15 || Hooked.unicode() == 19)
        return;
    if (Hooked.isNull()) {
        Beeper().Beep();
        return;
    }
    // The event is rebuilt because the filter or the hook may have changed the character.
    QKeyEvent Insert = Rewritten(Event, Key, QString(Hooked));
    QLineEdit::keyPressEvent(&Insert);
}

QChar TEditInplace::AdmitTyped(QChar Key) {
    const TCellFormat& Format = FEditor.CellFormat();
    const QChar Ch = FilterCellKey(Key, text(), Format.AngCharGrd, Format.AngCharMin,
                                   Format.AngCharSec, Format.CellType, Format.StringCase);
    if (Ch == u'.' && (Format.CellType == ctReal || Format.CellType == ctAngle) && !AdmitPoint())
        return QChar();
    return Ch;
}

// Keeps a single point in the text. With a selection, a second point is admitted only if the old
// one lies in the part being replaced. With the caret at the end it is refused, as moving the
// point there would turn 12.5 into a whole number.
bool TEditInplace::AdmitPoint() {
    QString Current = text();
    const qsizetype Point = Current.indexOf(u'.');
    if (Point < 0)
        return true;
    if (hasSelectedText()) {
        const int Start = selectionStart();
        return Point >= Start && Point < Start + selectionLength();
    }
    int Caret = cursorPosition();
    if (Caret >= Current.size())
        return false;
    // The caret inside the text: the point moves to the caret.
    Current.remove(Point, 1);
    // Removing the point shifts what follows it. In 12.5 with the caret at 1, the text becomes 125
    // and the typed point gives 1.25; with the caret at 3, it steps back to 2 and the result is
    // 12.5 again.
    if (Caret > Point)
        --Caret;
    setText(Current);
    setCursorPosition(Caret);
    return true;
}

void TEditInplace::focusInEvent(QFocusEvent* Event) {
    QLineEdit::focusInEvent(Event);
    if (IsPassingFocus(Event) || !FEditor.IsInEditMode())
        return;
    QString Text;
    // StartEdit may already have put in a typed character or the cell's text, so the text from
    // EnterEditing is used only while the edit is empty.
    if (EnterEditing(-1, Text) && !Text.isEmpty() && text().isEmpty()) {
        setText(Text);
        selectAll();
    }
}

void TEditInplace::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (IsNumberCell(FEditor.CellFormat().CellType)) {
        selectAll();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(Event);
}

// The middle button is handled here, or QLineEdit could insert the selection itself, past the
// clean-up in Paste.
void TEditInplace::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::MiddleButton) {
        if (QApplication::clipboard()->supportsSelection())
            Paste(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(Event);
}

void TEditInplace::contextMenuEvent(QContextMenuEvent* Event) {
    QMenu* Menu = createStandardContextMenu();
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    ReroutePasteAction(*Menu, [this] { Paste(QClipboard::Clipboard); });
    Menu->popup(Event->globalPos());
}

void TEditInplace::Paste(QClipboard::Mode Mode) {
    if (isReadOnly())
        return;
    const QString Clip = QApplication::clipboard()->text(Mode);
    const int Start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int Length = hasSelectedText() ? selectionLength() : 0;
    // The length of the text behind the insertion fixes the caret at the end: XY pasted into abcd
    // at 2 gives abXYcd with 2 behind, so the caret goes to 6 - 2 = 4. Counting from the end still
    // works when the clean-up shortens the part before it.
    const qsizetype After = text().size() - Start - Length;
    QString Pasted = text();
    Pasted.replace(Start, Length, Clip);
    Pasted = CleanPastedCellText(Pasted, FEditor.CellFormat());
    // A text beyond the editor's limit in characters and the edit's own in
    // UTF-16 units, or control characters in the pasted one, are refused in
    // part: the rest stays, whole characters, with a beep.
    QString Kept =
        FirstCharacters(Pasted, FEditor.MaxLength() > 0 ? FEditor.MaxLength() : maxLength());
    // MaxLength counts code points, maxLength counts UTF-16 units. Some characters take two units,
    // so this cut can leave a lone first half, which is then dropped.
    if (Kept.size() > maxLength()) {
        Kept.truncate(maxLength());
        if (Kept.back().isHighSurrogate())
            Kept.chop(1);
    }
    const bool Cut = Kept.size() < Pasted.size();
    if (Cut || std::any_of(Clip.begin(), Clip.end(),
                           [](QChar Ch) { return Ch.category() == QChar::Other_Control; }))
        Beeper().Beep();
    Pasted = Kept;
    setText(Pasted);
    setCursorPosition(static_cast<int>(std::max<qsizetype>(0, Pasted.size() - After)));
}

// ---- masked editor ----

TMaskEditCellEditor::TMaskEditCellEditor(QObject* Owner, const QString& Name)
    : TMetaCellEditor(Owner, Name) {}

// With the mask 00, the text 12 is accepted, 1 fails because a required digit is open, and 123 is
// cut to 12 and fails the comparison. Case is ignored there because the mask itself can change it.
bool TMaskEditCellEditor::AcceptsSelectionText(const QString& Value) const {
    const QString Mask = MaskToInputMask(FEditMask);
    if (Mask.isEmpty())
        return true;
    // The toolkit's edit judges a text against its mask.
    QLineEdit Probe;
    Probe.setInputMask(Mask);
    Probe.setText(Value);
    // A text longer than the mask is cut by the edit: no fit either.
    return Probe.hasAcceptableInput() && Probe.text().compare(Value, Qt::CaseInsensitive) == 0;
}

TMaskEditInplace* TMaskEditCellEditor::Inplace() const {
    return static_cast<TMaskEditInplace*>(Link());
}

TInplaceLink* TMaskEditCellEditor::CreateEditor(QWidget* Parent) {
    return new TMaskEditInplace(Parent, *this);
}

void TMaskEditCellEditor::SetEditMask(const QString& Value) {
    FEditMask = Value;
    if (Inplace() != nullptr)
        Inplace()->setInputMask(MaskToInputMask(Value));
}

void TMaskEditCellEditor::StartEdit() {
    EnsureEditor();
    FIsInEditMode = true;
    OpenLineEdit(*Inplace(), CurrentColumnLocked(), Font(), *Grid(), CurrentCellText(),
                 DefaultText);
}

void TMaskEditCellEditor::EndEdit() {
    FIsInEditMode = false;
    if (Inplace() != nullptr && Grid() != nullptr)
        SetCellText(Inplace()->text());
}

void TMaskEditCellEditor::Draw(const QRect& Rect) {
    if (Inplace() != nullptr)
        TMetaCellEditor::Draw(Rect.adjusted(1, 1, -1, -1));
}

TMaskEditInplace::TMaskEditInplace(QWidget* Parent, TMaskEditCellEditor& CellEditor)
    : TInplaceControl(Parent, CellEditor), FEditor(CellEditor) {
    setFrame(false);
    setInputMask(MaskToInputMask(CellEditor.EditMask()));
    hide();
}

// There is no format check as in the text editor, so leaving never beeps here.
void TMaskEditInplace::ExitEditing() {
    if (isVisible())
        ExitCommon(-1);
}

void TMaskEditInplace::keyPressEvent(QKeyEvent* Event) {
    const int Typed = Event->key();
    const bool Leaves = CommonLeaves(Typed, Event->modifiers()) || Typed == Qt::Key_Escape ||
                        Typed == Qt::Key_Up || Typed == Qt::Key_Down;
    KeyPress(Event, Leaves, text(), TKeyRules(),
             [this](QKeyEvent* Key) { QLineEdit::keyPressEvent(Key); });
}

void TMaskEditInplace::focusInEvent(QFocusEvent* Event) {
    QLineEdit::focusInEvent(Event);
    if (IsPassingFocus(Event) || !FEditor.IsInEditMode())
        return;
    QString Text;
    if (EnterEditing(-1, Text)) {
        setText(Text);
        selectAll();
    }
}

// Translates the first field sign by sign: 00/00;1;_ becomes 99/99;_ with the slash as a literal,
// the second field ignored and the third giving the blank. An empty mask gives an empty result,
// which QLineEdit takes as no mask.
QString MaskToInputMask(const QString& EditMask) {
    const QStringList Fields = EditMask.split(u';');
    const QString& Mask = Fields.constFirst();
    QString Result;
    for (qsizetype i = 0; i < Mask.size(); ++i) {
        const QChar Ch = Mask[i];
        switch (Ch.unicode()) {
        // The two digit signs trade places: in Qt, 9 demands a digit and 0 leaves it optional.
        case u'0':
            Result += u'9';
            break;
        case u'9':
            Result += u'0';
            break;
        case u'#':
            Result += u'#';
            break;
        case u'L':
            Result += u'A';
            break;
        case u'l':
            Result += u'a';
            break;
        case u'A':
            Result += u'N';
            break;
        case u'a':
            Result += u'n';
            break;
        case u'C':
            Result += u'X';
            break;
        case u'c':
            Result += u'x';
            break;
        case u'!':
            break;
        case u'>':
            Result += u'>';
            break;
        case u'<':
            // The pair is a single sign that ends case conversion, so it is looked for before a
            // lone one is accepted.
            if (i + 1 < Mask.size() && Mask[i + 1] == u'>') {
                Result += u'!';
                ++i;
            } else {
                Result += u'<';
            }
            break;
        case u'\\':
            // The escaped character is consumed here as well; a backslash at the very end has
            // nothing to escape and is dropped.
            if (i + 1 < Mask.size())
                Result += u'\\' + QString(Mask[++i]);
            break;
        default:
            // A literal; letters, digits and the toolkit's mask signs escaped.
            if (Ch.isLetterOrNumber() || QStringLiteral("#<>!\\[]{}").contains(Ch))
                Result += u'\\';
            Result += Ch;
            break;
        }
    }
    // Only the first character of the third field is used, and an empty mask gets no blank, so
    // that it stays empty.
    if (!Result.isEmpty() && Fields.size() >= 3 && !Fields[2].isEmpty())
        Result += u';' + QString(Fields[2].front());
    return Result;
}
