/*
 * Builds a fixed-size dialog from a prepared view, opens the folder it shows and closes itself
 * once that has worked. The constructor makes the view first, because the controls, the caption
 * and the height are taken from it. ShowFirstInstallMsg makes the dialog the main form and ties
 * the end of the message loop to its finish.
 */
#include "FrmMsgIni.h"

#include "ApplicationTitle.h"
#include "ControlPorts.h"
#include "DesktopOpen.h"
#include "FisLmb.h"
#include "FormBuilder.h"
#include "FormPlacement.h"
#include "LangSetup.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "ScreenFonts.h"
#include "StartupFormTexts.h"
#include "UtilCompsLayout.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int MsgIniButtonWidth = 110;
constexpr int MsgIniButtonHeight = 28;
constexpr int MsgIniButtonRowHeight = 48;

} // namespace

TFormMsgIni::TFormMsgIni(bool ShowInstallPart, QWidget* owner) : ProgramForm(owner) {
    setObjectName(QStringLiteral("FormMsgIni"));
    setBorderStyle(TFormBorderStyle::bsDialog);
    setPosition(TPosition::poScreenCenter);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const TFormMsgIniTexts& texts = FormMsgIniTexts();
    FView = MsgIniView(texts, ShowInstallPart);
    // Set before CreateControls, which derives the bold file label from the font in force at that
    // moment. Without a name or a positive size the form keeps its present font.
    if (!texts.fontName.isEmpty() && texts.fontSize > 0)
        setFont(FontAtDensity(texts.fontName, texts.fontSize, pixelsPerInch()));
    CreateControls();
    setWindowTitle(FView.Caption);
    // The application's title follows the view only while it is still the plain caption; a title
    // set to something else stays.
    if (ApplicationTitle() == texts.caption)
        SetApplicationTitle(FView.Caption);
    const int ppi = pixelsPerInch();
    setFixedSize(MulDiv(MsgIniDesignWidth, ppi, DesignPixelsPerInch),
                 MulDiv(FView.ClientHeight, ppi, DesignPixelsPerInch));
    // Taken last, when controls and size are final; event() releases it.
    FDisplayFreeze.emplace(this);
}

void TFormMsgIni::CreateControls() {
    const int ppi = pixelsPerInch();
    // Scales a designed length to the form's density: at one and a half times the design density a
    // button width of 110 becomes 165.
    const auto px = [ppi](int designed) { return MulDiv(designed, ppi, DesignPixelsPerInch); };
    const FormBuilder make(this);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    FPanelInfo1 = make.make<QWidget>("PanelInfo1");
    FPanelInfo1->setFixedHeight(px(MsgIniInstallPartHeight));
    auto* info1 = new QVBoxLayout(FPanelInfo1);
    info1->setContentsMargins(px(12), px(12), px(12), px(4));
    info1->setSpacing(px(4));
    const FormBuilder in1 = make.in(FPanelInfo1);
    auto* labelInfo1 = in1.make<QLabel>("LabelInfo1", FView.InfoLoad);
    labelInfo1->setWordWrap(true);
    auto* labelFile = in1.make<QLabel>("LabelFile", FView.LispFile);
    labelFile->setWordWrap(true);
    // Lets the user mark the path with the mouse and copy it.
    labelFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = labelFile->font();
    bold.setBold(true);
    labelFile->setFont(bold);
    info1->addWidget(labelInfo1);
    info1->addWidget(labelFile);
    info1->addStretch(1);
    auto* bevel = in1.make<QFrame>("BevelInfo1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    info1->addWidget(bevel);
    // The panel is built in both modes and only hidden without the installation part. The layout
    // gives a hidden widget no room, and FView.ClientHeight supplies the height for the mode.
    FPanelInfo1->setVisible(FView.ShowInstallPart);
    form->addWidget(FPanelInfo1);

    auto* panelInfo2 = make.make<QWidget>("PanelInfo2");
    auto* info2 = new QVBoxLayout(panelInfo2);
    info2->setContentsMargins(px(12), px(12), px(12), px(4));
    const FormBuilder in2 = make.in(panelInfo2);
    auto* labelInfo2 = in2.make<QLabel>("LabelInfo2", FView.InfoExamples);
    labelInfo2->setWordWrap(true);
    info2->addWidget(labelInfo2);
    auto* folderRow = new QHBoxLayout;
    FEditCaleEx = in2.make<QLineEdit>("EditCaleEx", FView.ExamplesFolder);
    FEditCaleEx->setReadOnly(true);
    MoveEditCaretToEnd(FEditCaleEx);
    auto* buttonOpen = in2.make<QPushButton>("ButtonOpen", FView.OpenButton);
    // Buttons in a QDialog are auto-default unless told otherwise; without this line Enter could
    // press Open instead of Close.
    buttonOpen->setAutoDefault(false);
    buttonOpen->setMinimumSize(px(MsgIniButtonWidth), px(MsgIniButtonHeight));
    folderRow->addWidget(FEditCaleEx, 1);
    folderRow->addWidget(buttonOpen);
    info2->addLayout(folderRow);
    info2->addStretch(1);
    form->addWidget(panelInfo2, 1);

    auto* panelInfo3 = make.make<QWidget>("PanelInfo3");
    panelInfo3->setFixedHeight(px(MsgIniButtonRowHeight));
    auto* info3 = new QHBoxLayout(panelInfo3);
    info3->setContentsMargins(px(12), px(8), px(12), px(12));
    info3->addStretch(1);
    auto* buttonCancel = make.in(panelInfo3).make<QPushButton>("ButtonCancel", FView.CloseButton);
    buttonCancel->setMinimumSize(px(MsgIniButtonWidth), px(MsgIniButtonHeight));
    info3->addWidget(buttonCancel);
    form->addWidget(panelInfo3);
    setCancelButton(buttonCancel);
    setModalResult(buttonCancel, mrCancel);
    connect(buttonOpen, &QPushButton::clicked, this, [this] { ButtonOpenClick(); });
}

bool TFormMsgIni::event(QEvent* event) {
    // Every activation comes through here, but resetting an empty optional does nothing, so only
    // the first one has an effect.
    if (event->type() == QEvent::WindowActivate)
        FDisplayFreeze.reset();
    return ProgramForm::event(event);
}

void TFormMsgIni::ButtonOpenClick() {
    const QString folder = FEditCaleEx->text();
    // A folder that is not there is named; the form stays open.
    if (!MsgIniFolderExists(folder)) {
        // The language file's message comes first; the built-in sentence is used only when that
        // comes back empty.
        QString text = ProgLangFile().GetTxtMsgErr(MsgIniMissingFolderMessage, folder);
        if (text.isEmpty())
            text = QStringLiteral("\u201E%1\u201D does not exist!").arg(folder);
        ShowMsgError(text, true, true, true);
        return;
    }
    // A folder nothing could open is named, and the form stays.
    if (OpenOrSayWhyNot(folder))
        done(mrCancel);
}

std::unique_ptr<QWidget> ShowFirstInstallMsg(bool ShowInstallPart) {
    auto form = std::make_unique<TFormMsgIni>(ShowInstallPart);
    ProgramForm::setMainForm(form.get());
    // Queued, so the loop is told to quit only after the dialog's own closing code has returned.
    // The caller owns the form and must keep it until then, since destroying it also ends this
    // connection.
    QObject::connect(form.get(), &QDialog::finished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    form->show();
    form->activateWindow();
    return form;
}
