#pragma once

#include <ExportTypes.h>
#include <FctStrTypes.h>
#include <SpreadsheetExport.h>

#include <QList>
#include <QString>
#include <QStringList>

class TProgressBarProc;
class TXStringGrid;
class TXStringGridCore;

// The spreadsheet exports as the forms and the batch table mode call them:
// with the program's office export settings, the hourglass and the progress
// bar, the desktop's document opener, and their messages on screen (the
// row limit, a failure, a file no program opened).

// The media type of the workbooks.
inline constexpr char XlsxMediaType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// ExcelInstalled: whether the desktop names a program for the workbooks.
void CheckExcelInstalled();

// ProgressBar may be null.
void ExportGridToExcel(const TXStringGridCore* Grid, TProgressBarProc* ProgressBar,
                       const QList<int>& ColumnsZec);
// The grid on screen ends its cell editing first, so the text being typed is
// exported as it stands.
void ExportGridToExcel(TXStringGrid* Grid, TProgressBarProc* ProgressBar,
                       const QList<int>& ColumnsZec);
// Also gives the export's outcome, for the batch table mode.
TSpreadsheetExportResult
ExportStringsGridToExcel(const TStringsGrid& Table, bool CenterHeader, bool DoubleLinesAroundMerged,
                         const TAlignments& Aligns, const TColXlWidths& ColWidths,
                         const TValueTypes& ValueTypes, const TNumericDecimals& Decimals,
                         const QStringList& DateFormats, const TMergedFromRow& MergedFromRow,
                         const TMergedRows& MergedRows, int MergedCol);
