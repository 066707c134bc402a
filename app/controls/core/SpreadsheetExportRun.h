#pragma once

#include "SpreadsheetExport.h"
#include "SpreadsheetSheet.h"

#include <functional>

// The steps both spreadsheet exports share.

// The titles that are not empty.
int TitleRowCount(const TOfficeExportSettings& Settings);
// The date of a text in the date format Settings, within the years the
// spreadsheet's dates cover; false for any other text.
bool SpreadsheetDate(const QString& Text, const TDateFormatSettings& Settings, QDate& Date);
// The spreadsheet's number format that shows dates as Settings writes them.
QString SpreadsheetDateFormat(const TDateFormatSettings& Settings);
// The row-limit message with Above rows over the table.
TSpreadsheetExportResult TooManyRowsResult(const TOfficeExportSettings& Settings, int Above);
// Starts the workbook (properties, worksheet, page setup), lets Fill write
// the worksheet, and finishes: the file written and opened, or after any
// error of the writer none left and the failure's message.
TSpreadsheetExportResult
RunSpreadsheetExport(TOfficeExportSettings& Settings, const TSpreadsheetExportPorts& Ports,
                     const std::function<void(TWorkbookWriter& Writer)>& Fill);
// The second title's row made higher when the title is wider than the table.
void SetSecondTitleHeight(TSpreadsheetSheet& Sheet, const TOfficeExportSettings& Settings,
                          const TOfficeTextWidths& Widths, int TitleRows);
