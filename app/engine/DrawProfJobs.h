#pragma once

#include <QString>

#include <functional>

class TProfCfgFile;
struct TStringsGridExport;

// The batch jobs on the exchange file: every profile drawn as one LISP
// program (QDR), the tables of all profiles to a text file (TCS) or to a
// spreadsheet (TXL). Each reads the exchange file with the configuration the
// start-up read and deletes it when it was readable; a job object that fails
// is freed and its error passes on.

// The LISP program replaces the exchange file, stacked upward from the
// file's insertion point (sorted first with IsOrdQDraw). "(InsProfile)",
// also for a missing or rejected exchange file (the program then draws
// nothing); empty when the program could not be written.
QString DrawAllProfToLsp(const QString& AFileName, TProfCfgFile& Cfg);

// The table, one line per grid row with the cells joined by the character
// BChCsv (a cell holding it, a double quote, CR or LF between double quotes,
// inner quotes doubled), into OutFile as UTF-8 with a byte-order mark and CR
// LF, replacing it through a temporary file. A file that cannot be written
// gets the cannot-save message.
void ExportAllProfToText(const QString& AFileName, const QString& OutFile,
                         const QString& DenColNrProf, const QString& DenColCodPct,
                         TProfCfgFile& Cfg);

// What the spreadsheet export reaches outside the engine: whether a program
// for workbooks is installed, and the export of a column-major table.
struct TProfSpreadsheetPorts {
    std::function<bool()> IsSpreadsheetInstalled;
    std::function<void(const TStringsGridExport& Export)> ExportStringsGrid;
};

// Without a spreadsheet program: message 166, the exchange file untouched.
// Otherwise the table goes to a workbook named SheetName, with the caption
// row as header and the profile numbers merged per profile (MergeColNr).
void ExportAllProfToExcel(const QString& AFileName, const QString& DenColNrProf,
                          const QString& DenColCodPct, const QString& SheetName, TProfCfgFile& Cfg,
                          const TProfSpreadsheetPorts& Ports);

// Message 166: no spreadsheet program is installed.
inline constexpr int MsgNrNoSpreadsheet = 166;
