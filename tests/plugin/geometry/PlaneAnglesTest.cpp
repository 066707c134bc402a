/*
 * Checks plane and space distances, directions, arcs and the turning of text, mostly through
 * tables of inputs and expected results. Angles are in radians and directions are expected in the
 * half-open range from 0 to 2 pi, so many cases sit on or a hair beside the seam at 0. Exact
 * comparison is used where the result must match to the last bit, and a tolerance where rounding
 * may differ.
 */
#include "PlaneAngles.h"
#include "PlaneDistances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace sorvan::plugin;

TEST(PlaneGeometryDistances, MeasureInPlanAndInSpace) {
    EXPECT_EQ(Distance2D(1, 1, 4, 5), 5.0);
    EXPECT_EQ(PlanDistance3D({0, 0, 7}, {3, 4, -7}), 5.0);
    EXPECT_EQ(Distance3DPoints({0, 0, 0}, {2, 3, 6}), 7.0);
    EXPECT_TRUE(SamePoint2D({0, 0}, {3, 4}, 5.0));
    // The tolerance is inclusive: a distance of 5 passes at 5.0 and fails at 4.999.
    EXPECT_FALSE(SamePoint2D({0, 0}, {3, 4}, 4.999));
    EXPECT_TRUE(SamePointXY(3, 4, {0, 0}, 5.0));
    EXPECT_FALSE(SamePoint3D({0, 0, 0}, {3, 4, 1}, 5.0));
    // The foot at x = 5 lies beyond the second point, so the distance is to the endless line and
    // not to the segment.
    EXPECT_DOUBLE_EQ(DistanceToLine({5, 3}, {0, 0}, {1, 0}), 3.0);
    EXPECT_DOUBLE_EQ(DistanceToLine({0, 2}, {1, 1}, {2, 2}), std::sqrt(2.0));
    // Two equal points give no direction; the result is then the distance to that point, here
    // sqrt(3 * 3 + 4 * 4) = 5.
    EXPECT_EQ(DistanceToLine({4, 5}, {1, 1}, {1, 1}), 5.0);
}

TEST(PlaneGeometryDistances, SamePoint3DDecidesAsTheDistanceDoes) {
    // Distances about the tolerance, a hair either side of it, at every scale
    // and sign of tolerance, and not numbers.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> ratio(0.3, 3.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // The extremes guard against a shortcut that compares squares: 1e200 squared overflows a
    // double and 1e-160 squared loses most of its digits. A negative tolerance matches nothing,
    // not even equal points.
    const double tolerances[] = {1e-9, 1e-8, 9.99e-8, 1e-6, 0.5, 1e6, 0.0, -1e-6, 1e-160, 1e200};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double t : tolerances) {
        for (int i = 0; i < 4000; ++i) {
            const Point3D p{5000000.0 * unit(random), 5000000.0 * unit(random), unit(random)};
            Point3D q{unit(random), unit(random), unit(random)};
            const double length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
            // Every fourth point aims at the tolerance itself and the others at 0.3 to 3 times its
            // size. Near 5000000 a double moves in steps of about 1e-9, so the distance reached
            // differs from the one aimed at.
            const double wanted = i % 4 == 0 ? t : std::fabs(t) * ratio(random);
            q = {p.x + q.x / length * wanted, p.y + q.y / length * wanted,
                 i % 97 == 0 ? nan : p.z + q.z / length * wanted};
            // The expected answer comes from the distance of the rounded points. With a NaN
            // coordinate the comparison is false, so SamePoint3D must also say no.
            EXPECT_EQ(SamePoint3D(p, q, t), t >= Distance3DPoints(p, q)) << t << " " << i;
        }
    }
    EXPECT_TRUE(SamePoint3D({1, 2, 3}, {1, 2, 3}, 0.0));
    EXPECT_FALSE(SamePoint3D({1, 2, 3}, {1, 2, 3}, nan));
}

TEST(PlaneGeometryAngles, DirectionBetweenTwoPoints) {
    const struct {
        double x2, y2;
        double angle;
    } cases[] = {
        {0, 0, 0.0},
        {1, 0, 0.0},
        {-1, 0, kPi},
        {0, 1, kPi / 2},
        {0, -1, 3 * kPi / 2},
        {1, -1, 7 * kPi / 4},
        {-1, -1, 5 * kPi / 4},
        {-1, 1, 3 * kPi / 4},
        {2, 1, std::atan(0.5)},
        {-2, 1, kPi - std::atan(0.5)},
        {2, -1, kTwoPi - std::atan(0.5)},
        // The direction just below east must not come out as 2 pi.
        {1, -1e-300, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "to (" << c.x2 << ", " << c.y2 << ")");
        const double angle = Angle2D(0, 0, c.x2, c.y2);
        EXPECT_NEAR(angle, c.angle, 1e-15);
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, kTwoPi);
        // Moving both points must not change the angle. For the last case 20 - 1e-300 rounds to
        // 20, which is due east and gives 0 again.
        EXPECT_EQ(Angle2D(10, 20, 10 + c.x2, 20 + c.y2), angle);
    }
    EXPECT_EQ(PlanAngle3D({0, 0, 5}, {0, 1, -5}), kPi / 2);
}

TEST(PlaneGeometryAngles, NormalizeBringsEveryFiniteAngleIntoOneTurn) {
    // Adding a turn to -1e-20 rounds to 2 pi itself, which has to be folded to 0 to stay below a
    // full turn. At 1e300 subtracting 2 pi changes nothing, so taking turns off one by one would
    // not end.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double angle;
        double normalised;
    } cases[] = {
        {0.0, 0.0},
        {kTwoPi, 0.0},
        {-0.5, -0.5 + kTwoPi},
        {7.5, 7.5 - kTwoPi},
        {-1e-20, 0.0},
        {1e6, std::fmod(1e6, kTwoPi)},
        {-1e6, std::fmod(-1e6, kTwoPi) + kTwoPi},
        {1e300, std::fmod(1e300, kTwoPi)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_DOUBLE_EQ(NormalizeAngle(c.angle), c.normalised);
    }
    // Ordinary angles take whole turns one at a time.
    double turned = 999 * kTwoPi + 0.25;
    const double expected = NormalizeAngle(turned);
    while (turned >= kTwoPi)
        turned -= kTwoPi;
    // The exact comparison demands the same rounding as repeated subtraction gives; a single fmod
    // may differ in the last digits.
    EXPECT_EQ(expected, turned);

    EXPECT_TRUE(std::isnan(NormalizeAngle(std::nan(""))));
    EXPECT_EQ(NormalizeAngle(inf), inf);
    EXPECT_EQ(NormalizeAngle(-inf), -inf);
}

TEST(PlaneGeometryAngles, AngleInArcIncludesItsEndsAndWrapsThroughZero) {
    // When from is larger than to, the arc runs through 0: from 3 pi / 2 to pi / 2 it holds 0 but
    // not pi. The angle is brought into one turn first, so 1.5 - 2 pi counts as 1.5.
    const struct {
        double a, from, to;
        bool inside;
    } cases[] = {
        {0.0, 3 * kPi / 2, kPi / 2, true},
        {kTwoPi - 0.001, 3 * kPi / 2, kPi / 2, true},
        {kPi, 3 * kPi / 2, kPi / 2, false},
        {1.0, 1.0, 2.0, true},
        {2.0, 1.0, 2.0, true},
        {2.0001, 1.0, 2.0, false},
        {1.5 - kTwoPi, 1.0, 2.0, true},
        {-kPi / 2, 3 * kPi / 2 - 0.1, 3 * kPi / 2 + 0.1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " in " << c.from << ".." << c.to);
        EXPECT_EQ(AngleInArc(c.a, c.from, c.to), c.inside);
    }
}

TEST(PlaneGeometryAngles, SweepAndBisector) {
    EXPECT_EQ(SweepBetween(1.0, 1.0, 1.0), 0.0);
    EXPECT_EQ(SweepBetween(1.0, 1.0, 0.0), 0.0);
    // Equal angles give no sweep for a positive or zero direction but a full turn back for a
    // negative one.
    EXPECT_EQ(SweepBetween(1.0, 1.0, -1.0), -kTwoPi);
    EXPECT_DOUBLE_EQ(SweepBetween(0.0, kPi / 2, 1.0), kPi / 2);
    EXPECT_DOUBLE_EQ(SweepBetween(0.0, kPi / 2, -1.0), -3 * kPi / 2);
    EXPECT_DOUBLE_EQ(SweepBetween(kPi / 2, 0.0, 1.0), 3 * kPi / 2);

    EXPECT_DOUBLE_EQ(BisectorAngle(kPi / 2, kPi), 3 * kPi / 4);
    // The bisector halves the smaller gap, across 0: from -0.1 to 0.2 it is 0.3 wide, and -0.1 +
    // 0.15 = 0.05. A plain mean would point the opposite way.
    EXPECT_NEAR(BisectorAngle(0.2, kTwoPi - 0.1), 0.05, 1e-15);
    EXPECT_NEAR(BisectorAngle(kTwoPi - 0.1, 0.2 + kTwoPi), 0.05, 1e-15);

    EXPECT_DOUBLE_EQ(PolarOffsetX(1.0, kPi / 3, 2.0), 2.0);
    EXPECT_DOUBLE_EQ(PolarOffsetY(1.0, kPi / 6, 2.0), 2.0);
}

// The twist is added before deciding whether text is upside down: pi / 2 with a twist of pi / 2
// reads at pi and is turned to 3 pi / 2, while 3 pi / 2 with that twist reads at 0 and stays.
TEST(PlaneGeometryAngles, ReadableAngleTurnsUpsideDownText) {
    const struct {
        double angle, twist;
        int mode;
        double readable;
    } cases[] = {
        {kPi / 4, 0.0, 0, kPi / 4},
        {kPi / 2, 0.0, 0, kPi / 2},
        {3 * kPi / 4, 0.0, 0, 7 * kPi / 4},
        {3 * kPi / 2, 0.0, 0, kPi / 2},
        {kPi, 0.0, 0, 0.0},
        {kPi, 0.0, 1, -1.5707e-5},
        {kPi / 2, kPi / 2, 0, 3 * kPi / 2},
        {3 * kPi / 2, kPi / 2, 0, 3 * kPi / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angle << " twist " << c.twist << " mode " << c.mode);
        EXPECT_NEAR(ReadableAngle(c.angle, c.twist, c.mode), c.readable, 1e-15);
    }
    double upper = 0.0, lower = 0.0;
    ReadableAngleRange(kPi / 2, upper, lower);
    EXPECT_NEAR(upper, 1e-8, 1e-15);
    EXPECT_NEAR(lower, kPi + 1e-8, 1e-15);
}
