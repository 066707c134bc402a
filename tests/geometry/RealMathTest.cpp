/*
 * Fixes the numeric rules that comparisons, rounding and small helpers follow. Tolerances are
 * strict, so a value exactly on the bound is outside. NaN is neither equal nor zero, but it can
 * come out of the minimum and maximum, depending on the operand order.
 */
#include <geometry/RealMath.h>

#include "FloatSpecials.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(RealMath, EqualRealIsStrictlyWithinTheTolerance) {
    struct Case {
        double a, b, tol;
        bool equal;
    };
    // Values such as 0.25 and 0.5 are exact in binary, so the cases on the bound test the
    // comparison and not a rounding error.
    const Case cases[] = {
        {1.0, 1.0 + 5e-13, 0, true},                         // tol 0 means 1e-12
        {1.0, 1.0 + 2e-12, 0, false}, {0.0, 0.4, 0.5, true}, // the given tolerance is used
        {0.0, 0.5, 0.5, false}, // a difference equal to the tolerance is not equal
        {-0.25, 0.25, 0.5, false},    {3.0, 3.0, -1, false}, // a negative tolerance admits nothing
        {NaN, NaN, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EqualReal(c.a, c.b, c.tol), c.equal) << c.a << " " << c.b << " " << c.tol;
}

TEST(RealMath, ZeroTestsUseAStrictBound) {
    EXPECT_FALSE(IsZeroReal(1e-10));
    EXPECT_TRUE(IsZeroReal(9.9e-11));
    EXPECT_TRUE(IsZeroReal(-9.9e-11));
    EXPECT_FALSE(IsZeroReal(NaN));
    EXPECT_TRUE(IsZeroEps(0.5, 0.6));
    EXPECT_FALSE(IsZeroEps(-0.6, 0.6));
}

TEST(RealMath, RoundDecimalsRoundsHalvesAwayFromZero) {
    struct Case {
        double x;
        int decimals;
        double rounded;
    };
    // 0.125 is exact in binary, so it is a true half. Negative decimals round before the point:
    // 1234.5 / 100 = 12.345 becomes 12, then 1200.
    const Case cases[] = {
        {0.125, 2, 0.13},
        {-0.125, 2, -0.13},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {2.4999, 0, 2},
        {-2.4999, 0, -2},
        {1.23456, 4, 1.2346},
        {1234.5, -2, 1200},
        {0.0, 3, 0.0},
        // So many decimals that x / 10^-n leaves the range of reals: x itself.
        {1e300, 20, 1e300},
        {-1e300, 20, -1e300},
        {0.5, 400, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundDecimals(c.x, c.decimals), c.rounded) << c.x << " " << c.decimals;
}

TEST(RealMath, MinMaxMeanAndSwap) {
    EXPECT_EQ(MaxInteger(-3, 2), 2);
    EXPECT_EQ(MinInteger(-3, 2), -3);
    EXPECT_EQ(MaxReal(1.5, -2), 1.5);
    EXPECT_EQ(MinReal(1.5, -2), -2);
    // The second operand wins every comparison that fails.
    EXPECT_EQ(MaxReal(NaN, 1), 1);
    // With the operands the other way round the result would be 1, so swapping them changes the
    // outcome for NaN.
    EXPECT_TRUE(std::isnan(MinReal(1, NaN)));
    EXPECT_EQ(MeanReal(1, 4), 2.5);
    double a = 1, b = 2;
    SwapReal(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    // A negative exponent gives the reciprocal, 1 / 4.
    EXPECT_EQ(PowerInt(2, -2), 0.25);
    EXPECT_EQ(PowerInt(10, 3), 1000);
}

TEST(RealMath, IncCounterReturnsTheNewValueAndWraps) {
    int n = 5;
    EXPECT_EQ(IncCounter(n), 6);
    EXPECT_EQ(n, 6);
    n = INT_MAX;
    // Signed overflow is undefined in C++, so a plain increment of an int cannot promise this
    // wrap.
    EXPECT_EQ(IncCounter(n), INT_MIN);
}

} // namespace
