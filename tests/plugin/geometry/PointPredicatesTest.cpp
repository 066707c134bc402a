/*
 * Checks where a point lies relative to segments, arcs, directed lines and turned rectangles, and
 * then a few constructions built from points. Most tests walk a table of named cases, with
 * SCOPED_TRACE putting the name into a failure message. The cases cluster at the borders, because
 * the functions differ in whether a border counts: tolerances are inclusive, the sides of a
 * rectangle are not, and arc ends depend on a flag.
 */
#include "PointPredicates.h"
#include "PlaneConstructions.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sorvan::plugin;

// The cross product grows with the length of the segment, so the same offset of 5e-4 passes on the
// short segment, at 0.005 against 100 t = 0.1, and fails on the long one. Past either end the
// distance to the end point decides.
TEST(PlaneGeometryPredicates, PointNearSegment) {
    const struct {
        const char* name;
        Point2D p, a, b;
        double t;
        bool near;
    } cases[] = {
        // 5e-4 off a segment of length 1000: the cross product is 0.5, above 100 t.
        {"long segment pre-test", {500, 5e-4}, {0, 0}, {1000, 0}, 1e-3, false},
        {"short segment", {5, 5e-4}, {0, 0}, {10, 0}, 1e-3, true},
        {"too far across", {5, 2e-3}, {0, 0}, {10, 0}, 1e-3, false},
        {"just beyond the end", {10.0009, 0}, {0, 0}, {10, 0}, 1e-3, true},
        {"beyond the end", {10.002, 0}, {0, 0}, {10, 0}, 1e-3, false},
        {"just before the start", {-0.0009, 0}, {0, 0}, {10, 0}, 1e-3, true},
        {"tolerance inclusive", {5, 0.5}, {0, 0}, {10, 0}, 0.5, true},
        {"zero-length segment, near", {1.0005, 1.0005}, {1, 1}, {1, 1}, 1e-3, true},
        {"zero-length segment, far", {1, 1.002}, {1, 1}, {1, 1}, 1e-3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointNearSegment(c.p, c.a, c.b, c.t), c.near);
        EXPECT_EQ(PointOnSegmentXY(c.p.x, c.p.y, c.a, c.b, c.t), c.near);
    }
}

TEST(PlaneGeometryPredicates, ProjectPointOnLine) {
    Point2D foot;
    EXPECT_TRUE(ProjectPointOnLine({1, 1}, {0, 0}, {2, 0}, 1e-8, true, foot));
    EXPECT_TRUE(Near(foot, {1, 0}));
    // With the flag set, a foot outside the segment gives false, yet the foot is still written.
    // Callers can use it but must look at the result to know that it lies beyond the end.
    EXPECT_FALSE(ProjectPointOnLine({3, 1}, {0, 0}, {2, 0}, 1e-8, true, foot));
    EXPECT_TRUE(Near(foot, {3, 0}));
    EXPECT_TRUE(ProjectPointOnLine({3, 1}, {0, 0}, {2, 0}, 1e-8, false, foot));
    // A segment without length has no direction; its point becomes the foot and the result is true
    // even with the flag set.
    EXPECT_TRUE(ProjectPointOnLine({3, 1}, {5, 5}, {5, 5}, 1e-8, true, foot));
    EXPECT_TRUE(Near(foot, {5, 5}));
}

TEST(PlaneGeometryPredicates, PointOnArc) {
    // Both arcs cover the same quarter circle. The third value is a signed sweep and not an end
    // angle, so the second arc runs from pi / 2 back to 0 and must give the same answers.
    const Arc counterClockwise{{0, 0}, 0.0, kPi / 2, 1.0};
    const Arc clockwise{{0, 0}, kPi / 2, -kPi / 2, 1.0};
    const double r = std::sqrt(0.5);
    const struct {
        const char* name;
        Point2D p;
        bool ends;
        bool on;
    } cases[] = {
        {"middle", {r, r}, false, true},
        {"start, ends included", {1, 0}, true, true},
        {"start, ends excluded", {1, 0}, false, false},
        {"end, ends excluded", {0, 1}, false, false},
        {"near the end, ends excluded", {std::cos(1.5707), std::sin(1.5707)}, false, true},
        {"outside the range", {0, -1}, true, false},
        {"off the circle", {1.01 * r, 1.01 * r}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointOnArc(c.p, counterClockwise, c.ends, 1e-6), c.on);
        EXPECT_EQ(PointOnArc(c.p, clockwise, c.ends, 1e-6), c.on);
    }
}

// The sign is taken without a tolerance, so 1e-9 to the right already counts as right. The line
// also extends behind its start.
TEST(PlaneGeometryPredicates, SidesOfADirectedLine) {
    const struct {
        const char* name;
        Point2D p;
        bool left;
        bool leftOrOn;
    } cases[] = {
        {"left", {1, 1}, true, true},
        {"right", {1, -1}, false, false},
        {"on, ahead", {2, 0}, false, true},
        {"at the start", {0, 0}, false, true},
        {"behind, a hair right", {-1, -1e-9}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsLeftOf(c.p, {0, 0}, {1, 0}), c.left);
        EXPECT_EQ(IsLeftOrOn(c.p, {0, 0}, {1, 0}), c.leftOrOn);
    }
}

TEST(PlaneGeometryPredicates, PointInRotatedRect) {
    // In the turned frame the first axis points up and the second to the left, so the corner (-2,
    // 4) is 4 along and 2 across, and (-1, 1) is 1 along and 1 across. A corner with negative
    // extents in the frame encloses nothing, as the last case shows.
    const struct {
        const char* name;
        Point2D t, x, p, q;
        bool inside;
    } cases[] = {
        {"inside", {0, 0}, {1, 0}, {4, 2}, {1, 1}, true},
        {"outside the circle", {0, 0}, {1, 0}, {4, 2}, {5, 1}, false},
        {"on a side", {0, 0}, {1, 0}, {4, 2}, {1, 0}, false},
        {"turned frame, inside", {0, 0}, {0, 1}, {-2, 4}, {-1, 1}, true},
        {"turned frame, outside", {0, 0}, {0, 1}, {-2, 4}, {1, 1}, false},
        {"far corner in another quadrant", {0, 0}, {1, 0}, {-4, -2}, {-1, -1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointInRotatedRect(c.t, c.x, c.p, c.q), c.inside);
    }
}

TEST(PlaneGeometryConstructions, TriangleCentroidAndPerpendicular) {
    EXPECT_EQ(TriangleArea({0, 0}, {4, 0}, {0, 3}), 6.0);
    EXPECT_EQ(TriangleArea({0, 0}, {0, 3}, {4, 0}), 6.0);

    Point3D centroid;
    Centroid3({0, 0, 0}, {3, 0, 3}, {0, 3, 6}, centroid);
    EXPECT_EQ(centroid.x, 1.0);
    EXPECT_EQ(centroid.y, 1.0);
    EXPECT_EQ(centroid.z, 3.0);

    Point2D a{1, 1};
    Point2D b{3, 1};
    // Both points are overwritten. The direction (2, 0) turned left is (0, 2), and the old start
    // (1, 1) minus and plus that gives (1, -1) and (1, 3).
    PerpendicularThroughStart(a, b);
    EXPECT_TRUE(Near(a, {1, -1}, 1e-15));
    EXPECT_TRUE(Near(b, {1, 3}, 1e-15));
}
