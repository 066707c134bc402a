#pragma once

#include <QList>
#include <QString>

class QDateTime;
class TProgressBarProc;
class TXStringGrid;
class TXStringGridCore;
struct TOfficeExportSettings;

// The grid in the user's word processor: the RTF table (automatic column
// widths) is written to a new, privately made file of the export folder and
// opened with the desktop's program for RTF documents, as an unsaved-looking
// new document of the user's. Page size, margins, orientation and the footer
// travel in the RTF itself.

inline constexpr char RtfMediaType[] = "text/rtf";
// The most rows a table sent to the word processor may have.
inline constexpr int OfficeMaxWordRows = 32767;

// The folder the documents are written to; empty: the user's private folder
// of the program's transient tables (PrivateTablesFolder). Each export first
// removes the documents of that folder older than a day.
QString& WordExportFolder();
void RemoveOldWordTables(const QString& Folder, const QDateTime& Now);

// WordInstalled: whether the desktop names a program for RTF documents or a
// word processor (soffice, abiword) is on the search path.
void CheckWordInstalled();

// The row-limit message when the grid has too many rows for the word
// processor, else empty.
QString WordRowLimitMessage(const TXStringGridCore& Grid, const TOfficeExportSettings& Settings);

// ProgressBar may be null. Too many rows or a document that cannot be
// written: an error naming the cause; a desktop that cannot open the
// document (no xdg-open): an error naming the file written.
void ExportGridToWord(TXStringGrid* Grid, TProgressBarProc* ProgressBar,
                      const QList<int>& ColumnsZec);
