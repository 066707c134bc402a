/*
 * Edits the layers of a file in one grid. The rows come from FTable; on Save they are turned into
 * a new table, which is written to the file and then copied to the program-wide LayTable. Typed
 * and pasted cells go through ApplyCellRules, which compares the rows before and after the edit,
 * while other menu edits and the Delete key ask about layer names first. The form runs as a modal
 * dialog from ShowEditLay or as the main form from CreateFormEditLay, where EditLayNotifySave and
 * EditLaySaved report whether a save took place.
 */
#include "FrmEditLay.h"
#include "FormWindow.h"

#include "CadLinkMessage.h"
#include "ChmHelp.h"
#include "ColorValues.h"
#include "ComboCellEditor.h"
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "EditCellEditor.h"
#include "FctStrMessages.h"
#include "FisUtil.h"
#include "FormBuilder.h"
#include "FormPlacement.h"
#include "GridColumns.h"
#include "GridUnitRoutines.h"
#include "MessageSink.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "ProgramRun.h"
#include "ProgramWindows.h"
#include "ProjectFileRead.h"
#include "ScreenFonts.h"
#include "SendCAD.h"
#include "StartupFormTexts.h"
#include "Window.h"
#include "XStringGrid.h"

#include <core/NewDefinitionFile.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstddef>
#include <functional>

// CreateFormEditLay turns this on so that a save sets EditLaySaved. The form's constructor clears
// EditLaySaved, so it speaks for the latest form.
bool EditLayNotifySave = false;
bool EditLaySaved = false;

namespace {

const std::vector<int> LayDesignWidths{114, 76, 238, 80, 90, 90};
constexpr int LayDesignWidth = 760;
constexpr int LayDesignHeight = 480;

// Gives 255 values, index 1 first and without index 0. They are handed to the colour combo
// together with LayColorTexts(), so the two lists must keep the same order.
QList<TColor> LayColorValues() {
    QList<TColor> colors;
    for (int index = 1; index <= 255; ++index)
        colors.append(TColor(LayColorOfIndex(index)));
    return colors;
}

// The layer grid: its colour cells show a square of their colour before the
// text.
class TXStringGridLay : public TXStringGrid {
public:
    using TXStringGrid::TXStringGrid;

protected:
    // The square is painted over the finished cell, so the base class draws first. Header rows,
    // other columns and texts that give no colour, marked by a negative value, get no square.
    void DrawCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect,
                  TGridDrawState State) override {
        TXStringGrid::DrawCell(Painter, ACol, ARow, Rect, State);
        if (ACol != 1 + lcColor || ARow < Core().FixedRows())
            return;
        const int color = LayColorOfText(Core().Cells(ACol, ARow));
        if (color < 0)
            return;
        const QRect square =
            LayColorSquare(Rect, QFontMetrics(Core().Font()).ascent(), ControlPixelsPerInch(this));
        Painter.save();
        // A black square gets a grey outline, as a black one would not show.
        Painter.setPen(color == 0 ? QColor(Qt::gray) : QColor(Qt::black));
        Painter.setBrush(ColorToQColor(TColor(color)));
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, so a 12-pixel
        // square is passed as 11 to stay inside its bounds.
        Painter.drawRect(square.adjusted(0, 0, -1, -1));
        Painter.restore();
    }
};

} // namespace

TFormEditLay::TFormEditLay(const QString& FileName, QWidget* owner)
    : TFileEditorForm(true, owner), FFileName(FileName) {
    setObjectName(QStringLiteral("FormEditLay"));
    setBorderStyle(TFormBorderStyle::bsSizeable);
    EditLaySaved = false;
    const TFormEditLayTexts& startup = FormEditLayTexts();
    FTexts.Load(startup.captions, startup.hints);
    SetEditorTitle(FTexts.EditorName, FileName);
    resize(LayDesignWidth, LayDesignHeight);
    setFont(
        FormFontAtDensity(startup.fonts.winFontName, startup.fonts.winFontSize, pixelsPerInch()));
    CreateControls();
    AdjustToPPI(pixelsPerInch());
    FDisplayFreeze.emplace(this);
    // The editor shows the file as it is now, whatever table the program
    // holds. A file that cannot be read is named with the cause and kept: the
    // editor shows no layer and never saves over it.
    if (const TProjectFileLines read = ReadEditedFile(FFileName);
        read.result.status != FileReadStatus::Unreadable)
        FTable.LoadLayLines(read.lines);
    SetEditorGridRows(FGrid->Core(), LayTableToRows(FTable));
    ReadSettings();
    UpdateTableButtons();
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
}

// The filter and callbacks are removed before the grid is destroyed with the other children, so
// none of them runs on a half-destroyed form. A form published by AnnounceWindow also withdraws
// its window here.
TFormEditLay::~TFormEditLay() {
    FGrid->removeEventFilter(this);
    FGrid->OnCellSelected = nullptr;
    FGrid->OnSetEditText = nullptr;
    if (FWindow)
        SetMainFormWindow(0);
}

void TFormEditLay::CreateControls() {
    const FormBuilder make(this);
    auto* form = new QVBoxLayout(this);
    FGrid = make.make<TXStringGridLay>("XStringGridLay");
    SetUpEditorGrid(*FGrid, {FTexts.ColumnTitles.begin(), FTexts.ColumnTitles.end()},
                    LayDesignWidths, pixelsPerInch());
    TXStringGridCore& core = FGrid->Core();
    const QStringList categories = LayCategoryItems(FormEditLayTexts().defaultLayers);
    FCategoryEditor = std::make_unique<TComboCellEditor>(this);
    FCategoryEditor->SetStyle(TComboTxtCol::csDropDown);
    FCategoryEditor->AddOnlyUpperCase = true;
    FCategoryEditor->SetItems(categories);
    FCategoryEditor->SetDropDownCount(16);
    FCategoryEditor->DefaultText = QStringLiteral("OTHER");
    FUsedEditor = std::make_unique<TComboCellEditor>(this);
    FUsedEditor->SetStyle(TComboTxtCol::csDropDownList);
    FUsedEditor->SetItems({QStringLiteral("No"), QStringLiteral("Yes")});
    FUsedEditor->DefaultText = QStringLiteral("Yes");
    FNameEditor = std::make_unique<TEditCellEditor>(this);
    FColorEditor = std::make_unique<TComboCellEditor>(this);
    FColorEditor->SetStyle(TComboTxtCol::csDropDownList);
    FColorEditor->CellFormat().DrawBoxColor = true;
    FColorEditor->SetItems(LayColorTexts(), LayColorValues());
    core.Columns().Items(1 + lcCategory).SetEditor(FCategoryEditor.get());
    core.Columns().Items(1 + lcUsed).SetEditor(FUsedEditor.get());
    core.Columns().Items(1 + lcUsed).SetAllowToInvertValues(true);
    core.Columns().Items(1 + lcName).SetEditor(FNameEditor.get());
    core.Columns().Items(1 + lcColor).SetEditor(FColorEditor.get());
    for (int col : {1 + lcOn, 1 + lcPlot}) {
        TXStringColumnItem& column = core.Columns().Items(col);
        column.SetDrawTextCol(false);
        column.SetAllowToInvertValues(true);
        column.SetAlignment(Qt::AlignHCenter);
    }
    core.Columns().Items(1 + lcOn).SetImagesStrings({QStringLiteral("N"), QStringLiteral("Y")});
    // The position of a string picks the image. Both columns get the same image list in
    // AdjustToPPI: lcOn uses images 0 and 1 for N and Y, and the two empty strings here move
    // lcPlot's N and Y to images 2 and 3.
    core.Columns()
        .Items(1 + lcPlot)
        .SetImagesStrings({QString(), QString(), QStringLiteral("N"), QStringLiteral("Y")});
    FGrid->OnSetEditText = [this](int ACol, int ARow, const QString&) {
        XStringGridLaySetEditText(ACol, ARow);
    };
    FGrid->OnCellSelected = [this](int, int) { UpdateTableButtons(); };
    FGrid->installEventFilter(this);
    // The menu hands its edits to EditCells instead of running them itself, so layer names are
    // asked about or checked.
    FMenu = MakeEditorGridMenu(
        make, {FGrid}, [this] { return FGrid; }, FTexts.MenuCaptions,
        [this](TXStringGrid&, EditorGridEdit kind, const std::function<void()>& edit) {
            EditCells(kind, edit);
        });
    form->addWidget(FGrid, 1);

    FRowButtons = MakeEditorRowButtons(make, "ToolBarRow", "ToolButtonRow", FTexts.ButtonHints);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FRowButtons.Bar);
    bottom->addStretch(1);
    const TFormEditLayTexts& startup = FormEditLayTexts();
    FBtnSave = make.make<QPushButton>("BtnSave", startup.saveButton);
    FBtnSave->setDefault(true);
    FBtnCancel = make.make<QPushButton>("BtnCancel", startup.cancelButton);
    setCancelButton(FBtnCancel);
    setModalResult(FBtnCancel, mrCancel);
    for (QPushButton* button : {FBtnSave, FBtnCancel}) {
        button->setMinimumWidth(90);
        bottom->addWidget(button);
    }
    form->addLayout(bottom);

    connect(FBtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    ConnectEditorRowButtons(
        FRowButtons, this, [this] { ToolButtonRowAddClick(); }, [this] { ToolButtonRowDelClick(); },
        [this](int by) { MoveRow(by); });
}

void TFormEditLay::ReadSettings() {
    FSettings.Section = QStringLiteral("FormEditLay setting");
    FSettings.ColWidths = EditorColumnWidths(FGrid->Core());
    TIniFis ini(ProgramRun().files.settingsFile, true, true);
    FSettings.Load(ini, QStringLiteral("LayColGrid"), QString(), pixelsPerInch());
    SetEditorColumnWidths(FGrid->Core(), FSettings.ColWidths);
    // Bounds without an area hold no placement, so the form opens in the normal state, centred on
    // the monitor.
    if (FSettings.Bounds.width() <= 0 || FSettings.Bounds.height() <= 0) {
        FSettings.WindowState = TWindowState::wsNormal;
        FSettings.Bounds = CenterRectOnMonitor(bounds());
    }
    CenterBoundsOnOwner(this, FSettings.Bounds);
}

void TFormEditLay::FormClose() {
    FGrid->ForceToStopCellEditing();
    GetFormNormalBounds(this, FSettings.WindowState, FSettings.Bounds);
    FSettings.ColWidths = EditorColumnWidths(FGrid->Core());
    TIniFis ini(ProgramRun().files.settingsFile, false, true);
    FSettings.Apply(ini, QStringLiteral("LayColGrid"), QString(), pixelsPerInch());
}

// The open cell edit is ended before the rows are read. The file is written first and LayTable
// replaced after that, so a failed write leaves the program's table as it was. LayTable keeps its
// own Loaded flag, which does not come from the editor's table.
void TFormEditLay::BtnSaveClick() {
    FGrid->ForceToStopCellEditing();
    if (SaveRefused())
        return;
    const TLayTable table = GridToLayTable(FTable, EditorGridRows<LayColumnCount>(FGrid->Core()));
    // A file that could not be written keeps the editor open with the rows.
    if (!table.SaveLayFile(FFileName))
        return;
    const bool loaded = LayTable.Loaded;
    LayTable = table;
    LayTable.Loaded = loaded;
    if (EditLayNotifySave)
        EditLaySaved = true;
    done(mrOk);
}

// The grid already holds the new text, so the rows from before the edit are rebuilt by putting
// core.IntrCell back into the edited cell. Grid positions count from 1 and rows and fields from 0:
// column 2, row 3 becomes before[2][1] and a one-cell QRect at (1, 2).
void TFormEditLay::XStringGridLaySetEditText(int ACol, int ARow) {
    const TXStringGridCore& core = FGrid->Core();
    QList<TLayRow> before = EditorGridRows<LayColumnCount>(core);
    if (ARow < 1 || ARow > before.size() || ACol < 1 || ACol > LayColumnCount)
        return;
    before[ARow - 1][std::size_t(ACol - 1)] = core.IntrCell;
    ApplyCellRules(before, QRect(ACol - 1, ARow - 1, 1, 1));
}

// LayCellsEdited works out the rows as they should stand, asking through LayerMayGo where a layer
// would go. Only cells that differ are written back, and the grid is updated before the warnings
// open, so the user reads them against the final rows.
void TFormEditLay::ApplyCellRules(const QList<TLayRow>& Before, const QRect& Edited) {
    TXStringGridCore& core = FGrid->Core();
    const TLayCellEdit edit =
        LayCellsEdited(Before, EditorGridRows<LayColumnCount>(core), Edited, FTexts.NameChanged,
                       [this](const QString& name) { return LayerMayGo(name); });
    for (int row = 0; row < edit.rows.size(); ++row)
        for (int col = 0; col < LayColumnCount; ++col)
            if (core.Cells(col + 1, row + 1) != edit.rows[row][std::size_t(col)])
                core.SetCells(col + 1, row + 1, edit.rows[row][std::size_t(col)]);
    FGrid->viewport()->update();
    if (edit.nameTaken)
        ShowMsgWarningOver(FTexts.NameUsed, this);
    for (const QString& note : edit.notes)
        ShowMsgWarningOver(note, this);
}

// An edit other than a paste is asked about beforehand and not run at all if the user says no.
// What a paste writes is not known in advance, so it runs first and is then judged against the
// rows copied before it.
void TFormEditLay::EditCells(EditorGridEdit Kind, const std::function<void()>& Edit) {
    if (Kind != EditorGridEdit::Paste) {
        if (NamesInSelectionMayGo())
            Edit();
        return;
    }
    const QList<TLayRow> before = EditorGridRows<LayColumnCount>(FGrid->Core());
    Edit();
    // The paste selects what it wrote.
    const TGridRect pasted = FGrid->Core().SelRect();
    // QRect takes both corners as inclusive, like the selection. A paste into columns 2 to 3 and
    // rows 1 to 4 gives (1, 0) to (2, 3), two fields wide and four rows high.
    ApplyCellRules(before, QRect(QPoint(pasted.Left - 1, pasted.Top - 1),
                                 QPoint(pasted.Right - 1, pasted.Bottom - 1)));
}

bool TFormEditLay::LayerMayGo(const QString& Name) {
    return Name.isEmpty() || ShowMsgConfirm(FillPlaceholder(FTexts.DeleteLayer, Name), true, false,
                                            false, false) == MsgResultYes;
}

// Asks once for each named layer in the selection and stops at the first no. With rows 2 to 4
// selected, yes for 2 and no for 3 returns false: row 4 is not asked about and row 2 stays too.
bool TFormEditLay::NamesInSelectionMayGo() {
    const TXStringGridCore& core = FGrid->Core();
    const TGridRect selection = core.SelRect();
    const int nameCol = 1 + lcName;
    if (nameCol < selection.Left || nameCol > selection.Right)
        return true;
    for (int row = selection.Top; row <= selection.Bottom; ++row)
        if (!LayerMayGo(core.Cells(nameCol, row).trimmed()))
            return false;
    return true;
}

bool TFormEditLay::eventFilter(QObject* Watched, QEvent* Event) {
    // The grid clears the selected cells at the Delete key's release (only
    // its cell in an image column): a layer whose name would go is asked
    // about first, and No keeps them all.
    if (Watched == FGrid && Event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<const QKeyEvent*>(Event);
        const TXStringGridCore& core = FGrid->Core();
        const int col = core.Col();
        const bool imageCell =
            col < core.Columns().Count() && core.Columns().Items(col).HasImages();
        // A held key also sends auto-repeat releases, which are let through without a question.
        // Returning true keeps the release from the grid, so nothing is cleared.
        if (key->key() == Qt::Key_Delete && !key->isAutoRepeat() && !imageCell &&
            !NamesInSelectionMayGo())
            return true;
    }
    return TFileEditorForm::eventFilter(Watched, Event);
}

// An inserted row gets the values of EmptyLayRow, written at the row number taken before the
// insertion. If the grid allows no insertion, the rows stay as they are.
void TFormEditLay::ToolButtonRowAddClick() {
    TXStringGridCore& core = FGrid->Core();
    if (core.GetPossibleToInsertRow()) {
        const int row = core.Row();
        core.InsertRow(row);
        const TLayRow empty = EmptyLayRow();
        for (int col = 0; col < LayColumnCount; ++col)
            core.SetCells(col + 1, row, empty[col]);
    }
    UpdateTableButtons();
    FGrid->viewport()->update();
}

void TFormEditLay::ToolButtonRowDelClick() {
    TXStringGridCore& core = FGrid->Core();
    const int row = core.Row();
    const QString name = core.Cells(1 + lcName, row).trimmed();
    if (!LayerMayGo(name))
        return;
    core.DeleteRow(row, false, true);
    UpdateTableButtons();
    FGrid->viewport()->update();
}

void TFormEditLay::MoveRow(int offset) {
    TXStringGridCore& core = FGrid->Core();
    if (core.GetPossibleToSwapRows(offset > 0))
        core.SwapRows(core.Row(), core.Row() + offset, true);
    UpdateTableButtons();
    FGrid->viewport()->update();
}

void TFormEditLay::AdjustToPPI(int PPI) {
    StyleEditorForm(PPI, FormEditLayTexts().fonts.winFontSize, {FGrid}, nullptr);
    // The colour texts start right of their squares, which grow with the font.
    TXStringGridCore& core = FGrid->Core();
    // The font's ascent is measured after StyleEditorForm has set the font for this density;
    // measured earlier, the offset would fit the old size.
    const int offset = LayColorTextOffset(QFontMetrics(core.Font()).ascent(), PPI);
    core.Columns().Items(1 + lcColor).SetSpaceLeft(offset);
    // Image scaling is skipped while the density stays the same. Without a data module the two
    // image columns get no new images.
    if (PPI != FLastPPI) {
        ScaleEditorImages({&FRowButtons}, FMenu, PPI);
        if (const TDataModuleSRN* module = DataModuleSRN()) {
            const QList<QPixmap> images = ScaledEditorImages(module->VIL_Lay_LT_Enab, PPI);
            FGrid->SetColumnImages(1 + lcOn, images);
            FGrid->SetColumnImages(1 + lcPlot, images);
        }
        FLastPPI = PPI;
    }
    FitEditorRowBar(FRowButtons);
}

void TFormEditLay::ShowHelp() {
    ShowChmTopic(FormEditLayTexts().helpFile, FormEditLayTexts().iniKey, QStringLiteral(".htm"));
}

void TFormEditLay::UpdateTableButtons() {
    UpdateEditorRowButtons(FRowButtons, FGrid->Core(), FGrid->Core().Row());
}

// The returned window is kept in FWindow, which tells the destructor that there is a published
// window to withdraw.
void TFormEditLay::AnnounceWindow() {
    FWindow = PublishFormWindow(*this, u"TFormEditLay");
    AnnounceFormToCad();
}

// A missing file is created after a yes; a refusal or a failed creation returns before the form is
// built. The texts are loaded here because no form exists yet to supply them.
void ShowEditLay(QWidget* Owner, const QString& FileName) {
    if (FileName.isEmpty())
        return;
    if (NothingAtName(FileName)) {
        TEditLayTexts texts;
        texts.Load(FormEditLayTexts().captions, FormEditLayTexts().hints);
        if (ShowMsgConfirm(FillPlaceholder(texts.CreateMissing, FileName), true, false, false,
                           false) != MsgResultYes)
            return;
        // A new layer file holds the table built from no lines.
        TLayTable fresh;
        fresh.LoadLayBytes({});
        if (const QString failure = MakeNewDefinitionFile(FileName, fresh.LayFileBytes());
            !failure.isEmpty()) {
            ShowMsgError(failure, true, true, true);
            return;
        }
    }
    TFormEditLay form(FileName, Owner);
    ExecModal(form);
}

// Opens the editor as the program's main form on the mode file. The image lists are styled before
// the form is built, because its constructor already takes images from the data module through
// AdjustToPPI. The callback passes EditLaySaved on to ProgramRun(), and the caller owns the
// returned form.
std::unique_ptr<QWidget> CreateFormEditLay() {
    EditLayNotifySave = true;
    // The editor's images in the style the start-up turned on.
    if (TDataModuleSRN* module = DataModuleSRN())
        module->EditorListsAccordingToBkgStyle();
    auto form = std::make_unique<TFormEditLay>(ProgramRun().modeFile);
    ProgramForm::setMainForm(form.get());
    form->AnnounceWindow();
    ShowModeForm(*form, [](int) { ProgramRun().layerFileSaved = EditLaySaved; });
    return form;
}
