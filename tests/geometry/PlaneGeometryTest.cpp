/*
 * Checks the plane predicates with tables of cases, each with a label that is printed on failure.
 * The tables fix the edge behaviour that callers may depend on: touching, zero length, parallel
 * lines and NaN. Some expected values differ from the everyday meaning of the names, so read the
 * labels before changing a predicate.
 */
#include <geometry/PlaneGeometry.h>

#include "FloatSpecials.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The predicate looks at the edges of B, not at shared area. A rectangle B around the whole of A
// therefore gives false, while one that merely touches a corner of A gives true.
TEST(PlaneGeometry, RectsOverlapWhenAnEdgeOfBMeetsA) {
    struct Case {
        double b[4];
        bool overlap;
        const char* what;
    };
    // A is always (0, 0) - (10, 10).
    const Case cases[] = {
        {{2, 2, 3, 3}, true, "B inside A"},
        {{-1, -1, 11, 11}, false, "B encloses A"},
        {{10, 0, 20, 10}, true, "shared edge"},
        {{11, 0, 20, 10}, false, "B right of A"},
        {{5, -5, 6, 15}, true, "left edge of B crosses A"},
        {{-5, 5, 15, 6}, true, "bottom edge of B crosses A"},
        {{-5, -5, 0, 0}, true, "corners touch"},
        {{NaN, 2, 3, 3}, true, "left edge unknown, bottom edge inside"},
        {{NaN, NaN, NaN, NaN}, false, "not a number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectsOverlap(0, 0, 10, 10, c.b[0], c.b[1], c.b[2], c.b[3]), c.overlap) << c.what;
}

// The cross product of the segment and the vector to the point must be near zero, and the point
// must lie within the segment's extent. For (5, 5.00005) on the diagonal it is 10 * 5.00005 - 10 *
// 5 = 0.0005. Since the bound is absolute, a longer segment tolerates less distance: the point at
// 500 is only 0.0001 off but gives 0.1.
TEST(PlaneGeometry, PointOnSegment) {
    struct Case {
        double s[4], px, py;
        bool on;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, 5, 5.00005, true, "cross product 0.0005"},
        {{0, 0, 10, 10}, 5, 5.001, false, "cross product 0.01"},
        {{10, 10, 0, 0}, 10, 10, true, "end point, reversed segment"},
        {{0, 0, 10, 10}, 11, 11, false, "beyond the end"},
        {{0, 0, 0, 10}, 0, 11, false, "vertical, beyond"},
        {{0, 0, 0, 10}, 0, 4, true, "vertical, inside"},
        {{0, 0, 10, 0}, 4, 0, true, "horizontal, inside"},
        {{3, 3, 3, 3}, 3, 3, false, "zero length"},
        {{0, 0, 1000, 1}, 500, 0.5001, false, "bound is absolute, not scaled by length"},
        {{0, 0, 10, 10}, NaN, 5, false, "not a number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointOnSegment(c.s[0], c.s[1], c.s[2], c.s[3], c.px, c.py), c.on) << c.what;
}

// True needs one definite crossing point within both segments, a shared end point included.
// Parallel and collinear segments have none, even when they overlap, and neither does a segment of
// zero length. In the tiny case 1e-5 * 1e-320 underflows to 0, so the segments count as parallel
// although both start at the origin.
TEST(PlaneGeometry, SegmentsIntersect) {
    struct Case {
        double s[8];
        bool intersect;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 10, 10, 0, 10, 10, 0}, true, "crossing at 5,5"},
        {{0, 0, 10, 0, 5, 0, 15, 0}, false, "both horizontal"},
        {{0, 0, 0, 10, 0, 5, 0, 15}, false, "both vertical"},
        {{0, 0, 10, 10, 10, 10, 20, 0}, true, "common end point"},
        {{0, 0, 10, 10, 1, 0, 11, 10}, false, "parallel"},
        {{0, 0, 10, 10, 5, 5, 15, 15}, false, "collinear overlapping"},
        {{0, 0, 10, 10, 20, 0, 11, 9}, false, "lines cross beyond both segments"},
        {{0, 0, 10, 10, 5, 0, 5, 10}, true, "second segment vertical"},
        {{0, 0, 10, 10, 0, 5, 10, 5}, true, "second segment horizontal"},
        {{0, 0, 10, 10, 5, 5, 5, 5}, false, "second segment of zero length on the first"},
        {{0, 0, 10, 4, 3, 3, 3, 3}, false, "second segment of zero length"},
        {{0, 0, 1e-5, 1, 0, 0, 0, 1e-320}, false, "determinant below the smallest real"},
        {{0, 0, 10, 10, 0, 10, NaN, 0}, false, "not a number"},
    };
    for (const Case& c : cases) {
        const double* s = c.s;
        EXPECT_EQ(SegmentsIntersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.intersect)
            << c.what;
    }
}

} // namespace
