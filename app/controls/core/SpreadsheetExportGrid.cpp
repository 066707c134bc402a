/*
 * Writes a string grid without its fixed columns to a spreadsheet, as titles, an optional header
 * row and data rows. ExportGridToExcel turns away grids that are empty or too long, then gives
 * RunSpreadsheetExport a callback that runs a TGridFill on the writer. TGridFill settles the
 * decimals and looks of the columns first, writes the rows while noting the longest text per
 * column, and sets the widths last. Looks and table range must stand before the first cell,
 * because TSpreadsheetSheet fixes a format on first use and reuses it for cells of the same column
 * and place.
 */
#include "SpreadsheetExport.h"

#include "CellEditor.h"
#include "SpreadsheetExportRun.h"
#include "XStringGridCore.h"

#include <FctStrNumbers.h>

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Widths of columns in characters: extra, smallest and largest.
constexpr int TextExtra = 3, RealExtra = 2, MinWidth = 6, MaxWidth = 24, MaxPlainWidth = 40;
constexpr int ProgressFromRows = 100;

// Decimals for a grid column, counted with the fixed columns; -1 marks a column written as text.
int columnDecimals(const TXStringGridCore& Grid, const QList<int>& ColumnsZec, int Col) {
    // The caller's list counts only with one entry per grid column, fixed ones included; at any
    // other length it is ignored and the column's editor decides.
    if (ColumnsZec.size() == Grid.ColCount())
        return ColumnsZec[Col];
    const TCellEditor* editor =
        Col < Grid.Columns().Count() ? Grid.Columns().Items(Col).Editor() : nullptr;
    if (!editor)
        return -1;
    switch (editor->CellFormat().CellType) {
    case ctReal:
        return editor->CellFormat().NrZecReal;
    case ctInteger:
        return 0;
    default:
        return -1;
    }
}

TXlHAlign alignmentOf(Qt::Alignment Alignment) {
    if (Alignment & Qt::AlignRight)
        return xlHAlignRight;
    if (Alignment & Qt::AlignHCenter)
        return xlHAlignCenter;
    return xlHAlignLeft;
}

// The length of the value written with Decimals, grouped in threes or not.
int numberTextLength(double Value, int Decimals, bool Grouped) {
    const QString text = QString::number(Value, 'f', Decimals);
    int length = static_cast<int>(text.size());
    if (Grouped) {
        const qsizetype point = text.indexOf(u'.');
        // The sign is not a digit to group: -1234567.5 with 2 decimals is 11 characters long with
        // 7 integer digits, so (7 - 1) / 3 = 2 separators make 13.
        const qsizetype integerDigits =
            (point < 0 ? text.size() : point) - (text.startsWith(u'-') ? 1 : 0);
        length += static_cast<int>(std::max<qsizetype>(integerDigits - 1, 0) / 3);
    }
    return length;
}

// Header cells wrap, so the longest word counts and not the whole text: "Total length" gives 6 - 2
// = 4. Words of one or two letters leave the width at 0.
int headerWordsWidth(const QString& Header) {
    int width = 0;
    for (const QString& word : Header.split(u' ', Qt::SkipEmptyParts))
        width = std::max(width, static_cast<int>(word.size()) - 2);
    return width;
}

class TGridFill {
public:
    TGridFill(const TXStringGridCore& Grid, const QList<int>& ColumnsZec,
              const TOfficeExportSettings& Settings, const TSpreadsheetExportPorts& Ports,
              WorkProgress* Progress, TWorkbookWriter& Writer)
        : FGrid(Grid), FSettings(Settings), FPorts(Ports), FProgress(Progress), FWriter(Writer),
          FFirstCol(Grid.FixedCols()), FSheet(Writer, Settings, Grid.ColCount() - FFirstCol),
          FDecimals(static_cast<std::size_t>(FSheet.ColCount())),
          FTextWidths(static_cast<std::size_t>(FSheet.ColCount()), 0) {
        // The sheet's column 0 is the grid's first column that is not fixed, hence the shift by
        // FFirstCol here and in the methods below.
        for (int col = 0; col < FSheet.ColCount(); ++col)
            FDecimals[col] = columnDecimals(Grid, ColumnsZec, col + FFirstCol);
    }

    void Fill() {
        SetColumnLooks();
        const int titleRows = FSheet.WriteTitles();
        const int header = FSettings.OfficeHeaderRow ? 1 : 0;
        const int firstDataRow = titleRows + header;
        const int dataRows = FGrid.RowCount() - FGrid.FixedRows();
        // The header belongs to the table: with 2 titles, a header and 10 data rows the table
        // covers rows 2 to 12 and the data starts at row 3.
        FSheet.SetTable(titleRows, firstDataRow + dataRows - 1);
        if (header)
            WriteHeader(titleRows);
        // An error of the writer ends the loop before the next row; RunSpreadsheetExport then
        // reports it.
        for (int r = 0; r < dataRows && FWriter.ErrorText().isEmpty(); ++r) {
            WriteRow(firstDataRow + r, FGrid.FixedRows() + r);
            if (FProgress)
                FProgress->step();
        }
        // Needs the text lengths gathered by WriteHeader and WriteRow, and must precede
        // WriteColumns, which passes the widths on to the writer.
        SetColumnWidths();
        FSheet.WriteColumns();
        SetSecondTitleHeight(FSheet, FSettings,
                             FPorts.TextWidths ? *FPorts.TextWidths : ScreenOfficeTextWidths(),
                             titleRows);
    }

private:
    void SetColumnLooks() {
        for (int col = 0; col < FSheet.ColCount(); ++col) {
            TCellStyle& style = FSheet.Column(col).Style;
            if (FDecimals[col] >= 0)
                SetNumberFormat(style, FDecimals[col], FSettings.OfficeGroupDigits);
            // The grid may have more columns than column descriptions; those beyond the list keep
            // the style's own alignment.
            if (FFirstCol + col < FGrid.Columns().Count())
                style.HAlign = alignmentOf(FGrid.Columns().Items(FFirstCol + col).Alignment());
        }
    }

    void WriteHeader(int Row) {
        // Comes before the header texts, whose format depends on the row being known as the
        // header.
        FSheet.SetHeaderRow(Row, true);
        for (int col = 0; col < FSheet.ColCount(); ++col) {
            // The header is the grid's row 0 even when several rows are fixed; the other fixed
            // rows are not exported.
            const QString& text = FGrid.Cells(FFirstCol + col, 0);
            FTextWidths[col] = std::max(FTextWidths[col], headerWordsWidth(text));
            FSheet.WriteText(Row, col, text);
        }
    }

    void WriteRow(int Row, int GridRow) {
        for (int col = 0; col < FSheet.ColCount(); ++col) {
            const int gridCol = FFirstCol + col;
            const QString text = FSettings.OfficeUseFormattedCells
                                     ? FGrid.FormatedCells(gridCol, GridRow)
                                     : FGrid.Cells(gridCol, GridRow);
            double value = 0;
            int width = static_cast<int>(text.size());
            // A cell that does not parse as a number stays text even in a number column, so words
            // or empty cells among numbers are kept.
            if (FDecimals[col] >= 0 && ParseRealText(text, value)) {
                FSheet.WriteNumber(Row, col, value);
                // The column must fit the number as displayed, not as typed: "2.5" shown with 3
                // decimals needs 5 characters, not 3.
                width = numberTextLength(value, FDecimals[col], FSettings.OfficeGroupDigits);
            } else {
                FSheet.WriteText(Row, col, text);
            }
            FTextWidths[col] = std::max(FTextWidths[col], width);
        }
    }

    // Turns the longest text of each column into a width, with limits chosen by the editor's cell
    // type; a column without an editor may grow to MaxPlainWidth.
    void SetColumnWidths() {
        for (int col = 0; col < FSheet.ColCount(); ++col) {
            const int gridCol = FFirstCol + col;
            const TCellEditor* editor = gridCol < FGrid.Columns().Count()
                                            ? FGrid.Columns().Items(gridCol).Editor()
                                            : nullptr;
            TSheetColumn& column = FSheet.Column(col);
            if (!editor) {
                SetColumnWidthLimited(column, FTextWidths[col], TextExtra, MinWidth, MaxPlainWidth);
                continue;
            }
            switch (editor->CellFormat().CellType) {
            case ctString:
                SetColumnWidthLimited(column, FTextWidths[col], TextExtra, MinWidth, MaxWidth);
                break;
            case ctReal:
            case ctAngle:
                SetColumnWidthLimited(column, FTextWidths[col], RealExtra, MinWidth, MaxWidth);
                break;
            // Integer columns and the remaining types get no width here and keep the one the sheet
            // column started with.
            default:
                break;
            }
        }
    }

    const TXStringGridCore& FGrid;
    const TOfficeExportSettings& FSettings;
    const TSpreadsheetExportPorts& FPorts;
    WorkProgress* FProgress;
    TWorkbookWriter& FWriter;
    // Must stay declared before FSheet, and FSheet before the two vectors: members are initialised
    // in this order and each needs the one before.
    const int FFirstCol;
    TSpreadsheetSheet FSheet;
    std::vector<int> FDecimals;
    std::vector<int> FTextWidths;
};

} // namespace

TSpreadsheetExportResult ExportGridToExcel(const TXStringGridCore& Grid,
                                           const QList<int>& ColumnsZec,
                                           TOfficeExportSettings& Settings,
                                           const TSpreadsheetExportPorts& Ports) {
    // A grid with nothing but fixed columns has nothing to export either, and would give a sheet
    // of no columns.
    if (Grid.IsEmpty() || Grid.ColCount() <= Grid.FixedCols())
        return {};
    const int titles = TitleRowCount(Settings);
    const int above = titles + (Settings.OfficeHeaderRow ? 1 : 0);
    const int rows = Grid.RowCount() - (Settings.OfficeHeaderRow ? 0 : Grid.FixedRows());
    if (rows > OfficeMaxExcelRows)
        return TooManyRowsResult(Settings, above);
    WorkProgress* feedback = Ports.Progress;
    // Grids of up to 100 rows only show the busy state; larger ones also report each row.
    WorkProgress* progress = feedback && Grid.RowCount() > ProgressFromRows ? feedback : nullptr;
    if (feedback)
        feedback->setBusy(true);
    if (progress)
        progress->start(Grid.RowCount() - 1);
    TSpreadsheetExportResult result =
        RunSpreadsheetExport(Settings, Ports, [&](TWorkbookWriter& Writer) {
            TGridFill(Grid, ColumnsZec, Settings, Ports, progress, Writer).Fill();
        });
    // Reached after a failed export too, since failures come back in the result, so progress and
    // busy state are ended either way.
    if (progress)
        progress->finish();
    if (feedback)
        feedback->setBusy(false);
    return result;
}
