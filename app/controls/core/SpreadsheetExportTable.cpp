/*
 * Writes a table held as columns of strings to a spreadsheet, with the caller's value types,
 * formats, alignments, widths and merged blocks. ExportStringsGridToExcel checks the table and the
 * row limit, then runs a TTableFill inside RunSpreadsheetExport. TTableFill sets the column looks,
 * writes the titles, marks the table, header and blocks, and only then writes the cells, whose
 * formats depend on all of these. The first column's length sets the number of rows, and the
 * table's row 0 is written as text whatever the column's type.
 */
#include "SpreadsheetExport.h"

#include "SpreadsheetExportRun.h"

#include <FctStrNumbers.h>

#include <QDate>

#include <algorithm>

namespace {

constexpr int TableMinWidth = 6, TableMaxWidth = 24;
// The first day the spreadsheet's dates count from.
constexpr int FirstDateYear = 1900;
constexpr int LastDateYear = 9999;

// No default case, so a compiler can warn when an alignment is added; the return after the switch
// covers left.
TXlHAlign alignmentOf(TAlignment Alignment) {
    switch (Alignment) {
    case taRightJustify:
        return xlHAlignRight;
    case taCenter:
        return xlHAlignCenter;
    case taLeftJustify:
        break;
    }
    return xlHAlignLeft;
}

class TTableFill {
public:
    // Reads Table[0], so the table must have at least one column; ExportStringsGridToExcel checks
    // this before the callback runs.
    TTableFill(const TStringsGridExport& Export, const TOfficeExportSettings& Settings,
               const TSpreadsheetExportPorts& Ports, TWorkbookWriter& Writer)
        : FExport(Export), FSettings(Settings), FPorts(Ports), FWriter(Writer),
          FSheet(Writer, Settings, static_cast<int>(Export.Table.size())),
          FRows(static_cast<int>(Export.Table[0].size())) {}

    void Fill() {
        SetColumns();
        const int titleRows = FSheet.WriteTitles();
        // Row 0 of the table counts as a table row: one title and 5 rows give sheet rows 1 to 5.
        FSheet.SetTable(titleRows, titleRows + FRows - 1);
        if (FSettings.OfficeHeaderRow)
            FSheet.SetHeaderRow(titleRows, FExport.CenterHeader);
        // After SetTable, because AddBlock refuses rows outside the table, and before the cells,
        // because blocks change their borders and alignment.
        MergeBlocks(titleRows);
        for (int r = 0; r < FRows && FWriter.ErrorText().isEmpty(); ++r)
            for (int col = 0; col < FSheet.ColCount(); ++col)
                WriteCell(titleRows + r, col, r);
        FSheet.WriteColumns();
        SetSecondTitleHeight(FSheet, FSettings,
                             FPorts.TextWidths ? *FPorts.TextWidths : ScreenOfficeTextWidths(),
                             titleRows);
    }

private:
    // The type list may be shorter than the table; columns beyond it are general.
    TValueType TypeOf(int Col) const { return FExport.ValueTypes.value(Col, vtGeneral); }

    void SetColumns() {
        for (int col = 0; col < FSheet.ColCount(); ++col) {
            TSheetColumn& column = FSheet.Column(col);
            switch (TypeOf(col)) {
            // The "@" format makes the spreadsheet treat the cells as text.
            case vtText:
                column.Style.NumberFormat = QStringLiteral("@");
                break;
            case vtInteger:
                column.Style.NumberFormat = QStringLiteral("0");
                break;
            case vtNumericDecimals:
                // The default of -1 covers a column beyond the end of the list, so the indexed
                // access is reached only for an entry that exists.
                if (FExport.Decimals.value(col, -1) >= 0)
                    SetNumberFormat(column.Style, FExport.Decimals[col],
                                    FSettings.OfficeGroupDigits);
                break;
            case vtData: {
                const QString format = FExport.DateFormats.value(col);
                column.Style.NumberFormat = format.isEmpty() ? QStringLiteral("d.m.yy") : format;
                break;
            }
            case vtGeneral:
                break;
            }
            if (col < FExport.Aligns.size())
                column.Style.HAlign = alignmentOf(FExport.Aligns[col]);
            column.Style.VAlign = xlVAlignTop;
            // The caller's width is taken without extra characters, but still held between the two
            // limits.
            if (col < FExport.ColWidths.size())
                SetColumnWidthLimited(column, FExport.ColWidths[col], 0, TableMinWidth,
                                      TableMaxWidth);
        }
    }

    // Start rows count from the table's row 0: with FirstRow 2, a block from 1 over 3 rows covers
    // sheet rows 3 to 5.
    void MergeBlocks(int FirstRow) {
        const TMergedFromRow& from = FExport.MergedFromRow;
        const TMergedRows& rows = FExport.MergedRows;
        // The two lists are paired by index, so with different lengths no block is added at all.
        if (from.isEmpty() || from.size() != rows.size())
            return;
        for (qsizetype k = 0; k < from.size(); ++k) {
            const int first = FirstRow + from[k];
            const int last = first + rows[k] - 1;
            // A refused block is skipped without notice and the later ones are still tried.
            FSheet.AddBlock(first, last, FExport.MergedCol, FExport.DoubleLinesAroundMerged);
        }
    }

    void WriteCell(int Row, int Col, int TableRow) {
        const TStringsArray& column = FExport.Table[Col];
        // Columns shorter than the first are filled up with empty texts.
        const QString text = TableRow < column.size() ? column[TableRow] : QString();
        const TValueType type = TypeOf(Col);
        double value = 0;
        QDate date;
        // Numbers are tried for general and both numeric types, dates for vtData only. What does
        // not parse, or a date outside the years 1900 to 9999, is written as the text it was. A
        // vtText column is never converted, so "007" keeps its zeros.
        if (TableRow > 0 && type != vtText && type != vtData && ParseRealText(text, value))
            FSheet.WriteNumber(Row, Col, value);
        else if (TableRow > 0 && type == vtData && TextToDate(text, FPorts.DateSettings, date) &&
                 date.year() >= FirstDateYear && date.year() <= LastDateYear)
            FSheet.WriteDate(Row, Col, date);
        else
            FSheet.WriteText(Row, Col, text);
    }

    const TStringsGridExport& FExport;
    const TOfficeExportSettings& FSettings;
    const TSpreadsheetExportPorts& FPorts;
    TWorkbookWriter& FWriter;
    TSpreadsheetSheet FSheet;
    const int FRows;
};

} // namespace

TSpreadsheetExportResult ExportStringsGridToExcel(const TStringsGridExport& Export,
                                                  TOfficeExportSettings& Settings,
                                                  const TSpreadsheetExportPorts& Ports) {
    // Without an installed Excel the export ends here with an empty result, as for an empty table.
    if (Export.Table.isEmpty() || Export.Table[0].isEmpty() || !Settings.ExcelInstalled)
        return {};
    const int titles = TitleRowCount(Settings);
    const int above = 1 + titles;
    if (Export.Table[0].size() + above > OfficeMaxExcelRows)
        return TooManyRowsResult(Settings, above);
    return RunSpreadsheetExport(Settings, Ports, [&](TWorkbookWriter& Writer) {
        TTableFill(Export, Settings, Ports, Writer).Fill();
    });
}
