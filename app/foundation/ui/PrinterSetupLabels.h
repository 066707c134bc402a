#pragma once

#include "PageUM.h"

#include <QString>

class QLabel;

// The current printer's setup as the page-setup pages of the options show it.
struct TPrinterSetup {
    QString PrinterName;
    QString PaperName;
    QString AreaText;
    int PaperSource = 0;
    int Orientation = 0; // 0 portrait, 1 landscape
    // Paper size and unprintable margins, in inch.
    double Width = 0, Height = 0;
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The language lines of the two page orientations.
inline constexpr int LangLineLandscape = 695;
inline constexpr int LangLinePortrait = 696;

// The texts of the printer labels and of the printer setup dialog: English
// until the language set-up replaces them.
struct TPrinterSetupTexts {
    QString title = QStringLiteral("Choose the printer");
    QString printer = QStringLiteral("Printer");
    QString paper = QStringLiteral("Paper");
    QString orientation = QStringLiteral("Page orientation");
    QString landscape = QStringLiteral("Landscape");
    QString portrait = QStringLiteral("Portrait");
};
TPrinterSetupTexts& PrinterSetupTexts();

// The printer's name alone (its caption ends with a colon), ": " + the
// orientation's name, ": " + paper name and ": " + area text, each on its
// label; a null label is skipped.
void ShowPrinterSetupLabels(const QString& printerName, bool landscape, const QString& paperName,
                            const QString& areaText, QLabel* printerLabel, QLabel* orientationLabel,
                            QLabel* paperLabel, QLabel* areaLabel);

// Reads the current printer's setup, with the printable area described in
// pageUM, and shows it on the labels.
TPrinterSetup ReadPrinterSetup(TPageUM pageUM, double corAreaInch, QLabel* printerLabel,
                               QLabel* orientationLabel, QLabel* paperLabel, QLabel* areaLabel);
