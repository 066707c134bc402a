/*
 * Pins down the behaviour of triangle functions at their limits: containment, heights on the
 * plane, crossings with a level, clipping a segment, and closeness of points and segments. Several
 * tests run a table of named rows, so a failure shows the row through its trace. Output points are
 * often preset to -99, so that a call which finds nothing but still writes is noticed. Two longer
 * tests use seeded random input: one holds the quick apart test against the clipping, the other
 * holds a prepared segment against the plain functions. The tests share no state and can run in
 * any order.
 */
#include "Triangles.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace sorvan::plugin;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

::testing::AssertionResult Near3(const Point3D& actual, const Point3D& expected,
                                 double tolerance = 1e-9) {
    // Each axis is compared on its own, so the tolerance is a box and not a sphere. A NaN
    // coordinate makes its comparison false and so counts as a failure, never as near.
    if (std::abs(actual.x - expected.x) <= tolerance &&
        std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
           << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

bool SameBits(const Point3D& a, const Point3D& b) {
    // Stricter than ==: 0.0 and -0.0 differ here, while two NaNs with the same bits agree. It
    // compares the whole object, so any padding in Point3D would be compared too.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(TrianglesTriangleContainment, PointInTriangle) {
    const Point2D a{0, 0};
    const Point2D b{4, 0};
    const Point2D c{0, 4};
    // The long edge is x + y = 4, so (2, 2) lies on it and (2.01, 2) just outside. The two tiny
    // triangles fix the limit on the area: 1e-4 * 2.01e-4 / 2 = 1.005e-8 still holds its corner,
    // while 1e-8 holds nothing, and collinear corners, with no area, hold nothing either.
    const struct {
        const char* name;
        Point2D t1, t2, t3, p;
        bool inside;
    } cases[] = {
        {"inside", a, b, c, {1, 1}, true},
        {"inside, clockwise corners", a, c, b, {1, 1}, true},
        {"corner", a, b, c, {4, 0}, true},
        {"on an edge", a, b, c, {2, 2}, true},
        {"outside beyond the long edge", a, b, c, {2.01, 2}, false},
        {"outside on an edge's line", a, b, c, {5, 0}, false},
        {"collinear corners, at a corner", a, {2, 2}, {4, 4}, {2, 2}, false},
        {"collinear corners, between them", a, {2, 2}, {4, 4}, {1, 1}, false},
        {"area just above the limit", a, {1e-4, 0}, {0, 2.01e-4}, {0, 0}, true},
        {"area at the limit", a, {1e-4, 0}, {0, 2e-4}, {0, 0}, false},
        {"non-finite point", a, b, c, {kNaN, 1}, false},
        {"non-finite corner", a, b, {kNaN, 4}, {1, 1}, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(PointInTriangle(t.t1, t.t2, t.t3, t.p), t.inside);
    }
}

TEST(TrianglesTriangleHeights, InterpolateZInTriangleFollowsThePlane) {
    // Heights 0 at T0 and 3 at the opposite edge: a third of the way gives 1.
    const Point3D t0{0, 0, 0};
    const Point3D t1{6, 0, 3};
    const Point3D t2{0, 6, 3};
    EXPECT_NEAR(InterpolateZInTriangle(t0, t1, t2, 1, 1), 1.0, 1e-12);
    // Compared exactly: at T0 itself no rounding error is accepted.
    EXPECT_EQ(InterpolateZInTriangle(t0, t1, t2, 0, 0), 0.0);
    EXPECT_NEAR(InterpolateZInTriangle(t0, t1, t2, 3, 3), 3.0, 1e-12);

    // Any point of a tilted triangle lies on the plane through its corners.
    const Point3D p0{10, 20, 5};
    const Point3D p1{30, 25, 7};
    const Point3D p2{15, 40, 2};
    // The normal is the cross product of the edges P0P1 = (20, 5, 2) and P0P2 = (5, 20, -3), which
    // gives (-55, 70, 375).
    const double nx = (p1.y - p0.y) * (p2.z - p0.z) - (p1.z - p0.z) * (p2.y - p0.y);
    const double ny = (p1.z - p0.z) * (p2.x - p0.x) - (p1.x - p0.x) * (p2.z - p0.z);
    // Twice the plan area of the triangle. It must not be zero, since the plane height below is
    // divided by it.
    const double nz = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    // The fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> weight(0.0, 1.0);
    for (int i = 0; i < 50; ++i) {
        double w1 = weight(random);
        double w2 = weight(random);
        // Weights that add up to more than 1 fall in the other half of the parallelogram.
        // Mirroring them brings the point back into the triangle: 0.9 and 0.6 become 0.1 and 0.4.
        if (w1 + w2 > 1.0) {
            w1 = 1.0 - w1;
            w2 = 1.0 - w2;
        }
        const double x = p0.x + w1 * (p1.x - p0.x) + w2 * (p2.x - p0.x);
        const double y = p0.y + w1 * (p1.y - p0.y) + w2 * (p2.y - p0.y);
        // The plane equation solved for z, as a way to the height that is independent of the
        // function under test. At P1 it gives 5 - (-55 * 20 + 70 * 5) / 375 = 7, the height of
        // that corner.
        const double plane = p0.z - (nx * (x - p0.x) + ny * (y - p0.y)) / nz;
        EXPECT_NEAR(InterpolateZInTriangle(p0, p1, p2, x, y), plane, 1e-9) << x << ", " << y;
    }
}

TEST(TrianglesTriangleHeights, InterpolateZAlong) {
    // The point is 2.5 from A on an edge 5 long in plan, so half of the rise of 10 is added.
    EXPECT_NEAR(InterpolateZAlong({0, 0, 10}, {4, 3, 20}, {2, 1.5}), 15.0, 1e-12);
    // Only the plan distance from A counts, not the side.
    EXPECT_NEAR(InterpolateZAlong({0, 0, 10}, {10, 0, 20}, {0, 5}), 15.0, 1e-12);
    // With A and B at the same place in plan there is no length to divide by, and the height of A
    // is the answer wherever the point lies.
    EXPECT_EQ(InterpolateZAlong({1, 1, 7}, {1, 1, 9}, {3, 3}), 7.0);
}

TEST(TrianglesTriangleLevels, PointAtLevel) {
    // The range of an edge is half open: the lower height belongs to it, the upper one does not,
    // whichever end is given first. Ends only 5e-8 apart in height count as level and give no
    // point, even for the level of the lower end.
    const struct {
        const char* name;
        Point3D a, b;
        double level;
        bool found;
        Point2D at;
    } cases[] = {
        {"lower end counts", {0, 0, 10}, {10, 0, 20}, 10.0, true, {0, 0}},
        {"upper end does not", {0, 0, 10}, {10, 0, 20}, 20.0, false, {}},
        {"below", {0, 0, 10}, {10, 0, 20}, 9.0, false, {}},
        {"between", {0, 0, 10}, {10, 0, 20}, 12.5, true, {2.5, 0}},
        {"lower end second", {10, 10, 20}, {0, 0, 10}, 15.0, true, {5, 5}},
        {"heights 5e-8 apart", {0, 0, 10}, {10, 0, 10.00000005}, 10.0, false, {}},
        {"vertical edge", {3, 4, 0}, {3, 4, 2}, 1.0, true, {3, 4}},
        {"non-finite height", {0, 0, kNaN}, {10, 0, 20}, 12.0, false, {}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // A marker no row expects, to show that a call without a result leaves the point
        // untouched.
        Point2D at{-99, -99};
        EXPECT_EQ(PointAtLevel(t.a, t.b, t.level, at), t.found);
        if (t.found)
            EXPECT_TRUE(Near(at, t.at));
        else
            EXPECT_TRUE(Near(at, {-99, -99}));
    }
}

TEST(TrianglesTriangleLevels, ContourInTriangle) {
    // Level 1 through corner V (the lower end of VW) and the middle of WU; the
    // point of smaller x comes first.
    Point2D first;
    Point2D second;
    // UV ends at height 1, its upper end, and so gives nothing. That keeps corner V from being
    // found twice, once on UV and once on VW.
    ASSERT_TRUE(ContourInTriangle({0, 0, 0}, {4, 0, 1}, {0, 4, 2}, 1.0, first, second));
    EXPECT_TRUE(Near(first, {0, 2}));
    EXPECT_TRUE(Near(second, {4, 0}));

    // Found on UV and VW; the VW point has the smaller x.
    ASSERT_TRUE(ContourInTriangle({0, 0, 0}, {2, 4, 2}, {-2, 0, 0}, 1.0, first, second));
    EXPECT_TRUE(Near(first, {0, 2}));
    EXPECT_TRUE(Near(second, {1, 2}));

    // On equal x the earlier edge comes first.
    ASSERT_TRUE(ContourInTriangle({0, 0, 0}, {0, 4, 2}, {4, 0, 2}, 1.0, first, second));
    EXPECT_TRUE(Near(first, {0, 2}));
    EXPECT_TRUE(Near(second, {2, 0}));
    // The same triangle with its corners turned by one: (2, 0) now lies on UV and (0, 2) on VW,
    // yet the point of smaller x still comes first.
    ASSERT_TRUE(ContourInTriangle({4, 0, 2}, {0, 0, 0}, {0, 4, 2}, 1.0, first, second));
    EXPECT_TRUE(Near(first, {0, 2}));
    EXPECT_TRUE(Near(second, {2, 0}));

    // Level 2 touches only W, the upper end of both its edges, so no point is found.
    EXPECT_FALSE(ContourInTriangle({0, 0, 0}, {4, 0, 1}, {0, 4, 2}, 2.0, first, second));
    // All edges are flat at the level itself, and a flat edge gives no point.
    EXPECT_FALSE(ContourInTriangle({0, 0, 1}, {4, 0, 1}, {0, 4, 1}, 1.0, first, second));
}

TEST(TrianglesTriangleClip, ClipSegmentToTriangle) {
    // A plane rising by x: z = 10 + x / 2.
    const Point3D t0{0, 0, 10};
    const Point3D t1{8, 0, 14};
    const Point3D t2{0, 8, 10};
    // The expected point on the plane. The segments have z = 0 throughout, so a height taken from
    // the segment and not from the triangle would fail.
    const auto level = [](double x, double y) { return Point3D{x, y, 10 + x / 2}; };
    // The slanted edge is x + y = 8, so the line y = 2 leaves the triangle at (6, 2), at height
    // 13. The piece keeps the direction from R to S, and a contact in a single point is no piece.
    const struct {
        const char* name;
        Point3D r, s;
        bool found;
        Point3D first, second;
    } cases[] = {
        {"across, left to right", {-2, 2, 0}, {10, 2, 0}, true, level(0, 2), level(6, 2)},
        {"across, right to left", {10, 2, 0}, {-2, 2, 0}, true, level(6, 2), level(0, 2)},
        {"across, downwards", {2, 10, 0}, {2, -2, 0}, true, level(2, 6), level(2, 0)},
        {"both ends inside", {1, 1, 0}, {3, 2, 0}, true, level(1, 1), level(3, 2)},
        {"start inside", {1, 1, 0}, {1, -5, 0}, true, level(1, 1), level(1, 0)},
        {"end inside", {1, -5, 0}, {1, 1, 0}, true, level(1, 0), level(1, 1)},
        {"start on an edge, leaving", {0, 2, 0}, {-4, 2, 0}, false, {}, {}},
        {"start on an edge, entering", {0, 2, 0}, {4, 2, 0}, true, level(0, 2), level(4, 2)},
        {"through a corner", {-1, -1, 0}, {5, 5, 0}, true, level(0, 0), level(4, 4)},
        {"through a corner, reversed", {5, 5, 0}, {-1, -1, 0}, true, level(4, 4), level(0, 0)},
        {"along an edge", {-2, 0, 0}, {10, 0, 0}, true, level(0, 0), level(8, 0)},
        {"touching a corner only", {8, -1, 0}, {8, 1, 0}, false, {}, {}},
        {"missing", {-2, 9, 0}, {10, 9, 0}, false, {}, {}},
        {"shorter than 1e-8", {1, 1, 0}, {1 + 5e-9, 1, 0}, false, {}, {}},
        {"non-finite end", {kNaN, 1, 0}, {3, 1, 0}, false, {}, {}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        Point3D first{-99, -99, -99};
        Point3D second{-99, -99, -99};
        // An assertion that ends the test, because the points compared below mean nothing when the
        // result is wrong.
        ASSERT_EQ(ClipSegmentToTriangle(t0, t1, t2, t.r, t.s, first, second), t.found);
        if (t.found) {
            EXPECT_TRUE(Near3(first, t.first));
            EXPECT_TRUE(Near3(second, t.second));
        } else {
            EXPECT_TRUE(Near3(first, {-99, -99, -99}));
        }
    }
}

TEST(TrianglesTriangleClip, KeepsTheDirectionJustBelowEast) {
    // On survey coordinates a segment one unit in the last place below east
    // gives a piece whose ends have equal y, that is due east: the two
    // directions lie on either side of the turn and must still count as one.
    const double y = 5000000.0;
    // One unit in the last place is about 9.3e-10 here. The line meets the triangle at x = 500000
    // and 500005, which is 10/40 and 15/40 of its way, so the drop is 0.25 and 0.375 of that unit
    // and both ends round back to y.
    const double below = std::nextafter(y, 0.0);
    const Point3D t0{500000, y - 5, 100};
    const Point3D t1{500010, y + 5, 100};
    const Point3D t2{500000, y + 5, 100};
    Point3D first;
    Point3D second;
    ASSERT_TRUE(
        ClipSegmentToTriangle(t0, t1, t2, {499990, y, 0}, {500030, below, 0}, first, second));
    // If the two directions were taken as opposite, the ends would come out swapped.
    EXPECT_LT(first.x, second.x);
}

TEST(TrianglesTriangleSegments, PointNearSegment3D) {
    const struct {
        const char* name;
        Point3D p, a, b;
        // The tolerance. It is strict: a distance equal to it is not near.
        double t;
        bool near;
    } cases[] = {
        {"zero length, near its start", {1.005, 1, 1}, {1, 1, 1}, {1, 1, 1}, 0.01, true},
        {"zero length, too far", {1.02, 1, 1}, {1, 1, 1}, {1, 1, 1}, 0.01, false},
        {"on the segment", {5, 0, 5}, {0, 0, 0}, {10, 0, 10}, 1e-8, true},
        {"above it in z", {5, 0, 5.1}, {0, 0, 0}, {10, 0, 10}, 0.01, false},
        {"just beyond the end", {10.005, 0, 0}, {0, 0, 0}, {10, 0, 0}, 0.01, true},
        {"beyond the end", {10.02, 0, 0}, {0, 0, 0}, {10, 0, 0}, 0.01, false},
        {"at the tolerance, strict", {5, 0.01, 0}, {0, 0, 0}, {10, 0, 0}, 0.01, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(PointNearSegment3D(t.p, t.a, t.b, t.t), t.near);
    }
}

TEST(TrianglesTriangleSegments, SameSegment) {
    EXPECT_TRUE(SameSegment2D({0, 0}, {5, 5}, {5, 5}, {0, 0}, 1e-8));
    EXPECT_TRUE(SameSegment2D({0, 0}, {5, 5}, {1e-9, 0}, {5, 5}, 1e-8));
    EXPECT_FALSE(SameSegment2D({0, 0}, {5, 5}, {0, 0}, {5, 5.1}, 1e-8));
    // Both ends of the second segment match the start of the first, but nothing matches (5, 5).
    // The ends have to pair off one to one.
    EXPECT_FALSE(SameSegment2D({0, 0}, {5, 5}, {0, 0}, {0, 0}, 1e-8));
    EXPECT_TRUE(SameSegment3D({0, 0, 1}, {5, 5, 2}, {5, 5, 2}, {0, 0, 1}, 1e-8));
    // Equal in plan and apart only in z, so this one depends on the third coordinate.
    EXPECT_FALSE(SameSegment3D({0, 0, 1}, {5, 5, 2}, {5, 5, 3}, {0, 0, 1}, 1e-8));
}

TEST(TrianglesTriangleClip, TrianglesApartFromTheLineGiveNoPiece) {
    // Random triangles and segments, some nearly touching: whenever the quick
    // test sets a triangle apart, clipping finds no piece either.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    std::uniform_real_distribution<double> nudge(-3e-6, 3e-6);
    int apart = 0;
    for (int i = 0; i < 20000; ++i) {
        // Every other round lies at survey coordinates, where a double resolves only about 1e-9.
        const double offset = i % 2 == 0 ? 0.0 : 5000000.0;
        const auto point = [&] {
            return Point3D{offset + coordinate(random), offset + coordinate(random), 1.0};
        };
        const Point3D t0 = point();
        const Point3D t1 = point();
        const Point3D t2 = point();
        Point3D r = point();
        Point3D s = point();
        if (i % 3 == 0) {
            // A segment along an edge, moved a few millionths aside.
            r = {t0.x + nudge(random), t0.y + nudge(random), 0};
            s = {t1.x + nudge(random), t1.y + nudge(random), 0};
        }
        // The promise holds in one direction only: a triangle that is not set apart may still give
        // no piece, so such a round proves nothing.
        if (!TriangleApartFromLine(t0, t1, t2, r, s))
            continue;
        ++apart;
        Point3D first;
        Point3D second;
        EXPECT_FALSE(ClipSegmentToTriangle(t0, t1, t2, r, s, first, second)) << i;
    }
    // Keeps the test from passing idly if the quick test hardly ever set a triangle apart.
    EXPECT_GT(apart, 5000);
    EXPECT_FALSE(
        TriangleApartFromLine({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, -5e-7, 0}, {2, -5e-7, 0}));
    EXPECT_TRUE(
        TriangleApartFromLine({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, -2e-6, 0}, {2, -2e-6, 0}));
}

TEST(TrianglesTriangleClip, PreparedSegmentGivesThePlainResultsBitForBit) {
    // Random triangles and segments of every kind the surface meets: free,
    // along an edge a few millionths aside, through a corner, a hair off east
    // or north, shorter than a millimetre, inside a flat or needle triangle,
    // of no length, not a number; near the origin and at survey coordinates.
    std::mt19937 random(41);
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    std::uniform_real_distribution<double> nudge(-3e-6, 3e-6);
    std::uniform_real_distribution<double> share(-1.5, 1.5);
    std::uniform_real_distribution<double> tiny(1e-9, 1e-4);
    int clipped = 0;
    // Rounds 2k and 2k + 1 share a kind of input, since the kind is i / 2 % 8, and differ in the
    // offset. Each kind is thus met both near the origin and at survey coordinates.
    for (int i = 0; i < 60000; ++i) {
        const double offset = i % 2 == 0 ? 0.0 : 5000000.0;
        const auto point = [&] {
            return Point3D{offset + coordinate(random), offset + coordinate(random),
                           coordinate(random)};
        };
        const Point3D t0 = point();
        Point3D t1 = point();
        Point3D t2 = point();
        Point3D r = point();
        Point3D s = point();
        switch (i / 2 % 8) {
        case 1: // along an edge, a few millionths aside
            r = {t0.x + nudge(random), t0.y + nudge(random), 0};
            s = {t1.x + nudge(random), t1.y + nudge(random), 0};
            break;
        case 2: { // through a corner
            // R lies on the line through S and T0. A negative share puts the corner between R and
            // S; with a positive one the corner is only on the line's extension.
            const double k = share(random);
            r = {t0.x + (s.x - t0.x) * k, t0.y + (s.y - t0.y) * k, 0};
            break;
        }
        case 3: { // a hair off east, west, north or south
            const double d = share(random) * 4.0;
            // At most 3e-9, which at 5000000 is about three steps of a double.
            const double hair = nudge(random) * 1e-3;
            s = i % 4 == 1 ? Point3D{r.x + d, r.y + hair, 0} : Point3D{r.x + hair, r.y + d, 0};
            break;
        }
        case 4: // shorter than a millimetre
            s = {r.x + tiny(random), r.y - tiny(random), 0};
            break;
        case 5: // inside a flat or a needle triangle
            // T2 sits at the middle of T0T1, raised by at most 1e-8. With corners up to 4 apart in
            // x, the area is at most about 4 * 1e-8 / 2 = 2e-8.
            t2 = {t0.x + (t1.x - t0.x) * 0.5, t0.y + (t1.y - t0.y) * 0.5 + tiny(random) * 1e-4,
                  t2.z};
            break;
        case 6: // of no length, or not a number
            s = i % 4 == 0 ? r : Point3D{r.x, kNaN, 0};
            break;
        default:
            break;
        }
        SCOPED_TRACE(i);
        const SegmentClipper segment(r, s);
        ASSERT_EQ(segment.ApartFrom(t0, t1, t2), TriangleApartFromLine(t0, t1, t2, r, s));
        // Both pairs start from the same marker, so the bits can be compared without a piece too,
        // and a write by only one of the two ways shows up.
        const Point3D unset{-99, -99, -99};
        Point3D first = unset;
        Point3D second = unset;
        Point3D plainFirst = unset;
        Point3D plainSecond = unset;
        // Clipped even when the triangle was set apart, so that both ways are compared on every
        // round.
        const bool found = segment.Clip(t0, t1, t2, first, second);
        ASSERT_EQ(found, ClipSegmentToTriangle(t0, t1, t2, r, s, plainFirst, plainSecond));
        ASSERT_TRUE(SameBits(first, plainFirst) && SameBits(second, plainSecond));
        clipped += found ? 1 : 0;
    }
    // At least a quarter of the rounds must give a piece, or the comparison would mostly be
    // between untouched markers.
    EXPECT_GT(clipped, 15000);
}
