/*
 * Shows an available update, downloads it in a thread, installs it and keeps the number of days
 * between checks. The reply enters through SetAllValues, from the dialog's own query or from a
 * caller that already has it, and decides the download, the button's state and the page shown.
 * Installing runs from ButtonInstallClick over the thread's queued callbacks to
 * TimerActCloseTimer, which installs and accepts, or to TimerActErrorTimer, which reports a
 * failure. Accepting and rejecting both pass through done(), which stops the work and saves the
 * interval. The functions at the end open the dialog modally, as main form or from the start-up
 * check.
 */
#include "FrmMsgUpdate.h"

#include "CadLinkMessage.h"
#include "ControlPorts.h"
#include "DesktopOpen.h"
#include "DialogAnswers.h"
#include "FctStrMessages.h"
#include "FctStyle.h"
#include "FisUtil.h"
#include "FisWebAdr.h"
#include "FitToCaption.h"
#include "FormBuilder.h"
#include "FormWindow.h"
#include "IdentCAD.h"
#include "LangSetup.h"
#include "Languages.h"
#include "MessageSink.h"
#include "Monitors.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "ProgrBarProc.h"
#include "ProgramRun.h"
#include "ScreenFonts.h"
#include "SendCAD.h"
#include "SendCADQueue.h"
#include "SorvanVersion.h"
#include "StartupFormTexts.h"
#include "SystemQueries.h"
#include "WindowHelpers.h"

#include <update/Download.h>
#include <update/HttpTransfer.h>
#include <update/UpdateCheck.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

const QString ProductName = QStringLiteral("Sorvan");

QString settingsFile() {
    return ProgramRun().files.settingsFile;
}

// The reason is a TDownLoadFailure value carried as an int, because it travels through a timer's
// property. Reasons other than the two tested here give the general text alone.
QString downloadFailureText(const TMsgUpdateTexts& texts, int reason) {
    QString text = texts.errDownload;
    if (reason == int(TDownLoadFailure::Mismatch))
        text += QStringLiteral("\rThe file differs from the one the update service signed.");
    else if (reason == int(TDownLoadFailure::TooLarge))
        text += QStringLiteral("\rThe file is larger than the update service announced.");
    return text;
}

// What the dialog says of an installation that failed or was refused.
QString installFailureText(const TMsgUpdateTexts& texts, const TInstallOutcome& outcome) {
    const QString folder = QDir::toNativeSeparators(outcome.refusalFolder);
    // The order of the tests sets which cause is told when several are present: an earlier
    // unresolved installation, then a partly undone one, then a refusal, and last the general
    // failures. With earlierUnresolved and a refusal both set, only the unresolved folder is
    // named.
    if (outcome.earlierUnresolved)
        return FillPlaceholder(texts.errUnresolved,
                               QDir::toNativeSeparators(outcome.unresolvedFolder));
    if (!outcome.partlyUndoneFolder.isEmpty())
        return FillPlaceholder(texts.errPartlyUndone,
                               QDir::toNativeSeparators(outcome.partlyUndoneFolder)) +
               u'\r' + outcome.failure;
    switch (outcome.refusal) {
    case TInstallRefusal::OpenToOthers:
        return FillPlaceholder(texts.errFolderOpen, folder);
    case TInstallRefusal::SubfolderOpenToOthers:
        return FillPlaceholder(texts.errSubfolderOpen, folder);
    case TInstallRefusal::NotWritable:
        return FillPlaceholder(texts.errNotWritable, folder);
    case TInstallRefusal::NotOwner:
        return FillPlaceholder(texts.errNotOwner, folder) + u'\r' + outcome.failure;
    case TInstallRefusal::NoExchange:
        return FillPlaceholder(texts.errNoExchange, folder);
    case TInstallRefusal::Held:
        return FillPlaceholder(texts.errLockHeld, folder);
    case TInstallRefusal::NoFolder:
    case TInstallRefusal::Failed:
        return FillPlaceholder(texts.errLockFailed, folder) + u'\r' + outcome.failure;
    // The only value that leaves the switch; the texts below apply when nothing was refused.
    case TInstallRefusal::None:
        break;
    }
    if (outcome.changedMeanwhile)
        return texts.errChangedMeanwhile + u'\r' + outcome.failure;
    return (outcome.deleteFailed ? texts.errDelete : texts.errOverwrite) + u'\r' + outcome.failure;
}

} // namespace

TMsgUpdatePorts& MsgUpdatePorts() {
    // Built on the first call and handed out by reference, so a port that a caller replaces stays
    // replaced for the rest of the run. The dialog tests openUrl and today for being empty before
    // it calls them.
    static TMsgUpdatePorts ports = [] {
        TMsgUpdatePorts p;
        p.openUrl = [](const QUrl& url) {
            // A local file is passed on as a plain path, while a web address keeps its percent
            // encoding: a space in it stays %20.
            OpenOrSayWhyNot(url.isLocalFile() ? url.toLocalFile()
                                              : url.toString(QUrl::FullyEncoded));
        };
        p.loadLspInCad = [](const QString& lspFile) {
            TSendCadCmd queue;
            queue.AddLoadLspFile(lspFile);
            queue.Execute();
        };
        p.today = [] { return QDate::currentDate(); };
        return p;
    }();
    return ports;
}

// The browser itself supplies nothing, whatever kind of resource or address a page asks for.
QVariant TWhatsNewBrowser::loadResource(int, const QUrl&) {
    return {};
}

// Starts from the base font each time, so repeated zooms do not multiply. A QFont has either a
// point size or a pixel size, the other being -1, hence the two branches. A base of 13 pixels at
// zoom 1.25 gives 16.25 and is set as 16; the lower bound of 1 is there because Qt rejects a pixel
// size of 0.
void TWhatsNewBrowser::SetZoom(const QFont& base, double zoom) {
    QFont page = base;
    if (page.pointSizeF() > 0)
        page.setPointSizeF(page.pointSizeF() * zoom);
    else if (page.pixelSize() > 0)
        page.setPixelSize(std::max(1, int(page.pixelSize() * zoom + 0.5)));
    document()->setDefaultFont(page);
}

TFormMsgUpdate::TFormMsgUpdate(bool queryService, const TUpdateService& service, QWidget* owner)
    : ProgramForm(owner), FService(service) {
    setObjectName(QStringLiteral("FormMsgUpdate"));
    // The desktop groups this window on its own.
    SetProcessAppUserModelID(QStringLiteral("ChkUpdate"), SorvanVersionMajor);
    // Loaded before the title is set and before buildControls, which copies the texts into the
    // widgets.
    FTexts.Load(ProgLangFile());
    setWindowTitle(ProductName + QStringLiteral(" - ") + FTexts.title);
    setBorderStyle(TFormBorderStyle::bsSizeable);
    setMinimumHeight(300);
    const TFormMsgUpdateFont& font = FormMsgUpdateFont();
    setFont(FormFontAtDensity(font.fontName, font.fontSize, pixelsPerInch()));
    buildControls();
    // The program's taskbar button shows that the update dialog is open and
    // mirrors the download's progress.
    Taskbar().SetOverlayIcon(QStringLiteral("OVUPDATEICON"));
    ProgressBarProcAct->SetTaskbar(&Taskbar());
    FWhatsNewUrlFile = GetWebAdr(WebAdrWhatsNewUrlFile);
    loadInterval();
    resize(804, 561);
    // Comes after buildControls, because a rejected service address is written into the labels at
    // once and the answer is later written there too.
    if (queryService)
        askUpdateService();
    // Density and page font are taken once, as the base from which each later zoom of the page is
    // worked out.
    FBaseDPI = Monitors::screenPixelsPerInch();
    FBasePageFont = WebBrowserDesc->font();
    AdjustLayout(pixelsPerInch());
    FDisplayFreeze.emplace(this);
}

// Runs at construction, at each activation and around a density change. It therefore works out
// each size afresh from PPI and the current size hints instead of adding to the sizes of an
// earlier run.
void TFormMsgUpdate::AdjustLayout(int PPI) {
    // The note in red, on the style's button face under a custom style.
    QPalette note = palette();
    note.setColor(QPalette::WindowText, QColor(221, 85, 85));
    note.setColor(QPalette::Window, ColorToQColor(clBtnFace));
    LabelIN->setPalette(note);
    LabelIN->setAutoFillBackground(IsCustomStyleActive());
    FitCheckBoxWidthToCaption(CheckBoxCD);
    // Never narrower than the style draws box and caption.
    CheckBoxCD->setFixedWidth(std::max(CheckBoxCD->width(), CheckBoxCD->sizeHint().width()));
    // The designed gaps of 2 and 4 become 3 and 6 at one and a half times the design density.
    FGapCheckSpin->changeSize(MulDiv(2, PPI, DesignPixelsPerInch), 0);
    FGapSpinDays->changeSize(MulDiv(4, PPI, DesignPixelsPerInch), 0);
    QLayout* set = PanelSet->layout();
    // Changing a spacer that is already in a layout does not make the layout recalculate; it has
    // to be invalidated.
    set->invalidate();
    const QMargins margins = set->contentsMargins();
    const int spinHeight = SpinEditStepDays->sizeHint().height();
    // The panel is exactly as wide as its row. The left margin is counted twice, so it also sets
    // the space on the right.
    PanelSet->setFixedWidth(
        margins.left() + CheckBoxCD->width() + FGapCheckSpin->sizeHint().width() +
        SpinEditStepDays->sizeHint().width() + FGapSpinDays->sizeHint().width() +
        LabelCDum->sizeHint().width() + margins.left());
    // Two top margins plus half of one more: with a margin of 9 and a spin box 24 high this gives
    // 18 + 24 + 4 = 46, the half being rounded down.
    PanelSet->setFixedHeight(2 * margins.top() + spinHeight + margins.top() / 2);
}

// The scaling has to lie between the two steps: the layout is tightened before a shrink, and
// afterwards it is fitted again and the page is zoomed. A density of zero or less, or the present
// one, changes nothing.
void TFormMsgUpdate::ChangeDensity(int ToPPI) {
    if (ToPPI <= 0 || ToPPI == pixelsPerInch())
        return;
    FormBeforeMonitorDpiChanged(ToPPI);
    scaleForPPI(ToPPI);
    FormAfterMonitorDpiChanged(ToPPI);
}

void TFormMsgUpdate::FormBeforeMonitorDpiChanged(int NewDPI) {
    // Made smaller first, so that the scaling does not push it apart.
    if (NewDPI < pixelsPerInch())
        AdjustLayout(NewDPI);
}

void TFormMsgUpdate::FormAfterMonitorDpiChanged(int NewDPI) {
    AdjustLayout(NewDPI);
    WebBrowserDescDocumentComplete();
}

void TFormMsgUpdate::WebBrowserDescDocumentComplete() {
    WebBrowserDesc->SetZoom(FBasePageFont, WhatsNewZoom(pixelsPerInch(), FBaseDPI));
}

bool TFormMsgUpdate::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Fitted once more before the freeze is released, so the window first appears with its
        // final layout.
        AdjustLayout(pixelsPerInch());
        FDisplayFreeze.reset();
    }
    if (event->type() == QEvent::ScreenChangeInternal)
        ChangeDensity(MonitorOfWidget(this).pixelsPerInch);
    return ProgramForm::event(event);
}

void TFormMsgUpdate::askUpdateService() {
    // Only a secure address is asked; any other is said instead of an answer.
    if (FService.endpoint.isEmpty() || !IsHttpsLink(FService.endpoint)) {
        LabelAct->setText(FService.endpoint.isEmpty()
                              ? NoUpdateServiceText()
                              : FillPlaceholder(FTexts.insecureService, FService.endpoint));
        // The panel carries only the text, so the bar is hidden. The return below means that no
        // query is started.
        PanelAct->show();
        ProgressBarProcAct->hide();
        ButtonInstall->setEnabled(false);
        return;
    }
    // The service is captured by value, so the query works on its own copy while the dialog goes
    // on.
    FQueryWorker.Start(
        [this, service = FService](const std::atomic<bool>& cancel) -> TUpdateWorker::Finish {
            // Shared, because the returned closure uses the reply after the function that filled
            // it has ended.
            auto info = std::make_shared<TUpdateInfo>();
            // A query that fails hands back an empty Finish, and the version labels keep their
            // dots.
            if (!QueryUpdateService(ProductName, true, *info, service, &cancel))
                return {};
            return [this, info] { SetAllValues(*info); };
        });
}

TFormMsgUpdate::~TFormMsgUpdate() {
    // The thread's callbacks hold a plain pointer to this dialog, so the thread must have ended
    // before the members go.
    stopDownload();
}

void TFormMsgUpdate::buildControls() {
    const FormBuilder make(this);
    auto* layout = new QVBoxLayout(this);

    PanelPrgOld = make.make<QFrame>("PanelPrgOld");
    auto* old = new QGridLayout(PanelPrgOld);
    old->addWidget(make.in(PanelPrgOld).make<QLabel>("LabelProdNameCapt", FTexts.prodName + u':'),
                   0, 0);
    LabelProdName = make.in(PanelPrgOld).make<QLabel>("LabelProdName", ProductName);
    old->addWidget(LabelProdName, 0, 1);
    old->addWidget(make.in(PanelPrgOld).make<QLabel>("LabelCurrVerCapt", FTexts.currVer + u':'), 1,
                   0);
    LabelCurrVer = make.in(PanelPrgOld).make<QLabel>("LabelCurrVer", GetExeVersionFull());
    old->addWidget(LabelCurrVer, 1, 1);
    ButtonShowNews = make.in(PanelPrgOld).make<QPushButton>("ButtonShowNews", FTexts.showNews);
    ButtonShowNews->hide();
    old->addWidget(ButtonShowNews, 0, 2, 2, 1, Qt::AlignRight);
    old->setColumnStretch(1, 1);
    layout->addWidget(PanelPrgOld);

    PanelPrgNew = make.make<QFrame>("PanelPrgNew");
    auto* fresh = new QGridLayout(PanelPrgNew);
    LabelNewVerCapt = make.in(PanelPrgNew).make<QLabel>("LabelNewVerCapt", FTexts.newVer + u':');
    LabelNewVer = make.in(PanelPrgNew).make<QLabel>("LabelNewVer", QStringLiteral("..."));
    LabelRelDateCapt = make.in(PanelPrgNew).make<QLabel>("LabelRelDateCapt", FTexts.relDate + u':');
    LabelRelDate = make.in(PanelPrgNew).make<QLabel>("LabelRelDate", QStringLiteral("..."));
    LabelUpdTypeCapt = make.in(PanelPrgNew).make<QLabel>("LabelUpdTypeCapt", FTexts.updType + u':');
    LabelUpdType = make.in(PanelPrgNew).make<QLabel>("LabelUpdType", QStringLiteral("..."));
    LabelWhatsNew = make.in(PanelPrgNew).make<QLabel>("LabelWhatsNew", FTexts.whatsNew + u':');
    QFont bold = LabelWhatsNew->font();
    bold.setBold(true);
    LabelWhatsNew->setFont(bold);
    ComboBoxLang = make.in(PanelPrgNew).make<QComboBox>("ComboBoxLang");
    ComboBoxLang->installEventFilter(this);
    LabelPrgNew = make.in(PanelPrgNew).make<QLabel>("LabelPrgNew");
    LabelPrgNew->hide();
    fresh->addWidget(LabelNewVerCapt, 0, 0);
    fresh->addWidget(LabelNewVer, 0, 1);
    fresh->addWidget(LabelRelDateCapt, 1, 0);
    fresh->addWidget(LabelRelDate, 1, 1);
    fresh->addWidget(LabelUpdTypeCapt, 2, 0);
    fresh->addWidget(LabelUpdType, 2, 1);
    fresh->addWidget(LabelWhatsNew, 3, 0);
    fresh->addWidget(ComboBoxLang, 3, 1, Qt::AlignLeft);
    fresh->addWidget(LabelPrgNew, 4, 0, 1, 2);
    fresh->setColumnStretch(1, 1);
    layout->addWidget(PanelPrgNew);

    PanelWebBrowser = make.make<QFrame>("PanelWebBrowser");
    auto* browser = new QVBoxLayout(PanelWebBrowser);
    browser->setContentsMargins(0, 0, 0, 0);
    WebBrowserDesc = make.in(PanelWebBrowser).make<TWhatsNewBrowser>("WebBrowserDesc");
    // With both switches off the browser follows no link by itself. A click only sends
    // anchorClicked, and WebBrowserDescAnchorClicked decides what happens.
    WebBrowserDesc->setOpenLinks(false);
    WebBrowserDesc->setOpenExternalLinks(false);
    browser->addWidget(WebBrowserDesc);
    layout->addWidget(PanelWebBrowser, 1);

    auto* settingsRow = new QHBoxLayout;
    PanelSet = make.make<QFrame>("PanelSet");
    auto* set = new QHBoxLayout(PanelSet);
    CheckBoxCD = make.in(PanelSet).make<QCheckBox>("CheckBoxCD", FTexts.checkEvery);
    SpinEditStepDays = make.in(PanelSet).make<QSpinBox>("SpinEditStepDays");
    // Starting at 1 keeps 0 out of the saved interval; loadInterval takes 0 as the sign that the
    // settings file has still to be read.
    SpinEditStepDays->setRange(1, 365);
    SpinEditStepDays->setValue(3);
    LabelCDum = make.in(PanelSet).make<QLabel>("LabelCDum", FTexts.days);
    set->setSpacing(0);
    // The layout owns both gaps once they are added; the pointers are kept so that AdjustLayout
    // can resize them.
    FGapCheckSpin = new QSpacerItem(2, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    FGapSpinDays = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    set->addWidget(CheckBoxCD);
    set->addItem(FGapCheckSpin);
    set->addWidget(SpinEditStepDays);
    set->addItem(FGapSpinDays);
    set->addWidget(LabelCDum);
    settingsRow->addWidget(PanelSet);
    PanelNote = make.make<QFrame>("PanelNote");
    auto* note = new QVBoxLayout(PanelNote);
    LabelIN = make.in(PanelNote).make<QLabel>("LabelIN", FTexts.note);
    LabelIN->setWordWrap(true);
    LabelDownloadPage = make.in(PanelNote).make<QLabel>("LabelDownloadPage");
    LabelDownloadPage->setTextFormat(Qt::RichText);
    LabelDownloadPage->hide();
    note->addWidget(LabelIN);
    note->addWidget(LabelDownloadPage);
    settingsRow->addWidget(PanelNote, 1);
    layout->addLayout(settingsRow);

    auto* bottom = new QHBoxLayout;
    PanelAct = make.make<QFrame>("PanelAct");
    auto* act = new QHBoxLayout(PanelAct);
    act->setContentsMargins(0, 0, 0, 0);
    LabelAct = make.in(PanelAct).make<QLabel>("LabelAct");
    // A long text (a file name, an address) wraps instead of widening the dialog.
    LabelAct->setWordWrap(true);
    ProgressBarProcAct = make.in(PanelAct).make<TProgressBarProc>("ProgressBarProcAct");
    act->addWidget(LabelAct);
    act->addWidget(ProgressBarProcAct, 1);
    PanelAct->hide();
    bottom->addWidget(PanelAct, 1);
    bottom->addStretch();
    ButtonInstall = make.make<QPushButton>("ButtonInstall", FTexts.install);
    ButtonInstall->setDefault(true);
    ButtonInstall->setEnabled(false);
    ButtonClose = make.make<QPushButton>("ButtonClose", FTexts.close);
    ButtonClose->installEventFilter(this);
    bottom->addWidget(ButtonInstall);
    bottom->addWidget(ButtonClose);
    layout->addLayout(bottom);

    TimerActClose = make.make<QTimer>("TimerActClose");
    TimerActError = make.make<QTimer>("TimerActError");
    // Each timer fires once, 200 ms after its start, so its handler runs from the event loop when
    // the method that started it has returned.
    for (QTimer* timer : {TimerActClose, TimerActError}) {
        timer->setInterval(200);
        timer->setSingleShot(true);
    }

    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonInstall, &QPushButton::clicked, this, &TFormMsgUpdate::ButtonInstallClick);
    connect(ButtonShowNews, &QPushButton::clicked, this, &TFormMsgUpdate::ButtonShowNewsClick);
    connect(CheckBoxCD, &QCheckBox::clicked, this, &TFormMsgUpdate::CheckBoxCDClick);
    connect(ComboBoxLang, &QComboBox::currentIndexChanged, this,
            &TFormMsgUpdate::ComboBoxLangChange);
    connect(WebBrowserDesc, &QTextBrowser::anchorClicked, this,
            &TFormMsgUpdate::WebBrowserDescAnchorClicked);
    connect(LabelDownloadPage, &QLabel::linkActivated, this,
            [this](const QString& link) { WebBrowserDescAnchorClicked(QUrl(link)); });
    connect(TimerActClose, &QTimer::timeout, this, &TFormMsgUpdate::TimerActCloseTimer);
    connect(TimerActError, &QTimer::timeout, this, &TFormMsgUpdate::TimerActErrorTimer);
}

void TFormMsgUpdate::loadInterval() {
    // The settings file is read only while the shared value is 0; later dialogs in the same run
    // take the interval from memory.
    if (UpdateCheckDays() == 0) {
        TUpdateCheckSettings settings;
        settings.Load(TIniFis(settingsFile(), true, true));
        UpdateCheckDays() = settings.CheckDays;
    }
    const int days = UpdateCheckDays();
    FShownDays = days;
    // The sign holds the box and the amount holds the days: -7 shows 7 with the box cleared. A 0
    // that remains shows as a ticked box with 1, the lowest value the spin box accepts.
    CheckBoxCD->setChecked(days >= 0);
    SpinEditStepDays->setValue(std::abs(days));
    // Called directly, because setChecked does not send the clicked signal that otherwise enables
    // or disables the day fields.
    CheckBoxCDClick();
}

void TFormMsgUpdate::saveInterval() {
    // A cleared box keeps the number of days as a negative value, so 3 days switched off are
    // stored as -3 and come back as 3 when the dialog next opens.
    const int days = SpinEditStepDays->value() * (CheckBoxCD->isChecked() ? 1 : -1);
    UpdateCheckDays() = days;
    TUpdateCheckSettings settings;
    const TMsgUpdatePorts& ports = MsgUpdatePorts();
    ScheduleNextUpdateCheck(settings, days, ports.today ? ports.today() : QDate::currentDate());
    // This copy differs from the new settings in the interval at most, which is put back to the
    // one loadInterval found. The pair thus tells WriteUserChoices whether the user changed it.
    TUpdateCheckSettings shown = settings;
    shown.CheckDays = FShownDays;
    WriteUserChoices(settingsFile(), shown, settings);
    TIniFis ini(settingsFile(), false, true);
    settings.Apply(ini);
}

void TFormMsgUpdate::SetAllValues(const TUpdateInfo& info) {
    FInfo = info;
    FChoice = ChooseDownload(info.reply, GetExeVersionFull());
    const bool closeCad = info.reply.closeCad.startsWith(u'1');
    // For a version that is not newer the method ends here, before the install button could be
    // enabled.
    if (!IsNewerVersion(info.reply.verLong)) {
        showUpToDate();
        return;
    }
    ButtonShowNews->hide();
    LabelNewVer->setText(QStringLiteral("<b>%1</b>").arg(info.reply.verLong.toHtmlEscaped()));
    LabelRelDate->setText(info.reply.recDate);
    // The patch link is looked at first, so a reply with both links is called a patch version.
    LabelUpdType->setText(!info.reply.dnlLinkPatch.isEmpty() ? FTexts.patchVersion
                          : !info.reply.dnlLinkKit.isEmpty() ? FTexts.updVersion
                                                             : QString());
    LabelIN->setVisible(closeCad);
    // Only a reply signed by the program's key may download and install.
    const bool installable = info.verified && IsHttpsLink(FChoice.link) && FChoice.size >= 0 &&
                             FChoice.sha256.size() == 32;
    // Besides the signature it takes an https link, a size that is not negative and a digest of 32
    // bytes, the length of a SHA-256. A reply whose digest is empty, for example, leaves the
    // button disabled and shows the link to the download page instead.
    ButtonInstall->setEnabled(installable);
    if (!installable) {
        const QString page = GetWebAdr(WebAdrWebPagePrgAll);
        // The label shows rich text, so both the address and its visible form are escaped; an
        // ampersand or a quote would otherwise be read as markup.
        LabelDownloadPage->setText(
            QStringLiteral("The update can be downloaded from <a href=\"%1\">%2</a>.")
                .arg(page.toHtmlEscaped(), RemoveUrlScheme(page).toHtmlEscaped()));
        LabelDownloadPage->show();
    }
    fillLanguages();
    ButtonInstall->setFocus();
}

void TFormMsgUpdate::showUpToDate() {
    ButtonShowNews->show();
    for (QWidget* widget :
         {static_cast<QWidget*>(PanelWebBrowser), static_cast<QWidget*>(PanelSet),
          static_cast<QWidget*>(ButtonInstall), static_cast<QWidget*>(LabelNewVerCapt),
          static_cast<QWidget*>(LabelNewVer), static_cast<QWidget*>(LabelRelDateCapt),
          static_cast<QWidget*>(LabelRelDate), static_cast<QWidget*>(LabelUpdTypeCapt),
          static_cast<QWidget*>(LabelUpdType), static_cast<QWidget*>(LabelWhatsNew),
          static_cast<QWidget*>(ComboBoxLang), static_cast<QWidget*>(LabelIN)})
        widget->hide();
    // The install button is hidden, so Close takes over the default role and the focus, and Enter
    // closes the dialog.
    ButtonInstall->setDefault(false);
    ButtonClose->setDefault(true);
    ButtonClose->setFocus();
    // Works on a copy, because replace() changes the string it is called on and FTexts must keep
    // its placeholder.
    LabelPrgNew->setText(QString(FTexts.latest).replace(QStringLiteral("..."), ProductName));
    LabelPrgNew->show();
    // The page panel, which held the stretch, is hidden; this panel takes the free height until
    // ButtonShowNewsClick sets its stretch back to 0. The cast holds because buildControls gave
    // the form a QVBoxLayout.
    qobject_cast<QBoxLayout*>(layout())->setStretchFactor(PanelPrgNew, 1);
}

void TFormMsgUpdate::fillLanguages() {
    // Clearing, filling and selecting would each send currentIndexChanged, since the first item
    // alone moves the index from -1 to 0. With the signals blocked, the page is requested just
    // once, by the call at the end.
    const QSignalBlocker blocker(ComboBoxLang);
    ComboBoxLang->clear();
    for (const TLangType language : ProgramLanguages)
        ComboBoxLang->addItem(LangNames[std::size_t(LangTableIndex(language))], int(language));
    // findData gives -1 for a language that is not in the list; the first entry is then selected.
    ComboBoxLang->setCurrentIndex(std::max(0, ComboBoxLang->findData(int(CurrentLanguage))));
    ComboBoxLangChange();
}

void TFormMsgUpdate::ComboBoxLangChange() {
    // An empty list has the index -1, and without the address file there is nothing to build a
    // page address from.
    if (ComboBoxLang->currentIndex() < 0 || FWhatsNewUrlFile.isEmpty())
        return;
    const TLangType language = TLangType(ComboBoxLang->currentData().toInt());
    const QString address =
        WhatsNewAddress(FWhatsNewUrlFile, ProductName, QString::fromLatin1(UpdateVerMajor),
                        LangCodes[std::size_t(LangTableIndex(language))]);
    // Cleared at once, so the text of the previous language does not stand under the new choice
    // while the page loads or when it cannot be loaded.
    WebBrowserDesc->setPlainText(QString());
    if (!IsHttpsLink(address)) {
        // A fetch for the language chosen before is no longer wanted and is cancelled too.
        FPageWorker.Cancel();
        return;
    }
    // Address and service are copied into the worker's function, which goes on after this method
    // has returned. A failed fetch returns an empty Finish and leaves the page blank.
    FPageWorker.Start([this, address, service = FService](
                          const std::atomic<bool>& cancel) -> TUpdateWorker::Finish {
        QByteArray page;
        if (::update::fetch(address, service, service.maxPageBytes, page, &cancel).failure !=
            ::update::TransferFailure::None)
            return {};
        return [this, page] {
            WebBrowserDesc->setHtml(QString::fromUtf8(page));
            WebBrowserDescDocumentComplete();
        };
    });
}

// Takes back part of showUpToDate: the heading, the language list and the page return, while the
// install button and the interval panel stay hidden. The page is loaded only now, through
// fillLanguages.
void TFormMsgUpdate::ButtonShowNewsClick() {
    LabelPrgNew->clear();
    LabelPrgNew->hide();
    LabelWhatsNew->show();
    ComboBoxLang->show();
    qobject_cast<QBoxLayout*>(layout())->setStretchFactor(PanelPrgNew, 0);
    PanelWebBrowser->show();
    ButtonShowNews->hide();
    fillLanguages();
}

void TFormMsgUpdate::CheckBoxCDClick() {
    SpinEditStepDays->setEnabled(CheckBoxCD->isChecked());
    LabelCDum->setEnabled(CheckBoxCD->isChecked());
}

bool TFormMsgUpdate::eventFilter(QObject* watched, QEvent* event) {
    // Over Close the arrow shows; off it, the hourglass while a download runs.
    if (watched == ButtonClose && event->type() == QEvent::Enter)
        ScreenCursor().SetScreenCursor(TScreenCursor::crDefault);
    // The thread object stays after a failed download, so its presence alone does not mean that
    // one is running; the disabled install button tells the difference.
    if (watched == ButtonClose && event->type() == QEvent::Leave)
        ScreenCursor().SetScreenCursor(FFileDownLoadThread && !ButtonInstall->isEnabled()
                                           ? TScreenCursor::crHourGlass
                                           : TScreenCursor::crDefault);
    if (watched == ComboBoxLang && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Makes a hidden install button visible again but does not enable it. Returning true keeps
        // the key from the list.
        if (key->key() == Qt::Key_U && key->modifiers() == Qt::ControlModifier) {
            ButtonInstall->show();
            return true;
        }
    }
    return ProgramForm::eventFilter(watched, event);
}

void TFormMsgUpdate::WebBrowserDescAnchorClicked(const QUrl& url) {
    const TMsgUpdatePorts& ports = MsgUpdatePorts();
    // Links of the page and of the download label both arrive here; one that is not https does
    // nothing.
    if (IsHttpsLink(url.toString()) && ports.openUrl)
        ports.openUrl(url);
}

void TFormMsgUpdate::ButtonInstallClick() {
    setResult(0);
    // Tested apart from the button's state: an unverified reply or an empty link starts no
    // download.
    if (!FInfo.verified || FChoice.link.isEmpty())
        return;
    if (FInfo.reply.closeCad.startsWith(u'1') && !FChoice.isPatch) {
        // A kit that needs the CAD closed waits here. After each Yes the window is looked for
        // again, so the question returns until the CAD is gone; another answer gives up the
        // installation. Patches skip this.
        while (FindCadWindow(0) != 0) {
            // Kinds 0 to 3 are named from CadNames; from 4 on the question just says CAD.
            const QString question =
                QString(FTexts.confirmOpenCad)
                    .replace(QStringLiteral("..."),
                             CadKind < 4 ? CadNames.at(CadKind) : QStringLiteral("CAD"));
            if (CurrentMessageSink().confirm(question, true) != MsgResultYes)
                return;
        }
    }
    const QString folder = FChoice.isPatch ? NewPatchDownloadFolder() : KitDownloadFolder();
    // Without a folder no thread is started, and the error is shown directly instead of through
    // the timer.
    if (folder.isEmpty()) {
        TimerActErrorTimer();
        return;
    }
    // A name not yet taken is chosen, so a file from an earlier download is not the target.
    FDnlFile = MakeUniqueFileName(folder + u'/' + FChoice.fileName);
    LabelAct->setText(FChoice.isPatch
                          ? FTexts.dnlPatch
                          : QString(FTexts.dnlKit).replace(QStringLiteral("..."), FDnlFile));
    ButtonInstall->setEnabled(false);
    PanelAct->show();
    ProgressBarProcAct->show();
    // Cleared for each attempt, because TimerActCloseTimer and done() use it to tell a finished
    // download from a broken one.
    FFileIsComplete = false;
    // The hourglass while the download runs; the bar's end restores the arrow.
    ProgressBarProcAct->InitProces(100, 0, true);
    FFileDownLoadThread = std::make_unique<TFileDownLoadThread>(
        FChoice.link, FDnlFile,
        [this](TFileDownLoadThread*, quint32 progress, quint32 progressMax) {
            downloadProgress(progress, progressMax);
        },
        [this](TFileDownLoadThread* sender) {
            const QString file = sender->SaveFileName();
            // Queued to the dialog, so the handler runs from its event loop and not inside the
            // thread's callback. The file name is copied out first, because the handler must not
            // depend on the sender still being there.
            QMetaObject::invokeMethod(
                this, [this, file] { downloadComplete(file); }, Qt::QueuedConnection);
        },
        [this](TFileDownLoadThread*, qint32 reason) {
            QMetaObject::invokeMethod(
                this, [this, reason] { downloadFailed(reason); }, Qt::QueuedConnection);
        },
        true, FService);
    // Size and digest come from the verified reply and have to be set before the thread starts.
    FFileDownLoadThread->SetExpected(FChoice.size, FChoice.sha256);
    FFileDownLoadThread->Start();
}

void TFormMsgUpdate::downloadProgress(quint32 progress, quint32 progressMax) {
    TTaskbar* taskbar = ProgressBarProcAct->Taskbar();
    // Qt's bars count in int, so larger values are cut: 3000000000 bytes become 2147483647. A
    // total of 0, meaning that the size is unknown, leaves the maximum as it is.
    const int total = int(std::min<quint32>(progressMax, INT_MAX));
    if (total > 0 && total != ProgressBarProcAct->maximum()) {
        ProgressBarProcAct->setMaximum(total);
        if (taskbar)
            taskbar->SetProgressMaxValue(total);
    }
    ProgressBarProcAct->setValue(int(std::min<quint32>(progress, INT_MAX)));
    // Read back from the bar, so the taskbar shows the same value as the dialog.
    if (taskbar)
        taskbar->SetProgressValue(ProgressBarProcAct->value());
}

void TFormMsgUpdate::downloadComplete(const QString& file) {
    ProgressBarProcAct->GoToFinalProces();
    FDnlFile = file;
    // The report of success is not enough: if no regular file lies at the path, the download is
    // handled as a file error and nothing is installed.
    if (!QFileInfo(file).isFile()) {
        downloadFailed(int(TDownLoadFailure::FileError));
        return;
    }
    FFileIsComplete = true;
    TimerActClose->start();
}

void TFormMsgUpdate::downloadFailed(int reason) {
    removePatchFolder();
    PanelAct->hide();
    ButtonInstall->setEnabled(true);
    ProgressBarProcAct->GoToFinalProces();
    // The timeout signal has no argument, so the reason is kept on the timer until
    // TimerActErrorTimer reads it.
    TimerActError->setProperty("reason", reason);
    TimerActError->start();
}

void TFormMsgUpdate::TimerActErrorTimer() {
    TimerActError->stop();
    CurrentMessageSink().showError(
        downloadFailureText(FTexts, TimerActError->property("reason").toInt()), true, true);
}

void TFormMsgUpdate::TimerActCloseTimer() {
    TimerActClose->stop();
    // Only downloadComplete sets the flag, after it has found the file.
    if (!FFileIsComplete)
        return;
    if (FChoice.isPatch)
        LabelAct->setText(FTexts.installing);
    const TMsgUpdatePorts& ports = MsgUpdatePorts();
    TInstallPorts installPorts;
    installPorts.loadLspInCad = ports.loadLspInCad;
    // The reference stays valid because it leads to the static object in MsgUpdatePorts. What is
    // opened is the folder that holds the file, not the file.
    installPorts.showFile = [&ports](const QString& file) {
        if (ports.openUrl)
            ports.openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
    };
    const TProgramFiles& files = ProgramRun().files;
    const TInstallOutcome outcome = InstallDownloadedUpdate(
        FInfo.reply, FChoice, FDnlFile, files.programFolder, files.exeFile, installPorts);
    PanelAct->hide();
    // Enabled before the outcome is looked at, so after a failed installation the user can start
    // again; that attempt downloads into a new file.
    ButtonInstall->setEnabled(true);
    if (!outcome.ok) {
        CurrentMessageSink().showError(installFailureText(FTexts, outcome), true, true);
        return;
    }
    // Stored before accept(), because whoever opened the dialog reads it after an accepted end to
    // decide on a restart.
    FBakCreated = outcome.bakCreated;
    accept();
}

void TFormMsgUpdate::stopDownload() {
    if (!FFileDownLoadThread)
        return;
    // The order matters: first the thread is told to stop, then it is waited for, and only then is
    // the object destroyed. Closing the dialog can therefore take as long as the thread needs to
    // end.
    FFileDownLoadThread->Terminate();
    FFileDownLoadThread->WaitFor();
    FFileDownLoadThread.reset();
}

void TFormMsgUpdate::done(int result) {
    FQueryWorker.Cancel();
    FPageWorker.Cancel();
    // Closing before a download is complete ends the bar's process here, so the hourglass does not
    // outlast the dialog.
    if (FFileDownLoadThread && !FFileIsComplete) {
        ProgressBarProcAct->GoToFinalProces();
        PanelAct->hide();
        ButtonInstall->setEnabled(true);
    }
    // Has to come before the folder is removed, since a running thread could still be writing its
    // file there.
    stopDownload();
    // After a complete download the folder stays, because the downloaded file lies in it.
    if (!FFileIsComplete)
        removePatchFolder();
    // The interval is saved however the dialog ends, by Close as well as by a finished
    // installation, and also when the settings panel was hidden.
    saveInterval();
    ProgramForm::done(result);
}

// rmdir removes only an empty folder, so one that still holds a file stays. The folder of a kit is
// not touched.
void TFormMsgUpdate::removePatchFolder() {
    // The private folder of a patch download, once the download left nothing in it.
    if (FChoice.isPatch && !FDnlFile.isEmpty())
        QDir().rmdir(QFileInfo(FDnlFile).absolutePath());
}

bool ShowMsgUpdate(const TUpdateInfo& info) {
    // The caller brings the reply, so the dialog is made without a query of its own.
    TFormMsgUpdate form(false);
    form.SetAllValues(info);
    const bool installed = ExecModal(form) == QDialog::Accepted;
    // A restart is requested only when the installation succeeded and also reported that it
    // created a backup.
    if (installed && form.BakCreated())
        ProgramRun().restartRequested = true;
    return installed;
}

std::unique_ptr<QWidget> CreateFormMsgUpdate() {
    // Loaded before the form is made, because the constructor already starts the query.
    LoadUpdateService(ProgramRun().files.settingsFile);
    auto form = std::make_unique<TFormMsgUpdate>(true);
    ProgramForm::setMainForm(form.get());
    // The callback holds a plain pointer, as ownership goes to the caller, who has to keep the
    // form until the dialog has ended.
    TFormMsgUpdate* dialog = form.get();
    ShowModeForm(*form, [dialog](int result) {
        if (result == QDialog::Accepted && dialog->BakCreated())
            ProgramRun().restartRequested = true;
    });
    return form;
}

void RunUpdateCheckAtStart(const QString& appName, int) {
    LoadUpdateService(ProgramRun().files.settingsFile);
    TUpdateCheckPorts ports;
    ports.settingsFile = ProgramRun().files.settingsFile;
    ports.today = MsgUpdatePorts().today;
    // The dialog opens with the reply the check already has, and its result tells the check
    // whether an update was installed.
    ports.showMsgUpdate = ShowMsgUpdate;
    // The message is sent only when a CAD window is known; otherwise there is no one to tell.
    ports.endCadWait = [] {
        if (CadMainWnd != 0)
            SendCadMessage(QString(), LinkEndWait);
    };
    CheckUpdateAtStart(appName, ports);
}
