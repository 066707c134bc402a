/*
 * Shows the longitudinal and cross section profiles of an exchange file in lists and previews how
 * they are arranged on sheets. The constructor works in a fixed order: configuration, controls,
 * settings, language texts, then the job, its profiles, the options and finally the sheets and
 * placement. Profiles are kept in one group per list, with its own pages, view and arrangement
 * run, while the groups share one job and one preview. The first group supplies the options shown.
 * Painting stays stopped until the first activation, and closing through done saves the settings.
 */
#include "FrmPrevDraw.h"

#include "ApplicationTitle.h"
#include "ChmHelp.h"
#include "ContentSizedScrollBox.h"
#include "DataModuleSRN.h"
#include "Draw2D.h"
#include "DrawAllProf.h"
#include "DrawPage.h"
#include "DrawProfList.h"
#include "DrawProfModel.h"
#include "EditReal.h"
#include "ExchangeFileNotDeleted.h"
#include "FisLmbFonts.h"
#include "FormBuilder.h"
#include "FormPlacement.h"
#include "FrmAboutBox.h"
#include "HintWindowClass.h"
#include "ImageSigla.h"
#include "IniFormPlacement.h"
#include "LangSetup.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "PrinterSetupLabels.h"
#include "ProcAssocVIL.h"
#include "ProfCfgFile.h"
#include "ProgrBarProc.h"
#include "ProgramRun.h"
#include "ProgramWindows.h"
#include "ScreenFonts.h"
#include "ScrollPageWheel.h"
#include "SendCAD.h"
#include "UnitSizes.h"
#include "UnitSystems.h"
#include "UtilComps.h"
#include "Window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSizePolicy>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Besides the opening width, this is the total that ReadSettings divides between the list and the
// preview.
constexpr int PrevDrawDesignWidth = 1008;
constexpr TColor White = 0xFFFFFF;

QToolButton* MakeToolButton(const FormBuilder& make, const char* name, bool checkable) {
    auto* button = make.make<QToolButton>(name);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    return button;
}

// Qt makes push buttons in a dialog auto-default, so Enter in one of the edit fields could press a
// button; this turns that off.
QPushButton* MakeButton(const FormBuilder& make, const char* name, const QString& text) {
    auto* button = make.make<QPushButton>(name, text);
    button->setAutoDefault(false);
    return button;
}

// Starts from the font the widget has at the moment, so the constructor calls it after setting the
// form's font.
void SetBold(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

} // namespace

// Later steps use what earlier ones made: ReadSettings needs the controls, LoadLangTexts the unit
// system of the configuration, ShowOptions the groups that LoadProfiles adds, and SetUpSheets the
// page number that ReadSettings put into its edit. Keep this order when adding a step.
TFormPrevDraw::TFormPrevDraw(QWidget* owner) : ProgramForm(owner) {
    setObjectName(QStringLiteral("FormPrevDraw"));
    // Tool tips show in the program's hint window.
    HintWindowClass::Install();
    setBorderStyle(TFormBorderStyle::bsSizeable);
    setPosition(TPosition::poDesktopCenter);
    setWindowTitle(QStringLiteral("Sorvan - Previzualizare aranjare profile in pagina"));
    resize(PrevDrawDesignWidth, 761);
    setMinimumHeight(540);

    // The configuration; no reply until the drawing is written.
    FProfCfgFile = std::make_unique<TProfCfgFile>();
    try {
        FProfCfgFile->ReadCfgFromFile(ProgramRun().files.configFile, true);
    } catch (const std::exception&) {
        // An unreadable configuration leaves its initial values.
    }
    ProgramRun().replyText.clear();

    CreateControls();
    // Fonts, settings and language texts.
    {
        const TIniFonts& fonts = ProgIniFonts();
        QFont formFont = FontAtDensity(fonts.WinFontName(), fonts.WinFontSize(), pixelsPerInch());
        setFont(formFont);
        QFont optFont = FontAtDensity(fonts.WinFontName(), fonts.OptFontSize(), pixelsPerInch());
        // The options panel and the alignment group get their own font after the form's, and the
        // controls inside them inherit it.
        FPanelOptions->setFont(optFont);
        FRadioGroupPlnAlign->setFont(optFont);
        SetBold(FLabelListProf);
        SetBold(FLabelListProfPT);
        SetBold(FLabelPrevProf);
    }
    ReadSettings();
    LoadLangTexts();
    // No painting until the first activation.
    FDraw2DPrev->SetStopPaint(true);
    // The job, the lists, each kind's sheets and placement; the first sheet
    // shown.
    CreateJob();
    LoadProfiles();
    ShowOptions();
    // Sheets come before placement in each group, because SetUpPlacement reads the page parameters
    // and insertion point that SetUpSheets has set.
    for (const auto& group : FGroups) {
        SetUpSheets(*group);
        SetUpPlacement(*group);
    }
    AddPageToPreview(*FGroups.front());
    ApplyFormDpi(pixelsPerInch());
}

TFormPrevDraw::~TFormPrevDraw() {
    if (FWindow)
        SetMainFormWindow(0);
}

// Makes the controls with their designed texts and connects them last. The object names given here
// are the ones by which the language table can address the controls.
void TFormPrevDraw::CreateControls() {
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(4, 4, 4, 4);
    const FormBuilder make(this);
    FSplitterMid = make.make<QSplitter>("SplitterMid", Qt::Horizontal);
    // Keeps the splitter from being dragged until a panel disappears; the width limits below hold
    // the list panel in its range.
    FSplitterMid->setChildrenCollapsible(false);
    formLayout->addWidget(FSplitterMid, 1);

    // The left panel: the list and the options.
    FPanelStg = make.in(FSplitterMid).make<QWidget>("PanelStg");
    FPanelStg->setMinimumWidth(PrevDrawMinListWidth);
    FPanelStg->setMaximumWidth(PrevDrawMaxListWidth);
    const FormBuilder inStg = make.in(FPanelStg);
    auto* stgLayout = new QVBoxLayout(FPanelStg);
    stgLayout->setContentsMargins(0, 0, 0, 0);
    auto* listBar = new QHBoxLayout;
    FLabelListProf = inStg.make<QLabel>("LabelListProf",
                                        QStringLiteral("Profile longitudinale / transversale:"));
    FLabelListProf->setForegroundRole(QPalette::Highlight);
    listBar->addWidget(FLabelListProf, 1);
    FToolButtonLst_MoveUp = MakeToolButton(inStg, "ToolButtonLst_MoveUp", false);
    FToolButtonLst_MoveDown = MakeToolButton(inStg, "ToolButtonLst_MoveDown", false);
    FToolButtonLst_MoveUp->setEnabled(false);
    FToolButtonLst_MoveDown->setEnabled(false);
    listBar->addWidget(FToolButtonLst_MoveUp);
    listBar->addWidget(FToolButtonLst_MoveDown);
    stgLayout->addLayout(listBar);
    FListBoxListProf = inStg.make<QListWidget>("ListBoxListProf");
    FListBoxListProf->setUniformItemSizes(true);
    stgLayout->addWidget(FListBoxListProf, 1);
    // The cross sections of a job that holds both kinds.
    FLabelListProfPT = inStg.make<QLabel>("LabelListProfPT", QString());
    FLabelListProfPT->setForegroundRole(QPalette::Highlight);
    stgLayout->addWidget(FLabelListProfPT);
    FListBoxListProfPT = inStg.make<QListWidget>("ListBoxListProfPT");
    FListBoxListProfPT->setUniformItemSizes(true);
    stgLayout->addWidget(FListBoxListProfPT, 1);
    // Hidden until LoadProfiles finds that the job needs a second list.
    FLabelListProfPT->hide();
    FListBoxListProfPT->hide();

    // The options and the alignment scroll when the form is too low for them
    // and the lists (a small screen).
    auto* optionsBox = inStg.make<TContentSizedScrollBox>("ScrollBoxOptions");
    auto* optionsContent = inStg.make<QWidget>("PanelOptionsContent");
    auto* optionsLayout = new QVBoxLayout(optionsContent);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    const FormBuilder inContent = make.in(optionsContent);
    FPanelOptions = inContent.make<QWidget>("PanelOptions");
    const FormBuilder inOptions = make.in(FPanelOptions);
    auto* grid = new QGridLayout(FPanelOptions);
    grid->setContentsMargins(2, 4, 2, 4);
    grid->setVerticalSpacing(2);
    FLabelPlnNamePrinter =
        inOptions.make<QLabel>("LabelPlnNamePrinter", QStringLiteral("Imprimanta: "));
    FLabelPlnInfo1 = inOptions.make<QLabel>("LabelPlnInfo1", QStringLiteral("None"));
    FLabelPlnOrPag = inOptions.make<QLabel>("LabelPlnOrPag", QStringLiteral("Orientare pagina"));
    FLabelPlnInfo2 = inOptions.make<QLabel>("LabelPlnInfo2", QStringLiteral(": None"));
    FLabelPlnDimPag = inOptions.make<QLabel>("LabelPlnDimPag", QStringLiteral("Dimensiune pagina"));
    FLabelPlnInfo3 = inOptions.make<QLabel>("LabelPlnInfo3", QStringLiteral(": None"));
    FLabelPlnPrintArea =
        inOptions.make<QLabel>("LabelPlnPrintArea", QStringLiteral("Spatiu de printare"));
    FLabelPlnInfo4 = inOptions.make<QLabel>("LabelPlnInfo4", QStringLiteral(": None"));
    // The counter runs on through both loops: the printer information takes rows 0 to 3 and the
    // five options rows 4 to 8.
    int row = 0;
    for (auto [label, info] :
         {std::pair{FLabelPlnNamePrinter, FLabelPlnInfo1},
          std::pair{FLabelPlnOrPag, FLabelPlnInfo2}, std::pair{FLabelPlnDimPag, FLabelPlnInfo3},
          std::pair{FLabelPlnPrintArea, FLabelPlnInfo4}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(info, row, 1);
        ++row;
    }
    FLabelPlnNrStart =
        inOptions.make<QLabel>("LabelPlnNrStart", QStringLiteral("Numar de inceput pagini"));
    FEditPlnNrStart = inOptions.make<QLineEdit>("EditPlnNrStart");
    FLabelPlnNrCol = inOptions.make<QLabel>("LabelPlnNrCol", QStringLiteral("Numar coloane"));
    FSpinEditPlnNrCol = inOptions.make<QSpinBox>("SpinEditPlnNrCol");
    // The spin box clamps what it is given, so a configured 0 is shown as 1 and a configured 12 as
    // 8.
    FSpinEditPlnNrCol->setRange(1, 8);
    FSpinEditPlnNrCol->setValue(1);
    FLabelPlnNrRow = inOptions.make<QLabel>("LabelPlnNrRow", QStringLiteral("Numar randuri"));
    FSpinEditPlnNrRow = inOptions.make<QSpinBox>("SpinEditPlnNrRow");
    // Unlike the columns, 0 rows is a valid entry and goes on to the placement unchanged.
    FSpinEditPlnNrRow->setRange(0, 50);
    FSpinEditPlnNrRow->setValue(0);
    FLabelPlnDistProfV = inOptions.make<QLabel>(
        "LabelPlnDistProfV", QStringLiteral("Distanta intre profile pe verticala (mm)"));
    FEditRealPlnDistProfV = inOptions.make<TEditReal>("EditRealPlnDistProfV");
    FLabelPlnDistProfO = inOptions.make<QLabel>(
        "LabelPlnDistProfO", QStringLiteral("Distanta intre profile pe orizontala (mm)"));
    FEditRealPlnDistProfO = inOptions.make<TEditReal>("EditRealPlnDistProfO");
    // The pair type is written out because the controls are of three classes; as QWidget pointers
    // they fit in one list.
    for (auto [label, control] : std::initializer_list<std::pair<QLabel*, QWidget*>>{
             {FLabelPlnNrStart, FEditPlnNrStart},
             {FLabelPlnNrCol, FSpinEditPlnNrCol},
             {FLabelPlnNrRow, FSpinEditPlnNrRow},
             {FLabelPlnDistProfV, FEditRealPlnDistProfV},
             {FLabelPlnDistProfO, FEditRealPlnDistProfO}}) {
        control->setFixedWidth(70);
        label->setWordWrap(true);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1, Qt::AlignRight);
        ++row;
    }
    grid->setColumnStretch(0, 1);
    optionsLayout->addWidget(FPanelOptions);

    FRadioGroupPlnAlign =
        inContent.make<QGroupBox>("RadioGroupPlnAlign", QStringLiteral("Aliniere profile"));
    // The items stand at their designed pitch (ApplyFormDpi) and the group
    // takes only the height they need, so that it is as much lower as the
    // items it lacks; height to spare stays below it.
    FRadioGroupPlnAlign->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* alignLayout = new QVBoxLayout(FRadioGroupPlnAlign);
    alignLayout->setSpacing(0);
    // The ids 0 to 3 link the items to the configuration: ShowOptions checks the button whose id
    // equals TipAlign, and SetUpPlacement reads the checked id back.
    FAlignItems = new QButtonGroup(this);
    FAlignItems->setObjectName(QStringLiteral("RadioGroupPlnAlignItems"));
    const char* alignNames[] = {"RadioGroupPlnAlignItem0", "RadioGroupPlnAlignItem1",
                                "RadioGroupPlnAlignItem2", "RadioGroupPlnAlignItem3"};
    const QString alignTexts[] = {QStringLiteral("La stanga"), QStringLiteral("La dreapta"),
                                  QStringLiteral("Centrat"),
                                  QStringLiteral("Centrat pe punctul de conexiune")};
    const FormBuilder inAlign = make.in(FRadioGroupPlnAlign);
    for (int i = 0; i < 4; ++i) {
        auto* item = inAlign.make<QRadioButton>(alignNames[i], alignTexts[i]);
        FAlignItems->addButton(item, i);
        alignLayout->addWidget(item);
    }
    optionsLayout->addWidget(FRadioGroupPlnAlign);
    optionsLayout->addStretch(1);
    optionsBox->setWidget(optionsContent);
    KeepWheelForScrollPage(optionsBox);
    stgLayout->addWidget(optionsBox);

    // The right panel: the preview with its tool bar.
    auto* panelDre = make.in(FSplitterMid).make<QWidget>("PanelDre");
    const FormBuilder inDre = make.in(panelDre);
    auto* dreLayout = new QVBoxLayout(panelDre);
    dreLayout->setContentsMargins(0, 0, 0, 0);
    dreLayout->setSpacing(0);
    auto* prevBar = new QHBoxLayout;
    FLabelPrevProf = inDre.make<QLabel>("LabelPrevProf", QStringLiteral("Previzualizare pagini"));
    prevBar->addWidget(FLabelPrevProf, 1);
    // These names serve twice, as object names of the buttons and as names of the images added to
    // FZoomImages below. The shared order makes image i the icon of button i, and the connections
    // below count on it too.
    const char* zoomNames[] = {"ZoomAll", "ZoomIn", "ZoomOut", "ZoomWin", "Pan"};
    for (int i = 0; i < 5; ++i) {
        // Button 0 acts once and is not checkable; the other four are.
        FZoomButtons[i] = MakeToolButton(inDre, zoomNames[i], i > 0);
        prevBar->addWidget(FZoomButtons[i]);
    }
    dreLayout->addLayout(prevBar);
    FDraw2DPrev = inDre.make<TDraw2D>("Draw2DPrev");
    FDraw2DPrev->SetColor(White);
    dreLayout->addWidget(FDraw2DPrev, 1);
    FProgressBarProc = inDre.make<TProgressBarProc>("ProgressBarProc");
    FProgressBarProc->setFixedHeight(7);
    FProgressBarProc->setTextVisible(false);
    FProgressBarProc->hide();
    dreLayout->addWidget(FProgressBarProc);
    // Extra width goes to the preview when the window grows, because the list panel keeps a
    // stretch of 0.
    FSplitterMid->setStretchFactor(1, 1);

    // The bottom row: the logo and the buttons.
    auto* bottom = new QHBoxLayout;
    FImageSigla = make.make<TImageSigla>("ImageSigla");
    FImageSigla->setCursor(Qt::PointingHandCursor);
    OpenAboutBoxOnClick(FImageSigla);
    bottom->addWidget(FImageSigla);
    bottom->addStretch(1);
    FButtonClose = MakeButton(make, "ButtonClose", QStringLiteral("Inchide"));
    FButtonClear = MakeButton(make, "ButtonClear", QStringLiteral("Curata"));
    FButtonAranj = MakeButton(make, "ButtonAranj", QStringLiteral("Aranjeaza"));
    FButtonDraw = MakeButton(make, "ButtonDraw", QStringLiteral("Deseneaza"));
    FButtonDraw->setEnabled(false);
    for (QPushButton* button : {FButtonClose, FButtonClear, FButtonAranj, FButtonDraw}) {
        button->setMinimumWidth(100);
        bottom->addWidget(button);
    }
    formLayout->addLayout(bottom);
    setCancelButton(FButtonClose);
    setModalResult(FButtonClose, mrCancel);

    // Connected after the starting values are set, so the setValue calls above run no handler
    // while the job and the groups do not exist yet.
    connect(FButtonAranj, &QPushButton::clicked, this, [this] { ButtonAranjClick(); });
    connect(FButtonClear, &QPushButton::clicked, this, [this] { ButtonClearClick(); });
    connect(FButtonDraw, &QPushButton::clicked, this, [this] { ButtonDrawClick(); });
    // The text fields report when editing ends, with Enter or on leaving the field, so a half
    // typed number is not taken. The spin boxes report each change of value.
    connect(FEditPlnNrStart, &QLineEdit::editingFinished, this, [this] { EditPlnNrStartExit(); });
    connect(FSpinEditPlnNrCol, &QSpinBox::valueChanged, this,
            [this](int value) { SpinEditPlnNrColChange(value); });
    connect(FSpinEditPlnNrRow, &QSpinBox::valueChanged, this,
            [this](int value) { SpinEditPlnNrRowChange(value); });
    connect(FEditRealPlnDistProfV, &QLineEdit::editingFinished, this,
            [this] { EditRealPlnDistProfVExit(); });
    connect(FEditRealPlnDistProfO, &QLineEdit::editingFinished, this,
            [this] { EditRealPlnDistProfOExit(); });
    connect(FAlignItems, &QButtonGroup::idClicked, this,
            [this](int index) { RadioGroupPlnAlignClick(index); });
    // Both lists share one handler, and the captured pointer tells it which list changed.
    for (QListWidget* list : {FListBoxListProf, FListBoxListProfPT})
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this, list] { ListBoxListProfClick(list); });
    connect(FToolButtonLst_MoveUp, &QToolButton::clicked, this, [this] { MoveListItem(-1); });
    connect(FToolButtonLst_MoveDown, &QToolButton::clicked, this, [this] { MoveListItem(1); });
    connect(FZoomButtons[0], &QToolButton::clicked, this, [this] { ZoomAllSheets(); });
    connect(FZoomButtons[1], &QToolButton::clicked, this, [this] { FDraw2DPrev->DoZoomIn(); });
    connect(FZoomButtons[2], &QToolButton::clicked, this, [this] { FDraw2DPrev->DoZoomOut(); });
    connect(FZoomButtons[3], &QToolButton::clicked, this, [this] { FDraw2DPrev->DoZoomWin(); });
    connect(FZoomButtons[4], &QToolButton::clicked, this, [this] { FDraw2DPrev->DoPanRealTime(); });
    FDraw2DPrev->OnMouseDown = [this](TDraw2D*, Qt::MouseButton Button, Qt::KeyboardModifiers,
                                      int X, int Y) { Draw2DPrevMouseDown(Button, X, Y); };
    FDraw2DPrev->OnViewReady = [this](TDraw2D*) { Draw2DPrevViewReady(); };

    // The image lists: the zoom buttons' own and the data module's move images.
    FZoomImages = std::make_unique<TVirtualImageList>();
    TLstVirtualImageList lists{FZoomImages.get()};
    // Without the data module the image list stays empty, and ApplyFormDpi then leaves the zoom
    // buttons without icons.
    if (TDataModuleSRN* module = DataModuleSRN()) {
        FZoomImages->ImageCollection = &module->ImageCollect_LT;
        SetImageListSize(FZoomImages.get(), 16, 16);
        for (const char* name : zoomNames)
            FZoomImages->Add(QString::fromLatin1(name));
    }
    FAssocVIL = std::make_unique<TAssocVIL>(lists);
}

// Loads the saved settings and puts them on the controls. It also keeps a copy of what was shown,
// which FormClose passes on with the final values when it saves.
void TFormPrevDraw::ReadSettings() {
    TIniFis ini(ProgramRun().files.settingsFile, true, true);
    FSettings.Load(ini, pixelsPerInch());
    // An empty rectangle cannot place a window, so the form then opens in the normal state,
    // centred with its present size.
    if (FSettings.Bounds.width() <= 0 || FSettings.Bounds.height() <= 0) {
        FSettings.WindowState = TWindowState::wsNormal;
        FSettings.Bounds = CenterRectOnMonitor(bounds());
    }
    // The preview gets the rest of the designed width: a list width of 300 gives 300 and 708. The
    // splitter adapts the two to the width it really has.
    FSplitterMid->setSizes({FSettings.ListWidth, PrevDrawDesignWidth - FSettings.ListWidth});
    FEditPlnNrStart->setText(FSettings.PageStart);
    FDraw2DPrev->SetColor(TColor(FSettings.PreviewColor));
    CenterBoundsOnOwner(this, FSettings.Bounds);
    FShownSettings = FSettings;
    // The baseline takes the edit's own text because FormClose reads the edit again; a page number
    // nobody touched is then equal in both records.
    FShownSettings.PageStart = FEditPlnNrStart->text();
}

// With no language file loaded, the designed captions and title remain. ApplyLangTable replaces
// the captions, so what is built on a caption, such as the paper unit, has to follow it.
void TFormPrevDraw::LoadLangTexts() {
    TLangFile& lang = ProgLangFile();
    if (lang.FileName().isEmpty())
        return;
    ApplyLangTable(*this, PrevDrawLangTable(), lang);
    FTexts.Load(lang);
    // WithPaperUnit works on the caption as it now stands, so the unit goes into the translated
    // text.
    for (QLabel* label : {FLabelPlnDistProfV, FLabelPlnDistProfO})
        label->setText(WithPaperUnit(label->text(), PaperUnit()));
    const QString title = LangTextOf(lang, PrevDrawLangTable(), "FormPrevDraw", QString());
    // An empty title in the table keeps the designed one and leaves the application title alone.
    if (!title.isEmpty()) {
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + title);
        SetApplicationTitle(windowTitle());
    }
    lang.SetBtnCapt(FButtonClose, btClose);
    lang.SetBtnHint(FImageSigla, btAbout);
}

// Makes the job and copies the configuration into it. It has to run before LoadProfiles and
// SetUpSheets, which use FDrawAllProfLoad without testing it.
void TFormPrevDraw::CreateJob() {
    const TProfCfgFile& cfg = *FProfCfgFile;
    FDrawAllProfLoad =
        std::make_unique<TDrawAllProf>(cfg.CfgFile.DFrtb, cfg.CfgFile.DFcod, cfg.CfgFile.DFlay);
    TDrawAllProf& job = *FDrawAllProfLoad;
    job.SetDraw2D(FDraw2DPrev);
    job.SetAllFontAndFileDefUni(cfg.CfgPlan.FontDefUni);
    // The two flags are opposites: with IsExplProf set, AllIsDrawBlkAnon is false.
    job.AllIsDrawBlkAnon = !cfg.CfgPlan.IsExplProf;
    job.AllCfgUnits = cfg.CfgUnits;
    job.SetAllCfgPL(cfg.CfgPL);
    job.SetAllCfgPT(cfg.CfgPT);
    job.SetAllCfgRub(cfg.CfgRub);
    job.AllCfgPlnPL = cfg.CfgPlnPL;
    job.AllCfgPlnPT = cfg.CfgPlnPT;
}

namespace {

// The list boxes as the job fills them: each item holds its profile; with
// two lists the longitudinal profiles go into the first, the cross sections
// into the second.
class TListBoxTarget : public TProfListTarget {
public:
    // A null second list means that both kinds go into the first.
    TListBoxTarget(QListWidget& first, QListWidget* cross) : FFirst(first), FCross(cross) {}
    void Clear() override {
        FFirst.clear();
        if (FCross)
            FCross->clear();
    }
    void AddItem(const QString& Caption, TDrawProf* Prof) override {
        // A cross section goes to the second list when there is one; in the remaining cases the
        // first list takes the profile.
        QListWidget& list = FCross && !Prof->IsProfLong ? *FCross : FFirst;
        // Giving the list as parent appends the item to it and makes the list its owner.
        auto* item = new QListWidgetItem(Caption, &list);
        // The pointer is kept as a number and must be read back as quintptr. The item does not own
        // the profile, so clearing the list leaves the profile alive, while a profile deleted
        // elsewhere leaves a stale value here.
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(Prof)));
    }

private:
    QListWidget& FFirst;
    QListWidget* FCross;
};

} // namespace

// Reads the exchange file into the job, decides between one list and two, and adds a group for
// each list used. Even an empty job gets its first group, which the later FGroups.front() calls
// rely on.
void TFormPrevDraw::LoadProfiles() {
    TDrawAllProf& job = *FDrawAllProfLoad;
    // The two failures end differently: if just the deletion of the file failed, the profiles
    // stay, while other exceptions clear the job so that no partly read set is shown.
    try {
        job.LoadAllProfFromFile(ProgramRun().files.exchangeFile, true, false,
                                FProfCfgFile->CfgPlan.Dmin);
    } catch (const ExchangeFileNotDeleted& error) {
        // The profiles read are shown; the file that stays is told.
        ReportExchangeFileNotDeleted(error);
    } catch (const std::exception&) {
        // An exchange file that cannot be read leaves the list empty.
        job.AllDrawProf().Clear();
    }
    // Sorted before the lists are filled, so that the items appear in the sorted order.
    if (FProfCfgFile->CfgPlan.IsOrdQDraw)
        job.AllDrawProf().SortProfs();
    // A job of both kinds lists each kind apart, when it holds both.
    bool hasLong = false, hasCross = false;
    // The conditional picks which of the two flags to set, so one pass finds out which kinds are
    // present.
    for (int i = 0; i < job.AllDrawProf().Count(); ++i)
        (job.AllDrawProf().GetItem(i)->IsProfLong ? hasLong : hasCross) = true;
    // TipSelProf 0 or 1 keeps a single list whatever the job holds. With another value the
    // contents decide: two longitudinal profiles and one cross section give two lists, three cross
    // sections give one.
    const bool bothKinds = job.TipSelProf != 0 && job.TipSelProf != 1 && hasLong && hasCross;
    TListBoxTarget target(*FListBoxListProf, bothKinds ? FListBoxListProfPT : nullptr);
    job.LoadToListBox(target, vmToPrint);
    // TipSelProf 0 makes the first group longitudinal and 1 makes it cross sections. Otherwise it
    // is longitudinal as soon as one such profile exists, so an empty job counts as cross
    // sections.
    const bool firstLong = job.TipSelProf == 0 || (job.TipSelProf != 1 && hasLong);
    AddGroup(firstLong, FLabelListProf, FListBoxListProf);
    if (bothKinds) {
        AddGroup(false, FLabelListProfPT, FListBoxListProfPT);
        FLabelListProfPT->show();
        FListBoxListProfPT->show();
    }
    FActiveList = FListBoxListProf;
}

// The view and the run keep working with the group they are made from, so the group is allocated
// on its own: when FGroups grows, the pointers move and the groups stay where they are. The view
// is made before the run, which takes it for two of its parameters.
void TFormPrevDraw::AddGroup(bool IsProfLong, QLabel* Label, QListWidget* List) {
    auto group = std::make_unique<TGroup>();
    group->IsProfLong = IsProfLong;
    group->Label = Label;
    group->List = List;
    group->Pages = std::make_unique<TLstDrawPage>(FProfCfgFile->CfgFile.DFlay);
    group->Pages->SetDraw2D(FDraw2DPrev);
    group->View = std::make_unique<TGroupView>(*this, *group);
    group->Run = std::make_unique<TArrangeRun>(group->RectPos, *group->View, *group->View);
    FGroups.push_back(std::move(group));
}

// Shows the printer setup, columns, distances and alignment of the first group's kind. In a job of
// both kinds the cross sections' own options are not shown; SetUpPlacement takes them from the
// configuration.
void TFormPrevDraw::ShowOptions() {
    const TProfCfgFile& cfg = *FProfCfgFile;
    const bool useProfLong = FGroups.front()->IsProfLong;
    for (const auto& group : FGroups)
        group->Label->setText(group->IsProfLong ? FTexts.FSprofPL : FTexts.FSprofPT);
    const TCfgPlanseRec& pln = useProfLong ? cfg.CfgPlnPL : cfg.CfgPlnPT;
    const TPrnPaper& paper = pln.PrnPaperPlansa;
    ShowPrinterSetupLabels(paper.PrinterName, paper.Orientation != 0, paper.PaperName,
                           paper.PrintArea, FLabelPlnInfo1, FLabelPlnInfo2, FLabelPlnInfo3,
                           FLabelPlnInfo4);
    int columns = 1, align = 0;
    if (useProfLong) {
        columns = cfg.CfgPL.NrColPln;
        FDistProfV = cfg.CfgPL.DistProfV;
        FDistProfO = cfg.CfgPL.DistProfO;
        FNrZecDist = cfg.CfgPL.NrZecDist;
        align = cfg.CfgPL.TipAlign;
        // Longitudinal profiles alone have no connection point.
        if (FGroups.size() == 1)
            delete FAlignItems->button(3);
    } else {
        columns = cfg.CfgPT.NrColPln;
        FDistProfV = cfg.CfgPT.DistProfV;
        FDistProfO = cfg.CfgPT.DistProfO;
        FNrZecDist = cfg.CfgPT.NrZecDist;
        align = cfg.CfgPT.TipAlign;
    }
    // Blocks the spin box's signals to the end of this method. Otherwise setting the configured
    // columns would run SpinEditPlnNrColChange before the sheets and the placement are set up.
    const QSignalBlocker blockColumns(FSpinEditPlnNrCol);
    FSpinEditPlnNrCol->setValue(columns);
    // A configured alignment without a button checks nothing. With item 3 deleted above, a
    // TipAlign of 3 ends this way, and SetUpPlacement then turns the checked id of -1 into 0.
    if (QAbstractButton* item = FAlignItems->button(align))
        item->setChecked(true);
    const int system = cfg.CfgUnits.TipSysUnits;
    SetUnitSizes(UnitSystemMetric, system);
    for (TEditReal* edit : {FEditRealPlnDistProfV, FEditRealPlnDistProfO})
        edit->SetOptValue(QString(), GetDecimalsUM(system), 0, Size1000mm, Size30mm);
    FEditRealPlnDistProfV->SetValueReal(FDistProfV);
    FEditRealPlnDistProfO->SetValueReal(FDistProfO);
}

// Gives a group's pages the paper, scales and block validity of its own kind. The insertion point
// and the first page number are shared, so both groups start from the same page number text.
void TFormPrevDraw::SetUpSheets(TGroup& group) {
    const TProfCfgFile& cfg = *FProfCfgFile;
    TLstDrawPage& pages = *group.Pages;
    const TDrawAllProf& job = *FDrawAllProfLoad;
    const bool useProfLong = group.IsProfLong;
    pages.SysUnits = cfg.CfgUnits.TipSysUnits;
    pages.SetCfgPln(useProfLong ? cfg.CfgPlnPL : cfg.CfgPlnPT);
    const double scLung = useProfLong ? cfg.CfgPL.ScLung : cfg.CfgPT.ScLung;
    const double scCote = useProfLong ? cfg.CfgPL.ScCote : cfg.CfgPT.ScCote;
    // SetScara receives the length scale alone, SetProfScale the length and height scales
    // together.
    pages.SetScara(scLung);
    pages.SetProfScale(scLung, scCote);
    pages.SetValidBlkCartus(useProfLong ? job.AllValidBlkCartPL : job.AllValidBlkCartPT);
    pages.SetPinsX(job.PinsX);
    pages.SetPinsY(job.PinsY);
    pages.SetNrPageStart(FEditPlnNrStart->text());
    pages.SetAtInsBlkUseZ(ProgramRun().pdrFlag);
}

// Hands the sheet's geometry and the arrangement options to the group's RectPos. The values are
// copied from the pages at this moment, so it has to run again after the page parameters or the
// insertion point change.
void TFormPrevDraw::SetUpPlacement(TGroup& group) {
    const ParamPageRec& P = group.Pages->ParamPage();
    const double pinsX = group.Pages->PinsX(), pinsY = group.Pages->PinsY();
    // A temporary sheet with the same parameters, made just to have GetPosCartus work out tX and
    // tY for this insertion point.
    TDrawPage first;
    first.ParamPage = P;
    double tX = 0, tY = 0;
    first.GetPosCartus(pinsX, pinsY, tX, tY);
    // The options shown are the first kind's; the cross sections of a job of
    // both kinds take theirs from the configuration.
    int columns = FSpinEditPlnNrCol->value(), rows = FSpinEditPlnNrRow->value();
    int align = FAlignItems->checkedId();
    double distV = FDistProfV, distO = FDistProfO;
    // The first group is recognised by its address. The second takes 0 rows, since its
    // configuration supplies columns, alignment and distances here but no row count.
    if (&group != FGroups.front().get()) {
        const TCfgPTRec& pt = FProfCfgFile->CfgPT;
        columns = pt.NrColPln;
        rows = 0;
        align = pt.TipAlign;
        distV = pt.DistProfV;
        distO = pt.DistProfO;
    }
    // The sheet's y is the insertion point less the page height. The sixth value is what the
    // height leaves over: with Hpag 297, Hchen 277 and MgChenSus 10 it is 10. Distances are
    // multiplied by mmpl, so 20 at 0.5 becomes 10. At least one column is passed, even if the
    // configuration holds 0.
    group.RectPos.setPage(pinsX, pinsY - P.Hpag, P.Hpag, P.Wpag, P.MgChenStg,
                          P.Hpag - P.Hchen - P.MgChenSus, P.Hchen, P.Wchen, tX, tY, P.DimYcart,
                          P.DimXcart, distO * P.mmpl, distV * P.mmpl, std::max(columns, 1), rows,
                          PlnAlignOfItem(align < 0 ? 0 : align));
}

// Falls back to the metric unit while no configuration object exists.
QString TFormPrevDraw::PaperUnit() const {
    return PaperUnitText(FProfCfgFile ? FProfCfgFile->CfgUnits.TipSysUnits : UnitSystemMetric);
}

// Fits fonts, icons and title heights to a density. Sizes are worked out from the designed values
// and not from the present ones, so repeated calls do not add up; the constructor and the first
// activation both call it.
void TFormPrevDraw::ApplyFormDpi(int PPI) {
    const TIniFonts& fonts = ProgIniFonts();
    SetScreenFontsPPI(PPI, fonts.WinFontSize(), fonts.OptFontSize(), fonts.WinFontSize());
    // The image lists change first, because the icons set below are taken from them.
    FAssocVIL->ChangeAll(PPI);
    // The designed 16 pixels become 20 at 120 pixels per inch and 24 at 144.
    const int side = MulDiv(16, PPI, DesignPixelsPerInch);
    // The designed pitch, or the style's radio button where it is taller.
    for (QAbstractButton* item : FAlignItems->buttons())
        item->setFixedHeight(std::max(MulDiv(PlnAlignItemHeight, PPI, DesignPixelsPerInch),
                                      item->sizeHint().height()));
    for (int i = 0; i < 5; ++i) {
        FZoomButtons[i]->setIconSize(QSize(side, side));
        if (i < FZoomImages->Count())
            FZoomButtons[i]->setIcon(QIcon(QPixmap::fromImage(FZoomImages->Image(i))));
    }
    if (TDataModuleSRN* module = DataModuleSRN()) {
        const TVirtualImageList& moves = module->VIL_AddDelMove_LT_Min;
        // The size comes from the image list itself, so the icons are shown unscaled.
        const QSize moveSize(moves.Width, moves.Height);
        FToolButtonLst_MoveUp->setIconSize(moveSize);
        FToolButtonLst_MoveDown->setIconSize(moveSize);
        FToolButtonLst_MoveUp->setIcon(QIcon(QPixmap::fromImage(moves.Image(2))));
        FToolButtonLst_MoveDown->setIcon(QIcon(QPixmap::fromImage(moves.Image(3))));
    }
    // Both titles stand at the height of the taller tool bar, 3 pixels above
    // what follows them.
    const int below = MulDiv(3, PPI, DesignPixelsPerInch);
    // The tallest of a list title, a move button and a zoom button decides, so the titles of both
    // panels line up although their bars hold different buttons.
    const int barHeight =
        std::max({FLabelListProf->sizeHint().height(), FToolButtonLst_MoveUp->sizeHint().height(),
                  FZoomButtons[0]->sizeHint().height()});
    for (QLabel* title : {FLabelListProf, FLabelPrevProf}) {
        // The minimum height includes the margin set next, so the gap below the text is taken from
        // the bar's height and not added to it.
        title->setMinimumHeight(barHeight);
        title->setContentsMargins(0, 0, 0, below);
    }
}

bool TFormPrevDraw::event(QEvent* event) {
    // Activation comes back whenever the user returns to the window. The setup runs the first
    // time, the placing above the CAD window each time, and the base class still receives the
    // event.
    if (event->type() == QEvent::WindowActivate) {
        if (FFirstActivation)
            FormActivate();
        KeepAboveCadWindow();
    }
    return ProgramForm::event(event);
}

// Finishes what needs the window on the screen: the density is applied again for the monitor it
// opened on, the saved window state is restored, and the drawing is fitted last, when the preview
// has its size.
void TFormPrevDraw::FormActivate() {
    // Cleared first, because restoring the window state can activate the window again, and that
    // must not start this method a second time.
    FFirstActivation = false;
    ApplyFormDpi(pixelsPerInch());
    RestoreFormWindowState(this, FSettings.WindowState);
    // Reads the bounds back after the restore, so FSettings holds the place the window really
    // took.
    GetFormNormalBounds(this, FSettings.WindowState, FSettings.Bounds);
    // Painting is allowed before the zoom, so that the fitted view can be drawn.
    FDraw2DPrev->SetStopPaint(false);
    ZoomAllSheets();
}

void TFormPrevDraw::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowChmTopic(ProgLangFile().ChmFile(), QStringLiteral("DrawProf"), QStringLiteral(".htm"));
        // F1 ends here and is not passed on to the base class.
        return;
    }
    ProgramForm::keyPressEvent(event);
}

// The settings are saved first, while the window still has its state, bounds and panel widths; the
// base call then ends the dialog.
void TFormPrevDraw::done(int result) {
    FormClose();
    ProgramForm::done(result);
}

// Collects the window's bounds, list width and page number and writes them to the settings file in
// two steps: the user's choices, with the values shown at the start beside the final ones, and
// then the form's settings.
void TFormPrevDraw::FormClose() {
    GetFormNormalBounds(this, FSettings.WindowState, FSettings.Bounds);
    FSettings.ListWidth = FPanelStg->width();
    FSettings.PageStart = FEditPlnNrStart->text();
    WriteUserChoices(ProgramRun().files.settingsFile, FShownSettings, FSettings);
    TIniFis ini(ProgramRun().files.settingsFile, false, true);
    // Takes the density just as Load did in ReadSettings, so a window closed at another density
    // than it opened with is saved with its present one.
    FSettings.Apply(ini, pixelsPerInch());
}
