#pragma once

#include "RtfStructureCheck.h"

#include <reports/FisRtf.h>

#include <QByteArray>
#include <QList>
#include <QString>

// What the reports' tests share: the report fonts and a writer with them.

inline TFontProp ReportFont(const char* name, int size, bool bold = false) {
    TFontProp font;
    font.Name = QString::fromLatin1(name);
    font.Size = size;
    font.IsBold = bold;
    return font;
}

// Title Courier New 12, texts and table Courier New 9, footer Times New
// Roman 9, on an A4 paper in mm with side margins 25 and 10 mm.
inline TRtfWriter ReportWriter(const TPrnPaper& paper = TPrnPaper()) {
    return TRtfWriter(ReportFont("Courier New", 12), ReportFont("Courier New", 9),
                      ReportFont("Courier New", 9), ReportFont("Times New Roman", 9), paper);
}

// The lines of a document, without their CR LF.
inline QList<QByteArray> RtfLines(const QByteArray& rtf) {
    QList<QByteArray> lines = rtf.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

inline qsizetype CountOf(const QByteArray& text, const char* what) {
    return text.count(QByteArray(what));
}
