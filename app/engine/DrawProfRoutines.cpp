/*
 * Stateless calculations and name tests for profile drawing: rounding, chainage texts, slopes,
 * pens and fonts. Each result depends on the arguments alone, except for CatalogueDrawFont, which
 * asks the shared font catalogue.
 */
#include "DrawProfRoutines.h"

#include "FctStrNumbers.h"
#include "FontLst.h"

#include <geometry/RealMath.h>

#include <cmath>

namespace {

// How close to a whole number X·10^N must come, relative to its size, to be
// taken as that number: far above the error of one multiplication, far below
// any difference of the decimals kept.
constexpr double WholeNumberTolerance = 1e-9;

} // namespace

double FloorToDec(double X, int N) {
    const double scale = PowerInt(10, N);
    double scaled = X * scale;
    const double nearest = std::nearbyint(scaled);
    // In floating point 0.29 * 100 comes out just below 29; without this step the truncation would
    // give 0.28.
    if (std::abs(scaled - nearest) <= WholeNumberTolerance * std::abs(scaled))
        scaled = nearest;
    double whole = std::trunc(scaled);
    // Truncation goes towards zero, so a negative value needs one step more: -2.55 with N 1 goes
    // from -25.5 to -25, then -26, and gives -2.6.
    if (X < 0)
        whole -= 1;
    return whole / scale;
}

QString FormatKmM(double Dist, double FactKm, int NrZecM, int NrCharM, const QString& DenKm,
                  const QString& DenM) {
    const bool negative = Dist < 0;
    const double length = std::abs(Dist);
    // The small addition keeps a quotient just under a whole number from losing a kilometre.
    double km = std::trunc(length / FactKm + 1e-12);
    // A FactKm of 0 ends up here, and the whole length is then shown as metres.
    if (!std::isfinite(km))
        km = 0;
    const double metres = length - km * FactKm;
    const QString sign = negative ? QStringLiteral("-") : QStringLiteral("+");
    return u'[' + DenKm + (negative ? sign : QString()) + QString::number(km, 'f', 0) + sign +
           FloatToTextZeroPad(metres, NrCharM, NrZecM) + DenM + u']';
}

double SlopeBetween(double ZA, double ZB, double D, bool PerMille) {
    if (std::abs(D) <= 1e-10)
        return 0;
    // The sign comes from the levels alone: 10 to 12 over a D of 50 or -50 gives 4 percent.
    return (ZB - ZA) / std::abs(D) * (PerMille ? 1000 : 100);
}

double Dist3D(double ZA, double ZB, double D) {
    return std::hypot(D, ZB - ZA);
}

TPenStyle LineTypePenStyle(const QString& Name) {
    if (Name.isEmpty() || Name.compare(u"CONTINUOUS", Qt::CaseInsensitive) == 0)
        return psSolid;
    if (Name.contains(u"AX", Qt::CaseInsensitive))
        return psDashDot;
    return psDot;
}

QString CatalogueDrawFont(const QString& NameAndFile) {
    const TFontLst& catalogue = FontCatalogue();
    return catalogue.GetSelectedFontDraw(
        catalogue.SelectFont(NameAndFile.section(u';', 0, 0).trimmed()));
}

bool IsShxFontSpec(const QString& NameAndFile) {
    return TFontLst::GetFontTypeFromNameAndFile(NameAndFile) == ftSHX;
}
