/*
 * Shows the profiles read from the CAD exchange file in a tree, previews the selected one, and
 * lets the user change its reference level. The constructor builds the controls and fills the
 * tree; AnnounceWindow then creates the CAD command queue, and the first activation selects a
 * profile, which draws it and zooms the CAD view to it. Level changes stay in the job's profiles,
 * marked as new, until WriteZrefChanges writes them to a file and tells the CAD host. FModificat
 * records that such changes are pending, and closing the form depends on it.
 */
#include "FrmPrevProf.h"
#include "FormWindow.h"

#include "ApplicationTitle.h"
#include "CadLinkMessage.h"
#include "ChmHelp.h"
#include "ControlPorts.h"
#include "DataModuleSRN.h"
#include "Draw2D.h"
#include "DrawAllProf.h"
#include "DrawProfList.h"
#include "DrawProfModel.h"
#include "DrawProfModule.h"
#include "DrawProfRoutines.h"
#include "DrawProfStations.h"
#include "ExchangeFileNotDeleted.h"
#include "FctStrNumbers.h"
#include "FisLmbFonts.h"
#include "FisRtb.h"
#include "FormBuilder.h"
#include "FormPlacement.h"
#include "FrmAboutBox.h"
#include "HintWindowClass.h"
#include "IdentCAD.h"
#include "ImageSigla.h"
#include "LangSetup.h"
#include "LangSharedTexts.h"
#include "MessageQueue.h"
#include "MessageSink.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "MsgNr.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "ProcAssocVIL.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "ProgramWindows.h"
#include "SafeSaveFile.h"
#include "ScreenFonts.h"
#include "SendCAD.h"
#include "SendCADQueue.h"
#include "SorvanVersion.h"
#include "UtilComps.h"
#include "Window.h"
#include "WindowHelpers.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int PrevProfDesignWidth = 1000;
constexpr int PrevProfDesignHeight = 600;
constexpr int MsgZrefInFrame = 901;
constexpr int MsgSaveZrefChanges = 506;
constexpr int ZrefInputWidth = 38;
constexpr int ImageSelEnt = 0, ImageChangeZref = 1, ImageChangeToZmin = 2, ImageViewTabProf = 3,
              ImageDrawDimLim = 4, ImageZoomFirst = 5;
// The order must match the Image constants above, which index this list: ImageZoomFirst is 5, so
// ZoomAll is 5 and Pan is ImageZoomFirst + 4 = 9.
const char* const ImageNames[] = {"SelEnt",     "ChangeZref", "ChangeToZmin", "ViewTabProf",
                                  "DrawDimLim", "ZoomAll",    "ZoomIn",       "ZoomOut",
                                  "ZoomWin",    "Pan"};

QToolButton* MakePrevProfToolButton(const FormBuilder& make, const char* name, bool checkable) {
    auto* button = make.make<QToolButton>(name);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    return button;
}

void SetPrevProfBold(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// Gives null both for no item and for a group node, whose stored value is 0. The item holds a bare
// address, so the profile must outlive its node.
TDrawProf* ProfileOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<TDrawProf*>(item->data(0, Qt::UserRole).value<quintptr>())
                : nullptr;
}

// The tree as the job fills it: each node holds its profile (none for a group).
class TTreeTarget : public TProfTreeTarget {
public:
    explicit TTreeTarget(QTreeWidget& tree) : FTree(tree) {}
    // Clearing the tree deletes its items, so the index table has to be emptied with it or later
    // parents would point at deleted nodes.
    void Clear() override {
        FTree.clear();
        FNodes.clear();
    }
    // The returned index is what the caller passes as Parent for children: the first node gives 0,
    // and a node added under it with Parent 0 gives 1. An index beyond the table puts the node at
    // the top level.
    int AddNode(int Parent, const QString& Caption, TDrawProf* Prof) override {
        auto* item = Parent == ProfTreeTop || Parent >= int(FNodes.size())
                         ? new QTreeWidgetItem(&FTree)
                         : new QTreeWidgetItem(FNodes[std::size_t(Parent)]);
        item->setText(0, Caption);
        item->setToolTip(0, Caption);
        item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(Prof)));
        FNodes.push_back(item);
        return int(FNodes.size()) - 1;
    }

private:
    QTreeWidget& FTree;
    std::vector<QTreeWidgetItem*> FNodes;
};

// Shows the hourglass for the lifetime of a block, early returns and exceptions included. The end
// sets the default cursor, not the previous one, so an inner scope would end the hourglass of an
// outer one.
class TCursorScope {
public:
    TCursorScope() { ScreenCursor().SetScreenCursor(TScreenCursor::crHourGlass); }
    ~TCursorScope() { ScreenCursor().SetScreenCursor(TScreenCursor::crDefault); }
};

} // namespace

// The order of the steps matters. Settings and texts need the controls, CreateJob needs the
// configuration and the translated group captions, and RescaleToPPI needs the image list and its
// association made by CreateImages.
TFormPrevProf::TFormPrevProf(QWidget* owner, platform::Clock& clock)
    : ProgramForm(owner), FClock(clock) {
    setObjectName(QStringLiteral("FormPrevProf"));
    // Tool tips show in the program's hint window.
    HintWindowClass::Install();
    // The desktop groups this window on its own.
    SetProcessAppUserModelID(QStringLiteral("PrevProf"), SorvanVersionMajor);
    setBorderStyle(TFormBorderStyle::bsSizeable);
    setPosition(TPosition::poDesigned);
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + FTexts.Title);
    resize(PrevProfDesignWidth, PrevProfDesignHeight);
    setMinimumHeight(PrevProfMinHeight);

    FProfCfgFile = std::make_unique<TProfCfgFile>();
    try {
        FProfCfgFile->ReadCfgFromFile(ProgramRun().files.configFile, true);
    } catch (const std::exception&) {
        // An unreadable configuration leaves its initial values.
    }
    ProgramRun().replyText.clear();

    CreateControls();
    {
        const TIniFonts& fonts = ProgIniFonts();
        setFont(FontAtDensity(fonts.WinFontName(), fonts.WinFontSize(), pixelsPerInch()));
        SetPrevProfBold(FLabelListProf);
        SetPrevProfBold(FLabelPrevProf);
    }
    ReadSettings();
    SetLanguageTexts();
    // Setting the button's state from code emits no clicked signal, so the handler is run by hand.
    // No profile is selected yet, so nothing is drawn.
    if (FViewFull->isChecked())
        ViewFullClick();
    FViewDim->setEnabled(!FViewFull->isChecked());
    // Painting stays off while the job loads and the form is laid out; FormActivate turns it on
    // again.
    FDraw2DPrevProf->SetStopPaint(true);
    CreateJob();
    UpdateZrefMenu();
    CreateImages();
    RescaleToPPI(pixelsPerInch());
}

// The program-wide queue pointer is cleared only while it still refers to this form's queue, so
// one set by another owner is kept. The main window handle is withdrawn only if AnnounceWindow
// published one.
TFormPrevProf::~TFormPrevProf() {
    if (SendCadCmd == FSendCadCmd)
        SendCadCmd = nullptr;
    if (FWindow)
        SetMainFormWindow(0);
}

// Builds the two panels and wires them. The buttons are connected through clicked rather than
// toggled, so setChecked calls in ReadSettings and OnViewReady change how a button looks without
// running its handler.
void TFormPrevProf::CreateControls() {
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(4, 4, 4, 4);
    const FormBuilder make(this);
    FSplitterMid = make.make<QSplitter>("SplitterMid", Qt::Horizontal);
    FSplitterMid->setChildrenCollapsible(false);
    formLayout->addWidget(FSplitterMid, 1);

    // The left panel: the tree with its tool bar, the logo and the buttons.
    FPanelStg = make.in(FSplitterMid).make<QWidget>("PanelStg");
    const FormBuilder inStg = make.in(FPanelStg);
    auto* stgLayout = new QVBoxLayout(FPanelStg);
    stgLayout->setContentsMargins(0, 0, 0, 0);
    auto* listBar = new QHBoxLayout;
    FLabelListProf = inStg.make<QLabel>("LabelListProf", QStringLiteral("Profile"));
    listBar->addWidget(FLabelListProf, 1);
    auto* toolBarSetZref = inStg.make<QWidget>("ToolBarSetZref");
    auto* zrefBar = new QHBoxLayout(toolBarSetZref);
    zrefBar->setContentsMargins(0, 0, 0, 0);
    zrefBar->setSpacing(0);
    const FormBuilder inZref = make.in(toolBarSetZref);
    FToolButtonUseZoomSel = MakePrevProfToolButton(inZref, "ToolButtonUseZoomSel", true);
    FToolButtonUseZoomSel->setChecked(true);
    FToolButtonChangeZref = MakePrevProfToolButton(inZref, "ToolButtonChangeZref", false);
    FToolButtonSetToZmin = MakePrevProfToolButton(inZref, "ToolButtonSetToZmin", false);
    for (QToolButton* button : {FToolButtonUseZoomSel, FToolButtonChangeZref, FToolButtonSetToZmin})
        zrefBar->addWidget(button);
    // Both commands need a selected profile, so they start disabled and UpdateZrefMenu decides
    // from then on.
    FToolButtonChangeZref->setEnabled(false);
    FToolButtonSetToZmin->setEnabled(false);
    listBar->addWidget(toolBarSetZref);
    stgLayout->addLayout(listBar);

    FTreeViewListProf = inStg.make<QTreeWidget>("TreeViewListProf");
    FTreeViewListProf->setHeaderHidden(true);
    // Each item shows its caption whole, with its reference level: the column
    // is as wide as its widest item and the tree scrolls sideways.
    FTreeViewListProf->setTextElideMode(Qt::ElideNone);
    FTreeViewListProf->header()->setStretchLastSection(false);
    FTreeViewListProf->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FTreeViewListProf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTreeViewListProf->setContextMenuPolicy(Qt::CustomContextMenu);
    stgLayout->addWidget(FTreeViewListProf, 1);
    FPopupMenuProf = new QMenu(this);
    FPopupMenuProf->setObjectName(QStringLiteral("PopupMenuProf"));
    FChangeZref1 = FPopupMenuProf->addAction(FTexts.ChangeZref);
    FChangeZref1->setObjectName(QStringLiteral("ChangeZref1"));
    FSetToZmin1 = FPopupMenuProf->addAction(FTexts.SetToZmin);
    FSetToZmin1->setObjectName(QStringLiteral("SetToZmin1"));

    auto* bottom = new QHBoxLayout;
    FImageSigla = inStg.make<TImageSigla>("ImageSigla");
    FImageSigla->setCursor(Qt::PointingHandCursor);
    OpenAboutBoxOnClick(FImageSigla);
    bottom->addWidget(FImageSigla);
    bottom->addStretch(1);
    FButtonOK = inStg.make<QPushButton>("ButtonOK", QStringLiteral("Ok"));
    FButtonOK->setDefault(true);
    FButtonCancel = inStg.make<QPushButton>("ButtonCancel", QStringLiteral("Cancel"));
    FButtonCancel->setAutoDefault(false);
    for (QPushButton* button : {FButtonOK, FButtonCancel}) {
        button->setMinimumWidth(84);
        bottom->addWidget(button, 0, Qt::AlignBottom);
    }
    stgLayout->addLayout(bottom);
    // Cancel closes through the modal result given here, while Ok has its own handler because it
    // must hand the changes over before closing.
    setCancelButton(FButtonCancel);
    setModalResult(FButtonCancel, mrCancel);

    // The right panel: the preview with its tool bars.
    auto* panelDre = make.in(FSplitterMid).make<QWidget>("PanelDre");
    panelDre->setMinimumWidth(PrevProfMinPreviewWidth);
    const FormBuilder inDre = make.in(panelDre);
    auto* dreLayout = new QVBoxLayout(panelDre);
    dreLayout->setContentsMargins(0, 0, 0, 0);
    dreLayout->setSpacing(0);
    auto* prevBar = new QHBoxLayout;
    FLabelPrevProf = inDre.make<QLabel>(
        "LabelPrevProf", QStringLiteral("Previzualizare profil longitudinal / transversal:"));
    prevBar->addWidget(FLabelPrevProf, 1);
    FViewFull = MakePrevProfToolButton(inDre, "ViewFull", true);
    FViewDim = MakePrevProfToolButton(inDre, "ViewDim", true);
    prevBar->addWidget(FViewFull);
    prevBar->addWidget(FViewDim);
    prevBar->addSpacing(8);
    const char* zoomNames[] = {"ZoomAll", "ZoomIn", "ZoomOut", "ZoomWin", "Pan"};
    for (int i = 0; i < 5; ++i) {
        // ZoomAll, at index 0, acts at once and is a plain button. The other four can stay down to
        // show a running view command, until OnViewReady releases them.
        FZoomButtons[i] = MakePrevProfToolButton(inDre, zoomNames[i], i > 0);
        prevBar->addWidget(FZoomButtons[i]);
    }
    dreLayout->addLayout(prevBar);
    FDraw2DPrevProf = inDre.make<TDraw2D>("Draw2DPrevProf");
    FDraw2DPrevProf->SetColor(0xFFFFFF);
    dreLayout->addWidget(FDraw2DPrevProf, 1);
    // The preview takes the extra width when the form grows, and the list keeps its own.
    FSplitterMid->setStretchFactor(1, 1);

    connect(FTreeViewListProf, &QTreeWidget::currentItemChanged, this,
            [this] { TreeViewListProfChange(); });
    // The menu is brought up to date before it opens, so its two actions match the current item.
    connect(FTreeViewListProf, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                UpdateZrefMenu();
                FPopupMenuProf->popup(FTreeViewListProf->viewport()->mapToGlobal(at));
            });
    connect(FChangeZref1, &QAction::triggered, this, [this] { ChangeZref1Click(); });
    connect(FSetToZmin1, &QAction::triggered, this, [this] { SetToZmin1Click(); });
    // The tool buttons trigger the menu actions instead of calling the handlers, so each command
    // has one entry point, and a disabled action does nothing from either place.
    connect(FToolButtonChangeZref, &QToolButton::clicked, FChangeZref1, &QAction::trigger);
    connect(FToolButtonSetToZmin, &QToolButton::clicked, FSetToZmin1, &QAction::trigger);
    // Pressing the button down zooms the CAD view to the current profile at once; releasing it
    // leaves that view where it is.
    connect(FToolButtonUseZoomSel, &QToolButton::clicked, this, [this](bool down) {
        if (down)
            RefreshPreview(false);
    });
    connect(FButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(FViewFull, &QToolButton::clicked, this, [this] { ViewFullClick(); });
    connect(FViewDim, &QToolButton::clicked, this, [this] { ViewDimClick(); });
    // Returns to the extents that RedrawPreview stored for the last drawn profile. With no profile
    // selected there is nothing to zoom to.
    connect(FZoomButtons[0], &QToolButton::clicked, this, [this] {
        if (FDrawProf)
            FDraw2DPrevProf->DoZoomAll(FXZoomMin, FYZoomMin, FXZoomMax, FYZoomMax);
    });
    connect(FZoomButtons[1], &QToolButton::clicked, this, [this] { FDraw2DPrevProf->DoZoomIn(); });
    connect(FZoomButtons[2], &QToolButton::clicked, this, [this] { FDraw2DPrevProf->DoZoomOut(); });
    connect(FZoomButtons[3], &QToolButton::clicked, this, [this] { FDraw2DPrevProf->DoZoomWin(); });
    connect(FZoomButtons[4], &QToolButton::clicked, this,
            [this] { FDraw2DPrevProf->DoPanRealTime(); });
    FDraw2DPrevProf->OnViewReady = [this](TDraw2D*) {
        for (QToolButton* button : FZoomButtons)
            button->setChecked(false);
    };
    // The right or middle button starts panning without the tool bar, so the Pan button is pressed
    // from here to show it.
    FDraw2DPrevProf->OnMouseDown = [this](TDraw2D*, Qt::MouseButton Button, Qt::KeyboardModifiers,
                                          int, int) {
        if (Button == Qt::RightButton || Button == Qt::MiddleButton) {
            FDraw2DPrevProf->DoPanRealTime();
            FZoomButtons[4]->setChecked(true);
        }
    };
}

// Without the data module the list stays empty and RescaleToPPI leaves the buttons without icons.
// The association is made in either case, because RescaleToPPI uses it without a check.
void TFormPrevProf::CreateImages() {
    FImages = std::make_unique<TVirtualImageList>();
    TLstVirtualImageList lists{FImages.get()};
    if (TDataModuleSRN* module = DataModuleSRN()) {
        FImages->ImageCollection = &module->ImageCollect_LT;
        SetImageListSize(FImages.get(), 16, 16);
        for (const char* name : ImageNames)
            FImages->Add(QString::fromLatin1(name));
    }
    FAssocVIL = std::make_unique<TAssocVIL>(lists);
}

// Puts the saved settings into the controls, which must exist by now.
void TFormPrevProf::ReadSettings() {
    const TIniFis ini(ProgramRun().files.settingsFile, true, true);
    FSettings.Load(ini, pixelsPerInch());
    // The two sizes add up to the design width: a list of 250 leaves 1000 - 250 = 750 for the
    // preview. The splitter fits them to its real width.
    FSplitterMid->setSizes({FSettings.ListWidth, PrevProfDesignWidth - FSettings.ListWidth});
    FViewFull->setChecked(FSettings.ViewSchem);
    FViewDim->setChecked(FSettings.ViewDim);
    FToolButtonUseZoomSel->setChecked(FSettings.UseZoomSel);
    FDraw2DPrevProf->SetColor(TColor(FSettings.PreviewColor));
    // Keeps the settings as they were shown, so that done can hand both the old and the new values
    // to WriteUserChoices.
    FShownSettings = FSettings;
}

// With no language file the texts set in code stay. The named table fills the controls first; the
// texts composed or shared by several controls are then set one by one.
void TFormPrevProf::SetLanguageTexts() {
    const TLangFile& lang = ProgLangFile();
    if (lang.FileName().isEmpty())
        return;
    ApplyLangTable(*this, PrevProfLangTable(), lang);
    FTexts.Load(lang);
    lang.SetBtnCapt(FButtonOK, btOK);
    lang.SetBtnCapt(FButtonCancel, btCancel);
    lang.SetBtnHint(FImageSigla, btAbout);
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + FTexts.Title);
    SetApplicationTitle(windowTitle());
    FChangeZref1->setText(FTexts.ChangeZref);
    FToolButtonChangeZref->setToolTip(FTexts.ChangeZref);
    FSetToZmin1->setText(FTexts.SetToZmin);
    FToolButtonSetToZmin->setToolTip(FTexts.SetToZmin);
}

// Passes the configuration to the job before the profiles are loaded, then sorts them and fills
// the tree. A file that was read but not deleted still shows its profiles, while any other
// standard exception empties the list, so a half-read set is not shown.
void TFormPrevProf::CreateJob() {
    const TProfCfgFile& cfg = *FProfCfgFile;
    FDrawAllProf =
        std::make_unique<TDrawAllProf>(cfg.CfgFile.DFrtb, cfg.CfgFile.DFcod, cfg.CfgFile.DFlay);
    TDrawAllProf& job = *FDrawAllProf;
    job.AllIsDrawBlkAnon = false;
    job.SetDraw2D(FDraw2DPrevProf);
    job.SetAllFontAndFileDefUni(cfg.CfgPlan.FontDefUni);
    job.AllCfgUnits = cfg.CfgUnits;
    job.SetAllCfgPL(cfg.CfgPL);
    job.SetAllCfgPT(cfg.CfgPT);
    job.SetAllCfgRub(cfg.CfgRub);
    try {
        job.LoadAllProfFromFile(ProgramRun().files.exchangeFile, false, true, cfg.CfgPlan.Dmin);
    } catch (const ExchangeFileNotDeleted& error) {
        // The profiles read are shown; the file that stays is told.
        ReportExchangeFileNotDeleted(error);
    } catch (const std::exception&) {
        // An exchange file that cannot be read leaves the tree empty.
        job.AllDrawProf().Clear();
    }
    // Sorting comes before the tree is filled, since the nodes are added in one pass and are not
    // reordered here afterwards.
    job.AllDrawProf().SortProfs();
    PrfCaptionFreeConnectedPT = FTexts.GroupPL;
    PrfCaptionUnconnectedPT = FTexts.GroupPT;
    TTreeTarget target(*FTreeViewListProf);
    job.LoadToTreeView(target);
}

// Sets fonts, icons and title heights for a density without moving or resizing the form itself. It
// can be repeated for the same value, which the later activations do.
void TFormPrevProf::RescaleToPPI(int PPI) {
    const TIniFonts& fonts = ProgIniFonts();
    SetScreenFontsPPI(PPI, fonts.WinFontSize(), fonts.OptFontSize(), fonts.WinFontSize());
    // The image lists change size first, so that the icons fetched below already have the new one.
    FAssocVIL->ChangeAll(PPI);
    // The icon side grows in proportion: at one and a half times the design density it is 16 * 1.5
    // = 24 pixels.
    const int side = MulDiv(16, PPI, DesignPixelsPerInch);
    QToolButton* buttons[] = {FToolButtonUseZoomSel,
                              FToolButtonChangeZref,
                              FToolButtonSetToZmin,
                              FViewFull,
                              FViewDim,
                              FZoomButtons[0],
                              FZoomButtons[1],
                              FZoomButtons[2],
                              FZoomButtons[3],
                              FZoomButtons[4]};
    // Paired with the buttons above by position, so an entry added to one list needs its partner
    // at the same place in the other.
    const int images[] = {ImageSelEnt,        ImageChangeZref,    ImageChangeToZmin,
                          ImageViewTabProf,   ImageDrawDimLim,    ImageZoomFirst,
                          ImageZoomFirst + 1, ImageZoomFirst + 2, ImageZoomFirst + 3,
                          ImageZoomFirst + 4};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        buttons[i]->setIconSize(QSize(side, side));
        if (images[i] < FImages->Count())
            buttons[i]->setIcon(QIcon(QPixmap::fromImage(FImages->Image(images[i]))));
    }
    // Both titles at the height of the tool bars.
    const int barHeight =
        std::max(FLabelListProf->sizeHint().height(), FZoomButtons[0]->sizeHint().height());
    for (QLabel* title : {FLabelListProf, FLabelPrevProf}) {
        title->setMinimumHeight(barHeight);
        title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Collects the CAD window's rectangle, its monitor's work area and the least height this form can
// have, and leaves the geometry to the free function of the same name. If there is no window, no
// information or no usable result, the form keeps its present bounds.
void TFormPrevProf::PlaceBelowCadWindow(platform::WindowHandle cad) {
    if (cad == 0)
        return;
    const std::optional<platform::WindowInfo> info = platform::windowSystem().windowInfo(cad);
    if (!info)
        return;
    TCadWindowPlacement placement;
    placement.CadRect = {info->rect.left, info->rect.top, info->rect.right, info->rect.bottom};
    placement.CadClientWidth = info->clientRect.width();
    placement.UseCadClientBorderFix = UseCadClientBorderFix(cad);
    // The monitor is chosen by the CAD window, not by this form, which may still be on another
    // one.
    const MonitorInfo monitor = Monitors::nearestToRect(
        ScreenRect{info->rect.left, info->rect.top, info->rect.right, info->rect.bottom});
    placement.WorkArea = {monitor.workArea.left, monitor.workArea.top, monitor.workArea.right,
                          monitor.workArea.bottom};
    const int leastClientHeight =
        std::max(minimumHeight(), layout() ? layout()->totalMinimumSize().height() : 0);
    // The minimum is a client height, while the bounds include the frame, so the frame's share is
    // added: a minimum of 300 with a frame height of 639 around a client height of 600 gives 339.
    placement.LeastHeight = leastClientHeight + frameGeometry().height() - height();
    const std::optional<TPrevProfRect> bounds = ::PlaceBelowCadWindow(placement);
    if (!bounds || bounds->Width() <= 0 || bounds->Height() <= 0)
        return;
    setPosition(TPosition::poDesigned);
    setWindowStateValue(TWindowState::wsNormal);
    setBounds(ScreenRect{bounds->Left, bounds->Top, bounds->Right, bounds->Bottom});
}

// The first activation does the one-time setup; later ones only renew fonts and icons. A screen
// change rescales the form if the new monitor has another density. The base class still receives
// each event.
bool TFormPrevProf::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (FFirstActivation)
            FormActivate();
        else
            RescaleToPPI(pixelsPerInch());
    }
    if (event->type() == QEvent::ScreenChangeInternal)
        ChangeDensity(MonitorOfWidget(this).pixelsPerInch);
    return ProgramForm::event(event);
}

// Does nothing for an unknown or unchanged density, so repeated screen events cost little.
void TFormPrevProf::ChangeDensity(int ToPPI) {
    const int from = pixelsPerInch();
    if (ToPPI <= 0 || ToPPI == from)
        return;
    // When shrinking, icons and title heights go down first, since their larger minimum sizes
    // could hold the form open while it is scaled. From 144 to 96 RescaleToPPI therefore runs
    // before and after scaleForPPI; from 96 to 144 it runs only after.
    if (ToPPI < from)
        RescaleToPPI(ToPPI);
    scaleForPPI(ToPPI);
    RescaleToPPI(ToPPI);
}

// Needs the tree already expanded, because the column is measured by the items on view, and
// collapsed children would not count.
void TFormPrevProf::WidenListToEntries() {
    // What the panel holds beside the tree's text: its margins, the tree's
    // frame and its vertical scroll bar, shown or still to come.
    const QScrollBar* scrollBar = FTreeViewListProf->verticalScrollBar();
    // With a panel of 250, a viewport of 240 and a hidden scroll bar of 17, this is 250 - 240 + 17
    // = 27, so a widest entry of 300 asks for 327. Counting the hidden bar keeps its later
    // appearance from covering text.
    const int around = FPanelStg->width() - FTreeViewListProf->viewport()->width() +
                       (scrollBar->isVisible() ? 0 : scrollBar->sizeHint().width());
    FTreeViewListProf->resizeColumnToContents(0);
    const int entries = FTreeViewListProf->header()->sectionSize(0);
    const int width =
        ListWidthForEntries(FPanelStg->width(), entries + around,
                            MulDiv(PrevProfMaxListWidth, pixelsPerInch(), DesignPixelsPerInch));
    if (width == FPanelStg->width())
        return;
    // The preview gives up what the list gains, so the total is unchanged: 250 and 750 with a new
    // width of 327 become 327 and 673.
    const QList<int> sizes = FSplitterMid->sizes();
    FSplitterMid->setSizes({width, sizes.value(0) + sizes.value(1) - width});
}

void TFormPrevProf::FormActivate() {
    // Cleared before the work starts, so that an activation arriving while it runs does not begin
    // the setup again.
    FFirstActivation = false;
    RescaleToPPI(pixelsPerInch());
    FTreeViewListProf->expandAll();
    WidenListToEntries();
    if (FTreeViewListProf->topLevelItemCount() > 0) {
        // A top node without a profile is a group, so its first child is taken instead and the
        // preview starts with something to draw.
        QTreeWidgetItem* first = FTreeViewListProf->topLevelItem(0);
        if (!ProfileOf(first) && first->childCount() > 0)
            first = first->child(0);
        // Painting must be on before the selection, because setCurrentItem leads through
        // TreeViewListProfChange to the first drawing.
        FDraw2DPrevProf->SetStopPaint(false);
        FTreeViewListProf->setCurrentItem(first);
    }
    // Repeated outside the branch, since an empty tree needs a painted background too.
    FDraw2DPrevProf->SetStopPaint(false);
    FDraw2DPrevProf->Repaint();
}

void TFormPrevProf::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowChmTopic(ProgLangFile().ChmFile(), QStringLiteral("PrevProf"), QStringLiteral(".htm"));
        return;
    }
    ProgramForm::keyPressEvent(event);
}

// Runs for groups as well: FDrawProf then becomes null and RefreshPreview clears the preview.
void TFormPrevProf::TreeViewListProfChange() {
    UpdateZrefMenu();
    FDrawProf = ProfileOf(FTreeViewListProf->currentItem());
    RefreshPreview(false);
    // The CAD host's answers may have moved the list meanwhile.
    if (QTreeWidgetItem* current = FTreeViewListProf->currentItem())
        FTreeViewListProf->scrollToItem(current);
}

// Draws the selected profile and, unless NoCadZoom is set, moves the CAD view to it. A new
// selection passes false; a changed level or a reloaded configuration passes true, because the
// same profile stays selected and the user's CAD view should not jump.
void TFormPrevProf::RefreshPreview(bool NoCadZoom) {
    if (FTreeViewListProf->topLevelItemCount() == 0)
        return;
    if (!FDrawProf) {
        FLabelPrevProf->clear();
        FDraw2DPrevProf->Container2D().ClearAll();
        FDraw2DPrevProf->Repaint();
        return;
    }
    FLabelPrevProf->setText((FDrawProf->IsProfLong ? FTexts.FSprevPL : FTexts.FSprevPT) + u' ' +
                            FDrawProf->NrProfil);
    // The pressed ViewFull button selects the schematic mode and the released one the full mode,
    // the reverse of what its name suggests.
    FDrawProf->ViewMode = FViewFull->isChecked() ? vmSchematic : vmFull;
    FDrawProf->IsDrawDimProf = FViewDim->isChecked();
    RedrawPreview();
    // The queue does not exist until AnnounceWindow has run, so before that the preview works
    // alone.
    if (!FToolButtonUseZoomSel->isChecked() || NoCadZoom || !FSendCadCmd)
        return;
    const TCursorScope hourglass;
    // The commands are queued in the order zoom, scale, select, and Execute starts them together.
    // The half-scale step is added for profiles that are not longitudinal.
    FSendCadCmd->AddCmdZoomEnt(FDrawProf->Hnd);
    if (!FDrawProf->IsProfLong)
        FSendCadCmd->AddCmd(CmdZoomScaleHalf);
    FSendCadCmd->AddCmdSelEnt(FDrawProf->Hnd);
    FSendCadCmd->Execute();
}

// Needs a selected profile; the callers check that. It draws from a temporary copy, so the
// switches set for the preview do not reach the job's own profile.
void TFormPrevProf::RedrawPreview() {
    TDrawProf shown;
    shown.SetValueFromDrawProf(*FDrawProf);
    // Into the preview only: the form has no LISP program.
    shown.IsLspContainer = false;
    shown.LspContainer = nullptr;
    shown.SetDraw2D(FDraw2DPrevProf);
    // Set before the objects are loaded, since the drawing is made from the copy's switches at
    // that moment.
    if (shown.IsProfLong)
        shown.IsDrawBandaSus = shown.IsIncadrBanda;
    shown.LoadObjToContainer(true);
    shown.ZoomAll();
    // Stored in the form because the copy is gone when the ZoomAll button asks for these extents.
    FXZoomMin = shown.XZoomMin();
    FYZoomMin = shown.YZoomMin();
    FXZoomMax = shown.XZoomMax();
    FYZoomMax = shown.YZoomMax();
    FDraw2DPrevProf->Repaint();
}

// Dimensions can be switched only outside the schematic mode. The preview is redrawn directly
// rather than through RefreshPreview, so the CAD view does not move.
void TFormPrevProf::ViewFullClick() {
    FViewDim->setEnabled(!FViewFull->isChecked());
    if (!FDrawProf)
        return;
    FDrawProf->IsDrawDimProf = FViewDim->isChecked();
    FDrawProf->ViewMode = FViewFull->isChecked() ? vmSchematic : vmFull;
    RedrawPreview();
}

void TFormPrevProf::ViewDimClick() {
    if (!FDrawProf)
        return;
    FDrawProf->IsDrawDimProf = FViewDim->isChecked();
    RedrawPreview();
}

// Besides enabling the commands, this fixes the node and profile they act on. Both commands call
// it first, so they work on the current item and not on one remembered from an earlier menu.
// Setting to Zmin is offered according to whether a reference level text is stored.
void TFormPrevProf::UpdateZrefMenu() {
    const bool empty = FTreeViewListProf->topLevelItemCount() == 0;
    FSelNodePU = empty ? nullptr : FTreeViewListProf->currentItem();
    FDrawProfPU = ProfileOf(FSelNodePU);
    const TZrefMenu menu =
        ZrefMenuState(empty, FDrawProfPU != nullptr,
                      FDrawProfPU && !FDrawProfPU->LstDateProf().StrZref().isEmpty());
    FChangeZref1->setEnabled(menu.ChangeEnabled);
    FSetToZmin1->setEnabled(menu.SetToZminEnabled);
    FToolButtonChangeZref->setEnabled(menu.ChangeEnabled);
    FToolButtonSetToZmin->setEnabled(menu.SetToZminEnabled);
}

// Works on the node fixed by UpdateZrefMenu, so it has to run while that node still belongs to the
// changed profile.
void TFormPrevProf::RenewNodeText() {
    if (!FSelNodePU || !FDrawProfPU)
        return;
    const QString caption = FDrawProfPU->GetStrItemWithZref();
    FSelNodePU->setText(0, caption);
    FSelNodePU->setToolTip(0, caption);
}

// Asks for a new level, checks it against Zmin and applies it to all the stations of the profile.
// A cancelled, wrong or unchanged entry returns before anything is altered.
void TFormPrevProf::ChangeZref1Click() {
    UpdateZrefMenu();
    // Held locally because UpdateZrefMenu, called again near the end, reassigns FDrawProfPU while
    // the profile is still needed.
    TDrawProf* prof = FDrawProfPU;
    if (!prof)
        return;
    TLstDateProf& stations = prof->LstDateProf();
    const double zmin = stations.GetZmin();
    double current = 0;
    QString text = stations.StrZref();
    // A stored level is offered as it was written, with the value derived from Zmin as the
    // fallback if it cannot be read as a number. Without one, that derived value is itself the
    // proposal.
    if (!text.isEmpty()) {
        current = TextToRealDef(text, FloorToDec(zmin, prof->NrZecCotaRef));
    } else {
        current = FloorToDec(zmin, prof->NrZecCotaRef);
        text = prof->GetStrZref(current);
    }
    const QString prompt = FTexts.FSintZref + QStringLiteral(" (Zmin = ") + prof->GetStrZref(zmin) +
                           QStringLiteral("):");
    if (!InputQueryDlg(this, PointGridTexts().inputCaption, prompt, text, 0, ZrefInputWidth))
        return;
    double value = 0;
    // Only Accept goes on to the changes below, with the checked number in value. The two error
    // cases show a message and end the command, so the user has to start it again.
    switch (CheckZrefInput(text, zmin, current, value)) {
    case TZrefInput::AboveZmin:
        ShowErrNr(ErrZrefAboveZmin, QString(), true);
        return;
    case TZrefInput::NotNumber:
        ShowErrNr(ErrZrefNotNumber, text.trimmed(), true);
        return;
    case TZrefInput::SameValue:
        return;
    case TZrefInput::Accept:
        break;
    }
    // The flag is down while the stations are written and raised again after, marking a level
    // chosen by the user. SetToZmin1Click leaves it down.
    stations.SetHasZref(false);
    stations.SetAllZref(value);
    stations.SetHasZref(true);
    stations.SetStrZref(prof->GetStrZref(value));
    // This mark is what WriteZrefChanges looks for; FModificat below only says that some profile
    // has it.
    stations.SetZrefIsNew(true);
    RenewNodeText();
    RefreshPreview(true);
    FModificat = true;
    // The profile now has a level text, so the command that sets it back to Zmin becomes
    // available.
    UpdateZrefMenu();
    // The hint concerns longitudinal profiles with IsIncadrBanda set. The answer not to show it
    // again is kept in FSettings and saved when the form closes.
    if (prof->IsProfLong && FProfCfgFile->CfgPL.IsIncadrBanda) {
        bool dontShow = FSettings.NoShowMsgZref;
        ConfirmNrOnce(MsgZrefInFrame, QString(), false, dontShow);
        FSettings.NoShowMsgZref = dontShow;
    }
}

// Undoes a chosen level. It repeats the menu's condition, so a profile without a stored level is
// left alone and not marked as changed.
void TFormPrevProf::SetToZmin1Click() {
    UpdateZrefMenu();
    TDrawProf* prof = FDrawProfPU;
    if (!prof || prof->LstDateProf().StrZref().isEmpty())
        return;
    TLstDateProf& stations = prof->LstDateProf();
    stations.SetHasZref(false);
    prof->SetAllZrefToZrefmin();
    // The empty text removes the level from the caption's source, disables this command at the
    // next menu update, and is what WriteZrefChanges passes on for this profile.
    stations.SetStrZref(QString());
    stations.SetZrefIsNew(true);
    RenewNodeText();
    RefreshPreview(true);
    FModificat = true;
    UpdateZrefMenu();
}

// Returns true when nothing is left to hand over, including when no profile changed. On false the
// user has already been told, and the callers keep the form open with the changes.
bool TFormPrevProf::WriteZrefChanges() {
    std::vector<TZrefChange> changes;
    const TLstDrawProf& profiles = FDrawAllProf->AllDrawProf();
    for (int i = 0; i < profiles.Count(); ++i) {
        const TDrawProf* prof = profiles.GetItem(i);
        // Unchanged profiles are left out: with five profiles and two marked, the file gets two
        // entries, each a handle with its level text.
        if (prof && prof->LstDateProf().ZrefIsNew())
            changes.push_back({prof->Hnd, prof->LstDateProf().StrZref()});
    }
    if (changes.empty())
        return true;
    const QByteArray bytes = ZrefExchangeBytes(ZrefExchangeLines(changes));
    // The file must be complete before the CAD host is told to use it, so a failed save returns
    // before the command is queued.
    if (!SaveFileContent(ProgramRun().files.tempExchangeFile,
                         std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
        ShowMsgCannotSave(ProgramRun().files.tempExchangeFile);
        return false;
    }
    if (FSendCadCmd) {
        FSendCadCmd->AddCmd(CmdSetZref);
        FSendCadCmd->Execute();
    }
    SendCadMessage(QStringLiteral("RedrawWin"), LinkRedraw);
    return true;
}

void TFormPrevProf::ButtonOKClick() {
    if (FModificat) {
        // Changes that could not be handed over keep the form open with them.
        if (!WriteZrefChanges())
            return;
        // Cleared so that done does not ask about changes that have just been handed over.
        FModificat = false;
    }
    FModalExit = mrOk;
    done(mrOk);
}

// Ignores its argument: the form closes with FModalExit, which ButtonOKClick sets to mrOk
// beforehand. Pending changes are settled first, then the settings are saved and the CAD host is
// released.
void TFormPrevProf::done(int) {
    // A second request during closing is dropped, and so is one that arrives while the queue is
    // still executing commands for this form.
    if (FClosing || (FSendCadCmd && FSendCadCmd->IsExecute()))
        return;
    if (FModificat) {
        const int answer = ConfirmNr(MsgSaveZrefChanges, QString(), true, true);
        // Cancel keeps the form open, and so does Yes when the changes cannot be written. The
        // remaining answer drops the changes and goes on closing.
        if (answer == mrCancel)
            return;
        if (answer == MsgResultYes && !WriteZrefChanges())
            return;
        FModificat = false;
    }
    FClosing = true;
    // Read from the controls before the form closes. Comparing with FShownSettings is possible
    // because ReadSettings kept that copy untouched.
    FSettings.ListWidth = FPanelStg->width();
    FSettings.ViewSchem = FViewFull->isChecked();
    FSettings.ViewDim = FViewDim->isChecked();
    FSettings.UseZoomSel = FToolButtonUseZoomSel->isChecked();
    WriteUserChoices(ProgramRun().files.settingsFile, FShownSettings, FSettings);
    {
        // The block ends the life of the settings file object before the CAD host is contacted.
        TIniFis ini(ProgramRun().files.settingsFile, false, true);
        FSettings.Apply(ini, pixelsPerInch());
    }
    if (FSendCadCmd) {
        // FClosing is still set while this runs, so a close request arriving in the meantime does
        // not save or release a second time.
        FSendCadCmd->AddClearCmd();
        FSendCadCmd->Execute();
    }
    SendCadMessage(QStringLiteral("EnableMessages"), LinkReleaseNesting);
    ProgramForm::done(FModalExit);
    // Lowered again so that the same form object could be closed once more after another showing.
    FClosing = false;
}

// Applies a configuration changed while the form is open. The exchange file is not read again and
// the tree is not rebuilt, so the nodes keep pointing at the same profiles.
void TFormPrevProf::ReloadConfig() {
    try {
        FProfCfgFile->ReadCfgFromFile(ProgramRun().files.configFile, true);
    } catch (const std::exception&) {
        // An unreadable configuration keeps the values read before.
    }
    const TProfCfgFile& cfg = *FProfCfgFile;
    LoadRubFile(cfg.CfgFile.DFrtb);
    LoadProfLayers(cfg.CfgFile.DFlay);
    TDrawAllProf& job = *FDrawAllProf;
    job.ReloadCodFile(cfg.CfgFile.DFcod);
    job.AllCfgUnits = cfg.CfgUnits;
    job.SetAllCfgPL(cfg.CfgPL);
    job.SetAllCfgPT(cfg.CfgPT);
    job.SetAllCfgRub(cfg.CfgRub);
    // Comes after the job has its new settings, because each profile takes its configuration
    // through the job.
    ReloadProfilesConfig();
    if (FDrawProf)
        RefreshPreview(true);
}

// Brings the profiles already loaded up to the job's configuration. The station check applies to
// longitudinal profiles and follows the loading of their new settings.
void TFormPrevProf::ReloadProfilesConfig() {
    TLstDrawProf& profiles = FDrawAllProf->AllDrawProf();
    for (int i = 0; i < profiles.Count(); ++i) {
        TDrawProf* prof = profiles.GetItem(i);
        if (!prof)
            continue;
        FDrawAllProf->LoadCfgToProf(*prof, prof->IsProfLong, true);
        if (prof->IsProfLong)
            prof->LstDateProf().VerIsDistSectObj();
        prof->ChangeUM = true;
    }
}

// Must run before the form is shown: the first activation selects a profile, and its zoom reaches
// the CAD host only if the queue already exists.
void TFormPrevProf::AnnounceWindow() {
    FWindow = PublishFormWindow(
        *this, u"TFormPrevProf", [this](const platform::Message& message) -> std::int64_t {
            // The reload is queued to the event loop, so the message is answered at once and the
            // sender does not wait for files to be read and the preview redrawn.
            if (message.type == platform::MessageType::CopyData && message.code == LinkReloadConfig)
                QMetaObject::invokeMethod(
                    this, [this] { ReloadConfig(); }, Qt::QueuedConnection);
            return 0;
        });
    // Created after the window, whose handle it takes; if publishing failed it gets 0.
    FSendCadCmd = new TSendCadCmd(this, FWindow ? FWindow->handle() : 0, FClock);
    SendCadCmd = FSendCadCmd;
    PlaceBelowCadWindow(CadMainWnd);
}

// The form is registered as the main form and announced before it is shown. The caller receives
// ownership and must keep the form alive for as long as it is in use.
std::unique_ptr<QWidget> CreateFormPrevProf() {
    auto form = std::make_unique<TFormPrevProf>();
    ProgramForm::setMainForm(form.get());
    form->AnnounceWindow();
    ShowModeForm(*form);
    return form;
}
