#pragma once

#include "DateFormatSettings.h"
#include "OfficeExportFormats.h"
#include "OfficeExportSettings.h"
#include "WorkbookWriter.h"

#include <ExportTypes.h>
#include <FctStrTypes.h>
#include <WorkProgress.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TXStringGridCore;

// The exports of a grid or of a table of texts to a spreadsheet workbook with
// the office export settings. The workbook is written in the user's private
// folder for tables (in the temporary folder) under the worksheet's name and
// handed to the desktop to open.
//
// Cells are typed by rule, never by reading the text as typed input: a text
// is a number only in a numeric column when it reads as a number with ".", a
// date only in a date column when it reads with the program's date pattern,
// and otherwise the literal text, never a formula. The program-wide number
// format is never changed.

// The decimals of a grid column in the table exports: the caller's entry when
// ColumnsZec has one per column, else 0 for an integer column, the format's
// decimals for a real column and -1 (not a number column) otherwise.
int GridColumnDecimals(const TXStringGridCore& Grid, const QList<int>& ColumnsZec, int Col);

// What an export reaches outside itself; every member has its default.
struct TSpreadsheetExportPorts {
    // Empty: the .xlsx writer.
    TWorkbookWriterFactory CreateWriter;
    // Opens the finished file; empty: nothing is opened.
    std::function<bool(const QString& FileName)> OpenDocument;
    // Null: the screen's.
    const TOfficeTextWidths* TextWidths = nullptr;
    // The hourglass and, for a grid of more than 100 rows, the progress.
    WorkProgress* Progress = nullptr;
    // Empty: the user's private folder for tables (PrivateTablesFolder).
    QString Folder;
    // The program's date pattern, which date cells are read with.
    TDateFormatSettings DateSettings;
};

enum class TSpreadsheetExportStatus { Nothing, TooManyRows, Failed, Written, Opened, NotOpened };

// Message: the row-limit message, the failure (program name, ": ", the
// writer's error) or the information that the file was not opened
// (ExportTexts().notOpened).
struct TSpreadsheetExportResult {
    TSpreadsheetExportStatus Status = TSpreadsheetExportStatus::Nothing;
    QString Message;
    QString FileName;
};

// The grid's data cells (and its row 0 as header row with OfficeHeaderRow)
// from column A. ColumnsZec gives the decimals of every grid column when it
// has one entry per column; otherwise a real column's editor gives them, an
// integer column has 0 and every other column none (negative).
TSpreadsheetExportResult ExportGridToExcel(const TXStringGridCore& Grid,
                                           const QList<int>& ColumnsZec,
                                           TOfficeExportSettings& Settings,
                                           const TSpreadsheetExportPorts& Ports);

// A column-major table: Table[c][r] is row r of column c, row 0 the header
// row; column 0 gives the row count and a shorter column reads as empty
// cells. Block k of the merged cells starts at table row MergedFromRow[k] and
// spans MergedRows[k] rows of column MergedCol (negative: no merging).
struct TStringsGridExport {
    TStringsGrid Table;
    bool CenterHeader = false;
    bool DoubleLinesAroundMerged = false;
    TAlignments Aligns;
    TColXlWidths ColWidths;
    TValueTypes ValueTypes;
    TNumericDecimals Decimals;
    QStringList DateFormats;
    TMergedFromRow MergedFromRow;
    TMergedRows MergedRows;
    int MergedCol = -1;
};
TSpreadsheetExportResult ExportStringsGridToExcel(const TStringsGridExport& Export,
                                                  TOfficeExportSettings& Settings,
                                                  const TSpreadsheetExportPorts& Ports);
