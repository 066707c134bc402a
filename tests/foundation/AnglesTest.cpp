/*
 * Checks the angle functions in three groups: normalization of grads and radians into one turn,
 * directions of vectors and lines, and points given by a start, an angle and a distance. Ordinary
 * angles are compared with exact results or with a slow reference loop. Huge angles are checked
 * only for landing in the range from 0 up to, but not including, a full turn, and non-finite ones
 * for giving NaN.
 */
#include "Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double Pi = TwoPi / 2;

// Whole turns added or subtracted one at a time: the reference that values
// within two turns of the range must match exactly.
double normalizeTurnByTurn(double x, double turn) {
    // A pass may need both steps: -1e-20 + 400 rounds to exactly 400, which the second step brings
    // to 0. Pass only moderate finite values, because at 1e300 a turn is lost in rounding and the
    // loop would not end.
    do {
        if (x < 0)
            x += turn;
        if (x >= turn)
            x -= turn;
    } while (x < 0 || x >= turn);
    return x;
}

TEST(Angles, NormalizeGradBringsAnglesIntoOneTurn) {
    struct Case {
        double x, normalized;
    };
    const Case cases[] = {
        {-50, 350}, {400, 0}, {1250, 50}, {0, 0}, {399.5, 399.5}, {-1e-20, 0}, {-800, 0},
    };
    for (const Case& c : cases) {
        const double n = NormalizeGrad(c.x);
        EXPECT_EQ(n, c.normalized) << c.x;
        // Negative zero compares equal to 0, so the sign needs a check of its own.
        EXPECT_FALSE(std::signbit(n)) << c.x;
    }
}

TEST(Angles, NormalizeRadBringsAnglesIntoOneTurn) {
    EXPECT_DOUBLE_EQ(NormalizeRad(-HalfPi), 3 * HalfPi);
    EXPECT_EQ(NormalizeRad(TwoPi), 0);
    EXPECT_DOUBLE_EQ(NormalizeRad(5 * Pi), Pi);
}

TEST(Angles, NormalizationWithinTwoTurnsMatchesTurnByTurnSteps) {
    const double values[] = {-799.3, -400.7, -0.1, 123.456, 400.01, 799.9};
    for (const double x : values) {
        EXPECT_EQ(NormalizeGrad(x), normalizeTurnByTurn(x, FullTurnGrad)) << x;
        // Dividing by 63 scales a grad value to a similar number of radian turns: 400.01 becomes
        // about 6.35, just over one turn of about 6.28.
        const double rad = x / 63.0;
        EXPECT_EQ(NormalizeRad(rad), normalizeTurnByTurn(rad, TwoPi)) << rad;
    }
}

TEST(Angles, NormalizationReturnsAtOnceForHugeAndNonFiniteAngles) {
    const double max = std::numeric_limits<double>::max();
    for (const double x : {1e300, -1e300, max, -max, 1e17 + 3}) {
        const double grad = NormalizeGrad(x);
        EXPECT_GE(grad, 0) << x;
        EXPECT_LT(grad, FullTurnGrad) << x;
        const double rad = NormalizeRad(x);
        EXPECT_GE(rad, 0) << x;
        EXPECT_LT(rad, TwoPi) << x;
    }

    const double inf = std::numeric_limits<double>::infinity();
    for (const double x : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(NormalizeGrad(x))) << x;
        EXPECT_TRUE(std::isnan(NormalizeRad(x))) << x;
    }
}

TEST(Angles, DirectionsOfVectorsAndLines) {
    struct Case {
        // Azimuth 0 points along positive dy and grows towards positive dx, so dy = 0, dx = 1
        // gives a quarter turn.
        double dy, dx, azimuth;
    };
    const Case cases[] = {
        {1, 0, 0}, {0, 1, HalfPi}, {-1, 0, Pi}, {0, -1, 3 * HalfPi}, {1, 1, Pi / 4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AzimuthOfVector(c.dy, c.dx), c.azimuth) << c.dy << " " << c.dx;

    EXPECT_DOUBLE_EQ(AngleOfLine(0, 0, 0, -1), 3 * HalfPi);
    EXPECT_DOUBLE_EQ(AngleOfLine(1, 1, 0, 1), Pi);
    EXPECT_EQ(AngleOfVector(2, 0), 0);
    // The standard arc tangent gives -3/4 Pi here; a full turn added makes it 5/4 Pi.
    EXPECT_DOUBLE_EQ(ArcTan2Positive(-1, -1), 5 * Pi / 4);
}

TEST(Angles, PolarPoints) {
    EXPECT_DOUBLE_EQ(PolarX(1, 0, 2), 3);
    EXPECT_DOUBLE_EQ(PolarY(1, 0, 2), 1);
    // The cosine of the rounded HalfPi is about 6e-17 rather than 0, hence the absolute tolerance.
    EXPECT_NEAR(PolarX(1, HalfPi, 2), 1, 1e-15);
    EXPECT_DOUBLE_EQ(PolarY(1, HalfPi, 2), 3);
}

} // namespace
