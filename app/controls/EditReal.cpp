/*
 * Lets the user edit a real number as text, with its unit in a sibling label that follows the
 * edit's place and visibility. ShowValue turns a value into text by the rules in FOptions, and
 * ValueReal reads it back, preferring the exact value last given while its text is unchanged.
 * Typing and pasting are filtered on entry, but limits are enforced in CheckValueOnExit, after a
 * paste or when the focus leaves. Until the first show or SetValueReal, init mode makes ValueReal
 * return 0 and ShowValue do nothing.
 */
#include "EditReal.h"

#include "ControlPorts.h"
#include "MulDiv.h"
#include "PasteMenu.h"
#include "ProgramForm.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace {

bool IsNumberChar(QChar Ch) {
    return QStringLiteral("+-.0123456789Ee").contains(Ch);
}

} // namespace

TEditReal::TEditReal(QWidget* Parent) : QLineEdit(Parent), FEditLabel(new QLabel(Parent)) {
    FOptions.OnChange = [this](bool CheckDesignMode) { OptionsChanged(CheckDesignMode); };
    FValAproxZero = CalcZeroThreshold(FOptions);
    // Set directly, because ShowValue does nothing in init mode.
    setText(QStringLiteral("0.000"));
    FEditLabel->setVisible(false);
    FEditLabel->installEventFilter(this);
}

TEditReal::~TEditReal() {
    // The filter is removed first, so that the label's deletion sends no events to an edit being
    // destroyed. The label may already be gone with its parent.
    if (FEditLabel)
        FEditLabel->removeEventFilter(this);
    delete FEditLabel;
}

void TEditReal::SetOptions(const TOptions& Value) {
    FOptions.Assign(Value);
    FValAproxZero = CalcZeroThreshold(FOptions);
    ShowValue(ValueReal(), true);
}

double TEditReal::ValueReal() const {
    if (FIsInInitMode)
        return 0;
    if (FHasGivenValue && text() == FGivenText)
        return FGivenValue;
    return ReadEditValue(text(), FOptions);
}

// The order matters: init mode must end or ShowValue returns at once, and RememberGivenValue
// compares the value with the text that ShowValue has just written.
void TEditReal::SetValueReal(double Value) {
    FIsInInitMode = false;
    FHasGivenValue = false;
    ShowValue(Value, false);
    RememberGivenValue(Value);
}

void TEditReal::RememberGivenValue(double Value) {
    // The value is kept if the text differs from it by no more than rounding. With 3 decimals the
    // half step is 0.0005: 1.23456 shown as 1.235 is off by 0.00044 and kept, but shown as a limit
    // of 1.000 it is not. The factor 1e-9 allows for binary error at an exact half.
    const double halfStep = 0.5 * std::pow(10.0, -FOptions.NoDec());
    FHasGivenValue = std::isfinite(Value) &&
                     std::abs(ReadEditValue(text(), FOptions) - Value) <= halfStep * (1 + 1e-9);
    FGivenValue = Value;
    FGivenText = text();
}

QString TEditReal::UMtext() const {
    return FEditLabel ? FEditLabel->text() : FUMtext;
}

void TEditReal::SetUMtext(const QString& Value) {
    FUMtext = Value;
    if (FEditLabel)
        FEditLabel->setText(Value);
    SetLabelPosition();
}

void TEditReal::SetHasNumber(bool Value) {
    if (FHasNumber == Value)
        return;
    FHasNumber = Value;
    if (!FHasNumber)
        clear();
    ShowValue(ValueReal(), true);
}

void TEditReal::SetUseZeroToSpace(bool Value) {
    if (FUseZeroToSpace == Value)
        return;
    FUseZeroToSpace = Value;
    ShowValue(ValueReal(), true);
}

void TEditReal::SetMaxLength(int Value) {
    // A negative length becomes 0, at which no character can be typed.
    FMaxLength = std::max(0, Value);
}

void TEditReal::SetOptValue(const QString& UMtxt, int NoDec, double Vmin, double Vmax,
                            double Vini) {
    FOptions.SetNoDec(NoDec);
    FOptions.SetMinReal(Vmin);
    FOptions.SetMaxReal(Vmax);
    FOptions.SetIniReal(Vini);
    SetUMtext(UMtxt);
}

void TEditReal::ScaleValue(const QString& UMtxt, double FactToUM, int NoDec, int RoundDecimals) {
    // ValueReal is evaluated before ScaleOptions changes the rules, so the value is still read in
    // the old unit.
    const double value =
        ScaleOptions(FOptions, ValueReal(), FactToUM, NoDec, FEntered, RoundDecimals);
    ShowValue(value, true);
    SetUMtext(UMtxt);
}

QPoint TEditReal::LabelPlace() const {
    // The spacing is in pixels of the design density.
    const int spacing =
        MulDiv(FLabelSpacing, ControlPixelsPerInch(this), ProgramForm::DesignPixelsPerInch);
    const QRect bounds = geometry();
    return {bounds.x() + bounds.width() + spacing,
            bounds.y() + (bounds.height() - FEditLabel->height()) / 2 - 1};
}

void TEditReal::SetLabelPosition() {
    if (!FEditLabel)
        return;
    // The size comes first, since LabelPlace centres by the label's height.
    FEditLabel->adjustSize();
    FEditLabel->move(LabelPlace());
}

// Moving the label raises another Move event; the comparison with LabelPlace ends that recursion.
bool TEditReal::eventFilter(QObject* Watched, QEvent* Event) {
    // The label stays beside the edit when its form moves it on its own (a
    // change of density scales every child).
    if (Event->type() == QEvent::Move && Watched == FEditLabel && FEditLabel->pos() != LabelPlace())
        FEditLabel->move(LabelPlace());
    return QLineEdit::eventFilter(Watched, Event);
}

void TEditReal::SetLabelSpacing(int Value) {
    FLabelSpacing = Value;
    SetLabelPosition();
}

void TEditReal::SetFontStyleToEditLabel(const TFontStyles& AStyle) {
    if (!FEditLabel)
        return;
    QFont font = FEditLabel->font();
    font.setBold(AStyle.Bold);
    font.setItalic(AStyle.Italic);
    font.setUnderline(AStyle.Underline);
    font.setStrikeOut(AStyle.StrikeOut);
    FEditLabel->setFont(font);
}

void TEditReal::Unselect() {
    deselect();
    setCursorPosition(0);
}

void TEditReal::SetLangHint(const QString& Hint) {
    setToolTip(Hint);
}

void TEditReal::OptionsChanged(bool CheckDesignMode) {
    (void)CheckDesignMode; // there is no form designer at run time
    FValAproxZero = CalcZeroThreshold(FOptions);
    ShowValue(ValueReal(), true);
    update();
}

// KeepClear leaves an empty edit empty if the options allow it. Remembering the given value again
// keeps its full precision: 1.23456 shown as 1.23 becomes 1.2346 when the decimals go from 2 to 4.
void TEditReal::ShowValue(double Value, bool KeepClear) {
    if (FIsInInitMode)
        return;
    if (!FHasNumber) {
        clear();
        return;
    }
    if (KeepClear && FOptions.AcceptClear() && text().isEmpty())
        return;
    const TDisplayState state{FHasNumber, FUseZeroToSpace, FMaxLength, FValAproxZero};
    setText(DisplayValue(Value, FOptions, state));
    // The given value shown anew (other decimals or limits) stays given.
    if (FHasGivenValue && Value == FGivenValue)
        RememberGivenValue(Value);
}

void TEditReal::CheckValueOnExit() {
    // The beep is decided before ShowValue replaces the text being judged.
    if (!FOptions.CheckLimStrValue(text()) && !FOptions.AcceptClear() && FHasNumber)
        Beeper().Beep();
    ShowValue(ValueReal(), true);
}

void TEditReal::Refuse() {
    if (!isReadOnly())
        Beeper().Beep();
}

bool TEditReal::AdmitChar(QChar Ch) {
    if (Ch != u'.')
        return true;
    QString current = text();
    const qsizetype point = current.indexOf(u'.');
    // With a selection, a second point may go in only if the old one is selected and so replaced.
    if (hasSelectedText())
        return point < 0 || selectedText().contains(u'.');
    int caret = cursorPosition();
    if (point < 0)
        return true;
    if (caret >= current.size())
        return false;
    // The old point gives way to the new one: in 12.50 with the caret at 1, the text becomes 1250
    // and the typed point then makes 1.250. A caret behind the old point moves back by one.
    current.remove(point, 1);
    if (caret > point)
        --caret;
    setText(current);
    setCursorPosition(caret);
    return true;
}

void TEditReal::keyPressEvent(QKeyEvent* Event) {
    if (Event->matches(QKeySequence::Paste)) {
        Paste(QClipboard::Clipboard);
        return;
    }
    const QString typed = Event->text();
    const bool printable =
        !typed.isEmpty() && std::none_of(typed.begin(), typed.end(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        });
    // Enter is refused: it does not reach the edit (no return signal) and
    // goes on to the form (its default button).
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        Event->ignore();
        return;
    }
    if (!printable) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    // AdmitChar is tested last because it can already change the text. The length is checked
    // afterwards, so a moved point finds the room its removal made.
    if (typed.size() != 1 || !IsNumberChar(typed[0]) || !AdmitChar(typed[0])) {
        Refuse();
        return;
    }
    // Selected characters do not count, as the typed one replaces them.
    if (text().size() - selectedText().size() >= FMaxLength)
        return;
    QLineEdit::keyPressEvent(Event);
}

void TEditReal::Paste(QClipboard::Mode Mode) {
    if (isReadOnly())
        return;
    const QString clip = QApplication::clipboard()->text(Mode);
    if (OnPaste) {
        bool proceed = true;
        OnPaste(this, clip, proceed);
        if (!proceed)
            return;
    }
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? selectionLength() : 0;
    setText(PastedEditText(text(), start, length, clip, FMaxLength));
    CheckValueOnExit();
}

void TEditReal::focusOutEvent(QFocusEvent* Event) {
    const Qt::FocusReason reason = Event->reason();
    // Opening a menu or switching windows only interrupts the entry, so the unfinished text is
    // left alone.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        // Must precede the check: without a number, ShowValue would clear what was just typed.
        if (!FHasNumber && !text().isEmpty())
            FHasNumber = true;
        CheckValueOnExit();
        Unselect();
    }
    QLineEdit::focusOutEvent(Event);
}

void TEditReal::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) {
        selectAll();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(Event);
}

void TEditReal::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::MiddleButton) {
        if (QApplication::clipboard()->supportsSelection())
            Paste(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(Event);
}

void TEditReal::contextMenuEvent(QContextMenuEvent* Event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ReroutePasteAction(*menu, [this] { Paste(QClipboard::Clipboard); });
    menu->popup(Event->globalPos());
}

bool TEditReal::event(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::Show:
        if (FIsInInitMode) {
            // Cleared before ValueReal and ShowValue are called, as both test this flag.
            FIsInInitMode = false;
            ShowValue(ValueReal(), true);
        }
        // A label without a parent would open as a window of its own.
        if (FEditLabel && FEditLabel->parentWidget())
            FEditLabel->setVisible(true);
        SetLabelPosition();
        break;
    case QEvent::Hide:
        // The label is a sibling and does not hide with the edit.
        if (FEditLabel)
            FEditLabel->setVisible(false);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        SetLabelPosition();
        break;
    case QEvent::FontChange:
        // A font of the edit's own goes to the label; an inherited one reaches
        // the label from their parent (set on the label as well, a change of
        // density would scale it twice).
        if (FEditLabel)
            FEditLabel->setFont(testAttribute(Qt::WA_SetFont) ? font() : QFont());
        break;
    case QEvent::ParentChange:
        if (FEditLabel && FEditLabel->parentWidget() != parentWidget()) {
            // setParent hides a widget, so the label's visibility is set again afterwards.
            FEditLabel->setParent(parentWidget());
            FEditLabel->setVisible(isVisible());
        }
        break;
    default:
        break;
    }
    return QLineEdit::event(Event);
}
