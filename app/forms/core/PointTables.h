#pragma once

#include "CalcRap.h"

#include <QString>
#include <QStringList>

#include <functional>

class TRtfWriter;

// The point tables report: a point file's points, optionally cleared of
// common points and ordered, as a table of station points and a table of the
// other points (or one table), written as a CSV text file.

// The titles and heading texts of the tables; empty unless the caller sets
// them.
struct TPointTableTexts {
    QString TitlePointTable;
    QString TitleStationTable;
    QString ColHeadings[5]; // 1..4
    QString ReportTitle;
};

// Station points (their code holds CfgRap.CodST, or their translated code
// its translation) get codOn false, the others true; returns the number of
// station points. Without codTabSep or with an empty CodST every point is
// an other point.
int MarkStationPoints(TCoo& Coo, const CfgRapRec& CfgRap, const TCodTable& Codes);

// The lines of the CSV tables of the marked list (tiptab's columns, paging
// with codPagTab by nrlinpag lines after nrlinant lines); none on a stop. A
// name holding the separator or a quote is quoted.
QStringList PointTablesCsvLines(const TCoo& Coo, const CfgRapRec& CfgRap, QChar Sep,
                                const TPointTableTexts& Texts, WorkProgress* Progress,
                                const std::function<bool()>& Stop);

// The document of the marked list's tables (tiptab's columns, the same
// paging, a column-number header after each page break) into an empty
// writer; cell texts are escaped. False, with the document unfinished, on a
// stop.
bool WriteTablesRtf(const TCoo& Coo, const CfgRapRec& CfgRap, const TPointTableTexts& Texts,
                    TRtfWriter& Rtf, WorkProgress* Progress, const std::function<bool()>& Stop);

// What the tables run gave.
enum class TCalcTabResult {
    Written,
    NoPoints,          // the point file could not be read or holds no point
    UnsupportedOutput, // the output's extension is not ".CSV", ".RTF" or ".PDF"
    NotWritten,        // the file could not be written
    PdfUnavailable,    // no PDF could be made (the reason in PdfError)
    Stopped,
};

// The tables run: reads Job.DFin, removes common points and orders as the
// options say, and writes Job.DFout as its extension (any case) asks.
TCalcTabResult ExecCalcTab(const TCalcRapJob& Job, const TPointTableTexts& Texts,
                           const TCalcRapEvents& Events, WorkProgress* Progress,
                           const std::function<bool()>& Stop, QString* PdfError = nullptr);
