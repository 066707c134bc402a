/*
 * Holds the page set-up of a sheet: fills it with defaults, from the current printer or from an
 * ini section, and derives printable and framed areas from it. Paper size, printer margins and the
 * correction are kept in inch, while the frame margins (MgChen...) and GrChen are in the page unit
 * FPageUM, so the two groups need converting before they are combined. ReadFromPrinter copies from
 * the shared printer object; GetPaperProp turns the set-up into scaled dimensions.
 */
#include "PrnPaper.h"

#include "MyIniFis.h"
#include "Printers.h"
#include "UnitSystems.h"

#include <cmath>
#include <utility>

namespace {

constexpr double realTolerance = 1e-12;
// Paper sizes are recognised within this many millimetres.
constexpr double paperTolerance = 0.1;
// Paper sizes this close to a whole millimetre are taken as that.
constexpr double wholeMmSnap = 0.27;

bool sameReal(double a, double b) {
    return std::abs(a - b) < realTolerance;
}

// Width and height are compared in the order given, so a turned sheet does not match. A4 stored as
// 8.2677 by 11.6929 inch gives 209.9996 by 296.9997 mm and is recognised.
bool isPaperSize(double widthInch, double heightInch, double widthMm, double heightMm) {
    return std::abs(InchToMm(widthInch) - widthMm) <= paperTolerance &&
           std::abs(InchToMm(heightInch) - heightMm) <= paperTolerance;
}

// For example 209.9996 becomes 210 and 215.9 becomes 216, while 279.4 is 0.4 from the nearest
// whole millimetre and stays.
double snapToWholeMm(double mm) {
    const double whole = std::round(mm);
    return std::abs(mm - whole) <= wholeMmSnap ? whole : mm;
}

} // namespace

void TPrnPaper::SetPageUM(TPageUM pageUM) {
    if (pageUM == FPageUM)
        return;
    // The margins are converted while FPageUM still names their old unit; setting it first would
    // make this a conversion from a unit to itself. The values kept in inch do not depend on the
    // page unit.
    for (double* margin : {&MgChenStg, &MgChenDre, &MgChenSus, &MgChenJos})
        *margin = ConvertMmInch(FPageUM, pageUM, *margin);
    FPageUM = pageUM;
}

void TPrnPaper::Init(TPageUM pageUM, bool isMapPlan) {
    FPageUM = pageUM;
    PrinterName = QStringLiteral("None");
    PrintArea = QStringLiteral("None");
    PaperSource = 0;
    Orientation = 0;
    // The printer margins stay zero until ReadFromPrinter fills them in.
    MgPrinStgInch = MgPrinDreInch = MgPrinSusInch = MgPrinJosInch = 0;
    if (pageUM == puInch) {
        PaperName = QStringLiteral("Letter 8.5\"x11\"");
        WpagInch = 8.5;
        HpagInch = 11;
        if (isMapPlan) {
            MgChenStg = 0.8;
            MgChenDre = MgChenSus = MgChenJos = 0.2;
        } else {
            MgChenStg = 1;
            MgChenDre = 0.4;
            MgChenSus = MgChenJos = 0.6;
        }
    } else {
        PaperName = QStringLiteral("A4");
        // The same size that GetPrinterPageMetrics gives without a printer, so reading from no
        // printer keeps the default sheet's dimensions.
        WpagInch = 8.2677;
        HpagInch = 11.6929;
        if (isMapPlan) {
            MgChenStg = 20;
            MgChenDre = MgChenSus = MgChenJos = 5;
        } else {
            MgChenStg = 25;
            MgChenDre = 10;
            MgChenSus = MgChenJos = 15;
        }
    }
    DrawChen = isMapPlan;
    // Half a millimetre expressed in the page unit, about 0.0197 in inches, since GrChen is added
    // to values in that unit.
    GrChen = isMapPlan ? ConvertMmInch(UnitSystemMetric, FPageUM, 0.5) : 0;
    CorAreaInch = 0.01965;
}

// Unit, names and flags must match exactly, the real values within an absolute tolerance. Two
// set-ups of the same sheet in different page units are unequal.
bool TPrnPaper::IsEqualWith(const TPrnPaper& other) const {
    if (FPageUM != other.FPageUM || PrinterName != other.PrinterName ||
        PaperSource != other.PaperSource || Orientation != other.Orientation ||
        PaperName != other.PaperName || PrintArea != other.PrintArea || DrawChen != other.DrawChen)
        return false;
    const std::pair<double, double> reals[] = {
        {WpagInch, other.WpagInch},
        {HpagInch, other.HpagInch},
        {MgPrinStgInch, other.MgPrinStgInch},
        {MgPrinDreInch, other.MgPrinDreInch},
        {MgPrinSusInch, other.MgPrinSusInch},
        {MgPrinJosInch, other.MgPrinJosInch},
        {MgChenStg, other.MgChenStg},
        {MgChenDre, other.MgChenDre},
        {MgChenSus, other.MgChenSus},
        {MgChenJos, other.MgChenJos},
        {GrChen, other.GrChen},
        {CorAreaInch, other.CorAreaInch},
    };
    for (const auto& [a, b] : reals)
        if (!sameReal(a, b))
            return false;
    return true;
}

// Raises the frame margins to what the printer can reach, then undoes those that leave no room
// between opposite sides. The margins and GrChen are used unconverted, so they must already be in
// pageUM. Without a drawn frame nothing is checked.
void TPrnPaper::VerValPlnMargini(TPageUM pageUM) {
    if (!DrawChen)
        return;
    const auto inUnit = [pageUM](double inch) {
        return ConvertMmInch(UnitSystemImperial, pageUM, inch);
    };
    const double width = inUnit(WpagInch);
    const double height = inUnit(HpagInch);
    const double cor = inUnit(CorAreaInch);
    // With no printer margin, a correction of about 0.5 mm and GrChen of 0.5 mm, the smallest
    // margin is about 0.25 + 0.25 = 0.5 mm.
    const auto minimum = [&](double printerMarginInch) {
        return inUnit(printerMarginInch) + cor / 2 + GrChen / 2;
    };
    const double minLeft = minimum(MgPrinStgInch);
    const double minRight = minimum(MgPrinDreInch);
    const double minTop = minimum(MgPrinSusInch);
    const double minBottom = minimum(MgPrinJosInch);
    MgChenStg = std::max(MgChenStg, minLeft);
    MgChenDre = std::max(MgChenDre, minRight);
    MgChenSus = std::max(MgChenSus, minTop);
    MgChenJos = std::max(MgChenJos, minBottom);
    // Left and top give way first, and right and bottom are then tested against the values that
    // result. On a width of 210 with minimums of 5, left 150 and right 100 become 5 and 100; with
    // right 207, both fall back to 5.
    if (MgChenStg >= width - MgChenDre)
        MgChenStg = minLeft;
    if (MgChenSus >= height - MgChenJos)
        MgChenSus = minTop;
    if (MgChenDre >= width - MgChenStg)
        MgChenDre = minRight;
    if (MgChenJos >= height - MgChenSus)
        MgChenJos = minBottom;
}

void TPrnPaper::ReadFromPrinter() {
    PrinterName = GetCurrentPrinterName();
    Orientation = IsPrinterLandscape() ? 1 : 0;
    // A printer whose driver does not tell its papers leaves the paper, its
    // size and the printer margins as they were.
    if (PrinterName == u"None" || PrinterPaperNames(PrinterName)) {
        // GetCurrentPaper has to run before the metrics, as it may replace an unknown paper number
        // that the metrics look up. It also clears the name when no papers are told, which is why
        // the papers are asked for beforehand. For "None" the name becomes empty and the size A4.
        GetCurrentPaper(PaperName, PaperSource);
        // The order here is left, top, right, bottom, unlike the lists of these fields elsewhere
        // in this code, where right comes before top.
        GetPrinterPageMetrics(WpagInch, HpagInch, MgPrinStgInch, MgPrinSusInch, MgPrinDreInch,
                              MgPrinJosInch);
    }
    // Built anew even when the paper was left as it was, so the text follows the current page
    // unit.
    PrintArea = GetPrintAreaText(FPageUM, CorAreaInch, WpagInch, HpagInch, MgPrinStgInch,
                                 MgPrinSusInch, MgPrinDreInch, MgPrinJosInch);
}

TPaperProp TPrnPaper::GetPaperProp(double scFact) const {
    const bool inMm = FPageUM != puInch;
    // Paper values in the page unit; frame values are in it already.
    const auto paperValue = [inMm](double inch) { return inMm ? InchToMm(inch) : inch; };
    const double halfCor = paperValue(CorAreaInch) / 2;
    TPaperProp prop;
    // Snapped before the areas are derived, so these start from the whole size too: A4 gives 210,
    // and frame margins of 25 and 10 leave a frame width of 175 rather than 174.9996.
    prop.Wpag = inMm ? snapToWholeMm(paperValue(WpagInch)) : WpagInch;
    prop.Hpag = inMm ? snapToWholeMm(paperValue(HpagInch)) : HpagInch;
    // The printer margins are widened by half the correction, as in GetPrintAreaText and
    // VerValPlnMargini; a change to one has to be made in the others.
    prop.MgPrinStg = paperValue(MgPrinStgInch) + halfCor;
    prop.MgPrinSus = paperValue(MgPrinSusInch) + halfCor;
    prop.Wprn = prop.Wpag - prop.MgPrinStg - (paperValue(MgPrinDreInch) + halfCor);
    prop.Hprn = prop.Hpag - (paperValue(MgPrinJosInch) + halfCor) - prop.MgPrinSus;
    prop.Wchen = prop.Wpag - MgChenStg - MgChenDre;
    prop.Hchen = prop.Hpag - MgChenJos - MgChenSus;
    // Divides by 1000 mm to the metre or 12 inches to the foot. With scFact 500, a sheet 210 mm
    // wide gives 105; with scFact 600, one 8.5 inches wide gives 425.
    const double scale = inMm ? scFact / 1000 : scFact / 12;
    for (double* value : {&prop.Wpag, &prop.Hpag, &prop.Wprn, &prop.Hprn, &prop.Wchen, &prop.Hchen,
                          &prop.MgPrinStg, &prop.MgPrinSus})
        *value *= scale;
    prop.MgChenStg = MgChenStg * scale;
    prop.MgChenSus = MgChenSus * scale;
    prop.GrChen = GrChen * scale;
    return prop;
}

// The footer goes 3 mm below the frame unless the printer cannot reach there; then it sits 0.5 mm
// inside the printable area. With a bottom frame margin of 15 mm and a printer margin of 4, the
// limit is about 4.25: a footer of 5 mm gives 7, and one of 10 would give 2, so the result is
// about 4.75.
double TPrnPaper::GetFooterMarginMM(double footerHeightMM) const {
    const double bottomFrame = FPageUM == puInch ? InchToMm(MgChenJos) : MgChenJos;
    const double printerLimit = InchToMm(MgPrinJosInch) + InchToMm(CorAreaInch) / 2;
    const double aboveFooter = bottomFrame - footerHeightMM - 3;
    return printerLimit > aboveFooter ? printerLimit + 0.5 : aboveFooter;
}

bool TPrnPaper::IsPaperPortraitA4() const {
    return isPaperSize(WpagInch, HpagInch, 210, 297);
}

bool TPrnPaper::IsPaperLandscapeA3() const {
    return isPaperSize(WpagInch, HpagInch, 420, 297);
}

// Goes by the dimensions, not by PaperName. A4 counts only when upright and A3 only when lying;
// other sheets give an empty text.
QString TPrnPaper::GetPaperA4OrA3() const {
    if (IsPaperPortraitA4())
        return QStringLiteral("A4");
    if (IsPaperLandscapeA3())
        return QStringLiteral("A3");
    return {};
}

void TPrnPaper::ChangePageToLandscape() {
    // A sheet already in landscape is left alone, so a second call does not turn it again.
    if (Orientation != 0)
        return;
    // Turns clockwise as GetPrinterPageMetrics does: bottom becomes left, left becomes top, top
    // becomes right and right becomes bottom. Margins of left 25, top 15, right 10, bottom 15 end
    // as left 15, top 25, right 15, bottom 10. Left and top are saved because they are overwritten
    // before they are used.
    const auto turn = [](double& left, double& top, double& right, double& bottom) {
        const double oldLeft = left;
        const double oldTop = top;
        left = bottom;
        top = oldLeft;
        bottom = right;
        right = oldTop;
    };
    turn(MgPrinStgInch, MgPrinSusInch, MgPrinDreInch, MgPrinJosInch);
    turn(MgChenStg, MgChenSus, MgChenDre, MgChenJos);
    std::swap(WpagInch, HpagInch);
    Orientation = 1;
}

// Works on the stored inches without snapping to whole millimetres, so it can differ slightly from
// the unscaled frame width in GetPaperProp.
double TPrnPaper::GetWchenInch() const {
    return WpagInch - ConvertMmInch(FPageUM, UnitSystemImperial, MgChenStg + MgChenDre);
}

double TPrnPaper::GetHchenInch() const {
    return HpagInch - ConvertMmInch(FPageUM, UnitSystemImperial, MgChenSus + MgChenJos);
}

void TPrnPaper::ReadFromIniFile(const TIniFis* iniFis, const QString& section, bool useInit) {
    if (!iniFis)
        return;
    // The values held at this point serve as defaults for the reads below: metric A4 with useInit,
    // otherwise whatever the object held before.
    if (useInit)
        Init(puMM, false);
    // Assigned directly rather than through SetPageUM, because the stored margins are already in
    // the stored unit and must not be converted.
    FPageUM = static_cast<TPageUM>(iniFis->ReadIntegerI(section, "PageUM", FPageUM, puMM, puInch));
    PrinterName = iniFis->ReadString(section, "PrinterName", PrinterName);
    PaperSource = iniFis->ReadInteger(section, "PaperSource", PaperSource);
    Orientation = iniFis->ReadInteger(section, "Orientation", Orientation);
    PaperName = iniFis->ReadString(section, "PaperName", PaperName);
    PrintArea = iniFis->ReadString(section, "PrintArea", PrintArea);
    const std::pair<const char*, double*> reals[] = {
        {"WpagInch", &WpagInch},
        {"HpagInch", &HpagInch},
        {"MgPrinStgInch", &MgPrinStgInch},
        {"MgPrinDreInch", &MgPrinDreInch},
        {"MgPrinSusInch", &MgPrinSusInch},
        {"MgPrinJosInch", &MgPrinJosInch},
        {"MgChenStg", &MgChenStg},
        {"MgChenDre", &MgChenDre},
        {"MgChenSus", &MgChenSus},
        {"MgChenJos", &MgChenJos},
        {"GrChen", &GrChen},
        {"CorAreaInch", &CorAreaInch},
    };
    for (const auto& [key, value] : reals)
        *value = iniFis->ReadExtended(section, key, *value);
    DrawChen = iniFis->ReadBool(section, "DrawChen", DrawChen);
}

// The key names must stay the same as in ReadFromIniFile; a key renamed on one side would no
// longer be found and its default would be used. Margins are written in the page unit, which is
// why PageUM is saved with them.
void TPrnPaper::WriteToIniFile(TIniFis* iniFis, const QString& section) const {
    if (!iniFis)
        return;
    iniFis->WriteInteger(section, "PageUM", FPageUM);
    iniFis->WriteString(section, "PrinterName", PrinterName);
    iniFis->WriteInteger(section, "PaperSource", PaperSource);
    iniFis->WriteInteger(section, "Orientation", Orientation);
    iniFis->WriteString(section, "PaperName", PaperName);
    iniFis->WriteString(section, "PrintArea", PrintArea);
    const std::pair<const char*, double> reals[] = {
        {"WpagInch", WpagInch},
        {"HpagInch", HpagInch},
        {"MgPrinStgInch", MgPrinStgInch},
        {"MgPrinDreInch", MgPrinDreInch},
        {"MgPrinSusInch", MgPrinSusInch},
        {"MgPrinJosInch", MgPrinJosInch},
        {"MgChenStg", MgChenStg},
        {"MgChenDre", MgChenDre},
        {"MgChenSus", MgChenSus},
        {"MgChenJos", MgChenJos},
        {"GrChen", GrChen},
        {"CorAreaInch", CorAreaInch},
    };
    for (const auto& [key, value] : reals)
        iniFis->WriteExtended(section, key, value);
    iniFis->WriteBool(section, "DrawChen", DrawChen);
}
