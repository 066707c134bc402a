/*
 * Puts one editable grid of bands and its row toolbar in a panel, in one of two variants chosen by
 * the constructor's flag. Rows go in through SetRows and come back through Rows; in between,
 * drop-down choices, typed values, the Delete key and the toolbar lead to BandsChanged, which
 * clears the grid's modified flag, refits the height, refreshes the buttons and calls
 * OnBandsChanged. Resizes the panel makes itself run under FQuietResize, so that the size handler
 * does not report them too. A row's object is the one-based number of its drop-down item, 0 for
 * none, so the items have to be set before Rows is read.
 */
#include "FrmCfgProfBandGrid.h"

#include "ColorValues.h"
#include "ComboCellEditor.h"
#include "EditCellEditor.h"
#include "FormBuilder.h"
#include "GridColumns.h"
#include "GridFindReplace.h"
#include "GridLayout.h"
#include "MulDiv.h"
#include "ProgramForm.h"
#include "XStringGrid.h"
#include "XStringGridCore.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// Indexed by grid column, so the order has to follow the BandCol constants; the empty first
// caption belongs to the numbering column.
constexpr std::array<const char*, BandGridColumnCount> ColumnCaptions{
    "", "Alocare", "H rubrica", "Htxt cap tab.", "Wtxt cap tab.", "Htxt date", "Wtxt date"};
// Widths at the design density, in the same column order; ApplyPPI rescales what the grid holds by
// then.
constexpr std::array<int, BandGridColumnCount> DesignColumnWidths{30, 244, 50, 50, 50, 50, 50};
// A row's height at the design density, without its grid line.
constexpr int DesignRowHeight = 19;

// The narrowest width at which the caption wraps into two lines at most.
int TwoLineTextWidth(const QFontMetrics& metrics, const QString& caption) {
    // Each break between words is tried and the wider of the two lines counts: "Htxt cap tab." is
    // measured as "Htxt" over "cap tab." and as "Htxt cap" over "tab.", and the smaller result
    // wins. A one-word caption never enters the loop and needs its full width.
    const QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
    int narrowest = metrics.horizontalAdvance(words.join(u' '));
    for (qsizetype split = 1; split < words.size(); ++split)
        narrowest =
            std::min(narrowest, std::max(metrics.horizontalAdvance(words.mid(0, split).join(u' ')),
                                         metrics.horizontalAdvance(words.mid(split).join(u' '))));
    return narrowest;
}

// A colour that marks a text on the back colour: the mark itself when it
// stands out from the back, else halfway to the normal text colour.
QColor MarkColorOn(const QColor& back, const QColor& mark, const QColor& text) {
    // Measured between grey values from 0 to 255: on a back of 255 a mark of 100 differs by 155
    // and stays, while a mark of 200 differs by 55 and is mixed.
    constexpr int LeastContrast = 80;
    if (std::abs(qGray(mark.rgb()) - qGray(back.rgb())) >= LeastContrast)
        return mark;
    // Each channel is averaged separately, so a mark channel of 240 with a text channel of 0 gives
    // 120.
    return QColor((mark.red() + text.red()) / 2, (mark.green() + text.green()) / 2,
                  (mark.blue() + text.blue()) / 2);
}

// The band grid: its band names in the colours of their drop-down items, and
// the Delete key's clearing reported as a change of the bands.
class TBandXStringGrid final : public TXStringGrid {
public:
    using TXStringGrid::TXStringGrid;

    // Null until the panel's constructor sets it; DrawCell leaves the names to the base drawing
    // until then.
    TComboCellEditor* BandEditor = nullptr;
    std::function<void()> OnCellsCleared;

    void DrawCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect,
                  TGridDrawState State) override {
        // The base draws every cell first; below, just the band names under the header are painted
        // over, and not when default drawing is off.
        TXStringGrid::DrawCell(Painter, ACol, ARow, Rect, State);
        const TXStringGridCore& core = Core();
        if (ACol != BandColName || ARow < core.FixedRows() || !BandEditor || !DefaultDrawing)
            return;
        const bool selected = State & gdSelected;
        const TCellLook look = CellLook(core, ACol, ARow, selected, DrawingStyle);
        // Compared as the colours they show.
        QList<std::uint32_t> colors;
        // Built in the order of Items(), so that a colour and a caption with the same index belong
        // to the same band.
        for (int i = 0; i < BandEditor->Items().size(); ++i)
            colors << ColorToRGB(BandEditor->ItemColor(i));
        // The added bands' colour stands for the style's selection colour, the
        // colour of its palette that marks on its cells; a selected cell has
        // the selected-text colour.
        const std::uint32_t added = ColorToRGB(clGradientActiveCaption);
        // The look was already asked for with the selected state, so its text colour serves for
        // both of the first two entries. The last two carry the added colour as a marker that is
        // recognised again when the pen is set.
        const TBandNameColors grid{QColorToColor(look.Text), QColorToColor(look.Text), added,
                                   added};
        const QString& text = core.Cells(ACol, ARow);
        const std::uint32_t color =
            BandNameColor(BandEditor->Items(), colors, text, selected, grid);
        // The whole cell is filled again, otherwise the text drawn by the base would show through
        // under the coloured name.
        Painter.save();
        Painter.fillRect(Rect, look.Back);
        Painter.setPen(color == added ? MarkColorOn(look.Back, core.XclHighlight(), look.Text)
                                      : ColorToQColor(color));
        Painter.setFont(core.Columns().Items(ACol).Font());
        Painter.drawText(Rect.adjusted(2, 2, 0, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        Painter.restore();
    }

protected:
    void keyReleaseEvent(QKeyEvent* event) override {
        // The base handles the key first, so the report comes after its work; auto-repeat releases
        // are skipped, so a held key reports once, when it is let go.
        TXStringGrid::keyReleaseEvent(event);
        // Ctrl+X and Ctrl+V run the grid menu's items, which report their change.
        if (event->key() == Qt::Key_Delete && !event->isAutoRepeat() && OnCellsCleared)
            OnCellsCleared();
    }
};

} // namespace

TCfgBandGridPanel::TCfgBandGridPanel(bool isPL, QWidget* parent) : QWidget(parent), FIsPL(isPL) {
    // The variant is part of the child object names: the add button becomes
    // "ToolButtonPL_SelRubAdd" or "ToolButtonPT_SelRubAdd". Code that finds these widgets by name
    // depends on this spelling.
    const QByteArray page = isPL ? "PL" : "PT";
    const FormBuilder make(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = make.make<QWidget>(("Panel" + page + "_GridBtn").constData());
    auto* buttons = new QHBoxLayout(toolbar);
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const char* name, const QString& text) {
        auto* tool = make.in(toolbar).make<QToolButton>(
            ("ToolButton" + page + "_SelRub" + name).constData());
        tool->setText(text);
        tool->setAutoRaise(true);
        buttons->addWidget(tool);
        return tool;
    };
    FButtonAdd = button("Add", QStringLiteral("+"));
    FButtonDelete = button("Del", QStringLiteral("-"));
    FButtonUp = button("Up", QStringLiteral("\u2191"));
    FButtonDown = button("Down", QStringLiteral("\u2193"));
    buttons->addStretch(1);
    layout->addWidget(toolbar);

    // Kept in a local of the derived type because BandEditor and OnCellsCleared, set further down,
    // are not members of the base grid.
    auto* grid = make.make<TBandXStringGrid>(("XStringGrid" + page + "_SelRub").constData());
    FGrid = grid;
    TXStringGridCore& core = FGrid->Core();
    // A pasted band name takes its drop-down item's object.
    core.SaveObjIdxComboAtPaste = true;
    core.SetColCount(BandGridColumnCount);
    // The header and one data row; SetRows replaces this count when a configuration is loaded.
    core.SetRowCount(2);
    FGrid->SetOptions(FGrid->Options() | goEditing | goRangeSelect | goColSizing | goTabs);
    for (int col = 0; col < BandGridColumnCount; ++col) {
        core.Columns().Items(col).SetCaption(QString::fromLatin1(ColumnCaptions[std::size_t(col)]));
        core.SetColWidths(col, DesignColumnWidths[std::size_t(col)]);
    }
    // After the widths: the numbering column keeps its design width as its
    // smallest.
    core.SetNumberingForCol(0);
    // Two header lines, multi-line text in the header only.
    core.SetOptionsEx(core.OptionsEx() | (1U << goExMultiLine) |
                      (1U << goExMultiLineOnlyForHeader));
    FGrid->SetFirstRowHeight(core.Columns().Items(BandColName).HeaderFont(), 2);
    FBandEditor = new TComboCellEditor(this, QStringLiteral("ComboCellEditor") + page + u'1');
    FBandEditor->SetStyle(TComboTxtCol::csOwnerDrawFixed);
    FBandEditor->CellFormat().DrawTxtColor = true;
    core.Columns().Items(BandColName).SetEditor(FBandEditor);
    grid->BandEditor = FBandEditor;
    grid->OnCellsCleared = [this] { BandsChanged(); };
    FBandEditor->OnChange = [this](QObject*) { BandChosen(); };
    // Shared by the band editor and the value editors; each OnExitEdit holds its own copy, so the
    // lambda may go out of scope with the constructor.
    const auto editEnded = [this](QObject*, int col, int row, int, bool changed, QString& text) {
        EditEnded(col, row, changed, text);
    };
    FBandEditor->OnExitEdit = editEnded;
    // Editor i serves column BandColHeight + i, so the value columns have to stay contiguous and
    // in the order of the formats.
    for (int i = 0; i < BandValueColumnCount; ++i) {
        FValueEditors[std::size_t(i)] = new TEditCellEditor(this);
        FValueEditors[std::size_t(i)]->OnExitEdit = editEnded;
        core.Columns().Items(BandColHeight + i).SetEditor(FValueEditors[std::size_t(i)]);
    }
    // Has to follow the loop above, since it writes into the value editors made there.
    SetBandCellFormats(0);
    layout->addWidget(FGrid, 1);

    // Leaving a changed grid, an edit that ended on a changed grid (above), or
    // rows added or removed by keys change the bands; selecting a cell only the
    // toolbar.
    FGrid->OnExit = [this] {
        if (FGrid->Core().Modified)
            BandsChanged();
    };
    // Connected after the initial SetRowCount, so building the grid reports nothing.
    core.OnSizeChanged = [this](int, int) {
        if (!FQuietResize)
            BandsChanged();
    };
    FGrid->OnCellSelected = [this](int, int) { UpdateButtons(); };
    connect(FButtonAdd, &QToolButton::clicked, this, [this] { AddRow(); });
    connect(FButtonDelete, &QToolButton::clicked, this, [this] { DeleteRow(); });
    connect(FButtonUp, &QToolButton::clicked, this, [this] { MoveRow(-1); });
    connect(FButtonDown, &QToolButton::clicked, this, [this] { MoveRow(1); });
    UpdateButtons();
}

// The order of the items gives the object numbers: the first item is object 1. Captions and
// colours are filled together, so they stay the same length.
void TCfgBandGridPanel::SetBandItems(const TRubList& items) {
    QStringList captions;
    QList<TColor> colors;
    for (const RubListItem& item : items) {
        captions << item.Caption;
        colors << TColor(item.Color);
    }
    FBandEditor->SetItems(captions, colors);
}

void TCfgBandGridPanel::SetBandCellFormats(int unitSystem) {
    // Remembered because ChooseBand needs the unit system later, when a band is picked.
    FUnitSystem = unitSystem;
    const auto formats = BandCellFormats(unitSystem);
    for (std::size_t i = 0; i < formats.size(); ++i)
        FValueEditors[i]->CellFormat().SetCellFormatReal(formats[i].Decimals, formats[i].Min,
                                                         formats[i].Max);
}

// Loads rows without calling OnBandsChanged: the height and buttons are refreshed directly instead
// of through BandsChanged. An empty list leaves the header alone.
void TCfgBandGridPanel::SetRows(const TBandGridRows& rows) {
    TXStringGridCore& core = FGrid->Core();
    FQuietResize = true;
    // One more than the data, for the header: rows[0] lands in grid row 1.
    core.SetRowCount(int(rows.size()) + 1);
    FQuietResize = false;
    for (int row = 0; row < rows.size(); ++row) {
        for (int col = BandColName; col < BandGridColumnCount; ++col)
            core.SetCells(col, row + 1, rows[row].Cells[std::size_t(col)]);
        core.SetObjects(BandColName, row + 1, TCellObject(rows[row].Object));
    }
    FitHeight();
    UpdateButtons();
}

void TCfgBandGridPanel::Recaption(const QList<int>& indexes, int language, const TRtbTable& rtb) {
    TBandGridRows rows;
    const TXStringGridCore& core = FGrid->Core();
    // The cells are filled by position, an empty numbering cell and then the name, which holds as
    // long as BandColName is 1. The object is a placeholder and is not written back.
    for (int row = 1; row < core.RowCount(); ++row)
        rows << TBandGridRow{{{QString(), core.Cells(BandColName, row)}}, 0};
    RecaptionBands(rows, indexes, language, rtb);
    // Only the names return to the grid; values and objects stay. Reading rows[row - 1] requires
    // that the renaming kept the number of rows.
    for (int row = 1; row < core.RowCount(); ++row)
        FGrid->Core().SetCells(BandColName, row, rows[row - 1].Cells[BandColName]);
}

TIntegerArray TCfgBandGridPanel::ColumnWidths() const {
    TIntegerArray widths;
    for (int col = 0; col < FGrid->Core().ColCount(); ++col)
        widths.append(FGrid->Core().ColWidths(col));
    return widths;
}

// Takes the list ColumnWidths returns. Zero or negative widths are skipped, a short list leaves
// the remaining columns alone, and surplus entries are ignored.
void TCfgBandGridPanel::SetColumnWidths(const TIntegerArray& widths) {
    TXStringGridCore& core = FGrid->Core();
    for (int col = 0; col < core.ColCount() && col < widths.size(); ++col)
        if (widths[col] > 0)
            core.SetColWidths(col, widths[col]);
    // The numbering column keeps its width when rows are renumbered.
    if (!widths.isEmpty() && widths[0] > 0)
        core.SetNumberingColWidth(widths[0]);
}

TBandGridRows TCfgBandGridPanel::Rows() const {
    const TXStringGridCore& core = FGrid->Core();
    const QStringList& items = FBandEditor->Items();
    TBandGridRows rows;
    for (int row = 1; row < core.RowCount(); ++row) {
        TBandGridRow data;
        for (int col = BandColName; col < BandGridColumnCount; ++col)
            data.Cells[std::size_t(col)] = core.Cells(col, row);
        // A band chosen in the drop-down names its item by its text.
        const QString& caption = data.Cells[BandColName];
        // A stored object is trusted only while its item still carries the row's caption: 3 is
        // kept if items[2] matches, which also tells apart items with equal captions. Otherwise
        // the first matching item is taken, and an unknown name gives -1 + 1 = 0.
        const int object = int(core.Objects(BandColName, row));
        if (object > 0 && object <= items.size() && items[object - 1] == caption)
            data.Object = object;
        else
            data.Object = caption.isEmpty() ? 0 : int(items.indexOf(caption)) + 1;
        rows << data;
    }
    return rows;
}

void TCfgBandGridPanel::BandChosen() {
    auto* inplace = static_cast<TComboInplace*>(FBandEditor->Editor());
    // The list set up as the edit starts is no choice; an item the typed
    // character picked then is taken as the edit ends.
    if (!inplace || !inplace->isVisible())
        return;
    // The current row is the one being edited, as the list is visible only during an edit.
    ChooseBand(FGrid->Core().Row(), inplace->currentIndex(), inplace->currentText());
}

void TCfgBandGridPanel::EditEnded(int col, int row, bool changed, const QString& text) {
    // A changed name goes through ChooseBand, which ends in BandsChanged itself; other edits
    // report only if the grid was modified.
    if (col == BandColName && changed)
        ChooseBand(row, FBandEditor->FindIndex(text), text);
    else if (FGrid->Core().Modified)
        BandsChanged();
}

void TCfgBandGridPanel::ChooseBand(int row, int item, const QString& caption) {
    TXStringGridCore& core = FGrid->Core();
    // Refuses the header and rows that do not exist.
    if (row < 1 || row >= core.RowCount())
        return;
    // The band rule works on a copy of the row, which is then written back whole, because the
    // choice may alter the value cells as well as the name.
    TBandGridRow data;
    for (int col = BandColName; col < BandGridColumnCount; ++col)
        data.Cells[std::size_t(col)] = core.Cells(col, row);
    ChooseBandInRow(data, item, caption, FUnitSystem);
    core.SetObjects(BandColName, row, TCellObject(data.Object));
    // The name too: the sample drawn now shows the band while the list is
    // still open.
    for (int col = BandColName; col < BandGridColumnCount; ++col)
        core.SetCells(col, row, data.Cells[std::size_t(col)]);
    BandsChanged();
}

void TCfgBandGridPanel::ApplyPPI(int ppi) {
    // Fonts follow the form's; widths and the numbering column's smallest
    // width are rescaled.
    FGrid->ChangeScale(ppi, FPPI, false);
    // Updated only after ChangeScale, which needs the old density to work out the ratio.
    FPPI = ppi;
    TXStringGridCore& core = FGrid->Core();
    core.SetPPI(ppi);
    // The added pixel is the grid line and is not scaled: at twice the design density the height
    // is 38 + 1 = 39.
    core.SetDefaultRowHeight(MulDiv(DesignRowHeight, ppi, ProgramForm::DesignPixelsPerInch) + 1);
    FGrid->SetFirstRowHeight(core.Columns().Items(BandColName).HeaderFont(), 2);
    FitHeaderWidths();
    FitHeight();
}

void TCfgBandGridPanel::FitHeaderWidths() {
    TXStringGridCore& core = FGrid->Core();
    // Starts after the name column and only ever widens, so larger widths set by the user survive.
    for (int col = BandColHeight; col < BandGridColumnCount; ++col) {
        const TXStringColumnItem& item = core.Columns().Items(col);
        const int needed = TwoLineTextWidth(QFontMetrics(item.HeaderFont()), item.Caption()) +
                           2 * core.Pix2() + item.HeaderSpaceLeft() + item.HeaderSpaceRight() + 1;
        if (core.ColWidths(col) < needed)
            core.SetColWidths(col, needed);
    }
}

void TCfgBandGridPanel::FitHeight() {
    const TXStringGridCore& core = FGrid->Core();
    // Beyond the rows themselves, four fifths of a default row is left free: 16 pixels for a
    // height of 20.
    int height = core.DefaultRowHeight() * 8 / 10 + 2 * FGrid->frameWidth();
    for (int row = 0; row < core.RowCount(); ++row)
        height += core.RowHeights(row) + core.GridLineWidth();
    // Room for the horizontal scroll bar is reserved whether or not it shows, so its appearance
    // does not cover the last row.
    height += FGrid->horizontalScrollBar()->sizeHint().height();
    // An unchanged height ends here, so OnHeightChanged is not called for nothing.
    if (FGrid->minimumHeight() == height && FGrid->maximumHeight() == height)
        return;
    FGrid->setFixedHeight(height);
    if (OnHeightChanged)
        OnHeightChanged();
}

void TCfgBandGridPanel::BandsChanged() {
    // The sample follows now: leaving the grid has nothing more to report.
    FGrid->Core().Modified = false;
    FitHeight();
    UpdateButtons();
    if (OnBandsChanged)
        OnBandsChanged();
}

// Depends on the current row, so it runs on every selection change as well as after changes to the
// rows.
void TCfgBandGridPanel::UpdateButtons() {
    const TXStringGridCore& core = FGrid->Core();
    const int row = core.Row();
    FButtonAdd->setEnabled(core.GetPossibleToAddRow(row));
    FButtonDelete->setEnabled(core.GetPossibleToDelRow(row));
    FButtonUp->setEnabled(core.GetPossibleToMoveUpRow(row));
    FButtonDown->setEnabled(core.GetPossibleToMoveDownRow(row));
}

void TCfgBandGridPanel::AddRow() {
    FQuietResize = true;
    // At least 1, so that a grid without a current data row does not insert at the header.
    FGrid->InsertRowFocused(std::max(FGrid->Core().Row(), 1));
    FQuietResize = false;
    BandsChanged();
}

void TCfgBandGridPanel::DeleteRow() {
    TXStringGridCore& core = FGrid->Core();
    const int row = core.Row();
    if (row < 1 || row >= core.RowCount())
        return;
    // Closed before the question, so it stays closed even if the user declines the deletion.
    CloseGridFindReplace();
    // A row without a band name goes without a question, as does any row when no ConfirmDelete is
    // set.
    if (!core.Cells(BandColName, row).isEmpty() && ConfirmDelete && !ConfirmDelete())
        return;
    FQuietResize = true;
    core.DeleteRow(row, false, true);
    FQuietResize = false;
    BandsChanged();
}

void TCfgBandGridPanel::MoveRow(int by) {
    TXStringGridCore& core = FGrid->Core();
    const int row = core.Row();
    const int other = row + by;
    // Row 1 moved up would give 0, the header, and the last row moved down would give RowCount;
    // both are refused.
    if (row < 1 || other < 1 || other >= core.RowCount())
        return;
    core.MoveRow(row, other);
    // The selection follows the moved row in the same column, so repeated clicks keep moving the
    // same band.
    FGrid->SelectCell(core.Col(), other);
    BandsChanged();
}
