/*
 * Runs one modeless dialog that searches and replaces through callbacks handed to it.
 * ShowFormFindReplace makes the dialog on first use, then loads the mode, the callbacks and the
 * last texts before it lays out the buttons and shows it. A search or replace click stores the
 * texts and options in FindReplaceLastSearch, then calls a callback; IsFirstStart and
 * FTextIsFinded carry the state from one click to the next. The show, activation and hide events
 * hold and release the activation of the form that was active before, and hiding ends with
 * OnHidden.
 */
#include "FormFindReplace.h"

#include "FitToCaption.h"
#include "FormPlacement.h"
#include "LangSharedTexts.h"
#include "Monitors.h"
#include "MulDiv.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <algorithm>

namespace {

// The dialog's design at 96 pixels per inch.
constexpr int DesignWidth = 514;
constexpr int DesignHeight = 151;

// Returned by reference so that ShowFormFindReplace can set the pointer and FreeFormFindReplace
// can clear it after the delete.
TFormFindReplace*& KeptFindReplaceForm() {
    static TFormFindReplace* Form = nullptr;
    return Form;
}

QPushButton* NewButton(QWidget* Parent, const QString& Text, int Top) {
    auto* Button = new QPushButton(Text, Parent);
    Button->setGeometry(400, Top, 106, 25);
    Button->setAutoDefault(false);
    return Button;
}

// The dialog moved to the rectangle's place inside the work area, its client
// size kept: before the window manager framed it the dialog's outer size is
// not known, and bounds set then would become its outer size.
void MoveIntoWorkArea(ProgramForm* Form, const ScreenRect& Rect) {
    const ScreenRect Inside = FitRectInWorkArea(Form, Rect, GetMonitorOfRect(Rect).workArea);
    Form->move(Inside.left, Inside.top);
}

void MoveTop(QWidget* Control, int Top) {
    Control->move(Control->x(), Top);
}

} // namespace

TFindReplaceLastSearch& FindReplaceLastSearch() {
    static TFindReplaceLastSearch Last;
    return Last;
}

QString ConvertFindEscapes(const QString& Text) {
    // QString::replace changes the string in place and returns it, so the calls chain on one copy.
    // No closing sign is needed after the digits: "a#95" becomes a, a tab and 5.
    QString Result = Text;
    Result.replace(QStringLiteral("#9"), QStringLiteral("\t"))
        .replace(QStringLiteral("#10"), QStringLiteral("\n"))
        .replace(QStringLiteral("#13"), QStringLiteral("\r"))
        .replace(QStringLiteral("\\t"), QStringLiteral("\t"))
        .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    return Result;
}

TFormFindReplace::TFormFindReplace(QWidget* owner) : ProgramForm(owner) {
    const TFindReplaceTexts& Texts = FindReplaceTexts();
    setBorderStyle(TFormBorderStyle::bsDialog);
    setPosition(TPosition::poMainFormCenter);
    setModal(false);
    resize(DesignWidth, DesignHeight);
    if (!Texts.fontName.isEmpty() && Texts.fontSize > 0) {
        QFont Font(Texts.fontName);
        // Points turned into pixels at the design's 96 per inch: 9 points give 9 * 96 / 72 = 12.
        Font.setPixelSize(MulDiv(Texts.fontSize, DesignPixelsPerInch, 72));
        setFont(Font);
    }

    LabelNote = new QLabel(this);
    LabelNote->setGeometry(8, 4, 498, 18);
    BevelTop = new QFrame(this);
    BevelTop->setFrameShape(QFrame::HLine);
    BevelTop->setFrameShadow(QFrame::Sunken);
    BevelTop->setGeometry(8, 23, 498, 2);
    LabelTextToFind = new QLabel(Texts.textToFind, this);
    LabelTextToFind->setGeometry(8, 35, 88, 18);
    LabeledEditTextToFind = new QLineEdit(this);
    LabeledEditTextToFind->setGeometry(100, 32, 290, 23);
    LabelTextToFind->setBuddy(LabeledEditTextToFind);
    LabelReplaceWith = new QLabel(Texts.replaceWith, this);
    LabelReplaceWith->setGeometry(8, 66, 88, 18);
    LabeledEditReplaceWith = new QLineEdit(this);
    LabeledEditReplaceWith->setGeometry(100, 63, 290, 23);
    LabelReplaceWith->setBuddy(LabeledEditReplaceWith);
    ButtonFindNext = NewButton(this, Texts.findNext, 31);
    ButtonFindNext->setDefault(true);
    ButtonFindNext->setEnabled(false);
    ButtonReplace = NewButton(this, Texts.replace, 62);
    ButtonReplace->setEnabled(false);
    ButtonReplaceAll = NewButton(this, Texts.replaceAll, 93);
    ButtonReplaceAll->setEnabled(false);
    ButtonCancel = NewButton(this, Texts.cancel, 124);
    setCancelButton(ButtonCancel);
    CheckBoxCaseSensitive = new QCheckBox(Texts.caseSensitive, this);
    CheckBoxCaseSensitive->setGeometry(8, 98, 200, 19);
    CheckBoxInSelection = new QCheckBox(Texts.onlyInSelection, this);
    CheckBoxInSelection->setGeometry(8, 122, 200, 19);

    // The sizes above are for 96 pixels per inch, so the controls have to exist before this call;
    // measures taken after it, like CheckLeft, are in the monitor's own pixels.
    scaleForPPI(MonitorOfWidget(this).pixelsPerInch);
    const int CheckLeft = std::max(std::min(LabelTextToFind->x(), LabelReplaceWith->x()),
                                   MulDiv(7, pixelsPerInch(), DesignPixelsPerInch));
    for (QCheckBox* Box : {CheckBoxCaseSensitive, CheckBoxInSelection}) {
        Box->move(CheckLeft, Box->y());
        FitCheckBoxWidthToCaption(Box);
    }
    SetUsedToFindAll(false);
    SetUsedForFindText(false);

    connect(ButtonFindNext, &QPushButton::clicked, this, [this] { ButtonFindNextClick(); });
    connect(ButtonReplace, &QPushButton::clicked, this, [this] { ButtonReplaceClick(); });
    connect(ButtonReplaceAll, &QPushButton::clicked, this, [this] { ButtonReplaceAllClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { close(); });
    for (QLineEdit* Edit : {LabeledEditTextToFind, LabeledEditReplaceWith}) {
        connect(Edit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
        // editingFinished comes with Enter or when the edit loses the focus, so escapes are
        // converted then and not while typing. The new text raises textChanged, which refreshes
        // the buttons.
        connect(Edit, &QLineEdit::editingFinished, this, [Edit] {
            if (!Edit->text().isEmpty())
                Edit->setText(ConvertFindEscapes(Edit->text()));
        });
    }
    for (QCheckBox* Box : {CheckBoxCaseSensitive, CheckBoxInSelection})
        connect(Box, &QCheckBox::clicked, this, [this] { UpdateButtons(); });
}

void TFormFindReplace::SetUsedToFindAll(bool Value) {
    FUsedToFindAll = Value;
    ButtonReplaceAll->setText(Value ? QStringLiteral("Find All") : FindReplaceTexts().replaceAll);
}

void TFormFindReplace::SetUsedForFindText(bool Value) {
    FUsedForFindText = Value;
    setWindowTitle(Value ? FindReplaceTexts().findCaption : FindReplaceTexts().replaceCaption);
}

void TFormFindReplace::SetFormPosition(QWidget* UserControl) {
    // The same control as last time leaves the dialog where the user moved it.
    if (!FUserControlSet || UserControl != FUserControl) {
        FUserControl = UserControl;
        FUserControlSet = UserControl != nullptr;
        if (UserControl != nullptr) {
            setPosition(TPosition::poDesigned);
            const QPoint Origin = UserControl->mapToGlobal(QPoint(0, 0));
            const QRect Frame = frameGeometry();
            // move places the frame, so its full height and a gap of 8 come off: a control at 400
            // under a frame 180 high puts the top at 212 and the lower edge at 392.
            move(Origin.x() - (Frame.width() - width()), Origin.y() - Frame.height() - 8);
        }
    }
    MoveIntoWorkArea(this, FUserControlSet ? bounds() : CenterRectOnMainForm(bounds()));
}

void TFormFindReplace::SetOwnerWindow(QWidget* OwnerForm) {
    QWindow* Owner = nullptr;
    if (OwnerForm != nullptr && OwnerForm != this) {
        // winId makes Qt create the native window; until then windowHandle can be null, and a
        // dialog not shown yet may have none.
        OwnerForm->winId();
        Owner = OwnerForm->windowHandle();
    }
    winId();
    QWindow* Own = windowHandle();
    if (Own->transientParent() == Owner)
        return;
    // The window manager keeps a window above its transient parent only from
    // the mapping on: a shown dialog takes its new owner through a new mapping.
    const bool Shown = isVisible();
    if (Shown)
        hide();
    Own->setTransientParent(Owner);
    if (Shown)
        show();
}

void TFormFindReplace::LayoutButtons() {
    // D is the step between the two edits, 63 - 32 = 31 in the design. Replace mode puts the last
    // two buttons at 93 and 124; with Find All they go to 63 and 94, and plain find leaves only
    // Cancel, at 63. Taking the step from the edits makes the layout follow the scale.
    const int EditTop = LabeledEditReplaceWith->y();
    const int D = EditTop - LabeledEditTextToFind->y();
    const bool ReplaceMode = !FUsedForFindText;
    if (ReplaceMode) {
        MoveTop(ButtonReplaceAll, ButtonReplace->y() + D);
        MoveTop(ButtonCancel, ButtonReplaceAll->y() + D);
    } else if (FUsedToFindAll) {
        MoveTop(ButtonReplaceAll, EditTop);
        MoveTop(ButtonCancel, EditTop + D);
    } else {
        MoveTop(ButtonCancel, EditTop);
    }
    ButtonReplace->setVisible(ReplaceMode);
    LabeledEditReplaceWith->setVisible(ReplaceMode);
    LabelReplaceWith->setVisible(ReplaceMode);
    ButtonReplaceAll->setVisible(ReplaceMode || FUsedToFindAll);
}

void TFormFindReplace::UpdateButtons() {
    const QString Find = LabeledEditTextToFind->text();
    const QString Replace = LabeledEditReplaceWith->text();
    ButtonFindNext->setEnabled(static_cast<bool>(FindEvent));
    // With case respected, equal texts would replace a match by itself. Without it they still do
    // something: finding "abc" in "ABC" and replacing it with "abc" changes the case.
    ButtonReplace->setEnabled(ReplaceEvent && !(Find.isEmpty() && Replace.isEmpty()) &&
                              (!CheckBoxCaseSensitive->isChecked() || Find != Replace));
    // Reads the states just set on the two buttons above, so it has to come after them.
    ButtonReplaceAll->setEnabled(FUsedToFindAll ? ButtonFindNext->isEnabled()
                                                : ReplaceAllEvent && ButtonReplace->isEnabled());
}

void TFormFindReplace::StoreLastOptions(bool WithReplacement) {
    TFindReplaceLastSearch& Last = FindReplaceLastSearch();
    Last.InSelection = CheckBoxInSelection->isChecked();
    Last.CaseSensitive = CheckBoxCaseSensitive->isChecked();
    Last.TextToFind = LabeledEditTextToFind->text();
    if (WithReplacement)
        Last.ReplaceWith = LabeledEditReplaceWith->text();
}

void TFormFindReplace::FollowSelection() {
    if (!GetHasSelection)
        return;
    CheckBoxInSelection->setChecked(GetHasSelection());
    // Also written to the last search, so that a find next without the dialog uses the present
    // selection.
    FindReplaceLastSearch().InSelection = CheckBoxInSelection->isChecked();
}

void TFormFindReplace::ButtonFindNextClick() {
    FTextIsFinded = false;
    if (!FindEvent)
        return;
    StoreLastOptions(false);
    bool HasTextInside = false;
    // The first search after opening passes FindNext as false; later ones pass true to go on from
    // there. FTextIsFinded was cleared above and tells the next press of Replace whether an
    // occurrence stands ready.
    FindEvent(LabeledEditTextToFind->text(), !IsFirstStart, true, false, false,
              CheckBoxCaseSensitive->isChecked(), CheckBoxInSelection->isChecked(), HasTextInside,
              FTextIsFinded);
    IsFirstStart = false;
    FollowSelection();
}

void TFormFindReplace::ButtonReplaceClick() {
    if (!ReplaceEvent)
        return;
    StoreLastOptions(true);
    // The first press only finds the occurrence to replace.
    if (!IsFirstStart && FTextIsFinded) {
        // The occurrence comes from the previous search, so the replace has to act on it before
        // ButtonFindNextClick moves on to the next one.
        ReplaceEvent(LabeledEditTextToFind->text(), LabeledEditReplaceWith->text(),
                     CheckBoxCaseSensitive->isChecked(), CheckBoxInSelection->isChecked());
        IsFirstStart = false;
    }
    ButtonFindNextClick();
}

void TFormFindReplace::ButtonReplaceAllClick() {
    const QString Find = LabeledEditTextToFind->text();
    const bool CaseSensitive = CheckBoxCaseSensitive->isChecked();
    const bool InSelection = CheckBoxInSelection->isChecked();
    if (FUsedToFindAll) {
        FTextIsFinded = false;
        if (!FindAllEvent)
            return;
        StoreLastOptions(false);
        FindAllEvent(Find, false, CaseSensitive, InSelection, FTextIsFinded);
        FollowSelection();
        return;
    }
    if (!ReplaceAllEvent || !FindEvent)
        return;
    StoreLastOptions(true);
    bool HasTextInside = false;
    bool Found = false;
    // A trial search from the first position, without selecting: only HasTextInside matters here,
    // and without a match the replace is not started.
    FindEvent(Find, false, false, true, false, CaseSensitive, InSelection, HasTextInside, Found);
    if (HasTextInside)
        ReplaceAllEvent(Find, LabeledEditReplaceWith->text(), CaseSensitive, InSelection);
}

bool TFormFindReplace::event(QEvent* Event) {
    if (Event->type() == QEvent::WindowActivate) {
        if (FActiveForm)
            FActiveForm->setActivationHeld(true);
        // Each activation puts the user back in the search text and takes over a selection changed
        // in the control meanwhile.
        if (LabeledEditTextToFind->isEnabled())
            LabeledEditTextToFind->setFocus();
        FollowSelection();
    }
    return ProgramForm::event(Event);
}

void TFormFindReplace::showEvent(QShowEvent* Event) {
    MoveIntoWorkArea(this, bounds());
    // Read before the base class handles the event; the dialog itself is left out, as it would
    // otherwise hold its own activation.
    ProgramForm* Active = ProgramForm::activeForm();
    FActiveForm = Active != this ? Active : nullptr;
    if (FActiveForm)
        FActiveForm->setActivationHeld(true);
    ProgramForm::showEvent(Event);
}

void TFormFindReplace::hideEvent(QHideEvent* Event) {
    if (FActiveForm)
        FActiveForm->setActivationHeld(false);
    FActiveForm = nullptr;
    ProgramForm::hideEvent(Event);
    // Runs last, after the held form is released.
    if (OnHidden)
        OnHidden();
}

void ShowFormFindReplace(QWidget* UserControl, bool UsedForFindText, bool UsedToFindAll,
                         bool InSelectionVisible, const QString& Note, TFindEvent FindEvent,
                         TFindAllEvent FindAllEvent, TReplaceEvent ReplaceEvent,
                         TReplaceEvent ReplaceAllEvent, TGetHasSelection GetHasSelection) {
    TFormFindReplace*& Form = KeptFindReplaceForm();
    if (Form == nullptr) {
        Form = new TFormFindReplace;
        // The one dialog lives until the application ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { FreeFormFindReplace(); });
    }
    Form->SetFormPosition(UserControl);
    Form->LabelNote->setText(Note);
    // Makes the first press of Find Next a new search and keeps the first press of Replace from
    // replacing, even if FTextIsFinded is still true from the last use.
    Form->IsFirstStart = true;
    Form->SetUsedToFindAll(UsedToFindAll);
    Form->SetUsedForFindText(UsedForFindText);
    Form->FindEvent = std::move(FindEvent);
    Form->FindAllEvent = std::move(FindAllEvent);
    Form->ReplaceEvent = std::move(ReplaceEvent);
    Form->ReplaceAllEvent = std::move(ReplaceAllEvent);
    Form->GetHasSelection = std::move(GetHasSelection);
    // Cleared before SetOwnerWindow, which may hide a shown dialog for a moment: hideEvent would
    // otherwise run the previous user's callback. A caller sets its own after this function
    // returns.
    Form->OnHidden = nullptr;
    const TFindReplaceLastSearch& Last = FindReplaceLastSearch();
    Form->LabeledEditTextToFind->setText(Last.TextToFind);
    Form->LabeledEditReplaceWith->setText(Last.ReplaceWith);
    Form->CheckBoxCaseSensitive->setChecked(Last.CaseSensitive);
    // The state of this box is not loaded from the last search; FollowSelection sets it on
    // activation when there is a GetHasSelection.
    Form->CheckBoxInSelection->setVisible(InSelectionVisible);
    Form->LabeledEditTextToFind->selectAll();
    Form->LabeledEditReplaceWith->selectAll();
    Form->LayoutButtons();
    // Needed even though setText was called above: textChanged is raised only when the text
    // differs from the old one, and setChecked does not raise clicked.
    Form->UpdateButtons();
    Form->SetOwnerWindow(UserControl != nullptr ? UserControl->window() : nullptr);
    Form->show();
    Form->raise();
    Form->activateWindow();
}

bool CloseFormFindReplace() {
    TFormFindReplace* Form = KeptFindReplaceForm();
    if (Form == nullptr || !Form->isVisible())
        return false;
    // Closing leads to hideEvent, so OnHidden runs before this returns.
    Form->close();
    return true;
}

TFormFindReplace* FormFindReplace() {
    return KeptFindReplaceForm();
}

void FreeFormFindReplace() {
    delete KeptFindReplaceForm();
    KeptFindReplaceForm() = nullptr;
}
