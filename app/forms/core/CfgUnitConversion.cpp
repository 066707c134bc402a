/*
 * Carries the options form's values between the metric and imperial unit systems. A constant table
 * lists the number edits that follow the system, and the kind of each entry selects its factor,
 * unit text and decimals. CfgUnitOptions joins these with the limits of the field table, which are
 * metric too. Band sizes, point sizes, default block names and frame margins have their own
 * converters. ConvertFrameMargins also switches the sheet's page unit, which RefreshPrintAreaText
 * reads, so the print-area text has to be rebuilt after the margins are converted.
 */
#include "CfgUnitConversion.h"

#include "CfgProfFields.h"

#include <FctStrEdit.h>
#include <Printers.h>
#include <PrnPaper.h>
#include <ProfCfgRecords.h>
#include <UnitSystems.h>

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using K = TCfgLengthKind;

// The initial values are metric whatever system is active, because CfgUnitOptions multiplies them
// by the factor from metric. An imperial number entered here would be converted twice.
constexpr std::array UnitEdits{
    TCfgUnitEdit{"EditRealScPlan", K::Scale, 1000},
    TCfgUnitEdit{"EditRealPL_ScLng", K::Scale, 1000},
    TCfgUnitEdit{"EditRealPL_ScCote", K::Scale, 100},
    TCfgUnitEdit{"EditRealPT_ScLng", K::Scale, 100},
    TCfgUnitEdit{"EditRealPT_ScCote", K::Scale, 100},
    TCfgUnitEdit{"EditRealDmin", K::Ground, 0.03},
    TCfgUnitEdit{"EditRealPL_DrawMarkDist", K::Ground, 20},
    TCfgUnitEdit{"EditRealPL_CapTabDim", K::Page, 50},
    TCfgUnitEdit{"EditRealPL_DateTabDistMinLin", K::Page, 4},
    TCfgUnitEdit{"EditRealPL_OptAranjDistProfV", K::Page, 30},
    TCfgUnitEdit{"EditRealPL_OptAranjDistProfO", K::Page, 30},
    TCfgUnitEdit{"EditRealPL_OptAranjDimBanda", K::Page, 220},
    TCfgUnitEdit{"EditRealPL_OptAranjDimSplit", K::Page, 380},
    TCfgUnitEdit{"EditRealPL_DrawMarkHtxt", K::Page, 2.5},
    TCfgUnitEdit{"EditRealPT_CapTabDim", K::Page, 30},
    TCfgUnitEdit{"EditRealPT_DateTabDistMinLin", K::Page, 4},
    TCfgUnitEdit{"EditRealPT_OptAranjDistProfV", K::Page, 30},
    TCfgUnitEdit{"EditRealPT_OptAranjDistProfO", K::Page, 30},
    TCfgUnitEdit{"EditRealPT_OptAranjLngFix", K::Page, 380},
    TCfgUnitEdit{"EditRealPT_OptAranjTaieLng", K::Page, 380},
    TCfgUnitEdit{"EditRealPT_EtiHtxt", K::Page, 1.8},
    // 0.07 inch.
    TCfgUnitEdit{"EditRealPlnCorPrinAreaPL", K::Page, 1.778},
    TCfgUnitEdit{"EditRealPlnCorPrinAreaPT", K::Page, 1.778},
    TCfgUnitEdit{"EditRealPlnGrChenPL", K::Page, 0.5},
    TCfgUnitEdit{"EditRealPlnGrChenPT", K::Page, 0.5},
    TCfgUnitEdit{"EditRealPlnDimXcartPL", K::Page, 0},
    TCfgUnitEdit{"EditRealPlnDimXcartPT", K::Page, 0},
    TCfgUnitEdit{"EditRealPlnDimYcartPL", K::Page, 0},
    TCfgUnitEdit{"EditRealPlnDimYcartPT", K::Page, 0},
};

// Ground lengths show every decimal a metre or foot value may need.
constexpr int GroundDecimals = 15;

// Any value other than imperial counts as metric, so the result can index the two-entry unit name
// arrays without running past them.
int KnownSystem(int system) {
    return system == UnitSystemImperial ? UnitSystemImperial : UnitSystemMetric;
}

// Neither control is in UnitEdits, so the table-driven conversion leaves their values alone, in
// keeping with the constant "mm".
constexpr std::array FixedUnitTexts{
    TCfgFixedUnitText{"EditRealPL_DateHtxt", "mm"},
    TCfgFixedUnitText{"EditRealPT_DateHtxt", "mm"},
};

constexpr std::array DefaultBlocks{
    TCfgDefaultBlock{"EditPL_DateTabBlocDecliv", "Decliv.dwg", "DeclivInch.dwg"},
    TCfgDefaultBlock{"EditPlnBlocCartusPL", "CartExLong.dwg", "CartExLongInch.dwg"},
    TCfgDefaultBlock{"EditPlnBlocCartusPT", "CartExTran.dwg", "CartExTranInch.dwg"},
};

} // namespace

std::span<const TCfgUnitEdit> CfgUnitEdits() {
    return UnitEdits;
}

// A linear search by exact control name. The pointer leads into the constant table, so it stays
// valid for the whole run; it is null for an edit that does not follow the unit system.
const TCfgUnitEdit* FindCfgUnitEdit(std::string_view control) {
    const auto it = std::find_if(UnitEdits.begin(), UnitEdits.end(),
                                 [control](const TCfgUnitEdit& e) { return e.control == control; });
    return it == UnitEdits.end() ? nullptr : &*it;
}

double CfgUnitFactor(TCfgLengthKind kind, int from, int to) {
    switch (kind) {
    case K::Scale:
        return GetScaleFactorUM(from, to);
    case K::Ground:
        return GetFactorMeterFeet(from, to);
    case K::Page:
        return GetFactorMmInch(from, to);
    }
    // Reached only with a kind outside the enumeration; the value then stays unscaled.
    return 1;
}

QString CfgUnitText(TCfgLengthKind kind, int system) {
    switch (kind) {
    case K::Scale:
        break;
    case K::Ground:
        return UMLengthNames[std::size_t(KnownSystem(system))];
    case K::Page:
        return UMSmallNames[std::size_t(KnownSystem(system))];
    }
    return QString();
}

int CfgUnitDecimals(TCfgLengthKind kind, int system, int scaleDecimals) {
    switch (kind) {
    case K::Scale:
        break;
    case K::Ground:
        return GroundDecimals;
    case K::Page:
        return GetDecimalsUM(KnownSystem(system));
    }
    return scaleDecimals;
}

int CfgUnitConvertedDecimals(TCfgLengthKind kind) {
    constexpr int ConvertedGroundDecimals = 4;
    return kind == K::Ground ? ConvertedGroundDecimals : -1;
}

// Limits and initial value share one factor, so they keep their proportions: a page length of 50
// mm becomes 50 / 25.4 = 1.9685 inch. The products are not rounded here; decimals is handed back
// for the display.
TCfgUnitOptions CfgUnitOptions(const TCfgUnitEdit& edit, int system) {
    const int to = KnownSystem(system);
    const double factor = CfgUnitFactor(edit.kind, UnitSystemMetric, to);
    TCfgUnitOptions options;
    options.unitText = CfgUnitText(edit.kind, to);
    options.decimals = CfgUnitDecimals(edit.kind, to);
    // An edit without an entry in the field table keeps min and max at 0.
    if (const CfgFieldBinding* field = FindCfgField(edit.control)) {
        options.min = field->min * factor;
        options.max = field->max * factor;
    }
    options.initial = edit.metricInitial * factor;
    return options;
}

std::span<const TCfgFixedUnitText> CfgFixedUnitTexts() {
    return FixedUnitTexts;
}

// Keeps a stored correction from drifting when the form is merely opened and saved. With 0.07 inch
// stored, the exact 1.778 mm shows as 1.78, which is 0.070079 inch; the difference of 0.000079 is
// below the half step of 0.005 / 25.4 = 0.000197, so 0.07 comes back. Typing 1.79 differs by
// 0.00047 and gives the new value.
double CorrectionInchFromEdit(double shown, int decimals, TPageUM pageUM, double storedInch) {
    const double toInch = pageUM == puInch ? 1.0 : 1.0 / 25.4;
    const double inch = shown * toInch;
    // Half the edit's last decimal, with room for the binary rounding of
    // a value that lies just on it.
    const double halfStep = 0.5 * std::pow(10.0, -decimals) * toInch * (1 + 1e-6);
    return std::abs(inch - storedInch) <= halfStep ? storedInch : inch;
}

std::span<const TCfgDefaultBlock> CfgDefaultBlocks() {
    return DefaultBlocks;
}

// The folder is ignored in the comparison and dropped from the result: "blocks/decliv.dwg" going
// from metric to imperial becomes "DeclivInch.dwg". A name already in the target's form does not
// match the source default and so stays.
QString ConvertDefaultBlockName(const QString& name, const TCfgDefaultBlock& block, int from,
                                int to) {
    const bool toImperial = from == UnitSystemMetric && to == UnitSystemImperial;
    const bool toMetric = from == UnitSystemImperial && to == UnitSystemMetric;
    if (!toImperial && !toMetric)
        return name;
    const QString fileName = QFileInfo(TrimSpaces(name)).fileName();
    if (fileName.compare(QString::fromLatin1(toImperial ? block.metric : block.imperial),
                         Qt::CaseInsensitive) != 0)
        return name;
    return QString::fromLatin1(toImperial ? block.imperial : block.metric);
}

// Cells hold text, so each one is converted and written back as text; the other columns are not
// touched.
void ConvertBandGridSizes(TBandGridRows& rows, int from, int to) {
    for (TBandGridRow& row : rows)
        for (const int column : {BandColHeight, BandColCapText, BandColDataText}) {
            QString& cell = row.Cells[std::size_t(column)];
            cell = ConvertValueTextUM(from, to, cell);
        }
}

// Both sizes are overwritten with rounded values and no entered value is remembered, unlike the
// frame margins, so each change of system starts from the rounded size.
void ConvertPointSizes(TCfgPuncteRec& points, int from, int to) {
    points.Htxt = ConvertMmInchRounded(from, to, points.Htxt);
    points.Dpct = ConvertMmInchRounded(from, to, points.Dpct);
}

// The order of the margins array must match that of entered (left, right, top, bottom), since both
// are read with the same index. When the sheet already has the target unit, neither the margins
// nor entered is touched.
void ConvertFrameMargins(TPrnPaper& paper, int to, TEnteredMargins& entered) {
    const TPageUM target = KnownSystem(to) == UnitSystemImperial ? puInch : puMM;
    if (target == paper.PageUM())
        return;
    // Converting the length 1 yields the plain factor between the two page units.
    const double factor = ConvertMmInch(paper.PageUM(), target, 1);
    double* const margins[] = {&paper.MgChenStg, &paper.MgChenDre, &paper.MgChenSus,
                               &paper.MgChenJos};
    std::array<double, 4> converted{};
    // All four results are taken while the margins are still in the old unit and written only
    // after SetPageUM, so the converted values stand whatever that call does to the margins.
    for (std::size_t i = 0; i < converted.size(); ++i)
        converted[i] = entered[i].Convert(*margins[i], factor);
    paper.SetPageUM(target);
    for (std::size_t i = 0; i < converted.size(); ++i)
        *margins[i] = converted[i];
}

void RefreshPrintAreaText(TPrnPaper& paper) {
    if (paper.PrinterName == QLatin1String("None"))
        return;
    // The printer margins go in as left, top, right, bottom, an order different from that of the
    // frame margins above.
    paper.PrintArea = GetPrintAreaText(paper.PageUM(), paper.CorAreaInch, paper.WpagInch,
                                       paper.HpagInch, paper.MgPrinStgInch, paper.MgPrinSusInch,
                                       paper.MgPrinDreInch, paper.MgPrinJosInch);
}
