#include "RealMath.h"

#include <cmath>
#include <cstdint>

int MaxInteger(int a, int b) {
    return a > b ? a : b;
}

int MinInteger(int a, int b) {
    return a < b ? a : b;
}

double MaxReal(double a, double b) {
    return a > b ? a : b;
}

double MinReal(double a, double b) {
    return a < b ? a : b;
}

double MeanReal(double a, double b) {
    return (a + b) / 2;
}

void SwapReal(double& a, double& b) {
    const double kept = a;
    a = b;
    b = kept;
}

bool EqualReal(double a, double b, double tol) {
    return std::fabs(a - b) < (tol == 0 ? DefaultEqualTolerance : tol);
}

double PowerInt(double base, int exponent) {
    return std::pow(base, exponent);
}

double RoundDecimals(double x, int n) {
    const double f = std::pow(10.0, -n);
    const double scaled = x / f;
    // So many decimals that the scaled value leaves the range of reals: the
    // value has no more digits to round away.
    if (!std::isfinite(scaled))
        return x;
    const double half = x < 0 ? -0.5 : 0.5;
    return std::trunc(scaled + half) * f;
}

int IncCounter(int& n) {
    // Unsigned arithmetic keeps the step past the largest integer defined.
    n = static_cast<int>(static_cast<std::uint32_t>(n) + 1u);
    return n;
}
