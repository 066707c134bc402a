/*
 * Builds and runs a modal message box with a check box, and hands back both the button chosen and
 * the state of the box. ShowMsgContDlg notes in the shared settings where the dialog goes, then
 * constructs the form, whose constructor creates the controls and places the window from those
 * settings. SetValueForm has to follow: it fills in the text and captions, grows the window where
 * the text needs it and regroups the buttons. Closing passes through done, which stores the
 * position in the shared settings for a later dialog.
 */
#include "FrmMsgCont.h"

#include "ArrowCursor.h"
#include "DialogAnswers.h"
#include "FctStyle.h"
#include "FormPlacement.h"
#include "MessageIcons.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "ScreenFonts.h"
#include "ScreenRect.h"
#include "WrappedTextLabel.h"

namespace {

// The design, at 96 pixels per inch.
constexpr int DesignClientWidth = 514;
constexpr int DesignClientHeight = 161;
constexpr int ButtonPanelHeight = 41;
constexpr int LabelLeft = 55;
constexpr int LabelTop = 11;
constexpr int LabelRight = 7;
constexpr int LabelBottom = 9;
constexpr int CheckBoxFontSize = 8;

const QString DesignFontName = QStringLiteral("MS Reference Sans Serif");
constexpr int DesignFontPixels = 13;

// A value outside the listed kinds ends in the thanks picture, as itThanks does, so the result is
// never null.
const char* imageOf(TDlgImageType type) {
    switch (type) {
    case TDlgImageType::itConfirmation:
        return "BBHELP";
    case TDlgImageType::itWarning:
        return "MSG_WARNING";
    case TDlgImageType::itInformation:
        return "MSG_INFO";
    case TDlgImageType::itThanks:
        break;
    }
    return "MSG_THANKS";
}

QString titleOf(TDlgImageType type) {
    const TMsgContShared& shared = MsgContShared();
    switch (type) {
    case TDlgImageType::itConfirmation:
        return shared.confirmation;
    case TDlgImageType::itWarning:
        return shared.warning;
    case TDlgImageType::itInformation:
        return shared.information;
    case TDlgImageType::itThanks:
        break;
    }
    return shared.thanks;
}

QPushButton* designButton(QWidget* panel, const char* name, const QString& caption, QRect bounds) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(bounds);
    return button;
}

} // namespace

// Created at the first call and kept until the program ends. A dialog takes its texts from here in
// its constructor and in SetValueForm; texts changed after that do not reach it.
TMsgContShared& MsgContShared() {
    static TMsgContShared shared;
    return shared;
}

TFormMsgCont::TFormMsgCont(QWidget* owner) : ProgramForm(owner) {
    setBorderStyle(TFormBorderStyle::bsDialog);
    setPosition(TPosition::poOwnerFormCenter);
    QFont font(DesignFontName);
    font.setPixelSize(DesignFontPixels);
    setFont(font);
    resize(DesignClientWidth, DesignClientHeight);

    PanelMsg = new QWidget(this);
    PanelMsg->setObjectName(QStringLiteral("PanelMsg"));
    PanelMsg->setGeometry(0, 0, DesignClientWidth, DesignClientHeight - ButtonPanelHeight);
    ImageSymbol = new QLabel(PanelMsg);
    ImageSymbol->setObjectName(QStringLiteral("ImageSymbol"));
    ImageSymbol->setGeometry(8, 8, 32, 32);
    ImageSymbol->setScaledContents(true);
    ImageSymbol->setPixmap(QPixmap::fromImage(MessageImage(QStringLiteral("MSG_THANKS"))));
    LabelMsg = new WrappedTextLabel(QString(), PanelMsg);
    LabelMsg->setObjectName(QStringLiteral("LabelMsg"));

    PanelBtn = new QWidget(this);
    PanelBtn->setObjectName(QStringLiteral("PanelBtn"));
    PanelBtn->setGeometry(0, DesignClientHeight - ButtonPanelHeight, DesignClientWidth,
                          ButtonPanelHeight);
    ButtonNo = designButton(PanelBtn, "ButtonNo", QStringLiteral("&No"), {342, 8, 73, 25});
    ButtonCancel =
        designButton(PanelBtn, "ButtonCancel", QStringLiteral("Cancel"), {422, 8, 85, 25});
    CheckBoxNoShow = new QCheckBox(QStringLiteral("Do not show this message again"), PanelBtn);
    CheckBoxNoShow->setObjectName(QStringLiteral("CheckBoxNoShow"));
    CheckBoxNoShow->setGeometry(3, 4, 253, 33);
    ButtonYes = designButton(PanelBtn, "ButtonYes", QStringLiteral("&Yes"), {262, 8, 73, 25});
    ButtonYes->setDefault(true);

    connect(ButtonYes, &QPushButton::clicked, this, &TFormMsgCont::ButtonYesClick);
    connect(ButtonNo, &QPushButton::clicked, this, &TFormMsgCont::ButtonNoClick);
    setModalResult(ButtonYes, mrYes);
    setModalResult(ButtonNo, mrNo);
    setModalResult(ButtonCancel, mrCancel);
    setCancelButton(ButtonCancel);
    // Qt delivers the resize event of a hidden widget only when it is shown, so the layout has to
    // be run by hand here and after the later size changes.
    arrange();

    FormCreate();
}

// At 144 pixels per inch the design width of 514 becomes 514 * 144 / 96 = 771.
int TFormMsgCont::scaled(int designPixels) const {
    return MulDiv(designPixels, pixelsPerInch(), DesignPixelsPerInch);
}

// The button panel keeps its present height at the bottom and the message panel takes the rest.
// Until SetValueForm has measured the text, the label fills its panel less the margins (120 - 11 -
// 9 = 100 high at the design size). After that its height is left alone, so a later resize cannot
// undo the measurement.
void TFormMsgCont::arrange() {
    const int buttonPanelHeight = PanelBtn->height();
    PanelBtn->setGeometry(0, height() - buttonPanelHeight, width(), buttonPanelHeight);
    PanelMsg->setGeometry(0, 0, width(), height() - buttonPanelHeight);
    const int left = scaled(LabelLeft);
    const int top = scaled(LabelTop);
    const int labelWidth = PanelMsg->width() - left - scaled(LabelRight);
    const int labelHeight =
        labelTopAligned_ ? LabelMsg->height() : PanelMsg->height() - top - scaled(LabelBottom);
    LabelMsg->setGeometry(left, top, labelWidth, labelHeight);
}

void TFormMsgCont::resizeEvent(QResizeEvent* event) {
    ProgramForm::resizeEvent(event);
    arrange();
}

// Needs the controls, so the constructor calls it last. It reads nextAtLastPlace and lastPlace,
// which must therefore be set before the dialog is constructed.
void TFormMsgCont::FormCreate() {
    KeepFormClientSize(this, scaled(DesignClientWidth), scaled(DesignClientHeight));
    arrange();
    FSaveLastPos = true;
    FApplyForAll = false;
    CheckNoShow = false;
    const TMsgContShared& shared = MsgContShared();
    if (!shared.fontName.isEmpty() && shared.fontSize > 0)
        setFont(FontAtDensity(shared.fontName, shared.fontSize, pixelsPerInch()));
    // Comes after the form's font is settled, since it takes over that family; the size stays at 8
    // points whatever the shared font size is.
    CheckBoxNoShow->setFont(FontAtDensity(font().family(), CheckBoxFontSize, pixelsPerInch()));
    ButtonYes->setText(shared.yes);
    ButtonNo->setText(shared.no);
    ButtonCancel->setText(shared.cancel);

    QWidget* ownerWindow = owner() && owner()->isWindow() ? owner() : nullptr;
    if (!shared.nextAtLastPlace && ownerWindow) {
        // On the owner itself, as every question over a form: not on the
        // point the program's forms open at.
        centredOn_ = ownerWindow;
        centreOnOwner();
    } else if (shared.nextAtLastPlace && shared.lastPlace) {
        setPosition(TPosition::poDesigned);
        move(shared.lastPlace->left, shared.lastPlace->top);
        // The remembered monitor's density is applied before the fit, which has to work with the
        // form's size at that density.
        scaleForPPI(shared.lastPlace->monitor.pixelsPerInch);
        SetFormBounds(this, FitFormInWorkArea(this, shared.lastPlace->monitor.workArea));
    } else {
        // Reached when there is no owner window to centre on, or when the last place is wanted but
        // no dialog has recorded one yet.
        setPosition(TPosition::poDesigned);
        SetFormBounds(this, CenterRectInWorkArea(nullptr, bounds()));
    }
    arrange();
}

void TFormMsgCont::SetValueForm(const QString& msgTxt, const QString& formCaption,
                                TDlgImageType dlgImageType, bool applyForAll) {
    labelTopAligned_ = true;
    QString text = msgTxt;
    // The quotes U+201E and U+201D become plain ones before the text is measured, so the height
    // belongs to the text really shown.
    text.replace(QChar(0x201E), QLatin1Char('"')).replace(QChar(0x201D), QLatin1Char('"'));
    LabelMsg->setText(text);
    // The same width as arrange gives the label; with another one the measured height would not
    // match the line breaks.
    const int labelWidth = PanelMsg->width() - scaled(LabelLeft) - scaled(LabelRight);
    const int before = LabelMsg->height();
    const int labelHeight =
        WrappedTextLabel::TextSizeFor(LabelMsg->font(), text, labelWidth).height();
    LabelMsg->resize(labelWidth, labelHeight);
    // The window grows for a long text but does not shrink for a short one. Unscaled, with a
    // button panel of 41, a text 130 high in a label of 100 gives a client height of 130 + 11 + 9
    // + 41 + 8 = 199.
    if (labelHeight > before) {
        resize(width(),
               labelHeight + scaled(LabelTop) + scaled(LabelBottom) + PanelBtn->height() + 8);
        // Taller than when it was placed: centred again.
        centreOnOwner();
    }
    arrange();

    const TMsgContShared& shared = MsgContShared();
    FApplyForAll = applyForAll;
    CheckBoxNoShow->setText(applyForAll ? shared.applyForAll : shared.doNotShowAgain);
    CheckBoxNoShow->setVisible(!CheckBoxNoShow->text().isEmpty());

    // A note has two buttons: Yes becomes OK in No's place, and No becomes Cancel in Cancel's
    // place. Yes has to move first, while No is still at its old position. At the design size the
    // check box grows to 253 + 73 + 8 = 334 and ends at 337, just before OK at 342. The moves
    // start from the current geometry, so a second call would shift the controls again.
    if (dlgImageType != TDlgImageType::itConfirmation) {
        ButtonCancel->hide();
        CheckBoxNoShow->resize(CheckBoxNoShow->width() + ButtonYes->width() + scaled(8),
                               CheckBoxNoShow->height());
        ButtonYes->move(ButtonNo->x(), ButtonYes->y());
        ButtonYes->setText(shared.ok);
        ButtonNo->setGeometry(ButtonCancel->x(), ButtonNo->y(), ButtonCancel->width(),
                              ButtonNo->height());
        ButtonNo->setText(shared.cancel);
        setModalResult(ButtonNo, mrCancel);
        setCancelButton(ButtonNo);
    }
    setWindowTitle(formCaption.isEmpty() ? titleOf(dlgImageType) : formCaption);
    ImageSymbol->setPixmap(QPixmap::fromImage(
        MessageImageScaled(QString::fromLatin1(imageOf(dlgImageType)), ImageSymbol->width())));
}

void TFormMsgCont::showEvent(QShowEvent* event) {
    ProgramForm::showEvent(event);
    FormActivate();
}

// Does nothing when the dialog was placed another way or the owner window has since been
// destroyed, which empties the QPointer.
void TFormMsgCont::centreOnOwner() {
    if (centredOn_)
        CenterFormAtPoint(this, ScreenRect::fromQRect(centredOn_->frameGeometry()).center());
}

void TFormMsgCont::FormActivate() {
    KeepFormInWorkArea(this);
}

// Cancel has no such handler, so CheckNoShow then keeps the false it was given in FormCreate.
void TFormMsgCont::ButtonYesClick() {
    CheckNoShow = CheckBoxNoShow->isChecked();
}

void TFormMsgCont::ButtonNoClick() {
    if (FApplyForAll)
        CheckNoShow = CheckBoxNoShow->isChecked();
}

void TFormMsgCont::FormClose() {
    if (!FSaveLastPos)
        return;
    const ScreenRect r = bounds();
    MsgContShared().lastPlace = TMsgContShared::LastPlace{r.left, r.top, MonitorOfWidget(this)};
}

// The position is recorded before the base class ends the dialog, and for every result, so a
// cancelled dialog also sets the last place.
void TFormMsgCont::done(int result) {
    FormClose();
    ProgramForm::done(result);
}

int ShowMsgContDlg(QWidget* owner, bool atLastPlace, bool topMost, const QString& msgTxt,
                   const QString& formCaption, TDlgImageType dlgImageType, bool& checkNoShow,
                   bool applyForAll) {
    // Has to be set before the form exists, because the constructor reads it.
    MsgContShared().nextAtLastPlace = atLastPlace;
    if (!atLastPlace && !owner)
        owner = ProgramForm::mainForm();
    ArrowCursor cursor;
    TFormMsgCont form(owner);
    if (topMost)
        form.setWindowFlag(Qt::WindowStaysOnTopHint);
    form.SetValueForm(msgTxt, formCaption, dlgImageType, applyForAll);
    const int result = ExecModal(form);
    checkNoShow = form.CheckNoShow;
    // OK on a note carries mrYes, so it is returned as 6; a result other than mrYes or mrNo is
    // folded into mrCancel.
    return result == mrYes || result == mrNo ? result : int(mrCancel);
}
