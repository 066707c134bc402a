/*
 * Edits a code file as named groups: a list of groups beside a grid with the codes of one group.
 * FModel holds the whole file and FShown says which of its groups is in the grid. Cell edits stay
 * in the grid until GridToGroup copies them into FModel, so code that shows another group or
 * reorders groups calls it first; GroupToGrid goes the other way. Saving settles the group name,
 * collects the grid and then writes the file. ShowEditCod creates a missing file if the user
 * agrees and runs the form modally.
 */
#include "FrmEditCod.h"

#include "ChmHelp.h"
#include "ComboCellEditor.h"
#include "DialogAnswers.h"
#include "EditCellEditor.h"
#include "FctStrMessages.h"
#include "FisUtil.h"
#include "FormBuilder.h"
#include "FormDisplay.h"
#include "FormPlacement.h"
#include "GridColumns.h"
#include "MessageSink.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "ProgramRun.h"
#include "ProjectFileRead.h"
#include "ScreenFonts.h"
#include "SendCAD.h"
#include "StartupFormTexts.h"
#include "UpDownCellEditor.h"

#include <core/NewDefinitionFile.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const std::vector<int> CodDesignWidths{77, 138, 57, 46, 110, 80};
constexpr int CodDesignWidth = 780;
constexpr int CodDesignHeight = 500;
constexpr int GroupPanelMin = 171;
constexpr int GroupPanelMax = 400;

} // namespace

// The order matters: CreateControls makes the widgets that AdjustToPPI sizes, the model is read
// before the list and grid are filled from it, and ReadSettings needs the grid's columns.
TFormEditCod::TFormEditCod(const QString& FileName, QWidget* owner)
    : TFileEditorForm(true, owner), FFileName(FileName) {
    setObjectName(QStringLiteral("FormEditCod"));
    setBorderStyle(TFormBorderStyle::bsSizeable);
    const TFileEditorTexts& startup = FormEditCodTexts();
    FTexts.Load(startup.captions, startup.hints);
    SetEditorTitle(FTexts.EditorName, FileName);
    resize(CodDesignWidth, CodDesignHeight);
    setFont(
        FormFontAtDensity(startup.fonts.winFontName, startup.fonts.winFontSize, pixelsPerInch()));
    CreateControls();
    AdjustToPPI(pixelsPerInch());
    FDisplayFreeze.emplace(this);
    // A file that cannot be read is named with the cause and kept: the
    // editor shows it empty and never saves over it.
    const TProjectFileLines read = ReadEditedFile(FileName);
    FModel = ReadCodModel(read.lines, FTexts.DefaultGroup);
    for (const TCodGroup& group : FModel.Groups)
        FListBoxGrup->addItem(group.Name);
    if (!FModel.Groups.isEmpty()) {
        // Selecting the row already runs ListBoxGrupClick, so FModel has to be complete by now.
        // FShown is still -1 there, which keeps GridToGroup from storing the empty grid over the
        // first group.
        FListBoxGrup->setCurrentRow(0);
        FShown = 0;
        FEditGrup->setText(FModel.Groups[0].Name);
    }
    GroupToGrid();
    UpdateGroupButtons();
    ReadSettings();
    // QDialog emits finished for Save and Cancel alike, so placement and widths are stored even
    // when the edits are dropped.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    if (!FModel.Unread.isEmpty())
        ShowWhenDrawn([this] { ShowUnread(); });
}

// The child widgets are deleted by the base class's destructor, when FModel is already gone. A
// handler run that late, such as EditGrupExit on loss of focus, would work on destroyed members.
TFormEditCod::~TFormEditCod() {
    // Leaving the box or the grid while the children go must reach no handler.
    FEditGrup->disconnect(this);
    FListBoxGrup->disconnect(this);
    // These two are stored function objects, not signal connections, so disconnect does not reach
    // them.
    FGrid->OnCellSelected = nullptr;
    FGrid->OnSetEditText = nullptr;
}

void TFormEditCod::CreateControls() {
    const FormBuilder make(this);
    auto* form = new QVBoxLayout(this);
    FSplitterMid = make.make<QSplitter>("SplitterMid", Qt::Horizontal);
    FSplitterMid->setChildrenCollapsible(false);
    form->addWidget(FSplitterMid, 1);

    FPanelGrup = make.in(FSplitterMid).make<QWidget>("PanelGrup");
    FPanelGrup->setMinimumWidth(GroupPanelMin);
    FPanelGrup->setMaximumWidth(GroupPanelMax);
    const FormBuilder inGrup = make.in(FPanelGrup);
    auto* grup = new QVBoxLayout(FPanelGrup);
    grup->setContentsMargins(0, 0, 0, 0);
    grup->addWidget(inGrup.make<QLabel>("LabelGrup", FTexts.GroupLabel));
    FEditGrup = inGrup.make<QLineEdit>("EditGrup");
    grup->addWidget(FEditGrup);
    FListBoxGrup = inGrup.make<QListWidget>("ListBoxGrup");
    grup->addWidget(FListBoxGrup, 1);
    FGroupButtons = MakeEditorRowButtons(inGrup, "ToolBarLista", "ToolButtonLista",
                                         {FTexts.ButtonHints[0], FTexts.ButtonHints[1],
                                          FTexts.ButtonHints[2], FTexts.ButtonHints[3]});
    grup->addWidget(FGroupButtons.Bar);

    auto* panelGrid = make.in(FSplitterMid).make<QWidget>("PanelGrid");
    const FormBuilder inGrid = make.in(panelGrid);
    auto* gridLayout = new QVBoxLayout(panelGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    FGrid = inGrid.make<TXStringGrid>("XStringGridCod");
    SetUpEditorGrid(*FGrid, {FTexts.ColumnTitles.begin(), FTexts.ColumnTitles.end()},
                    CodDesignWidths, pixelsPerInch());
    FGrid->SetOptions(FGrid->Options() | goTabs);
    TXStringGridCore& core = FGrid->Core();
    // The form's unique_ptr members own the editors; the columns get plain pointers. Column 0
    // holds no field, so field n sits in column n + 1 here and in the handlers.
    FTextEditor = std::make_unique<TEditCellEditor>(this);
    FNameEditor = std::make_unique<TEditCellEditor>(this);
    FNameEditor->CellFormat().StringCase = scUpperCase;
    FDegreeEditor = std::make_unique<TUpDownCellEditor>(this);
    FDegreeEditor->SetMin(1);
    FDegreeEditor->SetMax(9);
    FDegreeEditor->DefaultText = QStringLiteral("1");
    FTypeEditor = std::make_unique<TComboCellEditor>(this);
    FTypeEditor->SetStyle(TComboTxtCol::csDropDownList);
    FTypeEditor->SetItems({QStringLiteral("blk"), QStringLiteral("shp"), QStringLiteral("lin"),
                           QStringLiteral("info")});
    FScaleEditor = std::make_unique<TEditCellEditor>(this);
    FScaleEditor->CellFormat().SetCellFormatReal(4, 0, 3.4e38);
    core.Columns().Items(1 + cfCode).SetEditor(FTextEditor.get());
    core.Columns().Items(1 + cfTrad).SetEditor(FTextEditor.get());
    core.Columns().Items(1 + cfDegree).SetEditor(FDegreeEditor.get());
    core.Columns().Items(1 + cfType).SetEditor(FTypeEditor.get());
    core.Columns().Items(1 + cfName).SetEditor(FNameEditor.get());
    core.Columns().Items(1 + cfScale).SetEditor(FScaleEditor.get());
    core.Columns().Items(1 + cfScale).SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FGrid->OnSetEditText = [this](int ACol, int ARow, const QString& Value) {
        XStringGridCodSetEditText(ACol, ARow, Value);
    };
    // The cell's text is remembered on arrival, because XStringGridCodSetEditText puts it back
    // when the new text is refused.
    FGrid->OnCellSelected = [this](int ACol, int ARow) {
        FCurStrCell = FGrid->Core().Cells(ACol, ARow);
        UpdateTableButtons();
    };
    FMenu = MakeEditorGridMenu(
        make, {FGrid}, [this] { return FGrid; }, FTexts.MenuCaptions);
    gridLayout->addWidget(FGrid, 1);
    FRowButtons = MakeEditorRowButtons(inGrid, "ToolBarTabel", "ToolButtonTabel",
                                       {FTexts.ButtonHints[4], FTexts.ButtonHints[5],
                                        FTexts.ButtonHints[6], FTexts.ButtonHints[7]});
    gridLayout->addWidget(FRowButtons.Bar);
    FSplitterMid->setStretchFactor(1, 1);
    FSplitterMid->setSizes({GroupPanelMin, CodDesignWidth - GroupPanelMin});

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    const TFileEditorTexts& startup = FormEditCodTexts();
    auto* save = make.make<QPushButton>("BtnSave", startup.saveButton);
    save->setDefault(true);
    auto* cancel = make.make<QPushButton>("BtnCancel", startup.cancelButton);
    setCancelButton(cancel);
    setModalResult(cancel, mrCancel);
    for (QPushButton* button : {save, cancel}) {
        button->setMinimumWidth(90);
        bottom->addWidget(button);
    }
    form->addLayout(bottom);

    connect(save, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(FListBoxGrup, &QListWidget::itemSelectionChanged, this, [this] { ListBoxGrupClick(); });
    // Typing is echoed to the list item alone; FModel takes the name in EditGrupExit. QLineEdit
    // does not emit textEdited for setText, so filling the box from code does not come through
    // here.
    connect(FEditGrup, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (QListWidgetItem* item = FListBoxGrup->currentItem();
            item && item->text() != text.trimmed())
            item->setText(text.trimmed());
    });
    connect(FEditGrup, &QLineEdit::editingFinished, this, [this] { EditGrupExit(); });
    FEditGrup->installEventFilter(this);
    ConnectEditorRowButtons(
        FGroupButtons, this, [this] { ToolButtonListaAddClick(); },
        [this] { ToolButtonListaDelClick(); }, [this](int by) { MoveGroup(by); });
    ConnectEditorRowButtons(
        FRowButtons, this, [this] { ToolButtonTabelAddClick(); },
        [this] { ToolButtonTabelDelClick(); }, [this](int by) { MoveRow(by); });
}

void TFormEditCod::ReadSettings() {
    FSettings.Section = QStringLiteral("FormEditCod setting");
    FSettings.ColWidths = EditorColumnWidths(FGrid->Core());
    FSettings.PanelSize = GroupPanelMin;
    TIniFis ini(ProgramRun().files.settingsFile, true, true);
    FSettings.Load(ini, QStringLiteral("CodColGrid"), QStringLiteral("PanelGrpWidth"),
                   pixelsPerInch());
    SetEditorColumnWidths(FGrid->Core(), FSettings.ColWidths);
    FSplitterMid->setSizes({FSettings.PanelSize, CodDesignWidth - FSettings.PanelSize});
    // Bounds without an area cannot be a placement, so the form then opens in the normal state,
    // centred on the monitor.
    if (FSettings.Bounds.width() <= 0 || FSettings.Bounds.height() <= 0) {
        FSettings.WindowState = TWindowState::wsNormal;
        FSettings.Bounds = CenterRectOnMonitor(bounds());
    }
    CenterBoundsOnOwner(this, FSettings.Bounds);
}

void TFormEditCod::FormClose() {
    FGrid->ForceToStopCellEditing();
    GetFormNormalBounds(this, FSettings.WindowState, FSettings.Bounds);
    FSettings.ColWidths = EditorColumnWidths(FGrid->Core());
    FSettings.PanelSize = FPanelGrup->width();
    TIniFis ini(ProgramRun().files.settingsFile, false, true);
    FSettings.Apply(ini, QStringLiteral("CodColGrid"), QStringLiteral("PanelGrpWidth"),
                    pixelsPerInch());
}

// Shows at most ten entries: 12 give ten and a line of dots, exactly ten give no dots.
void TFormEditCod::ShowUnread() {
    ShowMsgWarningOver(FTexts.Unread + u'\n' + FModel.Unread.mid(0, 10).join(u'\n') +
                           (FModel.Unread.size() > 10 ? QStringLiteral("\n...") : QString()),
                       this);
}

QStringList TFormEditCod::GroupNames() const {
    QStringList names;
    for (const TCodGroup& group : FModel.Groups)
        names.append(group.Name);
    return names;
}

// Copies the grid into the group at FShown, or does nothing if there is none. Rows that
// IsCodEntryComplete rejects are not stored, so a half-filled row is gone once the group is loaded
// again.
void TFormEditCod::GridToGroup() {
    if (FShown < 0 || FShown >= FModel.Groups.size())
        return;
    FGrid->ForceToStopCellEditing();
    QList<TCodFields> entries;
    for (const TCodFields& row : EditorGridRows<CodFieldCount>(FGrid->Core())) {
        if (IsCodEntryComplete(row))
            entries.append(NormalizeCodEntry(row));
    }
    FModel.Groups[FShown].Entries = entries;
}

// Overwrites the grid with the group at FShown, or empties and disables it when FShown is -1. Rows
// worth keeping must have gone through GridToGroup before.
void TFormEditCod::GroupToGrid() {
    const bool hasGroup = FShown >= 0 && FShown < FModel.Groups.size();
    SetEditorGridRows(FGrid->Core(),
                      hasGroup ? FModel.Groups[FShown].Entries : QList<TCodFields>());
    FGrid->setEnabled(hasGroup);
    // A greyed grid says why: its codes belong to a group, added with "+".
    FGrid->setToolTip(hasGroup ? QString() : FTexts.ButtonHints[0]);
    // Without this, a refusal could put the remembered text of the previous group into a cell of
    // the new one.
    FCurStrCell = FGrid->Core().Cells(FGrid->Core().Col(), FGrid->Core().Row());
    FGrid->viewport()->update();
    UpdateTableButtons();
}

TCodFileModel TFormEditCod::Model() {
    GridToGroup();
    return FModel;
}

// Rows are stored before FShown changes, since GridToGroup writes to the group at FShown; the
// other order would put the old rows into the newly selected group. Selecting the group already
// shown is skipped.
void TFormEditCod::ListBoxGrupClick() {
    const int row = FListBoxGrup->currentRow();
    if (row < 0 || row == FShown)
        return;
    GridToGroup();
    FShown = row;
    FEditGrup->setText(FModel.Groups[row].Name);
    FInEditGrup.clear();
    GroupToGrid();
    UpdateGroupButtons();
}

// The new group goes last and is shown at once: with three groups, FShown becomes 3. The list's
// signals are blocked, so box, grid and buttons are updated here.
void TFormEditCod::ToolButtonListaAddClick() {
    GridToGroup();
    const QString name = NewCodGroupName(GroupNames());
    FModel.Groups.append({name, {}});
    FShown = int(FModel.Groups.size()) - 1;
    {
        const QSignalBlocker block(FListBoxGrup);
        FListBoxGrup->addItem(name);
        FListBoxGrup->setCurrentRow(FShown);
    }
    FEditGrup->setText(name);
    GroupToGrid();
    UpdateGroupButtons();
}

// The deleted group's grid rows are not stored. The group that moves into its place is shown next,
// or else the new last one: deleting row 2, the last of three, gives min(2, 1) = 1, and deleting
// the sole group gives -1.
void TFormEditCod::ToolButtonListaDelClick() {
    const int row = FListBoxGrup->currentRow();
    if (row < 0)
        return;
    if (ShowMsgConfirm(FillPlaceholder(FTexts.DeleteGroup, FModel.Groups[row].Name), true, false,
                       false, false) != MsgResultYes)
        return;
    FModel.Groups.removeAt(row);
    {
        // Unblocked, taking the item could run ListBoxGrupClick while FShown still holds the old
        // index, and GridToGroup would write the deleted rows over the group that now has that
        // index.
        const QSignalBlocker block(FListBoxGrup);
        delete FListBoxGrup->takeItem(row);
        FShown = std::min(row, int(FModel.Groups.size()) - 1);
        FListBoxGrup->setCurrentRow(FShown);
    }
    FEditGrup->setText(FShown >= 0 ? FModel.Groups[FShown].Name : QString());
    GroupToGrid();
    UpdateGroupButtons();
}

void TFormEditCod::MoveGroup(int offset) {
    const int row = FListBoxGrup->currentRow();
    const int to = row + offset;
    if (row < 0 || to < 0 || to >= FModel.Groups.size())
        return;
    GridToGroup();
    FModel.Groups.swapItemsAt(row, to);
    {
        // Until FShown is updated, ListBoxGrupClick would store the moved group's rows into
        // Groups[row], which now holds the other group. The grid needs no reload, as the same
        // group stays shown.
        const QSignalBlocker block(FListBoxGrup);
        FListBoxGrup->item(row)->setText(FModel.Groups[row].Name);
        FListBoxGrup->item(to)->setText(FModel.Groups[to].Name);
        FListBoxGrup->setCurrentRow(to);
    }
    FShown = to;
    UpdateGroupButtons();
}

// Returning true keeps Enter from the line edit and from the default button, Save. The line edit
// then emits no editingFinished for it, so the name is checked by a direct call.
bool TFormEditCod::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FEditGrup && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditGrupExit();
            FEditGrup->selectAll();
            return true;
        }
    }
    return TFileEditorForm::eventFilter(watched, event);
}

// Takes the name in the box for the shown group or puts the old one back. A name with refused
// characters brings a warning; an empty one, or one another group has, is dropped silently. Case
// is ignored: with groups Trees and Walls, renaming Trees to "walls" leaves Trees.
void TFormEditCod::EditGrupExit() {
    if (FShown < 0)
        return;
    const QString name = FEditGrup->text().trimmed();
    QStringList others = GroupNames();
    // The group's own name is left out, so changing just its case, Trees to TREES, is accepted.
    others.removeAt(FShown);
    const QString old = FModel.Groups[FShown].Name;
    QString accepted = name;
    if (!CodGroupNameAllowed(name)) {
        ShowMsgWarningOver(FTexts.NoGroupChars, this);
        accepted = old;
    } else if (name.isEmpty() || others.contains(name, Qt::CaseInsensitive)) {
        accepted = old;
    }
    FModel.Groups[FShown].Name = accepted;
    FEditGrup->setText(accepted);
    if (QListWidgetItem* item = FListBoxGrup->item(FShown))
        item->setText(accepted);
}

// The buttons are add, delete, up and down. On the first of three groups up is off and down is on.
void TFormEditCod::UpdateGroupButtons() {
    const int row = FListBoxGrup->currentRow();
    FGroupButtons.Buttons[0]->setEnabled(true);
    FGroupButtons.Buttons[1]->setEnabled(row >= 0);
    FGroupButtons.Buttons[2]->setEnabled(row > 0);
    FGroupButtons.Buttons[3]->setEnabled(row >= 0 && row < FListBoxGrup->count() - 1);
}

// Applies the rules of one field after its cell was edited. A refused text is replaced by
// FCurStrCell, the text from before the edit. A field without a case below, such as cfTrad, has no
// further rule.
void TFormEditCod::XStringGridCodSetEditText(int ACol, int ARow, const QString& Value) {
    TXStringGridCore& core = FGrid->Core();
    const int field = ACol - 1;
    const TCodRefusal refusal = CodCellRefusal(field, Value);
    if (refusal != TCodRefusal::None) {
        const QString text = refusal == TCodRefusal::HoldsEquals      ? FTexts.NoEquals
                             : refusal == TCodRefusal::ReadsAsComment ? FTexts.NoCommentCode
                                                                      : FTexts.NoGroupCode;
        ShowMsgWarningOver(text, this);
        core.SetCells(ACol, ARow, FCurStrCell);
        FGrid->viewport()->update();
        return;
    }
    const QString text = Value.trimmed();
    // The shown group's entries in FModel may be older than the grid, so the searches below also
    // get the live rows, with ARow - 1 as the edited row because row 0 is the header.
    const QList<TCodFields> rows = EditorGridRows<CodFieldCount>(core);
    const QString type = core.Cells(1 + cfType, ARow);
    switch (field) {
    // A code that FindCodeGroup finds in use is undone. An accepted one also fills an empty cfTrad
    // cell: typing OAK puts OAK there, while a text already present stays.
    case cfCode: {
        const QString group = FindCodeGroup(FModel, FShown, rows, ARow - 1, text);
        if (!group.isEmpty()) {
            ShowMsgWarningOver(FillPlaceholder(FTexts.CodeUsed, group), this);
            core.SetCells(ACol, ARow, FCurStrCell);
        } else if (!text.isEmpty() && core.Cells(1 + cfTrad, ARow).trimmed().isEmpty()) {
            core.SetCells(1 + cfTrad, ARow, text);
        }
        break;
    }
    case cfDegree:
        core.SetCells(ACol, ARow, CheckCodDegree(text));
        break;
    // The scale is normalised by type, so a new type means normalising this row's scale again.
    case cfType: {
        const QString chosen = CodTypeFromChoice(text);
        core.SetCells(ACol, ARow, chosen);
        core.SetCells(1 + cfScale, ARow, NormalizeCodScale(core.Cells(1 + cfScale, ARow), chosen));
        break;
    }
    // Unlike a code, a name already in use is kept and brings just a warning. The search is made
    // for the types BLK and SHP; a name without a type brings a reminder instead.
    case cfName: {
        const QString name = text.toUpper();
        core.SetCells(ACol, ARow, name);
        const QString upperType = type.trimmed().toUpper();
        if (!name.isEmpty() && upperType.isEmpty()) {
            ShowMsgWarningOver(FTexts.SetTypeFirst, this);
        } else if (!name.isEmpty() && (upperType == u"BLK" || upperType == u"SHP")) {
            const QString group = FindSymbolGroup(FModel, FShown, rows, ARow - 1, upperType, name);
            if (!group.isEmpty())
                ShowMsgWarningOver(
                    FillPlaceholder(
                        FillPlaceholder(upperType == u"BLK" ? FTexts.BlockUsed : FTexts.ShapeUsed,
                                        name),
                        group),
                    this);
        }
        break;
    }
    case cfScale:
        core.SetCells(ACol, ARow, NormalizeCodScale(text, type));
        break;
    default:
        break;
    }
    // The next refusal in this cell has to return to the value just settled, not to the older one.
    FCurStrCell = core.Cells(ACol, ARow);
    FGrid->viewport()->update();
}

void TFormEditCod::AdjustToPPI(int PPI) {
    StyleEditorForm(PPI, FormEditCodTexts().fonts.winFontSize, {FGrid}, FSplitterMid);
    // Images are scaled again when the density differs from the last one; FLastPPI starts at 0, so
    // the first call does it too.
    if (PPI != FLastPPI) {
        ScaleEditorImages({&FGroupButtons, &FRowButtons}, FMenu, PPI);
        FLastPPI = PPI;
    }
    for (const EditorRowButtons* buttons : {&FGroupButtons, &FRowButtons})
        FitEditorRowBar(*buttons);
    // The group panel is never narrower than its tool bar.
    const QMargins margins = FPanelGrup->contentsMargins();
    FPanelGrup->setMinimumWidth(
        std::max(MulDiv(GroupPanelMin, PPI, DesignPixelsPerInch),
                 FGroupButtons.Bar->sizeHint().width() + margins.left() + margins.right() - 1));
    FPanelGrup->setMaximumWidth(MulDiv(GroupPanelMax, PPI, DesignPixelsPerInch));
}

void TFormEditCod::ShowHelp() {
    ShowChmTopic(FormEditCodTexts().helpFile, FormEditCodTexts().iniKey, QStringLiteral(".htm"));
}

void TFormEditCod::ToolButtonTabelAddClick() {
    TXStringGridCore& core = FGrid->Core();
    if (core.GetPossibleToInsertRow())
        core.InsertRow(core.Row());
    UpdateTableButtons();
    FGrid->viewport()->update();
}

// A row with a blank code goes without a question; otherwise any answer but yes keeps it.
void TFormEditCod::ToolButtonTabelDelClick() {
    TXStringGridCore& core = FGrid->Core();
    const QString code = core.Cells(1 + cfCode, core.Row()).trimmed();
    if (!code.isEmpty() && ShowMsgConfirm(FillPlaceholder(FTexts.DeleteCode, code), true, false,
                                          false, false) != MsgResultYes)
        return;
    core.DeleteRow(core.Row(), false, true);
    UpdateTableButtons();
    FGrid->viewport()->update();
}

void TFormEditCod::MoveRow(int offset) {
    TXStringGridCore& core = FGrid->Core();
    if (core.GetPossibleToSwapRows(offset > 0))
        core.SwapRows(core.Row(), core.Row() + offset, true);
    UpdateTableButtons();
    FGrid->viewport()->update();
}

void TFormEditCod::UpdateTableButtons() {
    UpdateEditorRowButtons(FRowButtons, FGrid->Core(), FGrid->Core().Row(), FShown >= 0);
}

// The box may still hold an unchecked name, so it is settled first; a refused name falls back to
// the old one and the save goes on. Model then brings the grid's rows into what is written.
void TFormEditCod::BtnSaveClick() {
    EditGrupExit();
    if (SaveRefused())
        return;
    // A file that could not be written keeps the editor open with the edits.
    if (SaveCodModel(FFileName, Model()))
        done(mrOk);
}

// An empty name does nothing. If the file is missing, any answer but yes, or a failure to create
// it, ends here before a form is built.
void ShowEditCod(QWidget* Owner, const QString& FileName) {
    if (FileName.isEmpty())
        return;
    if (NothingAtName(FileName)) {
        TEditCodTexts texts;
        texts.Load(FormEditCodTexts().captions, FormEditCodTexts().hints);
        if (ShowMsgConfirm(FillPlaceholder(texts.CreateMissing, FileName), true, false, false,
                           false) != MsgResultYes)
            return;
        // A new code file holds nothing, not even a byte-order mark.
        if (const QString failure = MakeNewDefinitionFile(FileName, {}); !failure.isEmpty()) {
            ShowMsgError(failure, true, true, true);
            return;
        }
    }
    TFormEditCod form(FileName, Owner);
    ExecModal(form);
}
