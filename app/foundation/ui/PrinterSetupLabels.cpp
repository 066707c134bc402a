/*
 * Keeps the one shared set of printer texts and writes a printer's setup to labels. Reading fills
 * the caller's paper object first, then shows its fields, so the labels match what the caller
 * holds.
 */
#include "PrinterSetupLabels.h"

#include <QLabel>

TPrinterSetupTexts& PrinterSetupTexts() {
    // Built with the English defaults on the first call; callers get a reference, so a replaced
    // text is seen by later calls, while labels already filled keep the old one.
    static TPrinterSetupTexts texts;
    return texts;
}

void ShowPrinterSetupLabels(const QString& printerName, bool landscape, const QString& paperName,
                            const QString& areaText, QLabel* printerLabel, QLabel* orientationLabel,
                            QLabel* paperLabel, QLabel* areaLabel) {
    if (printerLabel)
        printerLabel->setText(printerName);
    if (orientationLabel)
        orientationLabel->setText(QStringLiteral(": ") + (landscape
                                                              ? PrinterSetupTexts().landscape
                                                              : PrinterSetupTexts().portrait));
    if (paperLabel)
        paperLabel->setText(QStringLiteral(": ") + paperName);
    if (areaLabel)
        areaLabel->setText(QStringLiteral(": ") + areaText);
}

void ReadPrinterSetup(TPageUM pageUM, double corAreaInch, QLabel* printerLabel,
                      QLabel* orientationLabel, QLabel* paperLabel, QLabel* areaLabel,
                      TPrnPaper& paper) {
    // Unit and correction go in before the read, which works with them.
    paper.SetPageUM(pageUM);
    paper.CorAreaInch = corAreaInch;
    paper.ReadFromPrinter();
    // Any nonzero orientation shows as landscape.
    ShowPrinterSetupLabels(paper.PrinterName, paper.Orientation != 0, paper.PaperName,
                           paper.PrintArea, printerLabel, orientationLabel, paperLabel, areaLabel);
}
