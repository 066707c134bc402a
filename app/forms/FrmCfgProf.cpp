/*
 * Edits the profile configuration in one window whose pages are generated from CfgFieldTable() and
 * written back to the configuration file on OK. Values travel as a map keyed by control name:
 * LoadCfgToControls fills the map from the form's own TProfCfgFile, ShowControlValues puts it into
 * the controls, and ControlValues and ReadControlsToCfg bring it back, checked. User edits reach
 * the previews through the SampleRefreshRequested signal, by the rules of CfgRefreshMatrix(). The
 * band, code and layer tables are private to the form and must be loaded before the grids, hints
 * and colours that read them. Work that needs the window on screen waits for its first activation,
 * and closing passes through done(), which stores the window's settings for OK and Cancel alike.
 */
#include "FrmCfgProf.h"
#include "FormWindow.h"

#include "ApplicationTitle.h"
#include "CadLinkMessage.h"
#include "CfgDefinitionEditors.h"
#include "CharacterLimit.h"
#include "ChmHelp.h"
#include "ColorBtn.h"
#include "ColorValues.h"
#include "ControlFocus.h"
#include "ControlPorts.h"
#include "DataModuleSRN.h"
#include "EditReal.h"
#include "FctStrMessages.h"
#include "FctStyle.h"
#include "FileDialogs.h"
#include "FisCod.h"
#include "FisLay.h"
#include "FisLmbFonts.h"
#include "FisRtb.h"
#include "FontLst.h"
#include "FontMeasure.h"
#include "FontTypeCombo.h"
#include "FormBuilder.h"
#include "FormFindReplace.h"
#include "FormPlacement.h"
#include "FrameLegenda.h"
#include "FrmAboutBox.h"
#include "FrmCfgProfBandGrid.h"
#include "FrmCfgProfControls.h"
#include "FrmCfgProfGridMenu.h"
#include "FrmCfgProfJoinGrid.h"
#include "FrmCfgProfModels.h"
#include "FrmCfgProfPreviews.h"
#include "FrmCfgProfScrollBox.h"
#include "FrmCfgProfSheets.h"
#include "HintWindowClass.h"
#include "ImageSigla.h"
#include "LangSetup.h"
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
#include "ProjectFileRead.h"
#include "ScrollPageWheel.h"
#include "SendCAD.h"
#include "UnreadFileTexts.h"
#include "UtilComps.h"
#include "UtilCompsLayout.h"
#include "UtilImg.h"
#include "Window.h"
#include "XStringGrid.h"
#include "XStringGridCore.h"

#include <core/CfgGeneralPage.h>
#include <core/CfgPreviewValues.h>
#include <core/CfgProfFields.h>
#include <core/CfgProfLangLines.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

constexpr int CfgProfDesignWidth = 900;
constexpr int CfgProfDesignHeight = 640;
// Scaled to the density in ApplyLayoutForPPI and cut there to the height the monitor has free, so
// on a low screen the form may become smaller than this.
constexpr int CfgProfMinHeight = 560;
// Margins round the category buttons and the page control, design pixels.
constexpr int PaneMargin = 4;
// Index of the page that TCfgSheetsPage fills, counted from 0 as the stack and FScrollBoxes count.
// Object names count from 1, so the same page is called TabSheet4.
constexpr int SheetsPage = 3;

// A string_view need not end in a zero byte, so its length is handed over with the pointer.
QString ObjectName(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The file edits with a chooser: its button, the editor's button (none for
// files without editor) and the extension the chosen file must have.
struct TFileChooser {
    // Object name of the line edit; FindFileChooser compares it exactly, capitals included.
    std::string_view edit;
    const char* openButton;
    // With nullptr MakeFileChooser leaves the editor button out.
    const char* editButton;
    // Written with its dot. It also steers ChooseFile: ".dwg" entries are handled as drawing
    // blocks, the others as files named relative to the program folder.
    const char* extension;
};
constexpr TFileChooser FileChoosers[] = {
    {"EditDenBlocPct", "ButtonOpenFisBlocPct", nullptr, ".dwg"},
    {"EditPL_DateTabBlocDecliv", "ButtonPL_DateTabBlocDecliv", nullptr, ".dwg"},
    {"EditPlnBlocCartusPL", "ButtonSelBlocCartusPL", nullptr, ".dwg"},
    {"EditPlnBlocCartusPT", "ButtonSelBlocCartusPT", nullptr, ".dwg"},
    {"EditFis_Rtb", "ButtonFis_OpenRtb", "ButtonFis_EditRtb", ".rtb"},
    {"EditFis_Cod", "ButtonFis_OpenCod", "ButtonFis_EditCod", ".cod"},
    {"EditFis_Lay", "ButtonFis_OpenLay", "ButtonFis_EditLay", ".lay"},
    {"EditFis_Lin", "ButtonFis_OpenLin", nullptr, ".lin"},
};
// Returns nullptr for an edit without an entry, which CreatePage uses to leave such a control
// bare. MakeFileChooser and ChooseFile dereference the result unchecked, so they may be called
// only for edits listed above.
const TFileChooser* FindFileChooser(std::string_view edit) {
    for (const TFileChooser& chooser : FileChoosers)
        if (chooser.edit == edit)
            return &chooser;
    return nullptr;
}

// Name of the button group behind a radio box: RadioGroupUnitatiTip gives
// RadioGroupUnitatiTipItems. Whether a group of this name exists is also how ControlValues and
// ShowControlValues tell a radio group from a combo box, so the suffix must stay the same in all
// of them.
QString ButtonGroupName(std::string_view control) {
    return ObjectName(control) + QStringLiteral("Items");
}

// A radio group: a titled box of radio buttons and the group that numbers them.
QWidget* MakeRadioGroup(const FormBuilder& make, QObject* owner, const CfgFieldBinding& field) {
    const QString name = ObjectName(field.control);
    auto* group =
        make.make<QGroupBox>(name.toLatin1().constData(), QString::fromUtf8(field.caption));
    auto* layout = new QHBoxLayout(group);
    // The group is not a widget and draws nothing; as a child of the owner it is found by name in
    // a search from the form.
    auto* buttons = new QButtonGroup(owner);
    buttons->setObjectName(ButtonGroupName(field.control));
    const QStringList items = CfgIndexItems(field.control);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = make.in(group).make<QRadioButton>(
            (name + QStringLiteral("Item") + QString::number(i)).toLatin1().constData(), items[i]);
        // The button's id is its item index, so checkedId() gives the field's value directly and
        // button(value) finds the item to check.
        buttons->addButton(item, i);
        layout->addWidget(item);
    }
    layout->addStretch(1);
    return group;
}

// The control of a field, made with its designed name.
// A number edit falls back to its initial value (CfgEditInitialValue).
QWidget* MakeFieldControl(const FormBuilder& make, QObject* owner, const CfgFieldBinding& field,
                          const TProfCfgFile& defaults) {
    // A zero-ended copy of the name, which the makers below need as a C string. It must live until
    // the control is made.
    const QByteArray name(field.control.data(), qsizetype(field.control.size()));
    switch (field.kind) {
    case CfgControlKind::Real: {
        auto* edit = make.make<TEditReal>(name.constData());
        edit->SetOptValue(QString(), field.decimals, field.min, field.max,
                          CfgEditInitialValue(field, defaults));
        // After the limits: without limits an excluded one would count again.
        edit->Options().SetIncludeMin(!field.minExcluded);
        // The scales (12 decimals) show whole numbers as such.
        edit->Options().SetPossibleInt(field.decimals == 12);
        edit->setMaximumWidth(220);
        return edit;
    }
    case CfgControlKind::Integer: {
        auto* spin = make.make<QSpinBox>(name.constData());
        // A spin box clamps what it is given to its range, so the limits have to stand before
        // ShowControlValues sets a value.
        spin->setRange(int(field.min), int(field.max));
        // Boxes named UpDown... go round from the highest value to the lowest; the others stop at
        // their limits.
        spin->setWrapping(name.startsWith("UpDown"));
        spin->setMaximumWidth(80);
        return spin;
    }
    case CfgControlKind::Check:
        return make.make<QCheckBox>(name.constData(), QString::fromUtf8(field.caption));
    case CfgControlKind::Text: {
        auto* edit = make.make<QLineEdit>(name.constData());
        SetMaxCharacters(edit, field.maxChars);
        return edit;
    }
    case CfgControlKind::Index:
        // The name's prefix chooses the look of an index field: RadioGroup gives a box of radio
        // buttons, any other name a combo box. Both take their items from CfgIndexItems, and the
        // value is the item's index in either case.
        if (name.startsWith("RadioGroup"))
            return MakeRadioGroup(make, owner, field);
        else {
            auto* combo = make.make<QComboBox>(name.constData());
            combo->addItems(CfgIndexItems(field.control));
            combo->setMaximumWidth(200);
            if (name.startsWith("ColorBox"))
                SetColorBoxSwatches(combo);
            return combo;
        }
    case CfgControlKind::Font: {
        auto* combo = make.make<TFontTypeCombo>(name.constData());
        combo->Fill(FontCatalogue());
        combo->setMaximumWidth(260);
        return combo;
    }
    case CfgControlKind::List: {
        auto* list = make.make<QListWidget>(name.constData());
        list->setMaximumHeight(90);
        return list;
    }
    }
    // Each case above returns, so this is reached only by a kind that has no case.
    return nullptr;
}

// Selects the stored "name;file" text in a font box; a font not installed
// here is kept as it is stored and shown as missing. An empty default Unicode
// font is Arial.
void SelectFontItem(TFontTypeCombo& fonts, const QString& nameAndFile) {
    // Blanks alone count as empty here. The other font boxes have no such fallback and pass even
    // an empty text on to SelectStoredFont.
    if (fonts.objectName() == QLatin1String("ComboBoxDefUniFont") &&
        nameAndFile.trimmed().isEmpty()) {
        fonts.SelectFont(FontCatalogue(), QStringLiteral("ARIAL"));
        return;
    }
    fonts.SelectStoredFont(nameAndFile);
}

} // namespace

// FModalExit starts as mrCancel, so leaving the form by any way but a completed OK counts as a
// cancel. The steps of the body depend on each other: CreateControls hands on the address of the
// configuration object, ReadSettings needs the grids and previews made, LoadCfgToControls needs
// the controls, and ApplyLayoutForPPI needs FAssocVIL.
TFormCfgProf::TFormCfgProf(QWidget* owner) : ProgramForm(owner), FModalExit(mrCancel) {
    setObjectName(QStringLiteral("FormCfgProf"));
    // Tool tips show in the program's hint window.
    HintWindowClass::Install();
    setBorderStyle(TFormBorderStyle::bsSizeable);
    setPosition(TPosition::poDesktopCenter);
    // The system menu only: no minimise or maximise button.
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowTitle(QStringLiteral("Sorvan - Optiuni"));
    resize(CfgProfDesignWidth, CfgProfDesignHeight);

    // The configuration: defaults first, then the file.
    FProfCfgFile = std::make_unique<TProfCfgFile>();
    // An unreadable configuration leaves its defaults; the form says why
    // once active and never writes over the file.
    if (const FileReadResult read = FProfCfgFile->ReadCfg(ProgramRun().files.configFile, true);
        read.status == FileReadStatus::Unreadable)
        FCfgUnreadKept = UnreadFileKeptMessage(ProgramRun().files.configFile, read.cause);
    else
        FCfgReadInPart = FProfCfgFile->CfgReadInPart();
    // The reply stays empty until ButtonOKClick has written the file, so a cancelled form reports
    // no change.
    ProgramRun().replyText.clear();

    CreateControls();
    TIniFonts& fonts = ProgIniFonts();
    fonts.SetPixelsPerInch(pixelsPerInch());
    QFont optFont = font();
    fonts.SetFontToOpt(optFont);
    setFont(optFont);
    // Before the style box is filled: ReadSettings replaces FSettings.VclStyle with what
    // ApplyVclStyle returned, and that name is the one handed to the box below.
    ReadSettings();
    FillStyleNamesCombo(FComboBoxVclStyles, FSettings.VclStyle);
    SetLangCaptions();
    LoadCfgToControls();
    // After LoadCfgToControls, because the file names are read from the edits, and before the user
    // can reach an editor that changes those files.
    BackUpDefinitionFiles();
    if (const TDataModuleSRN* module = DataModuleSRN()) {
        // A copy on the light set at the design size, whatever another form
        // left the shared list at: the association brings it to the style
        // and the density.
        CopyVirtualImageListAtSourceSize(&module->VIL_AddDelMove_LT_Min, &FRowImages);
        FRowImages.ImageCollection = &module->ImageCollect_LT;
    }
    // The zoom, legend and row button images are brought to a new density together. This object
    // must exist before the first ApplyLayoutForPPI, which calls its ChangeAll without testing for
    // null.
    FAssocVIL = std::make_unique<TAssocVIL>(
        TLstVirtualImageList{FPreviews->ZoomImages(), FSheets->LegendIcons(), &FRowImages});
    ApplyLayoutForPPI(pixelsPerInch());
    // The page comes before the scroll positions, since CurrentScrollBox gives the box of the page
    // shown and the stored positions belong to that page.
    SelectPage(FSettings.LastPagActiv);
    if (QScrollArea* box = CurrentScrollBox()) {
        box->verticalScrollBar()->setValue(FSettings.ScrollPosVert);
        box->horizontalScrollBar()->setValue(FSettings.ScrollPosHorz);
    }
    // Released in event() at the first activation, once the layout has been applied for the window
    // as it is shown.
    FDisplayFreeze.emplace(this);
}

// The order matters: the edits are cut off first so that nothing calls back into a half-destroyed
// form, then the definition files are put back, then the published window is withdrawn, and the
// previews go last.
TFormCfgProf::~TFormCfgProf() {
    // The edits that lose their focus now call nothing here.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->disconnect(this);
    // Without OK every definition file changed meanwhile gets its bytes back;
    // one that cannot be written keeps the change, which the user must know.
    if (result() != mrOk)
        for (const QString& file : FBackups.RestoreChanged())
            CurrentMessageSink().showCannotSave(file);
    // FWindow is set by AnnounceWindow, so a form that was never announced leaves the main form
    // window as it is.
    if (FWindow)
        SetMainFormWindow(0);
    // The samples go before the views they draw in.
    FPreviews.reset();
}

// Builds the form from the outside in. MakePreviews must run before the pages, because CreatePage
// asks FPreviews for each page's pane; TCfgModelMenu comes after them, because it takes FSheets,
// which is made with the sheets page. The connections that look controls up by name follow once
// the controls exist.
void TFormCfgProf::CreateControls() {
    const FormBuilder make(this);
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(PaneMargin, PaneMargin, PaneMargin, PaneMargin);
    FSplitter = make.make<QSplitter>("SplitterOpt", Qt::Horizontal);
    // Neither side can be dragged down to nothing; the side with the buttons also gets a minimum
    // width in ApplyLayoutForPPI.
    FSplitter->setChildrenCollapsible(false);
    formLayout->addWidget(FSplitter, 1);

    // The category buttons, and the style choice below them.
    FSplitViewOptLeft = make.in(FSplitter).make<QWidget>("SplitViewOptLeft");
    const FormBuilder inLeft = make.in(FSplitViewOptLeft);
    auto* leftLayout = new QVBoxLayout(FSplitViewOptLeft);
    leftLayout->setContentsMargins(PaneMargin, PaneMargin, PaneMargin, PaneMargin);
    auto* category = inLeft.make<QWidget>("CategoryButtonsOpt");
    auto* categoryLayout = new QVBoxLayout(category);
    categoryLayout->setContentsMargins(0, 0, 0, 0);
    categoryLayout->setSpacing(2);
    FCategoryButtons = new QButtonGroup(this);
    FCategoryButtons->setObjectName(QStringLiteral("CategoryButtonsOptItems"));
    for (int page = 0; page < CfgProfPageCount; ++page) {
        const QByteArray name = "CategoryButtonsOptItem" + QByteArray::number(page);
        auto* button = make.in(category).make<QToolButton>(name.constData());
        button->setText(QString::fromLatin1(CfgProfPages()[std::size_t(page)].caption));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The id is the page index, so idClicked, checkedId() and button(page) all speak of pages
        // without a conversion.
        FCategoryButtons->addButton(button, page);
        categoryLayout->addWidget(button);
    }
    leftLayout->addWidget(category);
    leftLayout->addStretch(1);
    auto* panelStyles = inLeft.make<QWidget>("PanelVclStyles");
    auto* stylesLayout = new QVBoxLayout(panelStyles);
    stylesLayout->setContentsMargins(0, 0, 0, 0);
    stylesLayout->addWidget(
        make.in(panelStyles).make<QLabel>("LabelVclStyles", QStringLiteral("Stilul ferestrelor")));
    FComboBoxVclStyles = make.in(panelStyles).make<QComboBox>("ComboBoxVclStyles");
    KeepWheelForFocusedBox(FComboBoxVclStyles);
    stylesLayout->addWidget(FComboBoxVclStyles);
    leftLayout->addWidget(panelStyles);
    connect(FCategoryButtons, &QButtonGroup::idClicked, this,
            [this](int page) { SelectPage(page); });
    // textActivated follows a choice by the user, not a text set in code, so filling the box or
    // putting the old style back starts no style change.
    connect(FComboBoxVclStyles, &QComboBox::textActivated, this,
            [this](const QString& name) { ComboBoxVclStylesChange(name); });

    MakePreviews();
    // The pages, their tabs hidden: a stack reached from the buttons.
    FPageControlOpt = make.in(FSplitter).make<QStackedWidget>("PageControlOpt");
    FPageControlOpt->setFrameShape(QFrame::StyledPanel);
    for (int page = 0; page < CfgProfPageCount; ++page)
        FPageControlOpt->addWidget(CreatePage(page));
    // Room gained by widening the form goes to the pages; the column of buttons keeps its width.
    FSplitter->setStretchFactor(1, 1);
    // Its resizing is watched so that eventFilter can limit the preview panes to the height left.
    FPageControlOpt->installEventFilter(this);
    MakeBandGridMenu(make, {FBandGrids[0], FBandGrids[1]});
    connect(FSplitter, &QSplitter::splitterMoved, this, [this] { UpdateWidthConstraint(); });

    // The bottom row: models, logo, help, OK and Cancel.
    auto* bottom = new QHBoxLayout;
    for (const char* name : {"ButtonSaveModel", "ButtonLoadModel"}) {
        auto* button = make.make<QPushButton>(
            name,
            QString::fromLatin1(name == std::string_view("ButtonSaveModel") ? "Salveaza in ..."
                                                                            : "Incarca din ..."));
        // In a dialog a push button is auto-default and would take Enter over from OK while it has
        // the focus.
        button->setAutoDefault(false);
        bottom->addWidget(button);
    }
    bottom->addStretch(1);
    FImageSigla = make.make<TImageSigla>("ImageSigla");
    // The find/replace window is closed first, so that it does not stay open beside the modal
    // about box.
    OpenAboutBoxOnClick(FImageSigla, [] { CloseFormFindReplace(); });
    bottom->addWidget(FImageSigla);
    FButtonHelp = make.make<QPushButton>("ButtonHelp", QStringLiteral("Ajutor"));
    FButtonHelp->setAutoDefault(false);
    FButtonOK = make.make<QPushButton>("ButtonOK", QStringLiteral("OK"));
    FButtonOK->setDefault(true);
    FButtonCancel = make.make<QPushButton>("ButtonCancel", QStringLiteral("Cancel"));
    FButtonCancel->setAutoDefault(false);
    connect(FButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    for (QPushButton* button : {FButtonHelp, FButtonOK, FButtonCancel}) {
        button->setMinimumWidth(90);
        bottom->addWidget(button);
    }
    formLayout->addLayout(bottom);
    // The menu keeps working on this very configuration object, so it must never be replaced by
    // another one; SetProfCfgFile therefore copies into it. FSheets is valid here because the
    // sheets page has been made.
    FModels = new TCfgModelMenu(this, FProfCfgFile.get(), FSheets, &FBackups);
    connect(FButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(FButtonHelp, &QPushButton::clicked, this, [this] { ShowPageHelp(); });
    ConnectRefreshes();
    // The default Unicode font replaces fonts without the characters at once.
    auto* defaultFont = findChild<QComboBox*>(QStringLiteral("ComboBoxDefUniFont"));
    // The item's data holds the stored "name;file" text, of which the catalogue takes the font
    // name alone. Both drawings are redrawn without changing their zoom.
    connect(defaultFont, &QComboBox::activated, this, [this, defaultFont] {
        FontCatalogue().SetDefaultFontName(
            TFontLst::GetFontNameFromNameAndFile(defaultFont->currentData().toString()));
        emit SampleRefreshRequested(TCfgSample::Longitudinal, false);
        emit SampleRefreshRequested(TCfgSample::CrossSection, false);
    });
    // The CSV separator cannot be left empty: the system's list separator
    // (";" where the system keeps none) comes back.
    auto* separator = findChild<QLineEdit*>(QStringLiteral("EditChCsv"));
    // Checked when the edit is left or Enter is pressed, not at each key, so that the old
    // character can be deleted before the new one is typed.
    connect(separator, &QLineEdit::editingFinished, this, [separator] {
        if (!separator->text().isEmpty())
            return;
        Beeper().Beep();
        separator->setText(QString(QChar(CsvSeparatorSemicolon)));
    });
    // The units page, with the change of unit system.
    CreateUnitsPage();
    for (QScrollArea* box : FScrollBoxes)
        KeepWheelForScrollPage(box);
    // These three files feed tables that the form itself shows, so a name typed by hand reloads
    // its table. setText in code gives no editingFinished, which is why ChooseFile and
    // EditDefinitionFile call DefinitionFileChanged themselves.
    for (const char* name : {"EditFis_Rtb", "EditFis_Cod", "EditFis_Lay"})
        if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name)))
            connect(edit, &QLineEdit::editingFinished, this,
                    [this, edit] { DefinitionFileChanged(edit); });
}

// Makes one page: a heading, a scroll box and a form layout filled with the rows of
// CfgFieldTable() that name this page, in the table's order. The arrays count from 0 and the
// object names from 1, so page 0 is TabSheet1 with ScrollBoxTab1. Pages 0 to 3 also get their own
// panels, and FJoinGrid, FBandGrids and FSheets are set on the way; methods that use them must not
// run earlier.
QWidget* TFormCfgProf::CreatePage(int page) {
    const FormBuilder make(this);
    const QByteArray number = QByteArray::number(page + 1);
    auto* sheet = make.make<QWidget>(("TabSheet" + number).constData());
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    FPageHeadings[page] =
        make.in(sheet).make<QLabel>(("LabelTabHead" + number).constData(),
                                    QString::fromLatin1(CfgProfPages()[std::size_t(page)].caption));
    FPageHeadings[page]->setProperty("sectionHeading", true);
    FPageHeadings[page]->setContentsMargins(8, 6, 8, 6);
    sheetLayout->addWidget(FPageHeadings[page]);
    FScrollBoxes[page] = make.in(sheet).make<QScrollArea>(("ScrollBoxTab" + number).constData());
    FScrollBoxes[page]->setWidgetResizable(true);
    FScrollBoxes[page]->setFocusPolicy(Qt::StrongFocus);
    // The pane takes the scroll box in beside its preview. Null means a page without a pane, and
    // the scroll box then fills the sheet alone.
    if (QWidget* split = FPreviews->MakePagePane(page, FScrollBoxes[page]))
        sheetLayout->addWidget(split, 1);
    else
        sheetLayout->addWidget(FScrollBoxes[page], 1);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScrollBoxTab%1Content").arg(page + 1));
    const FormBuilder inContent = make.in(content);
    auto* contentLayout = new QVBoxLayout(content);
    auto* fields = new QFormLayout;
    contentLayout->addLayout(fields);
    contentLayout->addStretch(1);
    fields->setRowWrapPolicy(QFormLayout::WrapLongRows);
    fields->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // A configuration with nothing read into it, used for the initial values of the number edits;
    // the one being edited is FProfCfgFile.
    const TProfCfgFile defaults;
    for (const CfgFieldBinding& field : CfgFieldTable()) {
        if (field.page != page)
            continue;
        // A heading is tied to the field it stands above, so moving that field in the table moves
        // the heading with it.
        if (const char* heading = CfgSectionHeading(field.control)) {
            auto* label = inContent.make<QLabel>(
                ("LabelSection" + QByteArray(field.control.data(), qsizetype(field.control.size())))
                    .constData(),
                QString::fromUtf8(heading));
            // ApplyLayoutForPPI looks for this property when it sets the larger bold font, so a
            // heading without it keeps the plain one.
            label->setProperty("boldHeading", true);
            label->setContentsMargins(0, 8, 0, 2);
            label->setProperty("sectionHeading", true);
            fields->addRow(label);
        }
        QWidget* control = MakeFieldControl(inContent, this, field, defaults);
        // Check boxes and group boxes show their caption themselves and take a whole row without a
        // label. This is asked before the control is wrapped below, because the wrapper is a plain
        // widget that no longer tells.
        const bool captioned =
            field.kind == CfgControlKind::Check || qobject_cast<QGroupBox*>(control) != nullptr;
        if (field.control == "ListBoxPlanLstCodOmis") {
            // The list with its toolbar below.
            FListCodOmis = static_cast<QListWidget*>(control);
            auto* box = new QWidget(content);
            auto* boxLayout = new QVBoxLayout(box);
            boxLayout->setContentsMargins(0, 0, 0, 0);
            boxLayout->addWidget(control);
            boxLayout->addWidget(MakeOmittedCodeTools(FListCodOmis, box));
            // From here on control is the box that goes into the row; FListCodOmis keeps pointing
            // at the list inside it.
            control = box;
        }
        // The static casts here and below rely on the names: an edit listed in FileChoosers or
        // known to ScalePrefixName must belong to a field that is made as a line edit.
        if (FindFileChooser(field.control))
            control = MakeFileChooser(static_cast<QLineEdit*>(control), content);
        if (!ScalePrefixName(field.control).empty())
            control = MakeScalePrefix(inContent, static_cast<QLineEdit*>(control), content);
        if (captioned) {
            fields->addRow(control);
        } else {
            auto* label = inContent.make<QLabel>(
                ("Label" + QByteArray(field.control.data(), qsizetype(field.control.size())))
                    .constData(),
                QString::fromUtf8(field.caption));
            // A caption too long for its column puts the control below it.
            label->setBuddy(control);
            fields->addRow(label, control);
        }
    }
    if (page == 0) {
        // The previews' background: a setting of this form, not of the
        // configuration.
        FColorBtnGen_SelCulPrev = inContent.make<TColorBtn>("ColorBtnGen_SelCulPrev");
        // The colour shows in the previews at once. FormClose reads it from the button and stores
        // it, so it is kept after Cancel too.
        FColorBtnGen_SelCulPrev->OnEndEditColor = [this](TColorBtn* button) {
            FPreviews->SetBackground(button->SelectedColor());
        };
        fields->addRow(
            inContent.make<QLabel>("LabelGen_SelCulPrev",
                                   QStringLiteral("Culoare fundal ferestre previzualizare")),
            FColorBtnGen_SelCulPrev);
    }
    if (page == 0) {
        auto* heading = inContent.make<QLabel>(
            "LabelLstMJoin", QStringLiteral("Lista cu coduri puncte utilizata la unirea multipla "
                                            "a punctelor cu comanda MJoinPts"));
        heading->setWordWrap(true);
        heading->setProperty("sectionHeading", true);
        // The layout holds the fields at place 0 and the stretch at 1. Inserting at 1 and then at
        // 2 gives fields, heading, panel, stretch, so the stretch stays last and takes the spare
        // height.
        contentLayout->insertWidget(1, heading);
        FJoinGrid = new TCfgJoinGridPanel(content);
        FJoinGrid->setObjectName(QStringLiteral("PanelLstMJoin"));
        contentLayout->insertWidget(2, FJoinGrid);
    }
    if (page == 1 || page == 2) {
        auto* heading = inContent.make<QLabel>(
            page == 1 ? "LabelPL_SelRub" : "LabelPT_SelRub",
            page == 1 ? QStringLiteral("Selectare rubrici tabel profile longitudinale")
                      : QStringLiteral("Selectare rubrici tabel profile transversale"));
        heading->setProperty("boldHeading", true);
        heading->setProperty("sectionHeading", true);
        contentLayout->insertWidget(1, heading);
        // True makes the grid for the longitudinal profile, false the one for cross sections.
        auto* grid = new TCfgBandGridPanel(page == 1, content);
        grid->setObjectName(page == 1 ? QStringLiteral("PanelPL_SelRub")
                                      : QStringLiteral("PanelPT_SelRub"));
        grid->ConfirmDelete = [] { return ConfirmNr(505, QString(), false, false) == mrYes; };
        const TCfgSample sample = page == 1 ? TCfgSample::Longitudinal : TCfgSample::CrossSection;
        grid->OnBandsChanged = [this, sample] { emit SampleRefreshRequested(sample, false); };
        // Once the form was shown, rows added show at the page's end.
        grid->OnHeightChanged = [this, page] {
            // Loading a configuration changes the grid's height as well; FLoadingCfg keeps that
            // from scrolling the page away from where the user was.
            if (FActivated && !FLoadingCfg)
                ScrollBoxToEnd(FScrollBoxes[page]);
        };
        contentLayout->insertWidget(2, grid);
        // Page 1 gives index 0, the longitudinal grid, and page 2 index 1, the cross-section grid.
        // The loops over both grids test for index 0 to tell them apart.
        FBandGrids[page - 1] = grid;
    }
    FPreviews->DecoratePage(page, fields);
    if (page == 3)
        FSheets = new TCfgSheetsPage(this, fields);
    // Done after the layout is filled, because QScrollArea expects the widget's layout to be in
    // place before setWidget. From here the scroll area owns the content.
    FScrollBoxes[page]->setWidget(content);
    // A click on the page's free space gives its scroll box the focus; the
    // wheel scrolls the box it is turned over.
    content->installEventFilter(this);
    FScrollBoxes[page]->viewport()->installEventFilter(this);
    return sheet;
}

// Loads the window's settings and applies them to the splitter, grids, previews, style and
// position. FShownSettings keeps the result as the starting state, which FormClose hands to
// WriteUserChoices together with the state at closing.
void TFormCfgProf::ReadSettings() {
    TIniFis ini(ProgramRun().files.settingsFile, true, true);
    // The widths not stored stay the grids' own at the form's density.
    for (std::size_t grid = 0; grid < FSettings.GridCols.size(); ++grid) {
        FBandGrids[grid]->ApplyPPI(pixelsPerInch());
        FSettings.GridCols[grid] = FBandGrids[grid]->ColumnWidths();
    }
    FSettings.Load(ini, pixelsPerInch(), ActiveStyleName());
    for (std::size_t grid = 0; grid < FSettings.GridCols.size(); ++grid)
        FBandGrids[grid]->SetColumnWidths(FSettings.GridCols[grid]);
    // The style read is applied at once; the one in use is stored after Cancel.
    FSettings.VclStyle = ApplyVclStyle(this, FSettings.VclStyle);
    // A rectangle without width or height means no usable stored place: the form takes its present
    // size, centred on the monitor, and the normal window state.
    if (FSettings.Bounds.width() <= 0 || FSettings.Bounds.height() <= 0) {
        FSettings.WindowState = TWindowState::wsNormal;
        FSettings.Bounds = CenterRectOnMonitor(bounds());
    }
    // A stored left width of 200 gives 200 and 700. The sum need not match the real width, as
    // QSplitter shares out the space it has in proportion.
    FSplitter->setSizes({FSettings.LeftBtnWidth, CfgProfDesignWidth - FSettings.LeftBtnWidth});
    FColorBtnGen_SelCulPrev->SetSelectedColor(TColor(FSettings.PreviewColor));
    FPreviews->SetBackground(TColor(FSettings.PreviewColor));
    // The pane numbers are page indexes: 1 is the longitudinal page, 2 the cross-section page.
    FPreviews->SetPaneHeight(1, FSettings.HeightPrevPL);
    FPreviews->SetPaneHeight(2, FSettings.HeightPrevPT);
    CenterBoundsOnOwner(this, FSettings.Bounds);
    FShownSettings = FSettings;
    // Read from the button, as FormClose does, so that an untouched colour is the same number in
    // both states even if the button holds it differently from the stored one.
    FShownSettings.PreviewColor = FColorBtnGen_SelCulPrev->SelectedColor();
}

// Replaces the designed texts by those of the language file. Without a language file it returns at
// once and the designed texts stay.
void TFormCfgProf::SetLangCaptions() {
    TLangFile& lang = ProgLangFile();
    if (lang.FileName().isEmpty())
        return;
    lang.SetBtnCapt(FButtonOK, btOK);
    lang.SetBtnCapt(FButtonCancel, btCancel);
    lang.SetBtnCapt(FButtonHelp, btHelp);
    lang.SetBtnCapt(findChild<QPushButton*>(QStringLiteral("ButtonSaveModel")), btSaveTo);
    lang.SetBtnCapt(findChild<QPushButton*>(QStringLiteral("ButtonLoadModel")), btLoadFrom);
    lang.SetBtnHint(FImageSigla, btAbout);
    ApplyLangTable(*this, CfgProfLangTable(), lang);
    ApplyLangTable(*this, CfgPreviewLangTable(), lang);
    ApplyLangTable(*this, CfgProfPageLangTable(), lang);
    // The empty default marks a title the table does not supply; the window and the application
    // then keep the titles they have.
    const QString title = LangTextOf(lang, CfgProfLangTable(), "FormCfgProf", QString());
    if (!title.isEmpty()) {
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + title);
        SetApplicationTitle(windowTitle());
    }
    // The present text is passed as the default, so a language file without this line leaves the
    // question unchanged.
    FSintCod = LangTextOf(lang, CfgProfPageLangTable(), "FSintCod", FSintCod);
    FPreviews->SetNoCodeText(
        LangTextOf(lang, CfgProfPageLangTable(), "FSImpIdObj", QString()),
        LangTextOf(lang, CfgProfPageLangTable(), "ObjCodeExamplePrefix", QString()));
    // The headings copy the category buttons and so must follow the tables above, which may just
    // have changed the buttons' texts.
    for (int page = 0; page < CfgProfPageCount; ++page)
        FPageHeadings[page]->setText(FCategoryButtons->button(page)->text());
}

QString TFormCfgProf::ProgramFolder() const {
    return ProgramRun().files.programFolder;
}

// Brings the pages to the state of FProfCfgFile. It runs at construction and again from ReloadCfg,
// so tables and lists are replaced rather than added to. The three definition tables come first
// because the colours, band grids and code hints further down are worked out from them.
void TFormCfgProf::LoadCfgToControls() {
    // Set back when the method is left, by an exception too. The band grids' height handler reads
    // it.
    const QScopedValueRollback loading(FLoadingCfg, true);
    const TCfgFileRec& files = FProfCfgFile->CfgFile;
    const QString folder = ProgramFolder();
    // The band names, code translations and layer colours the pages show,
    // in the form's own tables (the program's stay as they are).
    FRtbTable = TRtbTable();
    FRtbTable.LoadRubFile(ResolveInProgramFolder(folder, files.DFrtb));
    try {
        FCodTable.LoadCodFile(ResolveInProgramFolder(folder, files.DFcod));
    } catch (const std::exception&) {
        // An unreadable code file leaves no translations.
    }
    // A fresh table, so that no entry of a file loaded earlier remains when the new file lacks it.
    FLayTable = TLayTable();
    FLayTable.LoadLayFile(ResolveInProgramFolder(folder, files.DFlay));
    // Units first: the edits' limits and decimals before their values.
    SetUnitOptions(FProfCfgFile->CfgUnits.TipSysUnits);
    RenewByLayerColors(*this, FLayTable);
    ShowControlValues(CfgToControlValues(*FProfCfgFile));
    LoadUnitsPage();
    LoadBandGrids();
    // The layers the CAD drawing handed over, then the configuration's rows.
    // A file that cannot be emptied would hand the same list to a later task.
    const TJoinLayerItems join = LoadJoinLayerItems(ProgramRun().files.tempExchangeFile);
    // Without layers from the drawing the grid keeps the layer choices it has.
    if (!join.Layers.isEmpty())
        FJoinGrid->SetLayerItems(join.Layers);
    if (!join.Emptied)
        CurrentMessageSink().showCannotSave(ProgramRun().files.tempExchangeFile);
    FJoinGrid->SetRows(JoinListToRows(FProfCfgFile->CfgLstJoin));
    ShowOmittedCodeHints();
    UpdateOmittedCodeTools();
    // The rules read the controls, so they can only be applied after ShowControlValues has filled
    // them.
    ApplyEnableRules();
    FSheets->Load(*FProfCfgFile);
}

// Makes the four buttons under the list. FCodOmisButtons holds them in the order add, delete, up,
// down, and UpdateOmittedCodeTools relies on these places.
QWidget* TFormCfgProf::MakeOmittedCodeTools(QListWidget* list, QWidget* parent) {
    const FormBuilder make(this);
    auto* toolbar = make.in(parent).make<QWidget>("ToolBarPlanLstCod");
    auto* layout = new QHBoxLayout(toolbar);
    layout->setContentsMargins(0, 0, 0, 0);
    const char* names[] = {"Add", "Del", "Up", "Down"};
    const QString texts[] = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("\u2191"),
                             QStringLiteral("\u2193")};
    for (int i = 0; i < 4; ++i) {
        FCodOmisButtons[i] = make.in(toolbar).make<QToolButton>(
            (QByteArray("ToolButtonPlanLstCod_") + names[i]).constData());
        FCodOmisButtons[i]->setText(texts[i]);
        FCodOmisButtons[i]->setAutoRaise(true);
        layout->addWidget(FCodOmisButtons[i]);
    }
    layout->addStretch(1);
    // Every action works on the items and puts the list back with its selection.
    const auto act = [this, list](const std::function<int(QStringList&, int)>& action) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        // The action gets the texts and the current row, which is -1 when no row is chosen. It
        // changes the texts in place and returns the row to select afterwards.
        const int selected = action(items, list->currentRow());
        list->clear();
        list->addItems(items);
        list->setCurrentRow(selected);
        // clear() destroyed the old items together with their tool tips, so the hints are made
        // anew, and the buttons follow the new selection.
        ShowOmittedCodeHints();
        UpdateOmittedCodeTools();
    };
    connect(FCodOmisButtons[0], &QToolButton::clicked, this, [this, act] {
        QString answer;
        if (!InputQueryDlg(this, QStringLiteral("Sorvan"), FSintCod, answer, 0, 0))
            return;
        // The answer may be refused: an empty code means there is nothing to add, and the list is
        // left untouched.
        const QString code = OmittedCodeToAdd(answer);
        if (!code.isEmpty())
            act([&code](QStringList& items, int) {
                items << code;
                // The code goes to the end and becomes the selection: with three codes before it,
                // the new one is row 3.
                return int(items.size()) - 1;
            });
    });
    connect(FCodOmisButtons[1], &QToolButton::clicked, this, [act] {
        act([](QStringList& items, int at) { return DeleteCodeListItem(items, at); });
    });
    connect(FCodOmisButtons[2], &QToolButton::clicked, this, [act] {
        // The step is -1 for one row up; the button after this one passes 1 for one row down.
        act([](QStringList& items, int at) { return MoveCodeListItem(items, at, -1); });
    });
    connect(FCodOmisButtons[3], &QToolButton::clicked, this, [act] {
        act([](QStringList& items, int at) { return MoveCodeListItem(items, at, 1); });
    });
    connect(list, &QListWidget::currentRowChanged, this, [this] { UpdateOmittedCodeTools(); });
    return toolbar;
}

// Gives the row buttons of the code list, the join grid and both band grids their icons. It must
// run after FAssocVIL has brought FRowImages to the density and style, because the pictures and
// the button size are taken from that list.
void TFormCfgProf::ShowRowButtonIcons() {
    const TVirtualImageList& images = FRowImages;
    TVirtualImageList disabled;
    MakeDisabledVirtualImageList(&images, &disabled, images.DisabledGrayscale,
                                 images.DisabledOpacity);
    const QSize side(images.Width, images.Height);
    // The list holds the four images in the buttons' order.
    const char* const kinds[] = {"Add", "Del", "Up", "Down"};
    // Button names are put together from bar and kind, as ToolButtonPL_SelRub and Add give
    // ToolButtonPL_SelRubAdd. A name without a button is passed over, and the loop stops at the
    // images the list holds, so with an empty list the buttons keep their texts.
    for (const char* bar : {"ToolButtonPlanLstCod_", "ToolButtonLstMJoin_", "ToolButtonPL_SelRub",
                            "ToolButtonPT_SelRub"})
        for (int i = 0; i < std::min(int(std::size(kinds)), images.Count()); ++i) {
            auto* button = findChild<QToolButton*>(QLatin1String(bar) + QLatin1String(kinds[i]));
            if (!button)
                continue;
            QIcon icon(QPixmap::fromImage(images.Image(i)));
            icon.addPixmap(QPixmap::fromImage(disabled.Image(i)), QIcon::Disabled);
            button->setIconSize(side);
            button->setIcon(icon);
        }
}

// Shows a code's translation as its tool tip when it differs from the code itself. Otherwise the
// tip is cleared, because one from an earlier code file may still be there.
void TFormCfgProf::ShowOmittedCodeHints() {
    for (int i = 0; i < FListCodOmis->count(); ++i) {
        QListWidgetItem* item = FListCodOmis->item(i);
        QString translated;
        int degree = 0;
        FCodTable.TradCod(item->text(), translated, degree);
        item->setToolTip(translated != item->text() ? translated : QString());
    }
}

// The add button at index 0 is not touched here, since adding needs no selected row.
void TFormCfgProf::UpdateOmittedCodeTools() {
    const TCodeListButtons buttons =
        CodeListButtons(FListCodOmis->count(), FListCodOmis->currentRow());
    FCodOmisButtons[1]->setEnabled(buttons.Delete);
    FCodOmisButtons[2]->setEnabled(buttons.MoveUp);
    FCodOmisButtons[3]->setEnabled(buttons.MoveDown);
}

// Puts the edit into a row with its "..." button and, where the table names one, the editor
// button. The edit must already carry its object name, because that name finds its entry in
// FileChoosers.
QWidget* TFormCfgProf::MakeFileChooser(QLineEdit* edit, QWidget* parent) {
    const TFileChooser& chooser = *FindFileChooser(edit->objectName().toStdString());
    const FormBuilder make(this);
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    edit->setParent(box);
    layout->addWidget(edit, 1);
    auto* open = make.in(box).make<QToolButton>(chooser.openButton);
    open->setText(QStringLiteral("..."));
    layout->addWidget(open);
    connect(open, &QToolButton::clicked, this, [this, edit] { ChooseFile(edit); });
    if (chooser.editButton) {
        auto* editor = make.in(box).make<QToolButton>(chooser.editButton);
        editor->setText(QStringLiteral("Editare"));
        layout->addWidget(editor);
        connect(editor, &QToolButton::clicked, this, [this, edit] { EditDefinitionFile(edit); });
    }
    return box;
}

// Lets the user pick a file, starting from the one the edit names. A cancelled dialog returns
// early, and a refused file is reported and leaves the edit's text as it was. An accepted one is
// stored as a block name or as a name relative to the program folder.
void TFormCfgProf::ChooseFile(QLineEdit* edit) {
    CloseFormFindReplace();
    const TFileChooser& chooser = *FindFileChooser(edit->objectName().toStdString());
    const QString extension = QString::fromLatin1(chooser.extension);
    const bool block = extension == QStringLiteral(".dwg");
    QString fileName = edit->text().trimmed();
    if (block)
        fileName =
            BlockChooserStartFile(ResolveInProgramFolder(ProgramFolder(), BlockFileName(fileName)));
    else
        fileName = ResolveInProgramFolder(ProgramFolder(), fileName);
    QString folder = QFileInfo(fileName).absolutePath();
    // With no file named, or a folder that does not exist, the dialog starts in the program
    // folder.
    if (fileName.isEmpty() || !QFileInfo(folder).isDir())
        folder = ProgramFolder();
    int filterIndex = 1;
    const auto* label = findChild<QLabel*>(QStringLiteral("Label") + edit->objectName());
    // The title of a definition file's dialog is made from the field's caption, found as "Label"
    // plus the edit's name. Blocks and edits without a label get the general title.
    const QString title =
        block || !label ? BlockChooserTitle() : DefinitionChooserTitle(label->text());
    if (!RunFileDialog(nullptr, fileName, filterIndex, ChooserFilters(extension), title, folder,
                       false, false))
        return;
    // A message number of 0 means the file was accepted.
    if (const int message = ChosenFileMessage(fileName, extension); message != 0) {
        ShowErr(message, extension);
    } else if (block) {
        edit->setText(ChosenBlockName(ProgramFolder(), fileName));
    } else {
        edit->setText(ProgramRelativeName(ProgramFolder(), fileName));
        // The tables must follow the new name at once, and setText does not report a finished
        // edit. This covers the .rtb, .cod and .lay files; the .lin file has neither an editor nor
        // a table here and is passed by.
        if (chooser.editButton || extension == QStringLiteral(".rtb"))
            DefinitionFileChanged(edit);
    }
    edit->selectAll();
}

// Opens the editor for the file the edit names and reads the file again when the editor returns.
// Nothing happens when no editors are registered, and an empty edit gives a message and gets the
// focus.
void TFormCfgProf::EditDefinitionFile(QLineEdit* edit) {
    TCfgDefinitionEditors* editors = CfgDefinitionEditors();
    const QString text = edit->text().trimmed();
    const QString name = edit->objectName();
    if (!editors)
        return;
    if (text.isEmpty()) {
        ShowErr(EmptyDefinitionFileMessage(name.toStdString()), QString());
        edit->setFocus();
        return;
    }
    const QString file =
        QFileInfo(ResolveInProgramFolder(ProgramFolder(), text)).absoluteFilePath();
    if (name == QStringLiteral("EditFis_Rtb")) {
        // The rows' bands are noted as indexes while the table still holds the old names; after
        // the editor has changed the file the rows could no longer be matched by name.
        QList<int> indexes[2];
        for (int i = 0; i < 2; ++i)
            indexes[i] = RememberBandIndexes(FBandGrids[i]->Rows(), i == 0, FRtbTable);
        editors->ShowEditRtb(file);
        FRtbTable.LoadRubFile(file);
        for (int i = 0; i < 2; ++i)
            RecaptionBandGrid(i, indexes[i]);
        emit SampleRefreshRequested(TCfgSample::Longitudinal, false);
        emit SampleRefreshRequested(TCfgSample::CrossSection, false);
        return;
    }
    if (name == QStringLiteral("EditFis_Cod"))
        editors->ShowEditCod(file);
    else
        editors->ShowEditLay(file);
    // The name in the edit is the same as before, but the file's content may not be, so the reload
    // is asked for explicitly.
    DefinitionFileChanged(edit);
}

// Reloads the one table that depends on this edit and renews what shows it: band rows with both
// drawings, code hints with the longitudinal drawing, or layer colours with the cross-section
// labels. Edits with other names change nothing.
void TFormCfgProf::DefinitionFileChanged(QLineEdit* edit) {
    const QString file = ResolveInProgramFolder(ProgramFolder(), edit->text().trimmed());
    const QString name = edit->objectName();
    if (name == QStringLiteral("EditFis_Rtb")) {
        ReloadBandTable();
    } else if (name == QStringLiteral("EditFis_Cod")) {
        try {
            FCodTable.LoadCodFile(file);
        } catch (const std::exception&) {
            // An unreadable code file leaves no translations.
        }
        ShowOmittedCodeHints();
        emit SampleRefreshRequested(TCfgSample::Longitudinal, false);
    } else if (name == QStringLiteral("EditFis_Lay")) {
        // Stored at once, not only on OK: the previews reach this configuration object through
        // their Cfg source, so the new name has to be in it before the refresh below.
        FProfCfgFile->CfgFile.DFlay = edit->text().trimmed();
        FLayTable = TLayTable();
        FLayTable.LoadLayFile(file);
        RenewByLayerColors(*this, FLayTable);
        emit SampleRefreshRequested(TCfgSample::CrossSectionLabels, false);
    }
}

// Reads the band table again under the rows already in the grids. The indexes must be taken before
// the table is replaced, the rows renamed after it is loaded, and the drawings refreshed last, as
// they read both rows and table.
void TFormCfgProf::ReloadBandTable() {
    QList<int> indexes[2];
    for (int i = 0; i < 2; ++i)
        indexes[i] = RememberBandIndexes(FBandGrids[i]->Rows(), i == 0, FRtbTable);
    FRtbTable = TRtbTable();
    FRtbTable.LoadRubFile(ResolveInProgramFolder(
        ProgramFolder(), findChild<QLineEdit*>(QStringLiteral("EditFis_Rtb"))->text().trimmed()));
    for (int i = 0; i < 2; ++i)
        RecaptionBandGrid(i, indexes[i]);
    emit SampleRefreshRequested(TCfgSample::Longitudinal, false);
    emit SampleRefreshRequested(TCfgSample::CrossSection, false);
}

// Renames the rows of one grid, 0 for longitudinal and 1 for cross sections, in the language
// chosen on its page. The indexes are in row order and say which band each row stands for, so rows
// keep their bands while their names change.
void TFormCfgProf::RecaptionBandGrid(int grid, const QList<int>& indexes) {
    const bool isPL = grid == 0;
    // Taken from the control, because the configuration may still hold the language of the last
    // load.
    const int language = ControlValues()
                             .value(isPL ? QStringLiteral("ComboBoxPL_CapTabLimba")
                                         : QStringLiteral("ComboBoxPT_CapTabLimba"))
                             .toInt();
    TRubList items;
    if (isPL)
        FRtbTable.FillRubListPL(items, language, BandTextColor(), int(clGradientActiveCaption));
    else
        FRtbTable.FillRubListPT(items, language, BandTextColor(), int(clGradientActiveCaption));
    FBandGrids[grid]->SetBandItems(items);
    FBandGrids[grid]->Recaption(indexes, language, FRtbTable);
}

// The style's text colour as the grids take it (their cells' palette).
int TFormCfgProf::BandTextColor() const {
    return int(QColorToColor(QApplication::palette().color(QPalette::Text)));
}

// Fills both grids from the configuration. The drop-down items and the cell formats for the unit
// system are set before the rows that use them. Unlike RecaptionBandGrid it takes the languages
// from the configuration, which is the source of everything shown here.
void TFormCfgProf::LoadBandGrids() {
    const TCfgRubRec& bands = FProfCfgFile->CfgRub;
    const int language[2] = {FProfCfgFile->CfgPL.LmbCapTab, FProfCfgFile->CfgPT.LmbCapTab};
    for (int i = 0; i < 2; ++i) {
        const bool isPL = i == 0;
        TRubList items;
        if (isPL)
            FRtbTable.FillRubListPL(items, language[i], BandTextColor(),
                                    int(clGradientActiveCaption));
        else
            FRtbTable.FillRubListPT(items, language[i], BandTextColor(),
                                    int(clGradientActiveCaption));
        FBandGrids[i]->SetBandItems(items);
        FBandGrids[i]->SetBandCellFormats(FProfCfgFile->CfgUnits.TipSysUnits);
        TBandGridRows rows;
        // The longitudinal bands are kept as two lists but shown joined in one grid;
        // GridToBandList separates them again in StoreBandGrids.
        BandListToGrid(isPL ? bands.LstRubPL1 + bands.LstRubPL2 : bands.LstRubPT, language[i], isPL,
                       FRtbTable, rows);
        FBandGrids[i]->SetRows(rows);
    }
}

// Writes both grids back into the configuration's band lists. Rows that do not fit are left out
// and named in a single warning: row 3 of the first grid and row 1 of the second give "PL 3, PT
// 1". The warning does not stop the saving.
void TFormCfgProf::StoreBandGrids() {
    TCfgRubRec& bands = FProfCfgFile->CfgRub;
    // The sizes are read in the unit system the units page shows now.
    const int unitSystem = ControlValues().value(QStringLiteral("RadioGroupUnitatiTip")).toInt();
    QStringList lost;
    for (int i = 0; i < 2; ++i) {
        const bool isPL = i == 0;
        TBandListTexts texts;
        GridToBandList(FBandGrids[i]->Rows(), isPL, FRtbTable, unitSystem, texts);
        if (isPL) {
            bands.LstRubPL1 = texts.List1;
            bands.LstRubPL2 = texts.List2;
        } else {
            bands.LstRubPT = texts.List1;
        }
        for (int row : texts.Dropped)
            lost << QStringLiteral("%1 %2")
                        .arg(isPL ? QStringLiteral("PL") : QStringLiteral("PT"))
                        .arg(row);
    }
    if (lost.isEmpty())
        return;
    // Warning 707, a line this program adds to the language file.
    const QString rows = lost.join(QStringLiteral(", "));
    QString text = ProgLangFile().GetTxtMsgAtent(707, rows);
    // A language file without this line gives a blank text, and the built-in one takes its place.
    if (text.trimmed().isEmpty())
        text = QStringLiteral("The band rows %1 do not fit into the configuration and will not be "
                              "saved!")
                   .arg(rows);
    ShowMsgWarning(text, false, this, false);
}

// Enables or disables controls by rules worked out from all the present values, together with the
// label named after each control. Names without a widget are skipped.
void TFormCfgProf::ApplyEnableRules() {
    const QHash<QString, bool> enabled = CfgEnabledControls(ControlValues());
    for (auto it = enabled.cbegin(); it != enabled.cend(); ++it) {
        if (auto* control = findChild<QWidget*>(it.key()))
            control->setEnabled(it.value());
        if (auto* label = findChild<QLabel*>(QStringLiteral("Label") + it.key()))
            label->setEnabled(it.value());
    }
}

// Connects each control of CfgRefreshMatrix() to ControlChanged with the signal that suits its
// type. Radio groups, check boxes, combo boxes and typed text use signals that only the user sets
// off, so loading values stays quiet there; a spin box's valueChanged also comes when
// ShowControlValues sets a new number.
void TFormCfgProf::ConnectRefreshes() {
    for (const TCfgRefreshRule& rule : CfgRefreshMatrix()) {
        const QString name = ObjectName(rule.control);
        // The rule is kept by reference, so the table returned by CfgRefreshMatrix() has to
        // outlive the form.
        const auto changed = [this, &rule] { ControlChanged(rule); };
        // The order of the tests counts: the group is looked for under its own derived name, and
        // TEditReal comes before QLineEdit because it is one itself. A number is thus reported
        // when its edit is finished, while a text without onLeave is reported at every key.
        if (auto* group = findChild<QButtonGroup*>(ButtonGroupName(rule.control)))
            connect(group, &QButtonGroup::idClicked, this, changed);
        else if (auto* check = findChild<QCheckBox*>(name))
            connect(check, &QCheckBox::clicked, this, changed);
        else if (auto* spin = findChild<QSpinBox*>(name))
            connect(spin, &QSpinBox::valueChanged, this, changed);
        else if (auto* combo = findChild<QComboBox*>(name))
            connect(combo, &QComboBox::activated, this, changed);
        else if (auto* real = findChild<TEditReal*>(name))
            connect(real, &QLineEdit::editingFinished, this, changed);
        else if (auto* edit = findChild<QLineEdit*>(name); edit && rule.onLeave)
            connect(edit, &QLineEdit::editingFinished, this, changed);
        else if (edit)
            connect(edit, &QLineEdit::textEdited, this, changed);
    }
}

// Carries out what one rule asks for. The refresh comes last, so that the sample is drawn with the
// enabled states, band names and font flags already brought up to date.
void TFormCfgProf::ControlChanged(const TCfgRefreshRule& rule) {
    if (rule.dependencies)
        ApplyEnableRules();
    if (rule.recaptionBands) {
        // The rows keep their bands; the drop-down's items were the old
        // language's, so the bands are read by their objects.
        const int grid = rule.sample == TCfgSample::Longitudinal ? 0 : 1;
        QList<int> indexes;
        for (const TBandGridRow& row : FBandGrids[grid]->Rows())
            indexes << BandGridRowIndex(row, grid == 0, FRtbTable);
        RecaptionBandGrid(grid, indexes);
    }
    if (rule.markFontFlags) {
        // The start and end texts are tested separately against the same font, whose name is first
        // taken out of the stored "name;file" text. The two flags go straight into the
        // configuration, without waiting for OK.
        const TCfgControlValues values = ControlValues();
        const QString face = TFontLst::GetFontNameFromNameAndFile(
            values.value(QStringLiteral("ComboBoxPL_DrawMarkFont")).toString());
        TCfgPLRec& pl = FProfCfgFile->CfgPL;
        pl.ChgFontStartMark = FontLacksGlyphs(
            face, values.value(QStringLiteral("EditPL_DrawMarkTxtStart")).toString());
        pl.ChgFontEndMark =
            FontLacksGlyphs(face, values.value(QStringLiteral("EditPL_DrawMarkTxtEnd")).toString());
    }
    emit SampleRefreshRequested(rule.sample, rule.zoomToExtents);
}

// Copies into the existing object instead of replacing it, because the model menu was given its
// address.
void TFormCfgProf::SetProfCfgFile(const TProfCfgFile& value) {
    FProfCfgFile->CopyFrom(value);
    ReloadCfg();
}

// The controls come first, since the previews take their values from them.
void TFormCfgProf::ReloadCfg() {
    LoadCfgToControls();
    FPreviews->ApplyCfgToPreviews();
}

// Gives the previews functions instead of values, so each call reads the form as it is at that
// moment, unsaved edits included. The functions hold the form's pointer, so FPreviews must be gone
// before the form's members are; the destructor sees to that.
void TFormCfgProf::MakePreviews() {
    TCfgPreviewSources sources;
    sources.Values = [this] { return ControlValues(); };
    sources.BandList = [this](TCfgSample sample, TLstTabRub& list) {
        const int grid = sample == TCfgSample::Longitudinal ? 0 : 1;
        const int unitSystem =
            ControlValues().value(QStringLiteral("RadioGroupUnitatiTip")).toInt();
        // The band sizes are read in the unit system chosen on the form now, not in the one the
        // configuration was loaded with.
        GridToTabRubList(FBandGrids[grid]->Rows(), grid == 0, FRtbTable, unitSystem, list);
    };
    sources.Cfg = [this]() -> const TProfCfgFile& { return *FProfCfgFile; };
    FPreviews = std::make_unique<TCfgProfPreviews>(this, std::move(sources));
    connect(this, &TFormCfgProf::SampleRefreshRequested, this,
            [this](TCfgSample sample, bool zoom) { FPreviews->Refresh(sample, zoom); });
}

// Reads the control of every field into a map, unchecked and without touching the configuration.
// Each row of CfgFieldTable() must have a control of its stated kind, because the lookups are
// dereferenced without a test; so this cannot be called before CreateControls is through.
TCfgControlValues TFormCfgProf::ControlValues() const {
    TCfgControlValues values;
    for (const CfgFieldBinding& field : CfgFieldTable()) {
        const QString name = ObjectName(field.control);
        QVariant value;
        switch (field.kind) {
        case CfgControlKind::Real:
            value = findChild<TEditReal*>(name)->ValueReal();
            break;
        case CfgControlKind::Integer:
            value = findChild<QSpinBox*>(name)->value();
            break;
        case CfgControlKind::Check:
            value = findChild<QCheckBox*>(name)->isChecked();
            break;
        case CfgControlKind::Text:
            value = findChild<QLineEdit*>(name)->text();
            break;
        case CfgControlKind::Index:
            // Qt reports -1 when nothing is chosen; that is read as 0, the first item, here and
            // for combo boxes.
            if (auto* group = findChild<QButtonGroup*>(ButtonGroupName(field.control)))
                value = std::max(group->checkedId(), 0);
            else
                value = std::max(findChild<QComboBox*>(name)->currentIndex(), 0);
            break;
        case CfgControlKind::Font: {
            const auto* combo = findChild<QComboBox*>(name);
            // The item's data is taken, not the text shown, because the data holds the stored
            // "name;file" form.
            value = combo->currentData().toString();
            break;
        }
        case CfgControlKind::List: {
            QStringList items;
            const auto* list = findChild<QListWidget*>(name);
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
            value = items;
            break;
        }
        }
        values.insert(name, value);
    }
    return values;
}

// The reverse of ControlValues. The map should hold every field: a missing name gives an empty
// variant, which shows as 0, an empty text, an unchecked box or the first item.
void TFormCfgProf::ShowControlValues(const TCfgControlValues& values) {
    for (const CfgFieldBinding& field : CfgFieldTable()) {
        const QString name = ObjectName(field.control);
        const QVariant value = values.value(name);
        switch (field.kind) {
        case CfgControlKind::Real:
            findChild<TEditReal*>(name)->SetValueReal(value.toDouble());
            break;
        case CfgControlKind::Integer:
            findChild<QSpinBox*>(name)->setValue(value.toInt());
            break;
        case CfgControlKind::Check:
            findChild<QCheckBox*>(name)->setChecked(value.toBool());
            break;
        case CfgControlKind::Text:
            findChild<QLineEdit*>(name)->setText(value.toString());
            break;
        case CfgControlKind::Index:
            if (auto* group = findChild<QButtonGroup*>(ButtonGroupName(field.control))) {
                // A stored index without a button leaves the group's choice as it is.
                if (QAbstractButton* item = group->button(value.toInt()))
                    item->setChecked(true);
            } else {
                findChild<QComboBox*>(name)->setCurrentIndex(value.toInt());
            }
            break;
        case CfgControlKind::Font:
            SelectFontItem(*findChild<TFontTypeCombo*>(name), value.toString());
            break;
        case CfgControlKind::List: {
            auto* list = findChild<QListWidget*>(name);
            list->clear();
            list->addItems(value.toStringList());
            break;
        }
        }
    }
}

// Takes all pages into FProfCfgFile and returns whether the checks passed. After a failure it
// opens the page at fault and puts the focus on its control. The bands and sheets have then
// already been stored in the object, but nothing has been written to the file.
bool TFormCfgProf::ReadControlsToCfg() {
    StoreBandGrids();
    FSheets->Collect(*FProfCfgFile);
    TCfgControlValues values = ControlValues();
    TCfgCollectContext context;
    context.ProgramFolder = ProgramFolder();
    context.NoShow = &FSettings.NoShow;
    context.Ports = this;
    context.JoinRows = FJoinGrid->Rows();
    // The leading :: calls the free function; without it the name would mean this method. The
    // values go in by reference, so the checks can complete them.
    const TCfgCheckResult result = ::ReadControlsToCfg(values, *FProfCfgFile, context);
    // The names the checks completed show in their edits.
    for (const char* name : {"EditFis_Cod", "EditFis_Lay"})
        findChild<QLineEdit*>(QString::fromLatin1(name))
            ->setText(values.value(QString::fromLatin1(name)).toString());
    if (result.Ok)
        return true;
    // The page is opened before the focus is set, because a control on a hidden page could not
    // show it.
    SelectPage(result.Page);
    if (auto* control = findChild<QWidget*>(result.Focus); control && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFormCfgProf::ShowErr(int nr, const QString& text) {
    ShowErrNr(nr, text, false);
}

void TFormCfgProf::ShowAtent(int nr) {
    ShowAtentNr(nr, QString(), false, false);
}

int TFormCfgProf::ConfirmOnce(int nr, const QString& text, bool& dontAskAgain) {
    return ConfirmNrOnce(nr, text, true, dontAskAgain);
}

// Leads the user to two clashing rows: opens the page, selects the second row and scrolls so that
// the two rows can be seen. With an unknown grid name only the page is opened.
void TFormCfgProf::ShowDuplicateRows(int page, const QString& grid, int first, int second) {
    SelectPage(page);
    auto* control = findChild<TXStringGrid*>(grid);
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    control->SelectRow(second, true);
    // A page shown for the first time may need more room than the form gave
    // it: the form and the page take their final places before it scrolls.
    SettlePendingLayouts();
    ScrollBoxShowGridRows(FScrollBoxes[CfgProfPageOf(page)], control, first, second);
}

// Remembers the three definition files as they are now. When the form ends without OK, the
// destructor puts back those that changed meanwhile.
void TFormCfgProf::BackUpDefinitionFiles() {
    for (const char* name : {"EditFis_Rtb", "EditFis_Cod", "EditFis_Lay"})
        FBackups.Remember(ResolveInProgramFolder(
            ProgramFolder(), findChild<QLineEdit*>(QString::fromLatin1(name))->text()));
}

// Keeps the checked button and the visible page in step, so pages should be changed through here
// and not on the stack directly. The index may come from stored settings; CfgProfPageOf turns it
// into the page used, whose button is then taken without a test.
void TFormCfgProf::SelectPage(int AIndex) {
    const int page = CfgProfPageOf(AIndex);
    FCategoryButtons->button(page)->setChecked(true);
    CloseFormFindReplace();
    // The sheets page's legends fold when the page is left.
    if (FPageControlOpt->currentIndex() == SheetsPage && page != SheetsPage)
        ForceMinimizeLegends(FPageControlOpt->widget(SheetsPage));
    FPageControlOpt->setCurrentIndex(page);
}

int TFormCfgProf::CurrentPage() const {
    return FPageControlOpt->currentIndex();
}

// Null when the stack shows no page, so callers test the result before they use the scroll bars.
QScrollArea* TFormCfgProf::CurrentScrollBox() const {
    const int page = CurrentPage();
    return page >= 0 && page < CfgProfPageCount ? FScrollBoxes[page] : nullptr;
}

// Saves and closes, or returns with the form still open at the first obstacle: a configuration
// that could not be read, a refusal to overwrite one read in part, a failed check or a failed
// write. The reply and the result are set only after the file has been written.
void TFormCfgProf::ButtonOKClick() {
    CloseFormFindReplace();
    // The control being edited ends its edit first.
    if (FButtonOK->isVisible())
        FButtonOK->setFocus(Qt::OtherFocusReason);
    // The controls were filled from defaults in this case, and writing them would replace a file
    // whose content nobody has seen.
    if (!FCfgUnreadKept.isEmpty()) {
        ShowMsgWarning(FCfgUnreadKept, false, this, false);
        return;
    }
    if (FCfgReadInPart && ShowMsgConfirm(FillPlaceholder(FisUtilMsg::SaveOverReadInPart,
                                                         ProgramRun().files.configFile),
                                         true, false, false, false) != MsgResultYes)
        return;
    if (!ReadControlsToCfg())
        return;
    // A configuration that cannot be written keeps the form open, with the
    // cannot-save message, and leaves no reply.
    if (!FProfCfgFile->WriteCfgToFile(ProgramRun().files.configFile))
        return;
    ProgramRun().replyText = QStringLiteral("(SetProfCfg)");
    // Only OK takes the newly chosen style over. FormClose stores FSettings after Cancel as well,
    // and then it still holds the style set when the form was opened.
    FSettings.VclStyle = ActiveStyleName();
    FModalExit = mrOk;
    done(mrOk);
}

// The settings are gathered before the base class ends the dialog, because they are read from the
// window and its controls.
void TFormCfgProf::done(int result) {
    FormClose();
    ProgramForm::done(result);
}

// Cancel while the find/replace window shows closes only that window.
void TFormCfgProf::ButtonCancelClick() {
    if (!CloseFormFindReplace())
        done(FModalExit);
}

// Plain Escape goes the way of the Cancel button, so an open find/replace window is closed first
// and the form stays. Escape with a modifier key is left to the base class.
void TFormCfgProf::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ButtonCancelClick();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        ShowPageHelp();
        return;
    }
    ProgramForm::keyPressEvent(event);
}

// Gathers position, page, scroll positions, pane heights and column widths into FSettings and
// stores them. It runs from done() for every result, so the layout is remembered after Cancel too,
// while the configuration itself is not touched here.
void TFormCfgProf::FormClose() {
    CloseFormFindReplace();
    GetFormNormalBounds(this, FSettings.WindowState, FSettings.Bounds);
    FSettings.LastPagActiv = FCategoryButtons->checkedId();
    if (QScrollArea* box = CurrentScrollBox()) {
        FSettings.ScrollPosVert = box->verticalScrollBar()->value();
        FSettings.ScrollPosHorz = box->horizontalScrollBar()->value();
    }
    FSettings.LeftBtnWidth = FSplitViewOptLeft->width();
    FSettings.PreviewColor = FColorBtnGen_SelCulPrev->SelectedColor();
    FSettings.HeightPrevPL = FPreviews->PaneHeight(1);
    FSettings.HeightPrevPT = FPreviews->PaneHeight(2);
    for (std::size_t grid = 0; grid < FSettings.GridCols.size(); ++grid)
        FSettings.GridCols[grid] = FBandGrids[grid]->ColumnWidths();
    // FShownSettings still describes the form as it was opened, FSettings as it is now.
    WriteUserChoices(ProgramRun().files.settingsFile, FShownSettings, FSettings);
    {
        // The inner scope ends the settings file object before other windows are told to read
        // again.
        TIniFis ini(ProgramRun().files.settingsFile, false, true);
        FSettings.Apply(ini, pixelsPerInch());
    }
    // Open preview windows read the configuration again.
    if (PrevProfWindowExists())
        BroadcastPrevProfReload(FWindow ? FWindow->handle() : MainFormOrApplicationWindow());
}

// Applies the style the user picked. From here until the next paint FChangeStyleInUse is set and
// the previews do not draw; another choice made in that time is turned down and the box goes back
// to the style in use.
void TFormCfgProf::ComboBoxVclStylesChange(const QString& name) {
    if (name == ActiveStyleName())
        return;
    if (FChangeStyleInUse) {
        const QSignalBlocker block(FComboBoxVclStyles);
        FComboBoxVclStyles->setCurrentText(ActiveStyleName());
        return;
    }
    FChangeStyleInUse = true;
    FPreviews->SetStopPaint(true);
    ApplyVclStyle(this, name);
    // Frames, icons and grid colours depend on the style as well as on the density, so the whole
    // layout is applied again at the same density.
    ApplyLayoutForPPI(pixelsPerInch());
    // The band names of the predefined rows take the style's text colour.
    for (int grid = 0; grid < 2; ++grid)
        RecaptionBandGrid(grid,
                          RememberBandIndexes(FBandGrids[grid]->Rows(), grid == 0, FRtbTable));
    // Asks for the paint that ends the change; paintEvent clears the flag and lets the previews
    // draw again.
    update();
}

void TFormCfgProf::paintEvent(QPaintEvent* event) {
    // The style change ends with the form's first paint in the new style.
    if (FChangeStyleInUse)
        FPreviews->SetStopPaint(false);
    FChangeStyleInUse = false;
    ProgramForm::paintEvent(event);
}

// Sets what depends on the density or the style. It runs at construction, at each activation and
// after a change of style or density, so the sizes are worked out afresh from ToPPI and the form's
// font and never from the result of an earlier call. The grids, previews, sheets and FAssocVIL
// must exist.
void TFormCfgProf::ApplyLayoutForPPI(int ToPPI) {
    const TIniFonts& fonts = ProgIniFonts();
    SetScreenFontsPPI(ToPPI, fonts.WinFontSize(), fonts.OptFontSize(), fonts.WinFontSize());
    // Category buttons twice the font's height; page headings one point
    // larger and bold.
    const int fontHeight = QFontMetrics(font()).height();
    for (QAbstractButton* button : FCategoryButtons->buttons())
        button->setFixedHeight(2 * fontHeight);
    QFont heading = font();
    // A font set in points reports a pixel size of -1 and is enlarged in points. One point is
    // ToPPI / 72 pixels: 1 at 96 after rounding, 2 at 144.
    if (heading.pixelSize() > 0)
        heading.setPixelSize(heading.pixelSize() + MulDiv(1, ToPPI, 72));
    else
        heading.setPointSizeF(heading.pointSizeF() + 1);
    heading.setBold(true);
    for (QLabel* label : FPageHeadings)
        label->setFont(heading);
    // Section headings likewise, at every density.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->property("boldHeading").toBool())
            label->setFont(heading);
    // The pages' scroll boxes are bevelled under the desktop's style only.
    for (QScrollArea* box : FScrollBoxes) {
        box->setFrameShape(IsCustomStyleActive() ? QFrame::NoFrame : QFrame::StyledPanel);
        box->setFrameShadow(QFrame::Sunken);
    }
    // The designed minimum, as far as the work area of the form's monitor
    // leaves room for it (the pages scroll).
    const int room =
        MonitorOfWidget(this).workArea.height() - (frameGeometry().height() - height());
    // At twice the design density the minimum would be 1120. A work area of 1040 with a window
    // frame of 40 leaves 1000, and the smaller number is taken.
    setMinimumHeight(std::min(MulDiv(CfgProfMinHeight, ToPPI, DesignPixelsPerInch), room));
    FSplitViewOptLeft->setMinimumWidth(MulDiv(160, ToPPI, DesignPixelsPerInch));
    // Edits keep a usable width: a caption too long beside them puts them on
    // the next line.
    for (QScrollArea* box : FScrollBoxes)
        for (QLineEdit* edit : box->widget()->findChildren<QLineEdit*>()) {
            // The line edit inside a spin box is sized by the spin box and must not get a width of
            // its own.
            if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                continue;
            // The CSV separator and the "1:" before a scale.
            if (edit->maxLength() <= 2)
                edit->setFixedWidth(MulDiv(40, ToPPI, DesignPixelsPerInch));
            else
                edit->setMinimumWidth(MulDiv(130, ToPPI, DesignPixelsPerInch));
        }
    FitScaleFactorEdit();
    // The unit texts right of the number edits ("mm", "inch", ...) keep room
    // inside the page however narrow the column of the edits.
    const int unitRoom = fontMetrics().horizontalAdvance(QStringLiteral("inch")) +
                         MulDiv(8, ToPPI, DesignPixelsPerInch);
    for (QScrollArea* box : FScrollBoxes)
        for (QFormLayout* fields : box->widget()->findChildren<QFormLayout*>())
            fields->setContentsMargins(0, 0, unitRoom, 0);
    // The lists are converted first; the three calls after this take their pictures from them.
    FAssocVIL->ChangeAll(ToPPI);
    FPreviews->ShowZoomIcons();
    FSheets->ShowLegendIcons();
    ShowRowButtonIcons();
    for (TCfgBandGridPanel* grid : FBandGrids)
        grid->ApplyPPI(ToPPI);
    // The grids' cells, texts and headers in the style's colours, as the band
    // names that take its text colour.
    for (TXStringGrid* grid : findChildren<TXStringGrid*>())
        grid->FollowActiveStyle();
    for (QScrollArea* box : FScrollBoxes)
        AllScrollBoxResize(box, ToPPI);
    // Comes last, because the button column's minimum width and the frames set above count in the
    // form's minimum width.
    UpdateWidthConstraint();
}

// Measures what takes width besides the page content, for CfgProfMinWidth. The parts are read from
// the live widgets, so they follow the splitter, the style and the density.
TCfgWidthParts TFormCfgProf::WidthParts() const {
    TCfgWidthParts parts;
    parts.SplitViewWidth = FSplitViewOptLeft->width();
    const QMargins margins = layout()->contentsMargins();
    parts.SplitViewMarginLeft = margins.left();
    parts.SplitViewMarginRight = margins.right();
    parts.SplitterWidth = FSplitter->handleWidth();
    // The frame is on the left and on the right, hence twice.
    parts.PageControlBorders = 2 * FPageControlOpt->frameWidth();
    // The window's own borders: a frame 916 wide round an inside of 900 gives 16.
    parts.NonClientWidth = frameGeometry().width() - geometry().width();
    return parts;
}

// The minimum width is left alone while FStopChgConstr is set, as during a change of density, when
// widths are measured half-way. The style box is fitted in either case.
void TFormCfgProf::UpdateWidthConstraint() {
    if (!FStopChgConstr)
        setMinimumWidth(CfgProfMinWidth(WidthParts()));
    FitStyleCombo();
}

void TFormCfgProf::FitStyleCombo() {
    const int ppi = pixelsPerInch();
    // Measured in the box's own font. A name too wide for the box is shown in full as its tool
    // tip, otherwise the tip is removed.
    const int nameWidth =
        FComboBoxVclStyles->fontMetrics().horizontalAdvance(FComboBoxVclStyles->currentText());
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int boxWidth = FComboBoxVclStyles->width();
    FComboBoxVclStyles->setToolTip(StyleNameNeedsHint(nameWidth, boxWidth, scrollBar, ppi)
                                       ? FComboBoxVclStyles->currentText()
                                       : QString());
    FComboBoxVclStyles->view()->setMinimumWidth(StyleDropDownWidth(boxWidth, ppi));
}

// Takes the form to another density; one that is not positive or is already in use changes
// nothing. The minimum width is held back until the scaling is over and then set once.
void TFormCfgProf::ChangeDensity(int ToPPI) {
    const int from = pixelsPerInch();
    if (ToPPI <= 0 || ToPPI == from)
        return;
    FStopChgConstr = true;
    // On the way down the minimum sizes of the higher density would keep the form too large, so
    // they are lowered first. The layout is applied again after the scaling, when the fonts have
    // their new size.
    if (ToPPI < from)
        ApplyLayoutForPPI(ToPPI);
    scaleForPPI(ToPPI);
    ApplyLayoutForPPI(ToPPI);
    // Before the first activation the minimum width stays held back; FormActivate frees it.
    FStopChgConstr = !FActivated;
    UpdateWidthConstraint();
    FPreviews->DrawLabelSample();
}

void TFormCfgProf::ShowPageHelp() {
    ShowChmTopic(ProgLangFile().ChmFile(), CfgProfHelpTopic(FCategoryButtons->checkedId()),
                 QStringLiteral(".htm"));
}

// Serves the page stack and the content and viewport of each scroll box. Only an up or down turn
// of the wheel over a viewport is consumed; everything else goes on to the base class.
bool TFormCfgProf::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FPageControlOpt && event->type() == QEvent::Resize)
        FPreviews->LimitPaneHeights(FPageControlOpt->contentsRect().height(), pixelsPerInch());
    if (event->type() == QEvent::Resize)
        for (QScrollArea* box : FScrollBoxes)
            if (watched == box->viewport())
                AllScrollBoxResize(box, pixelsPerInch());
    if (event->type() == QEvent::MouseButtonPress)
        for (QScrollArea* box : FScrollBoxes)
            if (watched == box->widget()) {
                FocusControlSafe(box, false, TMousePlace::Left);
                if (box == FScrollBoxes[SheetsPage])
                    ForceMinimizeLegends(box);
            }
    if (event->type() == QEvent::Wheel)
        for (QScrollArea* box : FScrollBoxes)
            if (watched == box->viewport()) {
                const auto* wheel = static_cast<QWheelEvent*>(event);
                // A sideways turn is left to the box.
                if (wheel->angleDelta().y() == 0)
                    break;
                const QPoint at = wheel->globalPosition().toPoint();
                // A negative delta is a turn towards the user and is passed as true. Returning
                // true afterwards keeps the viewport from scrolling a second time.
                ScrollBoxUnderMouseWheelScroll(box, at.x(), at.y(), wheel->angleDelta().y() < 0);
                return true;
            }
    return ProgramForm::eventFilter(watched, event);
}

// At every activation the layout is applied again, in case fonts or style have changed;
// FormActivate runs only at the first, as it sets FActivated itself. The display freeze is
// released after both, so the first picture shows the finished form.
bool TFormCfgProf::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        ApplyLayoutForPPI(pixelsPerInch());
        if (!FActivated)
            FormActivate();
        FDisplayFreeze.reset();
        KeepAboveCadWindow();
    }
    // A move to a screen of the same density ends at once in ChangeDensity.
    if (event->type() == QEvent::ScreenChangeInternal)
        ChangeDensity(MonitorOfWidget(this).pixelsPerInch);
    return ProgramForm::event(event);
}

// Finishes at the first activation what needs the window on screen: its stored state, the minimum
// width, the first samples and the starting focus. Setting FActivated also lets rows added to the
// band grids scroll their page.
void TFormCfgProf::FormActivate() {
    RestoreFormWindowState(this, FSettings.WindowState);
    GetFormNormalBounds(this, FSettings.WindowState, FSettings.Bounds);
    FActivated = true;
    FStopChgConstr = false;
    // Queued, so that the modal message opens after the activation has been handled and not in the
    // middle of it.
    if (!FCfgUnreadKept.isEmpty())
        QMetaObject::invokeMethod(
            this, [this] { ShowMsgWarning(FCfgUnreadKept, false, this, false); },
            Qt::QueuedConnection);
    else if (FCfgReadInPart)
        QMetaObject::invokeMethod(
            this,
            [this] {
                ShowMsgWarning(
                    FillPlaceholder(FisUtilMsg::ReadInPart, ProgramRun().files.configFile), false,
                    this, false);
            },
            Qt::QueuedConnection);
    DrawZrefSample(findChild<QSpinBox*>(QStringLiteral("SpinEditUM_NrZecCotaRef"))->value());
    FSheets->Activate();
    UpdateWidthConstraint();
    FPreviews->FirstActivation();
    // Nothing has been edited yet: leaving a grid redraws no sample.
    for (TCfgBandGridPanel* grid : FBandGrids)
        grid->Grid()->Core().Modified = false;
    // The keys start on the category buttons.
    if (QAbstractButton* category = FCategoryButtons->checkedButton())
        category->setFocus(Qt::OtherFocusReason);
}

// Publishes the form's window and tells the CAD program about it. FWindow then supplies the handle
// for the reload broadcast in FormClose and makes the destructor clear the published window.
void TFormCfgProf::AnnounceWindow() {
    FWindow = PublishFormWindow(*this, u"TFormCfgProf");
    AnnounceFormToCad();
}

// The form is made the application's main form before it is announced and shown. The caller owns
// it, and destroying it is what puts changed definition files back after a cancel.
std::unique_ptr<QWidget> CreateFormCfgProf() {
    auto form = std::make_unique<TFormCfgProf>();
    ProgramForm::setMainForm(form.get());
    form->AnnounceWindow();
    ShowModeForm(*form);
    return form;
}
