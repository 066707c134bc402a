/*
 * Checks the crossings of lines, circles, segments and arcs in the plane, where each function
 * returns a count and writes the points to output arguments. Tables fix the count, the order of
 * the points and which outputs stay untouched, by presetting the outputs to a marker value. The
 * random tests then work without expected points: they measure whether each counted crossing lies
 * on both curves, using the distance and point predicates of other headers.
 */
#include "Intersections.h"

#include "GeometryExpect.h"
#include "PlaneDistances.h"
#include "PointPredicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace sorvan::plugin;

namespace {

// Height of the unit circle at x = 0.5, sqrt(1 - 0.25), about 0.866.
const double kRoot3Half = std::sqrt(0.75);
// Marker preset in the outputs; a row that expects it demands that the function wrote nothing
// there. It lies far from the points in the tables.
const Point2D kUnset{-999, -999};

} // namespace

// With onSegment set, the crossing must lie on both AB and GH, give or take the tolerance of 1e-3.
// It is not moved onto the segment: 2.0005 is accepted and comes back as 2.0005. A crossing beyond
// the tolerance gives count 0 but is still written, so the count decides whether the point is
// valid; parallel lines write nothing.
TEST(PlaneGeometryIntersections, LineLine) {
    const struct {
        const char* name;
        Point2D g, h;
        bool onSegment;
        int count;
        Point2D x;
    } cases[] = {
        {"crossing", {1, -1}, {1, 1}, true, 1, {1, 0}},
        {"parallel", {0, 1}, {2, 1}, false, 0, kUnset},
        {"within t beyond the end of AB", {2.0005, -1}, {2.0005, 1}, true, 1, {2.0005, 0}},
        {"beyond t past the end of AB", {2.002, -1}, {2.002, 1}, true, 0, {2.002, 0}},
        {"beyond the end, lines only", {2.002, -1}, {2.002, 1}, false, 1, {2.002, 0}},
        {"within t before the start of GH", {1, 0.0005}, {1, 2}, true, 1, {1, 0}},
        {"beyond t before the start of GH", {1, 0.002}, {1, 2}, true, 0, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D x = kUnset;
        EXPECT_EQ(LineLineIntersect({0, 0}, {2, 0}, c.g, c.h, 1e-3, c.onSegment, x), c.count);
        EXPECT_TRUE(Near(x, c.x, 1e-12));
    }
}

// "Farther" is measured along the direction from a to b, so swapping the ends swaps x1 and x2.
// When the segment holds just one crossing, that one is in x1, even if it is the nearer. Outputs
// past the count may still be written, as the row that holds none shows, so only the first count
// points may be read. With a equal to b the call tests whether that point is on the circle.
TEST(PlaneGeometryIntersections, LineCircleGivesTheFartherCrossingFirst) {
    const struct {
        const char* name;
        Point2D a, b;
        bool onSegment;
        int count;
        Point2D x1, x2;
    } cases[] = {
        {"left to right", {-2, 0}, {2, 0}, false, 2, {1, 0}, {-1, 0}},
        {"right to left", {2, 0}, {-2, 0}, false, 2, {-1, 0}, {1, 0}},
        {"segment holds both", {-2, 0}, {2, 0}, true, 2, {1, 0}, {-1, 0}},
        {"segment holds the farther", {0, 0}, {2, 0}, true, 1, {1, 0}, {-1, 0}},
        {"segment holds the nearer", {-2, 0}, {0, 0}, true, 1, {-1, 0}, {-1, 0}},
        {"segment holds none", {3, 0}, {4, 0}, true, 0, {1, 0}, {-1, 0}},
        {"tangent", {-2, 1}, {2, 1}, false, 1, {0, 1}, kUnset},
        {"tangent beyond the segment", {1, 1}, {2, 1}, true, 0, {0, 1}, kUnset},
        {"missing", {-2, 2}, {2, 2}, false, 0, kUnset, kUnset},
        {"a point on the circle", {0, -1}, {0, -1}, false, 1, {0, -1}, kUnset},
        {"a point off the circle", {0, 0}, {0, 0}, false, 0, kUnset, kUnset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D x1 = kUnset, x2 = kUnset;
        EXPECT_EQ(LineCircleIntersect(c.a, c.b, {0, 0}, 1.0, c.onSegment, x1, x2), c.count);
        EXPECT_TRUE(Near(x1, c.x1));
        EXPECT_TRUE(Near(x2, c.x2));
    }
}

// Touching from outside gives one point, with room for rounding: centres 2 + 5e-13 apart still
// touch for two radii of 1. Touching from inside gives two equal points instead, so a count of 2
// does not promise distinct points. Concentric circles give 0 even when they are equal and share
// every point.
TEST(PlaneGeometryIntersections, CircleCircle) {
    const struct {
        const char* name;
        Point2D c2;
        double r2;
        int count;
        Point2D x1, x2;
    } cases[] = {
        {"two crossings", {1, 0}, 1.0, 2, {0.5, kRoot3Half}, {0.5, -kRoot3Half}},
        {"touching from outside", {2, 0}, 1.0, 1, {1, 0}, kUnset},
        {"touching from outside within 1e-12", {0, 2 + 5e-13}, 1.0, 1, {0, 1}, kUnset},
        {"apart", {3, 0}, 1.0, 0, kUnset, kUnset},
        {"one inside the other", {0.1, 0}, 0.5, 0, kUnset, kUnset},
        {"concentric, equal", {0, 0}, 1.0, 0, kUnset, kUnset},
        {"concentric", {0, 0}, 2.0, 0, kUnset, kUnset},
        {"touching from inside", {0.5, 0}, 0.5, 2, {1, 0}, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D x1 = kUnset, x2 = kUnset;
        EXPECT_EQ(CircleCircleIntersect({0, 0}, 1.0, c.c2, c.r2, x1, x2), c.count);
        EXPECT_TRUE(Near(x1, c.x1, 1e-12));
        EXPECT_TRUE(Near(x2, c.x2, 1e-12));
    }
}

TEST(PlaneGeometryIntersections, CirclesTouchingFromInsideGiveTheirTouchingPoint) {
    // With these radii r1^2 - a^2 comes out slightly below zero.
    const double r1 = 6.459;
    // The square root of that negative value would be NaN, and Near fails for NaN because its
    // comparisons are then false; the point must come out as (r1, 0), twice.
    const double r2 = 1.282;
    Point2D x1, x2;
    ASSERT_EQ(CircleCircleIntersect({0, 0}, r1, {r1 - r2, 0}, r2, x1, x2), 2);
    EXPECT_TRUE(Near(x1, {r1, 0}, 1e-12));
    EXPECT_TRUE(Near(x2, {r1, 0}, 1e-12));
}

// The order follows the arc's sweep and not the line: at y = 0.5 the upper half circle is met at
// 30 and 150 degrees, so the right point comes first whichever way the line runs, and the left one
// first when the arc is clockwise. A crossing that misses the arc or the segment is dropped, the
// remaining one moves to o1, and unused outputs stay unwritten.
TEST(PlaneGeometryIntersections, SegmentArcOrdersAlongTheArc) {
    // The same half circle in both directions; the members are centre, start angle, sweep and
    // radius.
    const Arc upper{{0, 0}, 0.0, kPi, 1.0};
    const Arc upperClockwise{{0, 0}, kPi, -kPi, 1.0};
    const Point2D right{kRoot3Half, 0.5};
    const Point2D left{-kRoot3Half, 0.5};
    const struct {
        const char* name;
        Arc arc;
        Point2D p1, p2;
        bool onSegment;
        int count;
        Point2D o1, o2;
    } cases[] = {
        {"both, line runs with the arc", upper, {-2, 0.5}, {2, 0.5}, false, 2, right, left},
        {"both, line runs against the arc", upper, {2, 0.5}, {-2, 0.5}, false, 2, right, left},
        {"both, clockwise arc", upperClockwise, {-2, 0.5}, {2, 0.5}, false, 2, left, right},
        {"only one on the arc", upper, {0.5, -2}, {0.5, 2}, false, 1, {0.5, kRoot3Half}, kUnset},
        {"only one on the segment", upper, {0, 0.5}, {2, 0.5}, true, 1, right, kUnset},
        {"none on the arc", upper, {-2, -0.5}, {2, -0.5}, false, 0, kUnset, kUnset},
        {"tangent at the top", upper, {-2, 1}, {2, 1}, false, 1, {0, 1}, kUnset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D o1 = kUnset, o2 = kUnset;
        EXPECT_EQ(SegmentArcIntersect(c.p1, c.p2, c.arc, c.onSegment, o1, o2), c.count);
        EXPECT_TRUE(Near(o1, c.o1, 1e-12));
        EXPECT_TRUE(Near(o2, c.o2, 1e-12));
    }
}

// The first arc sets the order: from 3 pi / 2 counter-clockwise it meets the bottom point before
// the top one, from pi / 2 clockwise the reverse. A point where the full circles meet counts only
// if both sweeps contain it, so the touching point (1, 0) is lost once the second arc is the right
// half of its circle.
TEST(PlaneGeometryIntersections, ArcArcOrdersAlongTheFirstArc) {
    const Point2D top{0.5, kRoot3Half};
    const Point2D bottom{0.5, -kRoot3Half};
    // Runs from (1, 1) through (0, 0) to (1, -1) and so contains both top and bottom; which of
    // them count is then up to the first arc.
    const Arc leftHalfOfSecond{{1, 0}, kPi / 2, kPi, 1.0};
    const struct {
        const char* name;
        Arc arc1, arc2;
        int count;
        Point2D o1, o2;
    } cases[] = {
        {"one on both", {{0, 0}, 0.0, kPi, 1.0}, leftHalfOfSecond, 1, top, kUnset},
        {"both, counter-clockwise",
         {{0, 0}, 3 * kPi / 2, kPi, 1.0},
         leftHalfOfSecond,
         2,
         bottom,
         top},
        {"both, clockwise", {{0, 0}, kPi / 2, -kPi, 1.0}, leftHalfOfSecond, 2, top, bottom},
        {"none", {{0, 0}, kPi / 2, kPi, 1.0}, leftHalfOfSecond, 0, kUnset, kUnset},
        {"touching",
         {{0, 0}, 3 * kPi / 2, kPi, 1.0},
         {{2, 0}, kPi / 2, kPi, 1.0},
         1,
         {1, 0},
         kUnset},
        {"touching outside the second arc",
         {{0, 0}, 3 * kPi / 2, kPi, 1.0},
         {{2, 0}, -kPi / 2, kPi, 1.0},
         0,
         kUnset,
         kUnset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D o1 = kUnset, o2 = kUnset;
        EXPECT_EQ(ArcArcIntersect(c.arc1, c.arc2, o1, o2), c.count);
        EXPECT_TRUE(Near(o1, c.o1, 1e-12));
        EXPECT_TRUE(Near(o2, c.o2, 1e-12));
    }
}

// Random curves in a 200 by 200 square: every crossing found lies on both curves.
class PlaneGeometryIntersectionProperty : public ::testing::Test {
protected:
    // Serves both as the tolerance handed to the line intersection and as the allowed error when a
    // crossing is checked.
    static constexpr double kTolerance = 1e-7;

    Point2D point() { return {coordinate_(random_), coordinate_(random_)}; }
    double radius() { return radius_(random_); }
    // Braces evaluate their members from left to right, so the draws come in a fixed order;
    // reordering them changes the random cases.
    Arc arc() { return {point(), angle_(random_), sweep_(random_), radius()}; }
    bool flag() { return flag_(random_); }

    static void expectOnCircle(const Point2D& p, const Point2D& centre, double r) {
        EXPECT_NEAR(Distance2DPoints(p, centre), r, kTolerance) << p;
    }

    // GoogleTest builds a new fixture for each test, so each starts from this seed, whichever
    // tests ran before it.
    std::mt19937 random_{61202};
    std::uniform_real_distribution<double> coordinate_{-100.0, 100.0};
    std::uniform_real_distribution<double> radius_{0.5, 100.0};
    std::uniform_real_distribution<double> angle_{0.0, kTwoPi};
    // Either sign, up to a full turn, so clockwise and counter-clockwise arcs both occur.
    std::uniform_real_distribution<double> sweep_{-kTwoPi, kTwoPi};
    std::bernoulli_distribution flag_;
};

TEST_F(PlaneGeometryIntersectionProperty, LinesAndCircles) {
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        const Point2D a = point(), b = point(), g = point(), h = point(), centre = point();
        const double r = radius();
        const bool onSegment = flag();
        Point2D x1, x2;
        // The point is used only for a count of 1, as it can be written for a count of 0 too.
        if (LineLineIntersect(a, b, g, h, kTolerance, onSegment, x1) == 1) {
            // Nearly parallel lines can cross far outside the square, where rounding is larger: a
            // crossing 1000 from the origin gets a scale of 11, so 1.1e-6 is allowed.
            const double scale = 1.0 + std::hypot(x1.x, x1.y) / 100.0;
            EXPECT_NEAR(DistanceToLine(x1, a, b), 0.0, kTolerance * scale);
            EXPECT_NEAR(DistanceToLine(x1, g, h), 0.0, kTolerance * scale);
            if (onSegment) {
                // The distance to the endless line says nothing about the ends, so segments need
                // this further check.
                EXPECT_TRUE(PointNearSegment(x1, a, b, kTolerance));
                EXPECT_TRUE(PointNearSegment(x1, g, h, kTolerance));
            }
            ++found;
        }
        const int count = LineCircleIntersect(a, b, centre, r, onSegment, x1, x2);
        // Bounded by the count, since x1 may still hold the line crossing from above.
        for (int i = 0; i < count; ++i) {
            const Point2D& x = i == 0 ? x1 : x2;
            expectOnCircle(x, centre, r);
            EXPECT_NEAR(DistanceToLine(x, a, b), 0.0, kTolerance);
            if (onSegment) {
                EXPECT_TRUE(PointNearSegment(x, a, b, kTolerance));
            }
        }
        found += count;
    }
    // The checks run only for crossings found, so without this minimum the test would pass if none
    // were ever reported.
    EXPECT_GT(found, 1000);
}

TEST_F(PlaneGeometryIntersectionProperty, CirclesAndArcs) {
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        const Arc arc1 = arc(), arc2 = arc();
        const Point2D p1 = point(), p2 = point();
        const bool onSegment = flag();
        Point2D x1, x2;
        // First the full circles of both arcs, whose crossings need not lie within either sweep.
        int count =
            CircleCircleIntersect(arc1.centre, arc1.radius, arc2.centre, arc2.radius, x1, x2);
        for (int i = 0; i < count; ++i) {
            const Point2D& x = i == 0 ? x1 : x2;
            expectOnCircle(x, arc1.centre, arc1.radius);
            expectOnCircle(x, arc2.centre, arc2.radius);
        }
        found += count;
        // Now the sweeps count as well, so each point is checked against the arcs and not just
        // their circles.
        count = ArcArcIntersect(arc1, arc2, x1, x2);
        for (int i = 0; i < count; ++i) {
            const Point2D& x = i == 0 ? x1 : x2;
            EXPECT_TRUE(PointOnArc(x, arc1, true, kTolerance)) << x;
            EXPECT_TRUE(PointOnArc(x, arc2, true, kTolerance)) << x;
        }
        found += count;
        count = SegmentArcIntersect(p1, p2, arc1, onSegment, x1, x2);
        for (int i = 0; i < count; ++i) {
            const Point2D& x = i == 0 ? x1 : x2;
            EXPECT_TRUE(PointOnArc(x, arc1, true, kTolerance)) << x;
            // Without onSegment the crossing may lie anywhere on the line through p1 and p2, so
            // only the distance to that line is checked.
            EXPECT_NEAR(DistanceToLine(x, p1, p2), 0.0, kTolerance);
            if (onSegment) {
                EXPECT_TRUE(PointNearSegment(x, p1, p2, kTolerance));
            }
        }
        found += count;
    }
    EXPECT_GT(found, 1000);
}
