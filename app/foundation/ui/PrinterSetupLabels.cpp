#include "PrinterSetupLabels.h"

#include "Printers.h"

#include <QLabel>

TPrinterSetupTexts& PrinterSetupTexts() {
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

TPrinterSetup ReadPrinterSetup(TPageUM pageUM, double corAreaInch, QLabel* printerLabel,
                               QLabel* orientationLabel, QLabel* paperLabel, QLabel* areaLabel) {
    TPrinterSetup setup;
    setup.PrinterName = GetCurrentPrinterName();
    GetCurrentPaper(setup.PaperName, setup.PaperSource);
    GetPrinterPageMetrics(setup.Width, setup.Height, setup.Left, setup.Top, setup.Right,
                          setup.Bottom);
    setup.AreaText = GetPrintAreaText(pageUM, corAreaInch, setup.Width, setup.Height, setup.Left,
                                      setup.Top, setup.Right, setup.Bottom);
    setup.Orientation = IsPrinterLandscape() ? 1 : 0;
    ShowPrinterSetupLabels(setup.PrinterName, setup.Orientation == 1, setup.PaperName,
                           setup.AreaText, printerLabel, orientationLabel, paperLabel, areaLabel);
    return setup;
}
