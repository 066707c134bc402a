#pragma once

#include "SpreadsheetExport.h"

#include <QString>

#include <functional>

class TProfCfgFile;

// The batch jobs on the exchange file: every profile drawn as one LISP
// program (QDR), the tables of all profiles to a text file (TCS) or to a
// spreadsheet (TXL). Each reads the exchange file with the configuration the
// start-up read and deletes it when it was readable: QDR at once, TCS and
// TXL only once their table is out, so that a job that fails leaves it in
// place. A job object that fails is freed and its error passes on.

// How a batch job ended: Error says why it failed (one line for the log),
// empty when it did its work.
struct TBatchJobResult {
    QString Reply; // QDR: the reply text
    QString Error;

    bool Failed() const { return !Error.isEmpty(); }
};

// The most bytes QDR's program may take for an exchange file of the size:
// 64 MiB and 100 bytes for each byte of the file, where a real job makes some
// 15 (values that multiply the drawing are what reaches it).
qint64 MaxLspProgramBytes(qint64 ExchangeFileBytes);

// The LISP program replaces the exchange file, stacked upward from the
// file's insertion point (sorted first with IsOrdQDraw). Reply
// "(InsProfile)". Fails, with no reply and the exchange file left in place,
// when that file is missing, cannot be read, is empty, not an exchange file
// or too large. Fails
// too when the program could not be written or when another exchange file
// was put in the place of the one read (that one is then left unread and not
// overwritten), or when it grew
// beyond MaxLspProgramBytes or holds a value that is not finite (it is then
// not written, with a message saying why).
TBatchJobResult DrawAllProfToLsp(const QString& AFileName, TProfCfgFile& Cfg);

// The table, one line per grid row with the cells joined by the character
// BChCsv (a cell holding it, a double quote, CR or LF between double quotes,
// inner quotes doubled), into OutFile as UTF-8 with a byte-order mark and CR
// LF, replacing it through a temporary file. A file that cannot be written
// gets the cannot-save message and fails the job; so does an exchange file
// that is missing, cannot be read, is empty, not an exchange file or too
// large (no table is written then).
TBatchJobResult ExportAllProfToText(const QString& AFileName, const QString& OutFile,
                                    const QString& DenColNrProf, const QString& DenColCodPct,
                                    TProfCfgFile& Cfg);

// What the spreadsheet export reaches outside the engine: whether a program
// for workbooks is installed, and the export of a column-major table with
// its outcome.
struct TProfSpreadsheetPorts {
    std::function<bool()> IsSpreadsheetInstalled;
    std::function<TSpreadsheetExportResult(const TStringsGridExport& Export)> ExportStringsGrid;
};

// Without a spreadsheet program: message 166 and a failure, the exchange
// file untouched. Otherwise the table goes to a workbook named SheetName,
// with the caption row as header and the profile numbers merged per profile
// (MergeColNr); an export that does not end with the workbook written (too
// many rows, a failure, no program opened it) fails the job with its message.
TBatchJobResult ExportAllProfToExcel(const QString& AFileName, const QString& DenColNrProf,
                                     const QString& DenColCodPct, const QString& SheetName,
                                     TProfCfgFile& Cfg, const TProfSpreadsheetPorts& Ports);

// Message 166: no spreadsheet program is installed.
inline constexpr int MsgNrNoSpreadsheet = 166;
