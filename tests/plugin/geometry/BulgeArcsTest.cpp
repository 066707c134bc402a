/*
 * Checks the conversions between a bulge, the tangent of a quarter of an arc's sweep, and an arc
 * held as centre, start angle, signed sweep and radius. Tables of small hand-computed cases fix
 * the values, the limits and the results for degenerate input. A seeded random test then takes
 * bulges to arcs and back, so that the functions must also agree with each other. Angles are in
 * radians, and a positive bulge or sweep runs counter-clockwise.
 */
#include "BulgeArcs.h"

#include "GeometryExpect.h"
#include "PlaneAngles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace sorvan::plugin;

namespace {

// Tangent of a quarter of 270 degrees, about 2.414; a bulge above 1 in magnitude means more than
// half a circle.
const double kThreeQuarterBulge = std::tan(3 * kPi / 8);

// The angle needs no wrapping, as sine and cosine repeat: a start and a sweep of 3 pi / 2 end at 3
// pi, the same point as pi.
Point2D pointOnArc(const Arc& arc, double angle) {
    return {arc.centre.x + arc.radius * std::cos(angle),
            arc.centre.y + arc.radius * std::sin(angle)};
}

} // namespace

// One chord, (1, 0) to (0, 1), has its centre at (0, 0) for the quarter, but at (1, 1) for the
// clockwise quarter and the three quarters; there the start is 3 pi / 2, since (1, 1) + (0, -1) =
// (1, 0).
TEST(PlaneGeometryBulge, ArcFromBulge) {
    const struct {
        const char* name;
        Point2D p1, p2;
        double bulge;
        Arc arc;
    } cases[] = {
        {"half circle", {0, 0}, {2, 0}, 1.0, {{1, 0}, kPi, kPi, 1.0}},
        {"half circle clockwise", {0, 0}, {2, 0}, -1.0, {{1, 0}, kPi, -kPi, 1.0}},
        {"quarter", {1, 0}, {0, 1}, kQuarterBulge, {{0, 0}, 0.0, kPi / 2, 1.0}},
        {"quarter clockwise", {1, 0}, {0, 1}, -kQuarterBulge, {{1, 1}, 3 * kPi / 2, -kPi / 2, 1.0}},
        {"three quarters",
         {1, 0},
         {0, 1},
         kThreeQuarterBulge,
         {{1, 1}, 3 * kPi / 2, 3 * kPi / 2, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arc arc;
        ASSERT_TRUE(ArcFromBulge(c.p1, c.p2, c.bulge, arc));
        EXPECT_TRUE(Near(arc.centre, c.arc.centre, 1e-12));
        EXPECT_NEAR(arc.start, c.arc.start, 1e-12);
        EXPECT_NEAR(arc.sweep, c.arc.sweep, 1e-12);
        EXPECT_NEAR(arc.radius, c.arc.radius, 1e-12);
        // Given the arc's own radius, the sweep found without the centre must match, also past
        // half a circle.
        EXPECT_NEAR(SweepFromBulge(c.p1, c.p2, c.bulge, arc.radius), arc.sweep, 1e-12);
    }
}

// Both limits are exclusive: a chord of exactly 1e-4 or a bulge of exactly 1e-10 in magnitude
// still counts as straight.
TEST(PlaneGeometryBulge, ShortOrStraightSegmentsHaveNoArc) {
    const struct {
        const char* name;
        Point2D p2;
        double bulge;
        bool arc;
    } cases[] = {
        {"chord 9e-5", {9e-5, 0}, 1.0, false},          {"chord 1e-4", {1e-4, 0}, 1.0, false},
        {"chord 1.0001e-4", {1.0001e-4, 0}, 1.0, true}, {"bulge 1e-10", {1, 0}, 1e-10, false},
        {"bulge -1e-10", {1, 0}, -1e-10, false},        {"bulge 1.1e-10", {1, 0}, 1.1e-10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with sevens to show that a rejected segment leaves the radius as it was.
        Arc arc{{7, 7}, 7, 7, 7};
        EXPECT_EQ(ArcFromBulge({0, 0}, c.p2, c.bulge, arc), c.arc);
        if (!c.arc) {
            EXPECT_EQ(arc.radius, 7.0);
            EXPECT_EQ(SweepFromBulge({0, 0}, c.p2, c.bulge, 1.0), 0.0);
            EXPECT_EQ(StartTangentAngle({0, 0}, c.p2, c.bulge), 0.0);
        }
    }
}

TEST(PlaneGeometryBulge, SweepFromBulgeMeasuresAPartOfALongerArc) {
    // Half chord 1 with a radius of 2: the centre lies 1 from the chord.
    EXPECT_NEAR(SweepFromBulge({0, 0}, {2, 0}, 1.0, 2.0), kPi / 2, 1e-15);
    // The arc's height is bulge times half chord, 1, which leaves 2 - 1 = 1 to the centre; twice
    // atan(1 / 1) is pi / 2, and the bulge gives the sign.
    EXPECT_NEAR(SweepFromBulge({0, 0}, {2, 0}, -1.0, 2.0), -kPi / 2, 1e-15);
}

// The radius is the distance from centre to start, so the end may lie off the circle. For the full
// turn, radius 1 and half chord 0.5 put the centre sqrt(0.75) from the chord, and the height 1 +
// sqrt(0.75) divided by 0.5 gives the bulge.
TEST(PlaneGeometryBulge, BulgeFromCentre) {
    const struct {
        const char* name;
        Point2D start, end, centre;
        double direction;
        double bulge;
    } cases[] = {
        {"quarter", {1, 0}, {0, 1}, {0, 0}, 1.0, kQuarterBulge},
        {"three quarters clockwise", {1, 0}, {0, 1}, {0, 0}, -1.0, -kThreeQuarterBulge},
        {"half", {1, 0}, {-1, 0}, {0, 0}, 1.0, 1.0},
        {"same direction, counter-clockwise", {1, 0}, {2, 0}, {0, 0}, 1.0, 0.0},
        {"same direction, clockwise: a full turn",
         {1, 0},
         {2, 0},
         {0, 0},
         -1.0,
         -2 * (1 + std::sqrt(0.75))},
        {"no chord", {1, 0}, {1, 0}, {0, 0}, 1.0, 0.0},
        {"no radius", {1, 0}, {0, 1}, {1, 0}, 1.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(BulgeFromCentre(c.start, c.end, c.centre, c.direction), c.bulge, 1e-12);
    }
}

// The third point picks the side and so the sign: (0, 0) to (2, 0) by way of (1, -1) runs
// counter-clockwise, hence +1. A point 5e-9 from an end counts as that end and gives 0.
TEST(PlaneGeometryBulge, BulgeFromThreePoints) {
    const struct {
        const char* name;
        Point2D start, end, through;
        double bulge;
    } cases[] = {
        {"quarter", {1, 0}, {0, 1}, {std::sqrt(0.5), std::sqrt(0.5)}, kQuarterBulge},
        {"three quarters clockwise", {1, 0}, {0, 1}, {-1, 0}, -kThreeQuarterBulge},
        {"half", {0, 0}, {2, 0}, {1, -1}, 1.0},
        {"collinear", {0, 0}, {2, 0}, {1, 0}, 0.0},
        {"through the start", {0, 0}, {2, 0}, {0, 0}, 0.0},
        {"through the end", {0, 0}, {2, 0}, {2, 5e-9}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Near a half circle the square root of the rounded R^2 - (chord / 2)^2 costs
        // about half of the digits.
        EXPECT_NEAR(BulgeFromThreePoints(c.start, c.end, c.through), c.bulge, 1e-7);
    }
}

TEST(PlaneGeometryBulge, StartTangentFollowsTheArc) {
    // The tangent is a quarter turn from the start angle, in the direction of the sweep: this arc
    // starts at pi, so pi + pi / 2, and its clockwise twin gets pi - pi / 2.
    EXPECT_NEAR(StartTangentAngle({0, 0}, {2, 0}, 1.0), 3 * kPi / 2, 1e-15);
    EXPECT_NEAR(StartTangentAngle({0, 0}, {2, 0}, -1.0), kPi / 2, 1e-15);
    EXPECT_NEAR(StartTangentAngle({1, 0}, {0, 1}, -kQuarterBulge), kPi, 1e-12);
    // Not normalised: the tangent of a counter-clockwise arc starting at 3 pi / 2.
    EXPECT_NEAR(StartTangentAngle({1, 0}, {0, 1}, kThreeQuarterBulge), 2 * kPi, 1e-12);
    EXPECT_DOUBLE_EQ(StartTangentAngle({0, 0}, {0, 3}, 0.0), kPi / 2);
}

TEST(PlaneGeometryBulge, ArcMeasures) {
    EXPECT_EQ(ArcLength(2.0, -kPi), 2 * kPi);
    EXPECT_DOUBLE_EQ(CircularSegmentArea(2.0, kPi), 2 * kPi);

    // For small angles the segment area is about r^2 * step^3 / 12, so step^3 = 12 * 0.001 / 100^2
    // = 1.2e-6.
    const double step = ArcChordStep(100.0, 0.001, kPi / 12);
    EXPECT_NEAR(step, std::cbrt(1.2e-6), 1e-6);
    EXPECT_NEAR(CircularSegmentArea(100.0, step), 0.001, 1e-12);
    // The step here is about 0.36, above pi / 12 (0.26), so the last argument is no upper limit.
    EXPECT_NEAR(CircularSegmentArea(0.5, ArcChordStep(0.5, 0.001, kPi / 12)), 0.001, 1e-12);

    // No area or no radius: the iteration cannot start and the fallback answers.
    EXPECT_EQ(ArcChordStep(100.0, 0.0, kPi / 12), kPi / 12);
    EXPECT_EQ(ArcChordStep(0.0, 0.001, kPi / 12), kPi / 12);
    EXPECT_EQ(ArcChordStep(100.0, -1.0, kPi / 12), kPi / 12);
}

TEST(PlaneGeometryBulge, EllipseParametersBecomeDirections) {
    double start = 0.3;
    double end = 0.3 + kTwoPi;
    // A full turn leaves both angles exactly as they were.
    EXPECT_EQ(EllipseAnglesToPolar({5, 5}, 2, 1, start, end), kTwoPi);
    EXPECT_EQ(start, 0.3);
    EXPECT_EQ(end, 0.3 + kTwoPi);

    // Otherwise the angles are rewritten in place: parameter pi / 4 on half axes 2 and 1 lies in
    // the direction atan(1 / 2), while pi / 2 stays on its axis.
    start = kPi / 4;
    end = kPi / 2;
    EXPECT_NEAR(EllipseAnglesToPolar({5, 5}, 2, 1, start, end), kPi / 2, 1e-15);
    EXPECT_NEAR(start, std::atan(0.5), 1e-15);
    EXPECT_NEAR(end, kPi / 2, 1e-15);
}

TEST(PlaneGeometryBulgeProperty, ArcsFromBulgesAndBackAgree) {
    std::mt19937 random(61201);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    // Drawn on a logarithmic scale, so that flat arcs and arcs past half a circle both turn up
    // often.
    std::uniform_real_distribution<double> magnitude(std::log(1e-3), std::log(20.0));
    std::bernoulli_distribution negative;
    for (int round = 0; round < 5000; ++round) {
        const Point2D p1{coordinate(random), coordinate(random)};
        const Point2D p2{coordinate(random), coordinate(random)};
        const double bulge = std::exp(magnitude(random)) * (negative(random) ? -1.0 : 1.0);
        SCOPED_TRACE(::testing::Message()
                     << "round " << round << " " << p1 << " " << p2 << " bulge " << bulge);
        Arc arc;
        ASSERT_TRUE(ArcFromBulge(p1, p2, bulge, arc));
        // Rounding grows with the radius, which flat arcs make huge: a chord of 200 with a bulge
        // of 1e-3 has a radius of about 50000.
        const double scale = 1.0 + arc.radius;
        EXPECT_TRUE(Near(pointOnArc(arc, arc.start), p1, 1e-9 * scale));
        EXPECT_TRUE(Near(pointOnArc(arc, arc.start + arc.sweep), p2, 1e-9 * scale));
        EXPECT_NEAR(std::tan(arc.sweep / 4), bulge, 1e-9 * std::fabs(bulge));
        EXPECT_NEAR(SweepFromBulge(p1, p2, bulge, arc.radius), arc.sweep, 1e-9);
        EXPECT_NEAR(BulgeFromCentre(p1, p2, arc.centre, arc.sweep), bulge, 1e-7 * std::fabs(bulge));
        const Point2D middle = pointOnArc(arc, arc.start + arc.sweep / 2);
        EXPECT_NEAR(BulgeFromThreePoints(p1, p2, middle), bulge, 1e-6 * std::fabs(bulge));
    }
}
