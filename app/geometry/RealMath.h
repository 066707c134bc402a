#pragma once

#include <cmath>

// Small helpers over integers and reals shared by the whole program: minimum,
// maximum and mean, comparison with a tolerance and rounding to decimals.
// Every function is pure.

int MaxInteger(int a, int b);
int MinInteger(int a, int b);

// a when a > b, else b (so a not-a-number a gives b).
double MaxReal(double a, double b);
// a when a < b, else b.
double MinReal(double a, double b);
double MeanReal(double a, double b);
void SwapReal(double& a, double& b);

// The default tolerance of EqualReal, used when it is given a tolerance of 0.
inline constexpr double DefaultEqualTolerance = 1e-12;
// The bound below which IsZeroReal takes a value for zero.
inline constexpr double ZeroRealEps = 1e-10;

// True when |a - b| < tol (strictly); a tol of exactly 0 means 1e-12.
bool EqualReal(double a, double b, double tol);
// True when |x| < eps. Inline: the segment tests of label placement ask it
// for every neighbour of every place tried.
inline bool IsZeroEps(double x, double eps) {
    return std::fabs(x) < eps;
}
// IsZeroEps(x, 1e-10).
inline bool IsZeroReal(double x) {
    return IsZeroEps(x, ZeroRealEps);
}

// base raised to the exponent.
double PowerInt(double base, int exponent);

// x rounded to n decimals, halves away from zero: with f = 10^-n the result is
// the integer part of (x / f + 0.5) * f, or of (x / f - 0.5) * f for x < 0.
// When x / f is beyond the range of reals, x comes back unchanged.
double RoundDecimals(double x, int n);

// Adds 1 to n and returns the new value; the largest integer wraps round to
// the smallest.
int IncCounter(int& n);
