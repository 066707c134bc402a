#include "PageSetupDialog.h"

#include "DialogAnswers.h"
#include "Printers.h"
#include "UnitSystems.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// Dialog values are whole numbers, halves rounded to even.
int dialogValue(double value, int unitsPerValue) {
    return static_cast<int>(std::nearbyint(value * unitsPerValue));
}

QPageLayout::Unit layoutUnit(const TPageSetupDialog& dialog) {
    return dialog.Units == TPageSetupDialog::TMeasureUnit::Inches ? QPageLayout::Inch
                                                                  : QPageLayout::Millimeter;
}

QMarginsF layoutMargins(const QMargins& margins, double unitsPerValue) {
    return QMarginsF(margins) / unitsPerValue;
}

QMargins dialogMargins(const QMarginsF& margins, int unitsPerValue) {
    return {dialogValue(margins.left(), unitsPerValue), dialogValue(margins.top(), unitsPerValue),
            dialogValue(margins.right(), unitsPerValue),
            dialogValue(margins.bottom(), unitsPerValue)};
}

QMargins atLeast(const QMargins& margins, const QMargins& minimum) {
    return {std::max(margins.left(), minimum.left()), std::max(margins.top(), minimum.top()),
            std::max(margins.right(), minimum.right()),
            std::max(margins.bottom(), minimum.bottom())};
}

} // namespace

bool TPageSetupDialog::Execute(QWidget* parent) {
    const QString printerName = GetCurrentPrinterName();
    // Without printers Qt gives the PDF page of its own accord.
    QPrinter printer(QPrinter::HighResolution);
    if (PrinterNames().contains(printerName))
        printer.setPrinterName(printerName);
    const double unitsPerValue = UnitsPerDialogValue();
    const QPageLayout::Unit unit = layoutUnit(*this);
    // A sheet wider than high is its paper turned, so that the dialog shows
    // the printer's paper of that name on its side.
    const QSizeF sheet = QSizeF(PaperSize) / unitsPerValue;
    const bool landscape = sheet.width() > sheet.height();
    QPageLayout layout(
        QPageSize(landscape ? sheet.transposed() : sheet,
                  unit == QPageLayout::Inch ? QPageSize::Inch : QPageSize::Millimeter, QString(),
                  QPageSize::FuzzyMatch),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        layoutMargins(Margins, unitsPerValue), unit, layoutMargins(MinMargins, unitsPerValue));
    layout.setMode(EnforceMinMargins ? QPageLayout::StandardMode : QPageLayout::FullPageMode);
    printer.setPageLayout(layout);

    QPageSetupDialog dialog(&printer, parent);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    QPageLayout chosen = printer.pageLayout();
    chosen.setUnits(unit);
    const QRectF page = chosen.fullRect();
    PaperSize = QSize(dialogValue(page.width(), UnitsPerDialogValue()),
                      dialogValue(page.height(), UnitsPerDialogValue()));
    Margins = dialogMargins(chosen.margins(), UnitsPerDialogValue());
    if (EnforceMinMargins)
        Margins = atLeast(Margins, MinMargins);
    return true;
}

void SetPageSetupDialogValues(TPageSetupDialog& dialog, TPageUM pageUM, double corAreaInch,
                              double widthInch, double heightInch, double leftInch, double topInch,
                              double rightInch, double bottomInch, double lineWidth, double left,
                              double top, double right, double bottom) {
    dialog.EnforceMinMargins = true;
    dialog.Units = pageUM == puInch ? TPageSetupDialog::TMeasureUnit::Inches
                                    : TPageSetupDialog::TMeasureUnit::Millimetres;
    const int factor = dialog.UnitsPerDialogValue();
    const auto inUnit = [pageUM](double inch) {
        return ConvertMmInch(UnitSystemImperial, pageUM, inch);
    };
    const double halfCor = inUnit(corAreaInch) / 2;
    const auto minimum = [&](double printerMarginInch) {
        return inUnit(printerMarginInch) + halfCor + lineWidth / 2;
    };
    const auto margin = [&](double frameMargin, double printerMarginInch) {
        return dialogValue(std::max(frameMargin, minimum(printerMarginInch)), factor);
    };
    dialog.PaperSize =
        QSize(dialogValue(inUnit(widthInch), factor), dialogValue(inUnit(heightInch), factor));
    dialog.MinMargins =
        QMargins(dialogValue(minimum(leftInch), factor), dialogValue(minimum(topInch), factor),
                 dialogValue(minimum(rightInch), factor), dialogValue(minimum(bottomInch), factor));
    dialog.Margins = QMargins(margin(left, leftInch), margin(top, topInch),
                              margin(right, rightInch), margin(bottom, bottomInch));
}

void GetPageSetupDialogMargins(const TPageSetupDialog& dialog, TPageUM pageUM, double& left,
                               double& top, double& right, double& bottom) {
    const double divisor = pageUM == puInch ? 1000 : 100;
    left = dialog.Margins.left() / divisor;
    top = dialog.Margins.top() / divisor;
    right = dialog.Margins.right() / divisor;
    bottom = dialog.Margins.bottom() / divisor;
}
