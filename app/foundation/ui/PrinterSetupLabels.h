#pragma once

#include "PageUM.h"
#include "PrnPaper.h"

#include <QString>

class QLabel;

// The language lines of the two page orientations.
inline constexpr int LangLineLandscape = 695;
inline constexpr int LangLinePortrait = 696;
// The note of a printer whose papers are unknown.
inline constexpr int LangLinePapersUnknown = 714;
// Why they are unknown when the print server went silent.
inline constexpr int LangLinePrintServerNoAnswer = 728;
// The note of a printer that tells no papers (a queue without a driver).
inline constexpr int LangLinePrinterTellsNoPapers = 736;
// The print server's reason why the papers are unknown, in a sentence.
inline constexpr int LangLinePrintServerReason = 737;
// Papers a printer told that cannot be, left out.
inline constexpr int LangLinePapersLeftOut = 738;

// The texts of the printer labels and of the printer setup dialog: English
// until the language set-up replaces them.
struct TPrinterSetupTexts {
    QString title = QStringLiteral("Choose the printer");
    QString printer = QStringLiteral("Printer");
    QString paper = QStringLiteral("Paper");
    QString orientation = QStringLiteral("Page orientation");
    QString landscape = QStringLiteral("Landscape");
    QString portrait = QStringLiteral("Portrait");
    QString papersUnknown = QStringLiteral(
        "The papers of this printer could not be read: the sheet keeps its paper, its "
        "orientation and its margins.");
    QString serverNoAnswer = QStringLiteral("The print server did not answer.");
    QString tellsNoPapers = QStringLiteral(
        "This printer tells no papers (it has no driver): the sheet keeps its paper, its "
        "orientation and its margins.");
    // The reason takes the place of "...".
    QString serverReason = QStringLiteral("The print server gave the reason „...”.");
    QString papersLeftOut = QStringLiteral(
        "Some papers this printer tells cannot be (no size, or no printable area within their "
        "margins) and are left out.");
};
TPrinterSetupTexts& PrinterSetupTexts();

// The printer's name alone (its caption ends with a colon), ": " + the
// orientation's name, ": " + paper name and ": " + area text, each on its
// label; a null label is skipped.
void ShowPrinterSetupLabels(const QString& printerName, bool landscape, const QString& paperName,
                            const QString& areaText, QLabel* printerLabel, QLabel* orientationLabel,
                            QLabel* paperLabel, QLabel* areaLabel);

// Reads the current printer's setup into the printer part of the page setup
// (TPrnPaper::ReadFromPrinter), in pageUM and with the print-area correction
// corAreaInch, and shows it on the labels.
void ReadPrinterSetup(TPageUM pageUM, double corAreaInch, QLabel* printerLabel,
                      QLabel* orientationLabel, QLabel* paperLabel, QLabel* areaLabel,
                      TPrnPaper& paper);
