#include "Printers.h"

#include "FctStrNumbers.h"
#include "UnitSystems.h"

#include <cmath>
#include <utility>

namespace {

// Driver paper names are at most 64 characters long.
constexpr int paperNameLength = 64;

// A4, the size reported when no printer tells its own.
constexpr double defaultWidthInch = 8.2677;
constexpr double defaultHeightInch = 11.6929;

struct PrinterState {
    std::unique_ptr<TPrinterBackend> backend;
    QString current; // empty: no current printer
    TPrinterSettings settings;
};

PrinterState& state() {
    static PrinterState printers;
    return printers;
}

void makeCurrent(const QString& name) {
    PrinterState& printers = state();
    printers.current = name;
    printers.settings = TPrinterSettings();
    if (!name.isEmpty())
        printers.settings.PaperNumber = printers.backend->DefaultPaperNumber(name);
}

std::optional<QList<TPrinterPaper>> currentPapers() {
    const PrinterState& printers = state();
    if (printers.current.isEmpty())
        return std::nullopt;
    return printers.backend->Papers(printers.current);
}

// Device sizes are reported cut, not rounded, to 4 decimals. The small
// addition keeps values such as 0.29, stored as 0.28999…, at their decimals.
double cutTo4Decimals(double value) {
    return std::trunc(value * 10000 + 1e-6) / 10000;
}

} // namespace

void SetPrinterBackend(std::unique_ptr<TPrinterBackend> backend) {
    PrinterState& printers = state();
    printers.backend = std::move(backend);
    QString current;
    if (printers.backend) {
        const QString name = printers.backend->DefaultPrinterName();
        if (printers.backend->PrinterNames().contains(name))
            current = name;
    }
    makeCurrent(current);
}

QStringList PrinterNames() {
    const PrinterState& printers = state();
    return printers.backend ? printers.backend->PrinterNames() : QStringList();
}

QStringList PrinterPaperNames(const QString& printerName) {
    QStringList names;
    if (!PrinterNames().contains(printerName))
        return names;
    if (const std::optional<QList<TPrinterPaper>> papers = state().backend->Papers(printerName))
        for (const TPrinterPaper& paper : *papers)
            names << paper.Name.left(paperNameLength);
    return names;
}

TPrinterSettings CurrentPrinterSettings() {
    return state().settings;
}

bool SelectPrinterByName(const QString& name) {
    const QStringList names = PrinterNames();
    if (names.isEmpty() || name.isEmpty() || !names.contains(name))
        return false;
    makeCurrent(name);
    return true;
}

bool SelectPrinterPaper(const QString& paperName, int paperSource) {
    if (state().current.isEmpty() || paperName.isEmpty())
        return false;
    TPrinterSettings& settings = state().settings;
    if (paperSource > 0)
        settings.PaperSource = paperSource;
    const std::optional<QList<TPrinterPaper>> papers = currentPapers();
    if (!papers)
        return false;
    for (const TPrinterPaper& paper : *papers) {
        if (paper.Name.left(paperNameLength) == paperName) {
            settings.PaperNumber = paper.Number;
            settings.PaperNumberSet = true;
            return true;
        }
    }
    return false;
}

void SetPrinterLandscape(bool landscape) {
    if (!state().current.isEmpty())
        state().settings.Landscape = landscape;
}

void ApplyPrinterSetup(const QString& printerName, const QString& paperName, int paperSource,
                       bool landscape) {
    if (printerName != u"None")
        SelectPrinterByName(printerName);
    SelectPrinterPaper(paperName, paperSource);
    SetPrinterLandscape(landscape);
}

QString GetCurrentPrinterName() {
    const QString& current = state().current;
    return current.isEmpty() ? QStringLiteral("None") : current;
}

void GetCurrentPaper(QString& paperName, int& paperSource) {
    paperName.clear();
    paperSource = 0;
    if (state().current.isEmpty())
        return;
    TPrinterSettings& settings = state().settings;
    paperSource = settings.PaperSource;
    const std::optional<QList<TPrinterPaper>> papers = currentPapers();
    if (!papers || papers->isEmpty())
        return;
    for (const TPrinterPaper& paper : *papers) {
        if (paper.Number == settings.PaperNumber) {
            paperName = paper.Name.left(paperNameLength);
            return;
        }
    }
    paperName = papers->first().Name.left(paperNameLength);
    settings.PaperNumber = papers->first().Number;
    settings.PaperNumberSet = true;
}

bool IsPrinterLandscape() {
    return !state().current.isEmpty() && state().settings.Landscape;
}

void GetPrinterPageMetrics(double& width, double& height, double& left, double& top, double& right,
                           double& bottom) {
    width = defaultWidthInch;
    height = defaultHeightInch;
    left = top = right = bottom = 0;
    const std::optional<QList<TPrinterPaper>> papers = currentPapers();
    if (!papers)
        return;
    const TPrinterSettings& settings = state().settings;
    for (const TPrinterPaper& paper : *papers) {
        if (paper.Number != settings.PaperNumber)
            continue;
        if (settings.Landscape) {
            // The upright paper turned a quarter clockwise: its bottom edge
            // becomes the left one.
            width = paper.HeightInch;
            height = paper.WidthInch;
            left = paper.BottomInch;
            top = paper.LeftInch;
            right = paper.TopInch;
            bottom = paper.RightInch;
        } else {
            width = paper.WidthInch;
            height = paper.HeightInch;
            left = paper.LeftInch;
            top = paper.TopInch;
            right = paper.RightInch;
            bottom = paper.BottomInch;
        }
        for (double* value : {&width, &height, &left, &top, &right, &bottom})
            *value = cutTo4Decimals(*value);
        return;
    }
}

QString GetPrintAreaText(TPageUM pageUM, double corAreaInch, double width, double height,
                         double left, double top, double right, double bottom) {
    const auto inUnit = [pageUM](double inch) {
        return ConvertMmInch(UnitSystemImperial, pageUM, inch);
    };
    const double halfCor = inUnit(corAreaInch) / 2;
    const double areaWidth = inUnit(width) - (inUnit(left) + halfCor) - (inUnit(right) + halfCor);
    const double areaHeight = inUnit(height) - (inUnit(top) + halfCor) - (inUnit(bottom) + halfCor);
    const int decimals = pageUM == puInch ? 4 : 2;
    return FloatToTextFixed(areaWidth, 0, decimals) + QStringLiteral(" x ") +
           FloatToTextFixed(areaHeight, 0, decimals) + u' ' + UMSmallNames[pageUM];
}
