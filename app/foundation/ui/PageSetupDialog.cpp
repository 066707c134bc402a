/*
 * Runs the page-setup dialog and converts its values to and from the page's unit.
 * SetPageSetupDialogValues comes first and fills unit, paper size, minimums and margins; Execute
 * lets the user edit the margins; GetPageSetupDialogMargins then reads them back. Between these
 * steps the values are whole numbers, scaled by 100 for millimetres and 1000 for inches, so the
 * same pageUM has to be used on the way in and out.
 */
#include "PageSetupDialog.h"

#include "DialogAnswers.h"
#include "DialogOkCancel.h"
#include "FctStrNumbers.h"
#include "PrinterSetupLabels.h"
#include "UnitSystems.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Dialog values are whole numbers, halves rounded to even.
int dialogValue(double value, int unitsPerValue) {
    // In the default rounding mode 0.125 mm gives 12.5 and so 12, while 0.375 mm gives 37.5 and so
    // 38. Rounding also absorbs the tiny errors of decimal fractions, which a plain cast would cut
    // down to the next lower number.
    return static_cast<int>(std::nearbyint(value * unitsPerValue));
}

QMargins atLeast(const QMargins& margins, const QMargins& minimum) {
    return {std::max(margins.left(), minimum.left()), std::max(margins.top(), minimum.top()),
            std::max(margins.right(), minimum.right()),
            std::max(margins.bottom(), minimum.bottom())};
}

// One margin of the page: its caption, the edit's name, the value, its least
// value and the page's extent across it.
struct PageMargin {
    // A reference into PageSetupTexts, whose object lives as long as the program, so it cannot
    // dangle here.
    const QString& caption;
    const char* name;
    int value;
    int minimum;
    int extent;
};

} // namespace

TPageSetupTexts& PageSetupTexts() {
    static TPageSetupTexts texts;
    return texts;
}

bool TPageSetupDialog::Execute(QWidget* parent) {
    const TPageSetupTexts& texts = PageSetupTexts();
    const int factor = UnitsPerDialogValue();
    // The decimals match the factor, 3 for 1000 and 2 for 100, so the last digit shown is one
    // whole dialog value. A width of 21000 shows as 210 mm and 8500 as 8.5 inches.
    const int decimals = Units == TMeasureUnit::Inches ? 3 : 2;
    const QString& unitName = UMSmallNames[Units == TMeasureUnit::Inches ? puInch : puMM];
    const auto inUnit = [factor, decimals](int value) {
        return FloatToTextNoDotZero(double(value) / factor, 0, decimals);
    };

    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PageSetupDialog"));
    dialog.setWindowTitle(texts.title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    const auto addText = [&](const QString& caption, const char* name, const QString& text) {
        auto* label = new QLabel(text, &dialog);
        label->setObjectName(QString::fromLatin1(name));
        fields->addRow(caption, label);
    };
    addText(texts.paper, "LabelPaperName", PaperName);
    // A square page counts as portrait.
    const bool landscape = PaperSize.width() > PaperSize.height();
    addText(texts.orientation, "LabelOrientation",
            landscape ? PrinterSetupTexts().landscape : PrinterSetupTexts().portrait);
    addText(texts.pageSize, "LabelPageSize",
            inUnit(PaperSize.width()) + QStringLiteral(" x ") + inUnit(PaperSize.height()) + u' ' +
                unitName);

    // When the minimum is not enforced it is 0 on the four sides.
    const QMargins minimum = EnforceMinMargins ? MinMargins : QMargins();
    // The order left, top, right, bottom is that of the QMargins constructor; the results are read
    // back by index, so it must stay.
    const std::array<PageMargin, 4> margins = {
        PageMargin{texts.left, "EditMarginLeft", Margins.left(), minimum.left(), PaperSize.width()},
        PageMargin{texts.top, "EditMarginTop", Margins.top(), minimum.top(), PaperSize.height()},
        PageMargin{texts.right, "EditMarginRight", Margins.right(), minimum.right(),
                   PaperSize.width()},
        PageMargin{texts.bottom, "EditMarginBottom", Margins.bottom(), minimum.bottom(),
                   PaperSize.height()}};
    std::array<QDoubleSpinBox*, 4> edits{};
    for (std::size_t i = 0; i < margins.size(); ++i) {
        const PageMargin& margin = margins[i];
        auto* edit = new QDoubleSpinBox(&dialog);
        edit->setObjectName(QString::fromLatin1(margin.name));
        // The program writes every number with a decimal point.
        edit->setLocale(QLocale::c());
        // Must come before the range and the value, which the spin box rounds to its decimals:
        // with the default of 2, a margin of 0.125 inch would lose its last digit.
        edit->setDecimals(decimals);
        edit->setSuffix(u' ' + unitName);
        // The upper end is at least the current value and the minimum, so the range cannot be
        // reversed and a margin larger than the page is not cut on opening. It must be set before
        // the value, as the default maximum of 99.99 would limit it.
        edit->setRange(double(margin.minimum) / factor,
                       double(std::max({margin.extent, margin.value, margin.minimum})) / factor);
        edit->setValue(double(std::max(margin.value, margin.minimum)) / factor);
        fields->addRow(margin.caption, edit);
        edits[i] = edit;
    }

    layout->addWidget(MakeOkCancelButtons(dialog));

    // Wide enough for its title, which window managers write in bold, beside
    // the frame's icon and buttons.
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // Eight font heights are kept free for the frame's icon and buttons.
    dialog.setMinimumWidth(metrics.horizontalAdvance(texts.title) + 8 * metrics.height());

    // On cancel the function leaves before Margins is written, so the caller's values stay as they
    // were.
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    const auto taken = [&](std::size_t i) { return dialogValue(edits[i]->value(), factor); };
    Margins = QMargins(taken(0), taken(1), taken(2), taken(3));
    if (EnforceMinMargins)
        Margins = atLeast(Margins, MinMargins);
    return true;
}

void SetPageSetupDialogValues(TPageSetupDialog& dialog, TPageUM pageUM, double corAreaInch,
                              double widthInch, double heightInch, double leftInch, double topInch,
                              double rightInch, double bottomInch, double lineWidth, double left,
                              double top, double right, double bottom) {
    dialog.EnforceMinMargins = true;
    // The unit has to be set before the factor is read from it below.
    dialog.Units = pageUM == puInch ? TPageSetupDialog::TMeasureUnit::Inches
                                    : TPageSetupDialog::TMeasureUnit::Millimetres;
    const int factor = dialog.UnitsPerDialogValue();
    const auto inUnit = [pageUM](double inch) {
        return ConvertMmInch(UnitSystemImperial, pageUM, inch);
    };
    const double halfCor = inUnit(corAreaInch) / 2;
    // Result in pageUM, not yet rounded. In millimetres, a printer margin of 0.25 inch, a
    // correction of 0.04 inch and a line width of 0.5 mm give 6.35 + 0.508 + 0.25 = 7.108, stored
    // as 711.
    const auto minimum = [&](double printerMarginInch) {
        return inUnit(printerMarginInch) + halfCor + lineWidth / 2;
    };
    const auto margin = [&](double frameMargin, double printerMarginInch) {
        // The larger value is chosen before rounding, and the minimums are rounded the same way,
        // so a raised margin equals its minimum exactly: a frame margin of 5 mm becomes 711 in the
        // example above, one of 10 mm stays 1000.
        return dialogValue(std::max(frameMargin, minimum(printerMarginInch)), factor);
    };
    // PaperName is not touched here; Execute shows whatever the caller has put there.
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
    // A double, so the division keeps the fraction: 711 / 100 gives 7.11. It follows pageUM and
    // not the dialog's own unit, so the two must agree.
    const double divisor = pageUM == puInch ? 1000 : 100;
    left = dialog.Margins.left() / divisor;
    top = dialog.Margins.top() / divisor;
    right = dialog.Margins.right() / divisor;
    bottom = dialog.Margins.bottom() / divisor;
}
