#pragma once

#include "FisRtf.h"

#include <QByteArray>
#include <QString>

// PDF output of the RTF documents: LibreOffice converts them without a window.
// Each conversion runs in a private temporary folder with a LibreOffice profile
// of its own, so that conversions side by side and a user's open LibreOffice do
// not meet, and is stopped after a time limit.
struct PdfConverter {
    // The program, found on the system search path unless a path is given.
    QString program = QStringLiteral("soffice");
    int timeLimitMs = 120000;
};

// Converts the RTF document and puts the PDF in place of the file through the
// atomic replace. Not ok, with "PDF output is not available: " and the reason,
// when the converter is missing, fails, runs out of time or writes no PDF; the
// file is then left as it was. A PDF that cannot be put in place of the file
// (a folder the user cannot write) is reported with the cannot-save message
// instead (Unsaved).
TPdfOutcome ConvertRtfToPdf(const QByteArray& rtf, const QString& pdfFileName,
                            const PdfConverter& converter = {});
