// The point drawing form's grid: its columns and cell editors, the code hint
// and the files dropped on it.
#include "FrmDrawPct.h"

#include "EditCellEditor.h"
#include "FisLmbFonts.h"
#include "GridColumns.h"
#include "LangSetup.h"
#include "MulDiv.h"
#include "PointsGridFileDialogs.h"
#include "ProfCfgFile.h"
#include "ProgrBarProc.h"
#include "XStringGrid.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QUrl>

namespace {

// The count includes the heading row, so with one fixed row the new grid starts with eight rows
// for points.
constexpr int GridDesignRows = 9;
constexpr int GridDesignRowHeight = 18;
// Widths at the design density, indexed by column like the alignments below. Both tables need six
// entries to match the column count set in SetUpGrid. The last width, 110, becomes 165 at one and
// a half times the design density.
constexpr int GridColumnWidths[] = {35, 75, 85, 85, 75, 110};
constexpr Qt::Alignment GridColumnAlignments[] = {Qt::AlignCenter, Qt::AlignCenter, Qt::AlignRight,
                                                  Qt::AlignRight,  Qt::AlignRight,  Qt::AlignLeft};
// Used with both signs as the range of the coordinate and height cells, so negative values are
// accepted.
constexpr double GridRealLimit = 3.4e38;
// Longer dropped paths are left out.
constexpr int MaxDroppedPathLength = 1024;

// The local files of a drop, paths up to the length the loader takes.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls()) {
        // A file gone before the drop would bring the loader's dialog.
        const QString path = url.toLocalFile();
        // A web address has no local path and comes back empty, and a folder fails isFile, so
        // neither reaches the loader.
        if (!path.isEmpty() && path.size() <= MaxDroppedPathLength && QFileInfo(path).isFile())
            files << path;
    }
    return files;
}

} // namespace

// Needs the grid and the configuration to exist already, since the cell formats are read from the
// configuration. The columns and editors are set up before the callbacks are attached.
void TFormDrawPct::SetUpGrid() {
    const int ppi = pixelsPerInch();
    TXStringGridCore& core = FGrid->Core();
    core.SetColCount(6);
    core.SetRowCount(GridDesignRows);
    core.SetFixedCols(1);
    core.SetFixedRows(1);
    FGrid->SetOptions(goRangeSelect | goColSizing | goEditing | goTabs | goAlwaysShowEditor |
                      goDrawFocusSelected);
    core.SetOptionsEx(core.OptionsEx() | (1U << goExUsePasteDelimCharTab) |
                      (1U << goExUsePasteDelimCharComma) | (1U << goExUsePasteDelimCharSpace) |
                      (1U << goExHilightColTitle) | (1U << goExHilightRow));
    const TIniFonts& fonts = ProgIniFonts();
    fonts.SetXStringGridFonts(*FGrid, true);
    // The extra pixel is added after scaling and does not grow with the density: 18 gives 37 at
    // twice the design density, not 38.
    core.SetDefaultRowHeight(MulDiv(GridDesignRowHeight, ppi, DesignPixelsPerInch) + 1);
    core.SetNumberingForCol(0);
    core.Columns().Items(0).SetLockedForChanges(true);
    for (int col = 0; col < 6; ++col) {
        TXStringColumnItem& column = core.Columns().Items(col);
        core.SetColWidths(col, MulDiv(GridColumnWidths[col], ppi, DesignPixelsPerInch));
        column.SetAlignment(GridColumnAlignments[col]);
        column.SetHeaderAlignment(Qt::AlignCenter);
    }

    FNameEditor = std::make_unique<TEditCellEditor>(this);
    FNameEditor->CellFormat().StringType = stNrPct;
    FNameEditor->DefaultText = QStringLiteral("1");
    FCoordEditor = std::make_unique<TEditCellEditor>(this);
    FHeightEditor = std::make_unique<TEditCellEditor>(this);
    FCodeEditor = std::make_unique<TEditCellEditor>(this);
    FCodeEditor->CellFormat().StringType = stCodPct;
    // Entry 0 belongs to column 1, because column 0 holds the row numbers and gets no editor.
    // Columns 2 and 3 share one editor, so a change of its format reaches both.
    TEditCellEditor* const editors[] = {FNameEditor.get(), FCoordEditor.get(), FCoordEditor.get(),
                                        FHeightEditor.get(), FCodeEditor.get()};
    for (int col = 1; col < 6; ++col)
        core.Columns().Items(col).SetEditor(editors[col - 1]);
    // Must follow the creation of the editors, whose formats it sets through their pointers.
    SetCoordinateDecimals();
    FGrid->SetStyleColors();
    // The height comes from the heading font of column 1, so the fonts have to be in place by now.
    FGrid->SetFirstRowHeight(core.Columns().Items(1).HeaderFont(), 1);

    // A typed text may fill the first cell or empty the last: the menu and
    // its tool buttons follow.
    FGrid->OnSetEditText = [this](int col, int row, const QString& value) {
        // Only the name column below the heading affects the next default name; the menu is
        // refreshed for an edit in any cell.
        if (col == 1 && row >= 1)
            UpdateNextPointName(value);
        SetGridMenu();
    };
    FGrid->OnEnter = [this] { SetGridMenu(); };
    FGrid->OnContextPopup = [this](QPoint, bool, bool&) { SetGridMenu(); };
    core.OnEndUpdate = [this] { XStringGridCooEndUpdate(); };
    // Paste follows the clipboard, also for the grid's Ctrl+V.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { SetGridMenu(); });
    // Without tracking, Qt sends move events only while a mouse button is held, and the code hint
    // would not appear on plain hovering.
    FGrid->viewport()->setMouseTracking(true);
    FGrid->viewport()->setAcceptDrops(true);
    FGrid->viewport()->installEventFilter(this);
}

void TFormDrawPct::SetCoordinateDecimals() {
    const TCfgUnitsRec& units = FProfCfgFile->CfgUnits;
    FCoordEditor->CellFormat().SetCellFormatReal(units.NrZecCoo, -GridRealLimit, GridRealLimit);
    // Heights show the larger of the two decimal counts: with 3 for coordinates and 2 for heights,
    // the height column gets 3.
    FHeightEditor->CellFormat().SetCellFormatReal(std::max(units.NrZecCoo, units.NrZecCote),
                                                  -GridRealLimit, GridRealLimit);
}

void TFormDrawPct::ShowCodeHint(QPoint viewportPoint) {
    const QPoint cell = FGrid->MouseCoord(viewportPoint);
    const TXStringGridCore& core = FGrid->Core();
    // A negative column means the pointer is over no cell; the test keeps such an index from
    // reaching Cells and gives an empty hint.
    const QString hint =
        cell.x() < 0 ? QString()
                     : CodeHintText(FCodes, cell.x(), cell.y(), core.Cells(cell.x(), cell.y()));
    // Mouse moves arrive continuously, so an unchanged hint returns here instead of being shown
    // again at each pixel. The grid's own tooltip serves as the memory of the last hint.
    if (hint == FGrid->toolTip())
        return;
    FGrid->setToolTip(hint);
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(FGrid->viewport()->mapToGlobal(viewportPoint), hint, FGrid->viewport());
}

bool TFormDrawPct::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FGrid->viewport())
        return ProgramForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        ShowCodeHint(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Leave:
        // Forgetting the hint lets it show again when the pointer comes back to the same cell;
        // otherwise the comparison in ShowCodeHint would find it unchanged.
        FGrid->setToolTip(QString());
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves the two cases.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!FcodInExecutie && !DroppedFiles(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            // Returning true keeps the event from the viewport, which could otherwise override the
            // acceptance. A drag without usable files, or one during a run, goes on to the base
            // filter.
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = DroppedFiles(drop->mimeData());
        drop->acceptProposedAction();
        DropPointFiles(files);
        return true;
    }
    default:
        break;
    }
    return ProgramForm::eventFilter(watched, event);
}

// Does nothing during a run, so the points being drawn and the grid stay as they are. The files
// are loaded in the order given, with the options read from the configuration and the duplicate
// check box.
void TFormDrawPct::DropPointFiles(const QStringList& fileNames) {
    if (FcodInExecutie)
        return;
    raise();
    activateWindow();
    const TProfCfgFile& cfg = *FProfCfgFile;
    for (const QString& file : fileNames) {
        QString loaded;
        LoadPointsFileToGrid(file, QStringLiteral("(N,E,H)"), false, FGrid, FProgressBar, ctNEH,
                             DrawPctPlainUnit(cfg.CfgUnits.TipSysUnits), false, false,
                             cfg.CfgPlan.tipnez == 1, true, true, true, false,
                             FCheckBoxVerDen->isChecked(), loaded);
    }
    // Done once after the last file, so the next default name takes account of the points of all
    // of them.
    UpdateNextPointName(QString::number(HighestPointNumber(FGrid->Core(), FLastNrPct)));
    SetGridMenu();
    if (FGrid->isEnabled())
        FGrid->setFocus();
}
