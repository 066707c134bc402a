/*
 * Edits an integer in a grid cell with an up-down pair. The cell editor owns the range and the
 * control works on a copy, taken at construction and kept equal by the setters. StartEdit fills
 * the control from the typed character or the cell, steps rewrite its text, and EndEdit brings the
 * value into range and writes it to the cell.
 */
#include "UpDownCellEditor.h"

#include "XStringGrid.h"

#include <QLineEdit>
#include <QStyleOptionSpinBox>

#include <algorithm>

// Surrounding spaces are ignored. Text such as "12a", or a number beyond 32 bits, gives 0.
int UpDownValue(const QString& Text) {
    bool Ok = false;
    const int Value = Text.trimmed().toInt(&Ok);
    return Ok ? Value : 0;
}

// ---- the control ----

TUpDownInplace::TUpDownInplace(QWidget* Parent, TUpDownCellEditor& CellEditor)
    : TInplaceControl(Parent, CellEditor), FEditor(CellEditor) {
    setFrame(false);
    setKeyboardTracking(false);
    FUpDown.Min = CellEditor.Min();
    FUpDown.Max = CellEditor.Max();
    FUpDown.Increment = CellEditor.Increment();
    hide();
}

QRect TUpDownInplace::UpDownRect() const {
    QStyleOptionSpinBox Option;
    initStyleOption(&Option);
    const QRect Pair =
        style()->subControlRect(QStyle::CC_SpinBox, &Option, QStyle::SC_SpinBoxUp, this) |
        style()->subControlRect(QStyle::CC_SpinBox, &Option, QStyle::SC_SpinBoxDown, this);
    return Pair & rect();
}

// Only the bound in the step's direction is tested. With Max 10 and Increment 3, a step up from 8
// stays at 8, while a typed 50 can still step down to 47. The text is rewritten even when the step
// is not taken, so "abc" may become "0".
void TUpDownInplace::Step(TUDBtnType Button) {
    // 64 bits: a step past the 32-bit range is a step past a bound.
    std::int64_t Value = UpDownValue(Text());
    if (Button == btNext && Value + FUpDown.Increment <= FUpDown.Max)
        Value += FUpDown.Increment;
    else if (Button == btPrev && Value - FUpDown.Increment >= FUpDown.Min)
        Value -= FUpDown.Increment;
    FUpDown.Position = static_cast<int>(Value);
    SetText(QString::number(Value));
}

void TUpDownInplace::stepBy(int Steps) {
    if (isReadOnly())
        return;
    // Single steps let a large jump stop at the last value that fits: from 0 with Increment 3 and
    // Max 10, ten steps end at 9, where one jump of 30 would be refused.
    for (int i = 0; i < std::abs(Steps); ++i)
        Step(Steps > 0 ? btNext : btPrev);
}

void TUpDownInplace::ExitEditing() {
    if (isVisible())
        ExitCommon(-1);
}

void TUpDownInplace::keyPressEvent(QKeyEvent* Event) {
    const int Typed = Event->key();
    if (Typed == Qt::Key_Up || Typed == Qt::Key_Down) {
        // Never leaving: after the hook the key steps the value.
        const int Key = KeyDownHook(Event, false);
        // The hook's return value decides, not the original key, so a hook that returns another
        // key prevents the step. The event goes no further either way.
        if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && !isReadOnly())
            Step(Key == Qt::Key_Up ? btNext : btPrev);
        return;
    }
    const bool Leaves =
        CommonLeaves(Typed, Event->modifiers()) || Typed == Qt::Key_Escape ||
        ((Typed == Qt::Key_Left || Typed == Qt::Key_Right) && AtEdge(*lineEdit(), Typed));
    KeyPress(Event, Leaves, lineEdit()->text(), TKeyRules(),
             [this](QKeyEvent* Key) { QAbstractSpinBox::keyPressEvent(Key); });
}

void TUpDownInplace::focusInEvent(QFocusEvent* Event) {
    QAbstractSpinBox::focusInEvent(Event);
    // Focus that is only passing through, or that arrives outside edit mode, must not replace the
    // text.
    if (IsPassingFocus(Event) || !FEditor.IsInEditMode())
        return;
    QString Value;
    if (EnterEditing(-1, Value)) {
        SetText(Value);
        lineEdit()->selectAll();
    }
}

// ---- the editor ----

TUpDownCellEditor::TUpDownCellEditor(QObject* Owner, const QString& Name)
    : TMetaCellEditor(Owner, Name) {}

bool TUpDownCellEditor::AcceptsSelectionText(const QString& Value) const {
    bool IsInteger = false;
    const qlonglong Number = Value.trimmed().toLongLong(&IsInteger);
    if (!IsInteger)
        return false;
    // Equal bounds stand for no range here, leaving only the 32-bit limits, with -2147483648
    // excluded. Parsing in 64 bits lets larger numbers be compared and refused; an empty text is
    // no integer and is refused too.
    if (FRange.Min == FRange.Max)
        return Number >= -2147483647 && Number <= 2147483647;
    return Number >= FRange.Min && Number <= FRange.Max;
}

TUpDownInplace* TUpDownCellEditor::Inplace() const {
    // The cast relies on CreateEditor making no other type. The result is null until the control
    // exists, which the setters and EndEdit test for.
    return static_cast<TUpDownInplace*>(Link());
}

TInplaceLink* TUpDownCellEditor::CreateEditor(QWidget* Parent) {
    return new TUpDownInplace(Parent, *this);
}

void TUpDownCellEditor::SetMin(std::int16_t Value) {
    FRange.Min = Value;
    if (Inplace() != nullptr)
        Inplace()->UpDown().Min = Value;
}

void TUpDownCellEditor::SetMax(std::int16_t Value) {
    FRange.Max = Value;
    if (Inplace() != nullptr)
        Inplace()->UpDown().Max = Value;
}

void TUpDownCellEditor::SetIncrement(std::int32_t Value) {
    FRange.Increment = Value;
    if (Inplace() != nullptr)
        Inplace()->UpDown().Increment = Value;
}

void TUpDownCellEditor::StartEdit() {
    EnsureEditor();
    TUpDownInplace* Box = Inplace();
    FIsInEditMode = true;
    Box->setReadOnly(CurrentColumnLocked());
    Box->setFont(Font());
    TXStringGridCore* Core = Grid();
    // A pending character starts the edit in place of the cell's text. It is cleared so that the
    // next edit does not use it again, and the caret goes behind it so that further typing
    // appends. Otherwise the whole text is selected and typing replaces it.
    if (!Core->LastChar.isNull()) {
        Box->SetText(QString(Core->LastChar));
        Core->LastChar = QChar();
        Box->Edit()->deselect();
        Box->Edit()->setCursorPosition(1);
    } else {
        const QString Text = CurrentCellText();
        Box->SetText(Text.isEmpty() ? DefaultText : Text);
        Box->Edit()->selectAll();
    }
    Box->UpDown().Position = UpDownValue(Box->Text());
}

void TUpDownCellEditor::EndEdit() {
    FIsInEditMode = false;
    if (Inplace() == nullptr || Grid() == nullptr)
        return;
    // A typed value outside the range is written as the nearer bound; an
    // empty text stays empty.
    QString Text = Inplace()->Text();
    if (!Text.trimmed().isEmpty()) {
        const int Typed = UpDownValue(Text);
        // std::clamp needs an upper bound not below the lower one, hence the max. The text is
        // replaced only when the value changes: with 0 to 10, "15" becomes "10" but " 7 " keeps
        // its spaces.
        const int Value =
            std::clamp(Typed, static_cast<int>(Min()), static_cast<int>(std::max(Min(), Max())));
        if (Value != Typed)
            Text = QString::number(Value);
    }
    SetCellText(Text);
}

void TUpDownCellEditor::Draw(const QRect& Rect) {
    // The buttons sit inside the control at its right end, flush with the
    // cell's right edge and as high as the cell less 2 pixels.
    if (Inplace() != nullptr)
        TMetaCellEditor::Draw(Rect.adjusted(1, 1, 0, -1));
}
