#pragma once

#include "FisRtf.h"

#include <QList>
#include <QString>

class TXStringGridCore;
class WorkProgress;
struct TOfficeExportSettings;

// A grid as a printable RTF table with the office export settings: page and
// footer, the titles, the header row (bold, centred) and one row per data
// row, the cell texts escaped.

// Column widths in mm before the table scale: 30 each, or with AutoWidths
// from the longest header word (bold) and cell text as the grid's measurer
// gives it at the grid's density: pixels x 0.3528 x 96 / density + 3.8.
TExtendedArray GridRtfColumnWidths(const TXStringGridCore& Grid, bool AutoWidths,
                                   const TOfficeExportSettings& Settings);

// An empty table font becomes "Courier New" 9, an empty footer font "Times
// New Roman" 9, in the settings themselves.
void GiveEmptyTableFontsTheirDefaults(TOfficeExportSettings& Settings);

// The whole document. Progress (may be null) steps once per data row. The
// settings' empty table and footer fonts get their defaults first.
QByteArray GridRtfDocument(const TXStringGridCore& Grid, WorkProgress* Progress,
                           const QList<int>& ColumnsZec, bool AutoWidths,
                           TOfficeExportSettings& Settings);

// Writes the document to FileName: a name ending in ".pdf" (any case) gets
// it converted to PDF, any other the RTF. The outcome names the cause of a
// failure; a file that could not be written is Unsaved, its cannot-save
// message shown already.
TPdfOutcome ExportGridToRtf(const QString& FileName, const TXStringGridCore& Grid,
                            WorkProgress* Progress, const QList<int>& ColumnsZec, bool AutoWidths,
                            TOfficeExportSettings& Settings);
