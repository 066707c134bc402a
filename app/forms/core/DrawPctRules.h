#pragma once

#include "CalcRap.h"
#include "FormLangTable.h"

#include <QString>
#include <QStringList>

#include <optional>

class TCodTable;
class TLangFile;
class TProfCfgFile;
class TXStringGridCore;

// The point drawing form without its widgets: its texts, the options record
// a run gets from the configuration, and the rules of its events.

struct TDrawPctTexts {
    QString Caption = QStringLiteral("Draw points");
    QString DrawCaption = QStringLiteral("Draw");
    // The eliminated-points label; "..." stands for the count.
    QString StrNrPcteElim = QStringLiteral("Number of removed points: ...");
    // The worker's action captions 1..10; 0 is unused.
    QString ActionCaptions[11];

    void Load(const TLangFile& lang);
};

FormLangTable DrawPctLangTable();

// The run's options: the configuration's point, plan and unit values; text
// optimisation only while texts are drawn.
CfgRapRec DrawPctCfgRap(const TProfCfgFile& cfg, int tipFont);

// Drawing units per coordinate unit: 1000 (mm per m), 12 (inch per foot).
double PlanReductionFactor(int tipSysUnits);

// The plain unit of the points read and written: metres, or international
// feet in the imperial unit system.
TPlainUnits DrawPctPlainUnit(int tipSysUnits);

// The open dialog's filter pairs: every file, the coordinate files named by
// the file group's caption, and CSV files.
QStringList PointFileFilters(const QString& coordinateCaption);

// The point-file kind of the open dialog's filter index: CSV for 3,
// blank-separated text otherwise.
int PointFileKindOfFilter(int filterIndex);

// The file of argument 6 is the form's own when its extension is ".TMP" (any
// case): deleted at close.
bool IsTemporaryPointFile(const QString& fileName);

// The new highest point number when the text (trimmed) is a number from 0 to
// 2147483647 not below lastNr; none otherwise. New rows take it plus one as
// their default name.
std::optional<int> NextPointNumber(const QString& text, int lastNr);

// The highest point number among lastNr and the numeric names of the grid's
// column 1 (numbers from 0 to 2147483647).
int HighestPointNumber(const TXStringGridCore& grid, int lastNr);

// The grid's hint over a cell: the translation of the code of a data row's
// code column (5); empty elsewhere and for an empty code.
QString CodeHintText(const TCodTable& codes, int col, int row, const QString& cellText);

// The texts of the grid's exports to the spreadsheet and the word processor:
// the sheet name (also the left footers), the document caption (the input
// file's name without extension), the author (the program and its version)
// and the page footer, from the language's table texts (FormFileTexts).
struct TDrawPctExportTexts {
    QString SheetName;
    QString WordCaption;
    QString Author;
    QString PageFooterPattern;
};
TDrawPctExportTexts DrawPctExportTexts(const QString& inputFile, const QString& programName,
                                       const QString& version);

// The block of equal names a duplicate report marks: rows r1 ... r3 of the
// grid's names (1-based rows; names[0] is the header), and the message's
// placeholder " r1 - r2", followed by " ... " when r2 lies before r3.
struct TDuplicateMark {
    int FirstRow = 0;
    int LastRow = 0;
    QString Placeholder;
};
TDuplicateMark DuplicateMark(const QStringList& names, int r1, int r2);
// The same report for the grid in the user's order: the placeholder names the
// first two rows whose name (trimmed) is the duplicated one, " ... " after
// them when more rows hold it; the block runs from the first of them over
// the rows right below it that hold the name too. FirstRow 0 when fewer than
// two rows hold it.
TDuplicateMark DuplicateMarkInOrder(const QStringList& names, const QString& duplicated);
