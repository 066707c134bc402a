/*
 * Compares reals within a tolerance and rounds them, with RoundToInt and RoundToDecimals both
 * built on RoundToWhole.
 */
#include "PlaneScalars.h"

#include <cmath>
#include <limits>

namespace sorvan::plugin {

bool RealEqual(double a, double b, double t) {
    return t >= std::fabs(a - b);
}

double RoundToWhole(double x) {
    double whole = 0.0;
    // modf gives the fraction the sign of x, so -2.7 yields -0.7, fails the test and becomes -2.
    const double fraction = std::modf(x, &whole);
    return fraction > 0.5 ? whole + 1.0 : whole;
}

int RoundToInt(double x) {
    const double rounded = RoundToWhole(x);
    if (std::isnan(rounded))
        return 0;
    // Clamped before the cast, because converting a double outside the int range is undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

double RoundToDecimals(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return RoundToWhole(x * scale) / scale;
}

} // namespace sorvan::plugin
