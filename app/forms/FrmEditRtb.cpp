/*
 * Edits a file of report bands in two grids: the predefined bands above, fixed in number and kind,
 * and the user's added bands below. The constructor copies the program's RtbTable into FTable,
 * loads the file's lines over it and spreads the result over the grids. From then on the grids
 * hold the user's changes, and Save gathers them into a new table, writes the file and then
 * replaces FTable and RtbTable. FXStringGrid remembers the grid last entered, on which the shared
 * menu works. Closing the form stores its bounds, column widths and panel height in the settings
 * file.
 */
#include "FrmEditRtb.h"

#include "ChmHelp.h"
#include "ColorValues.h"
#include "ComboCellEditor.h"
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "EditCellEditor.h"
#include "FctStrMessages.h"
#include "FctStyle.h"
#include "FisLmb.h"
#include "FisLmbFonts.h"
#include "FisUtil.h"
#include "FormBuilder.h"
#include "FormPlacement.h"
#include "GridClipboard.h"
#include "GridColumns.h"
#include "GridFindReplace.h"
#include "HintWindowClass.h"
#include "LangSetup.h"
#include "MessageSink.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "MsgNr.h"
#include "MyIniFis.h"
#include "ProcAssocVIL.h"
#include "ProgramRun.h"
#include "ProjectFileRead.h"
#include "ScreenFonts.h"
#include "UtilComps.h"

#include <core/NewDefinitionFile.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// First name, second name and kind, in the order of the titles; the number column, column 0, has
// no entry here.
const std::vector<int> RtbDesignWidths{306, 306, 110};
constexpr int RtbDesignWidth = 820;
constexpr int RtbDesignHeight = 620;
// The title row plus one row per predefined band, so band i stands in grid row i + 1.
constexpr int RtbFixedRowCount = RubFixedCount + 1;
constexpr int UpperPanelMin = 130;
constexpr int LowerPanelMin = 150;
// Confirmations: create the missing file, delete the band, load the defaults.
constexpr int MsgCreateMissing = 500;
constexpr int MsgDeleteBand = 505;
constexpr int MsgLoadDefaults = 509;
constexpr int FindLine = 122;
constexpr int FindNextLine = 123;
constexpr int ReplaceLine = 124;
// First of five consecutive language lines, 132 to 136, in the order of the menu captions.
constexpr int MenuFirstLine = 132;

// The added bands' name columns: the style's selection colour as a light
// tint over its cells' colour, so that the style's text stays readable.
QColor AddedNamesColor(const QPalette& palette) {
    const QColor over = palette.color(QPalette::Highlight);
    const QColor under = palette.color(QPalette::Base);
    // Takes 35 percent of the way from the cell colour to the selection colour, per channel. With
    // 0 over 255 this gives 255 - 89 = 166, the division dropping the fraction. The result lies
    // between the two inputs, so it stays a valid channel value.
    const auto tint = [](int top, int bottom) { return bottom + (top - bottom) * 35 / 100; };
    return QColor(tint(over.red(), under.red()), tint(over.green(), under.green()),
                  tint(over.blue(), under.blue()));
}

void SetBoldFont(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

} // namespace

// The order of the steps matters: the texts are loaded before CreateControls uses them for titles
// and kinds, the images are made before AdjustToPPI hands them to the buttons, and the table is
// filled before TableToGrids shows it.
TFormEditRtb::TFormEditRtb(const QString& FileName, const TLangFile& lang, QWidget* owner)
    : TFileEditorForm(false, owner), FFileName(FileName), FLang(lang) {
    setObjectName(QStringLiteral("FormEditRtb"));
    // Tool tips show in the program's hint window.
    HintWindowClass::Install();
    setBorderStyle(TFormBorderStyle::bsSizeable);
    if (!lang.FileName().isEmpty())
        FTexts.Load(lang);
    SetEditorTitle(FTexts.EditorName, FileName);
    resize(RtbDesignWidth, RtbDesignHeight);
    const TIniFonts& fonts = ProgIniFonts();
    setFont(FormFontAtDensity(fonts.WinFontName(), fonts.WinFontSize(), pixelsPerInch()));
    CreateControls();
    CreateImages();
    AdjustToPPI(pixelsPerInch());
    FDisplayFreeze.emplace(this);
    if (!lang.FileName().isEmpty())
        ApplyLangTable(*this, EditRtbLangTable(), lang);
    // A copy, so that leaving by Cancel keeps the program's RtbTable as it was; ButtonSaveClick
    // writes the edited table back.
    FTable = RtbTable;
    // A file that cannot be read is named with the cause and kept: the editor
    // shows its bands empty and never saves over the file.
    if (const TProjectFileLines read = ReadEditedFile(FileName);
        read.result.status == FileReadStatus::Unreadable)
        FTable.ClearRubTexts();
    else
        FTable.LoadRubLines(read.lines);
    TableToGrids();
    ReadSettings();
    UpdateTableButtons();
    // Save and Cancel both end in done(), which emits finished, so the window settings are stored
    // either way.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
}

TFormEditRtb::~TFormEditRtb() {
    CloseGridFindReplace();
    // Leaving the grids while the children go must reach no handler.
    for (TXStringGrid* grid : {FGridFix, FGridAdd}) {
        // The grids are child widgets and are deleted by the QWidget destructor, after this
        // class's own members are gone. Their callbacks capture this and use those members, so
        // they are cleared first.
        grid->OnEnter = nullptr;
        grid->OnExit = nullptr;
        grid->OnCellSelected = nullptr;
    }
    FGridFix->viewport()->removeEventFilter(this);
}

void TFormEditRtb::CreateControls() {
    const FormBuilder make(this);
    const TLangFile& lang = FLang;
    auto* form = new QVBoxLayout(this);
    FSplitterH = make.make<QSplitter>("SplitterH", Qt::Vertical);
    FSplitterH->setChildrenCollapsible(false);
    form->addWidget(FSplitterH, 1);
    const QStringList titles{FTexts.NameTitle + QStringLiteral(" 1"),
                             FTexts.NameTitle + QStringLiteral(" 2"), FTexts.KindTitle};

    auto* panelSus = make.in(FSplitterH).make<QWidget>("PanelSus");
    panelSus->setMinimumHeight(UpperPanelMin);
    auto* sus = new QVBoxLayout(panelSus);
    sus->setContentsMargins(0, 0, 0, 0);
    FLabelRubFix =
        make.in(panelSus).make<QLabel>("LabelRubFix", QStringLiteral("Rubrici predefinite"));
    SetBoldFont(FLabelRubFix);
    sus->addWidget(FLabelRubFix);
    FGridFix = make.in(panelSus).make<TXStringGrid>("XStringGridFix");
    SetUpEditorGrid(*FGridFix, titles, RtbDesignWidths, pixelsPerInch());
    FGridFix->Core().SetOptionsEx(0);
    FGridFix->Core().SetRowCount(RtbFixedRowCount);
    // The maximum equals the count, which holds the upper grid at one row per predefined band.
    FGridFix->Core().SetMaxRowCount(RtbFixedRowCount);
    // The kind of a predefined band comes from GetRubFixedLineKind and not from the user, so the
    // column is locked; ShowFixedKinds writes the proper texts again when the cell changes, the
    // grid is left or a menu item has run.
    FGridFix->Core().Columns().Items(3).SetLockedForChanges(true);
    FTextEditor = std::make_unique<TEditCellEditor>(this);
    FGridFix->Core().Columns().Items(1).SetEditor(FTextEditor.get());
    FGridFix->Core().Columns().Items(2).SetEditor(FTextEditor.get());
    // Without tracking, Qt sends move events only while a mouse button is held, and the hints of
    // the number column would not follow a plain hover.
    FGridFix->viewport()->setMouseTracking(true);
    FGridFix->viewport()->installEventFilter(this);
    sus->addWidget(FGridFix, 1);

    auto* panelJos = make.in(FSplitterH).make<QWidget>("PanelJos");
    panelJos->setMinimumHeight(LowerPanelMin);
    auto* jos = new QVBoxLayout(panelJos);
    jos->setContentsMargins(0, 0, 0, 0);
    FLabelRubAdd =
        make.in(panelJos).make<QLabel>("LabelRubAdd", QStringLiteral("Rubrici adaugate"));
    SetBoldFont(FLabelRubAdd);
    jos->addWidget(FLabelRubAdd);
    FGridAdd = make.in(panelJos).make<TXStringGrid>("XStringGridAdd");
    SetUpEditorGrid(*FGridAdd, titles, RtbDesignWidths, pixelsPerInch());
    FGridAdd->Core().SetOptionsEx(0);
    FAddTextEditor = std::make_unique<TEditCellEditor>(this);
    FKindEditor = std::make_unique<TComboCellEditor>(this);
    // The kind is picked from the list and not typed freely, because GridsToTable gets it back as
    // text together with FTexts.
    FKindEditor->SetStyle(TComboTxtCol::csDropDownList);
    FKindEditor->SetItems({FTexts.Kinds.begin(), FTexts.Kinds.end()});
    for (int col : {1, 2})
        FGridAdd->Core().Columns().Items(col).SetEditor(FAddTextEditor.get());
    FGridAdd->Core().Columns().Items(3).SetEditor(FKindEditor.get());
    jos->addWidget(FGridAdd, 1);
    std::array<QString, 4> hints;
    for (int i = 0; i < 4; ++i)
        hints[std::size_t(i)] = lang.GetLangHint(410 + i);
    FRowButtons = MakeEditorRowButtons(make.in(panelJos), "ToolBarRow", "ToolButtonRow", hints);
    jos->addWidget(FRowButtons.Bar);
    // Only the lower panel has a stretch factor, so height gained by enlarging the window goes to
    // the added bands.
    FSplitterH->setStretchFactor(1, 1);

    // The menu both grids share: find and replace, then the clipboard.
    std::array<QString, 5> captions{QStringLiteral("Cut"), QStringLiteral("Copy"),
                                    QStringLiteral("Paste"), QStringLiteral("Delete"),
                                    QStringLiteral("Select all")};
    // A caption that the language file leaves empty keeps its English text.
    for (int i = 0; i < 5; ++i) {
        if (const QString text = lang.GetLangCapt(MenuFirstLine + i); !text.isEmpty())
            captions[std::size_t(i)] = text;
    }
    // The menu gets a function and not a grid, so that an item acts on the grid current when it is
    // chosen.
    FMenu = MakeEditorGridMenu(
        make, {FGridFix, FGridAdd}, [this] { return FXStringGrid; }, captions);
    const auto findText = [&lang](int line, const char* design) {
        const QString text = lang.GetLangCapt(line);
        return text.isEmpty() ? QString::fromLatin1(design) : text;
    };
    AddEditorGridFindItems(FMenu, [this] { return FXStringGrid; },
                           {findText(FindLine, "Find"), findText(FindNextLine, "Find next"),
                            findText(ReplaceLine, "Replace")});
    // Whatever the menu changed in the upper grid's kind column goes back.
    connect(FMenu, &QMenu::triggered, this, [this] {
        if (FXStringGrid == FGridFix)
            ShowFixedKinds();
    });
    connect(FMenu, &QMenu::aboutToShow, this, [this] { MenuPopup(); });
    // FXStringGrid is set on entering and not cleared on leaving, so it still names the user's
    // grid once the focus has gone to the menu or a button.
    FGridFix->OnEnter = [this] {
        FXStringGrid = FGridFix;
        UpdateTableButtons();
    };
    FGridAdd->OnEnter = [this] {
        FXStringGrid = FGridAdd;
        UpdateTableButtons();
    };
    FGridFix->OnExit = [this] { ShowFixedKinds(); };
    FGridFix->OnCellSelected = [this](int, int) {
        ShowFixedKinds();
        UpdateTableButtons();
    };
    FGridAdd->OnCellSelected = [this](int, int) { UpdateTableButtons(); };

    auto* bottom = new QHBoxLayout;
    auto* loadDef = make.make<QPushButton>("ButtonLoadDef", QStringLiteral("Load defaults"));
    auto* save = make.make<QPushButton>("ButtonSave", QStringLiteral("Save"));
    auto* cancel = make.make<QPushButton>("ButtonCancel", QStringLiteral("Cancel"));
    if (!lang.FileName().isEmpty()) {
        lang.SetBtnCapt(loadDef, btLoadDefVal);
        lang.SetBtnCapt(save, btSave);
        lang.SetBtnCapt(cancel, btCancel);
    }
    // Enter presses Save. The other two give up autoDefault, which QDialog's buttons have from the
    // start, as otherwise each would become the default button while it has the focus.
    save->setDefault(true);
    loadDef->setAutoDefault(false);
    cancel->setAutoDefault(false);
    setCancelButton(cancel);
    bottom->addWidget(loadDef);
    bottom->addStretch(1);
    for (QPushButton* button : {loadDef, save, cancel})
        button->setMinimumWidth(100);
    bottom->addWidget(save);
    bottom->addWidget(cancel);
    form->addLayout(bottom);

    connect(loadDef, &QPushButton::clicked, this, [this] { ButtonLoadDefClick(); });
    connect(save, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    ConnectEditorRowButtons(
        FRowButtons, this, [this] { ToolButtonRowAddClick(); }, [this] { ToolButtonRowDelClick(); },
        [this](int by) { MoveRow(by); });
}

void TFormEditRtb::ReadSettings() {
    FSettings.Section = QStringLiteral("FormEditRtb setting");
    // Both grids' widths under keys numbered by column; the number column's
    // is written but never read back.
    FSettings.ColWidths = AllColumnWidths(FGridFix->Core());
    FSettings.SecondColWidths = AllColumnWidths(FGridAdd->Core());
    // Until the user sizes it, the upper panel shows every predefined band.
    const QWidget* upper = FSplitterH->widget(0);
    // The height of the label, the one gap between label and grid, all grid rows, the grid's frame
    // above and below, and room for a horizontal scroll bar. With 16, 6, 200, a frame of 1 and 17
    // that makes 241. The panel's layout has zero margins, so they add nothing.
    FSettings.PanelSize =
        upper->findChild<QLabel*>(QStringLiteral("LabelRubFix"))->sizeHint().height() +
        upper->layout()->spacing() + FGridFix->GetMaxHeight() + 2 * FGridFix->frameWidth() +
        FGridFix->horizontalScrollBar()->sizeHint().height();
    // The widths and the height set above serve as defaults, so they must be in FSettings before
    // Load runs.
    TIniFis ini(ProgramRun().files.settingsFile, true, true);
    FSettings.Load(ini, QStringLiteral("GridColFix"), QStringLiteral("PanelSusHeight"),
                   pixelsPerInch(), QStringLiteral("GridColAdd"));
    // mid(1) drops the number column's width, which stands first in the list.
    SetEditorColumnWidths(FGridFix->Core(), FSettings.ColWidths.mid(1));
    SetEditorColumnWidths(FGridAdd->Core(), FSettings.SecondColWidths.mid(1));
    // A panel height of 250 asks for 250 and 620 - 250 = 370. The splitter fits both to its real
    // height, so they act as proportions and not as exact sizes.
    if (FSettings.PanelSize > 0)
        FSplitterH->setSizes({FSettings.PanelSize, RtbDesignHeight - FSettings.PanelSize});
    // Bounds without a width or height give no usable place, so the form opens in its normal
    // state, centred at its present size.
    if (FSettings.Bounds.width() <= 0 || FSettings.Bounds.height() <= 0) {
        FSettings.WindowState = TWindowState::wsNormal;
        FSettings.Bounds = CenterRectOnMonitor(bounds());
    }
    CenterBoundsOnOwner(this, FSettings.Bounds);
}

// Runs from finished, while the grids and the splitter still exist, and takes the final sizes from
// them. The section and the keys must match those in ReadSettings.
void TFormEditRtb::FormClose() {
    CloseGridFindReplace();
    GetFormNormalBounds(this, FSettings.WindowState, FSettings.Bounds);
    FSettings.ColWidths = AllColumnWidths(FGridFix->Core());
    FSettings.SecondColWidths = AllColumnWidths(FGridAdd->Core());
    FSettings.PanelSize = FSplitterH->widget(0)->height();
    TIniFis ini(ProgramRun().files.settingsFile, false, true);
    FSettings.Apply(ini, QStringLiteral("GridColFix"), QStringLiteral("PanelSusHeight"),
                    pixelsPerInch(), QStringLiteral("GridColAdd"));
}

void TFormEditRtb::TableToGrids() {
    // The :: is needed: without it the name would find this method and not the free function that
    // turns a table into rows.
    const TRtbGridRows rows = ::TableToGrids(FTable, FTexts);
    SetEditorGridRows(FGridFix->Core(), rows.Fixed);
    // Sets the count again after filling, so the upper grid keeps its one row per predefined band
    // whatever count the filling left.
    FGridFix->Core().SetRowCount(RtbFixedRowCount);
    SetEditorGridRows(FGridAdd->Core(), rows.Added);
    FGridFix->viewport()->update();
    FGridAdd->viewport()->update();
}

// Builds a new table from the cells and leaves FTable alone. Text still in an open cell editor has
// to be brought into the cells first, which is why ButtonSaveClick ends the editing before it
// calls this.
TRtbTable TFormEditRtb::GridsTable() const {
    TRtbGridRows rows{EditorGridRows<3>(FGridFix->Core()), EditorGridRows<3>(FGridAdd->Core())};
    return GridsToTable(rows, FTexts);
}

void TFormEditRtb::ShowFixedKinds() {
    // Grid rows start at 1 below the titles and bands at 0, so row 1 shows the kind of band 0.
    for (int row = 1; row <= RubFixedCount; ++row)
        FGridFix->Core().SetCells(3, row, RtbKindText(FTexts, GetRubFixedLineKind(row - 1, 0)));
    FGridFix->viewport()->update();
}

void TFormEditRtb::CreateImages() {
    const TDataModuleSRN* module = DataModuleSRN();
    // Without the data module FAssocVIL stays empty, and AdjustToPPI then leaves the row buttons
    // without images.
    if (!module)
        return;
    CopyVirtualImageListAtSourceSize(&module->VIL_AddDelMove_LT_Min, &FRowImages);
    FRowImages.ImageCollection = &module->ImageCollect_LT;
    MakeDisabledVirtualImageList(&FRowImages, &FRowImagesDisabled, FRowImages.DisabledGrayscale,
                                 FRowImages.DisabledOpacity);
    // The form's own lists only: the data module's lists serve other forms.
    FAssocVIL =
        std::make_unique<TProcAssocVIL>(&module->ImageCollect_LT, &module->ImageCollect_DK,
                                        TLstVirtualImageList{&FRowImages, &FRowImagesDisabled});
}

void TFormEditRtb::AdjustToPPI(int PPI) {
    StyleEditorForm(PPI, ProgIniFonts().WinFontSize(), {FGridFix, FGridAdd}, FSplitterH);
    // Their text in the style's text colour, which the tint over the style's
    // cells keeps readable.
    const QPalette palette = QApplication::palette();
    // Just the two name columns are tinted; the kind column keeps the style's cell colour.
    for (int col : {1, 2}) {
        TXStringColumnItem& column = FGridAdd->Core().Columns().Items(col);
        column.SetColor(AddedNamesColor(palette));
        column.SetFont(column.Font(), palette.color(QPalette::Text));
    }
    QPalette titles = FLabelRubFix->palette();
    titles.setColor(QPalette::WindowText, ColorToQColor(GetStyleTitleColor()));
    for (QLabel* label : {FLabelRubFix, FLabelRubAdd})
        label->setPalette(titles);
    if (FAssocVIL) {
        // The lists are brought to the new density before the buttons take their images from them,
        // and the bar is fitted after that.
        FAssocVIL->ChangeAll(PPI);
        SetEditorRowImages(FRowButtons, FRowImages, FRowImagesDisabled);
    }
    FitEditorRowBar(FRowButtons);
}

bool TFormEditRtb::eventFilter(QObject* watched, QEvent* event) {
    // The move is observed and not consumed: it goes on to the base class, and the grid still gets
    // it unless the base filters it out.
    if (watched == FGridFix->viewport() && event->type() == QEvent::MouseMove)
        XStringGridFixMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    return ProgramForm::eventFilter(watched, event);
}

void TFormEditRtb::XStringGridFixMouseMove(QPoint point) {
    const QPoint cell = FGridFix->MouseCoord(point);
    // Hints belong to the number column, column 0; over other cells the text is empty, which also
    // hides a hint still showing.
    const QString hint = cell.x() == 0 ? RtbFixedHint(FTexts, cell.y()) : QString();
    FGridFix->setToolTip(hint);
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(FGridFix->viewport()->mapToGlobal(point), hint, FGridFix->viewport());
}

void TFormEditRtb::ShowHelp() {
    ShowChmTopic(FLang.ChmFile(), QStringLiteral("RtbFile"), QStringLiteral(".htm"));
}

void TFormEditRtb::MenuPopup() {
    // No grid has been entered yet: the focus decides, and the lower grid is taken when the upper
    // one does not have it.
    if (!FXStringGrid)
        FXStringGrid = FGridFix->hasFocus() ? FGridFix : FGridAdd;
    const TXStringGridCore& core = FXStringGrid->Core();
    // Items are recognised by object name, so these names must match the ones set where the menu
    // is built. An item that matches none, such as Copy, keeps its state.
    for (QAction* item : FMenu->actions()) {
        const QString name = item->objectName();
        if (name == u"Replace1")
            item->setEnabled(FXStringGrid->HasOption(goEditing));
        else if (name == u"Cut1")
            item->setEnabled(core.EnabledToCut());
        else if (name == u"Delete1")
            item->setEnabled(core.EnabledToDelete());
        else if (name == u"Paste1")
            item->setEnabled(core.EnabledToPaste(core.ClipboardPort().HasText()));
    }
}

void TFormEditRtb::ButtonLoadDefClick() {
    CloseGridFindReplace();
    if (ConfirmNr(MsgLoadDefaults, QString(), true, true) != MsgResultYes)
        return;
    // The defaults come from the language file and go into FTable, and TableToGrids then replaces
    // what the user had in the grids. The edited file and RtbTable stay unchanged until Save.
    FTable.LoadRubRangeFromFile(FLang.FileName(), RubLangFirstLine, RubLangLineCount);
    TableToGrids();
}

void TFormEditRtb::ButtonSaveClick() {
    CloseGridFindReplace();
    if (SaveRefused())
        return;
    // Ends an open cell edit in either grid so that GridsTable reads the cells in their final
    // state.
    FGridFix->ForceToStopCellEditing();
    FGridAdd->ForceToStopCellEditing();
    const TRtbTable table = GridsTable();
    // A file that could not be written keeps the editor open with the rows.
    if (!table.SaveRubFile(FFileName))
        return;
    // Reached only after the file was written, so the program's table does not take on rows that
    // failed to reach the file.
    FTable = table;
    RtbTable = table;
    done(mrOk);
}

void TFormEditRtb::ButtonCancelClick() {
    // With the find window showing, Cancel closes only that window.
    if (CloseGridFindReplace())
        return;
    done(mrCancel);
}

void TFormEditRtb::ToolButtonRowAddClick() {
    TXStringGridCore& core = FGridAdd->Core();
    core.InsertRow(core.Row());
    UpdateTableButtons();
    FGridAdd->viewport()->update();
}

void TFormEditRtb::ToolButtonRowDelClick() {
    CloseGridFindReplace();
    if (ConfirmNr(MsgDeleteBand, QString(), true, false) != MsgResultYes)
        return;
    TXStringGridCore& core = FGridAdd->Core();
    core.DeleteRow(core.Row(), false, true);
    UpdateTableButtons();
    FGridAdd->viewport()->update();
}

void TFormEditRtb::MoveRow(int offset) {
    TXStringGridCore& core = FGridAdd->Core();
    // A positive offset means down. From row 3 an offset of -1 swaps rows 3 and 2; where the grid
    // allows no swap in that direction the rows stay, and the buttons are refreshed all the same.
    if (core.GetPossibleToSwapRows(offset > 0))
        core.SwapRows(core.Row(), core.Row() + offset, true);
    UpdateTableButtons();
    FGridAdd->viewport()->update();
}

void TFormEditRtb::UpdateTableButtons() {
    // The row buttons serve the lower grid. The test is for focus in the upper grid and not for
    // focus in the lower one, so that a click which moves the focus to a button still counts as
    // work on the added bands.
    UpdateEditorRowButtons(FRowButtons, FGridAdd->Core(), FGridAdd->Core().Row(),
                           !FGridFix->hasFocus());
}

void ShowEditRtb(QWidget* Owner, const QString& FileName) {
    if (FileName.isEmpty())
        return;
    // Creation is offered only when nothing exists under the name. A file that exists but cannot
    // be read goes on to the form, whose constructor deals with it.
    if (NothingAtName(FileName)) {
        if (ConfirmNr(MsgCreateMissing, FileName, true, false) != MsgResultYes)
            return;
        // The new file gets the bands of the program's current table. The call returns the failure
        // text, empty on success; after a failure the message is shown and no editor opens.
        if (const QString failure = MakeNewDefinitionFile(FileName, RtbTable.RubFileBytes());
            !failure.isEmpty()) {
            ShowMsgError(failure, true, true, true);
            return;
        }
    }
    TFormEditRtb form(FileName, ProgLangFile(), Owner);
    ExecModal(form);
}
