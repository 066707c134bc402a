/*
 * Converts lengths between the metric and imperial systems and holds the unit names for each. The
 * convert functions multiply by a factor chosen from the (from, to) pair, and that factor is 1 for
 * a pair other than the two real changes. TEnteredLength adds memory on top: it keeps the entered
 * value and the accumulated factor, so that rounding at one step is not carried into the next.
 */
#include "UnitSystems.h"

#include "FctStrNumbers.h"

#include <geometry/RealMath.h>

#include <cmath>
#include <limits>

const std::array<QString, 2> UMSmallNames{QStringLiteral("mm"), QStringLiteral("inch")};
const std::array<QString, 2> UMLengthNames{QStringLiteral("m"), QStringLiteral("feet")};
const std::array<QString, 2> UMLongNames{QStringLiteral("Km"), QStringLiteral("Mile")};
const std::array<QString, 2> UMTenthNames{QStringLiteral("hm"), QStringLiteral("0.")};
const std::array<QString, 2> UMAreaNames{QStringLiteral("mp"), QStringLiteral("sq.ft.")};
const std::array<QString, 2> UMVolumeNames{QStringLiteral("mc"), QStringLiteral("cu.ft.")};

namespace {

bool isMetricToImperial(int from, int to) {
    return from == UnitSystemMetric && to == UnitSystemImperial;
}

bool isImperialToMetric(int from, int to) {
    return from == UnitSystemImperial && to == UnitSystemMetric;
}

} // namespace

double MmToInch(double x) {
    return x / MmPerInch;
}

double InchToMm(double x) {
    return x * MmPerInch;
}

double MeterToFeet(double x) {
    return x * 1000 / MmPerFoot;
}

double FeetToMeter(double x) {
    return x * MmPerFoot / 1000;
}

double GetScaleFactorUM(int from, int to) {
    if (isMetricToImperial(from, to))
        return 1.2;
    if (isImperialToMetric(from, to))
        return 5.0 / 6.0;
    return 1;
}

int GetDecimalsUM(int system) {
    // An unknown system gets 4 decimals here but 1000 in GetLongUnitLength, since one tests for
    // metric and the other for imperial.
    return system != UnitSystemMetric ? 4 : 2;
}

double GetFactorMmInch(int from, int to) {
    if (isMetricToImperial(from, to))
        return MmToInch(1);
    if (isImperialToMetric(from, to))
        return InchToMm(1);
    return 1;
}

double ConvertMmInch(int from, int to, double x) {
    return from == to ? x : GetFactorMmInch(from, to) * x;
}

double ConvertMmInchRounded(int from, int to, double x) {
    return from == to ? x : RoundDecimals(GetFactorMmInch(from, to) * x, GetDecimalsUM(to));
}

double GetFactorMeterFeet(int from, int to) {
    if (isMetricToImperial(from, to))
        return MeterToFeet(1);
    if (isImperialToMetric(from, to))
        return FeetToMeter(1);
    return 1;
}

double ConvertMeterFeet(int from, int to, double x) {
    return from == to ? x : GetFactorMeterFeet(from, to) * x;
}

double GetLongUnitLength(int system) {
    return system == UnitSystemImperial ? 5280 : 1000;
}

QString ConvertValueTextUM(int from, int to, const QString& text) {
    // Parsing never yields not-a-number, so it marks a text that is no number.
    const double value = TextToRealDef(text, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(value) || from == to)
        return text;
    // Width 0 drops trailing zeros but keeps the first digit after the point.
    return FloatToTextFixed(value * GetFactorMmInch(from, to), 0, GetDecimalsUM(to));
}

double TEnteredLength::Convert(double current, double factor, int decimals) {
    // Factors that cancel out up to their own rounding bring the value home.
    constexpr double SameUnit = 1e-9;
    // The comparison is exact, so the caller must pass back the returned value unaltered to
    // continue a chain; a value it rounded itself starts a new one.
    if (!FConverted || current != FLast) {
        FEntered = current;
        FFactor = 1;
    }
    // Entering 5 mm with factor 1/25.4 and 4 decimals gives 0.1969. Passing that back with factor
    // 25.4 brings FFactor to 1 within SameUnit, so the result is 5, where 0.1969 * 25.4 would give
    // 5.00126.
    FFactor *= factor;
    FConverted = true;
    if (std::abs(FFactor - 1) < SameUnit)
        FLast = FEntered;
    else if (decimals >= 0)
        FLast = RoundDecimals(FEntered * FFactor, decimals);
    else
        FLast = FEntered * FFactor;
    return FLast;
}
