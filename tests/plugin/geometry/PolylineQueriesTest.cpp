/*
 * Checks the queries a 2D polyline answers about points, crossings, projections, vertices and
 * shape, against results that can be worked out by hand. A small helper turns vertex lists into
 * polylines, open unless told otherwise, and one closed square serves several tests as the common
 * ring. Arcs enter through bulges, so that an arc can be told from its chord. Several tests pass
 * the same output point to successive calls, so a coordinate check has to stay right after the
 * call that filled it.
 */
#include "GeometryExpect.h"
#include "Polyline2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sorvan::plugin {
namespace {

// An aggregate whose rows may stop early: {2, 0} is a plain corner, {2, 0, 1.0} adds a bulge, and
// {5, 0, 0, 2} has to spell out the zero bulge to reach the tag.
struct QueryVertex {
    double x;
    double y;
    double bulge = 0.0;
    std::int32_t tag = 0;
};

CPolyline2d Polyline(const std::vector<QueryVertex>& vertices, int closed = 0) {
    CPolyline2d line;
    line.Reset();
    line.closed = closed;
    for (const QueryVertex& v : vertices)
        line.AddVertex(v.x, v.y, v.bulge, 0.0, v.tag);
    return line;
}

// Counter-clockwise, with side 2. The closing edge from (0, 2) to (0, 0) comes from the closed
// flag and not from a repeated first vertex, so vertex 3 starts it; the closing-segment tests
// below rely on that.
const CPolyline2d kSquare = Polyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 1);

TEST(PolylineQueriesContains, SquareInsideBoundaryAndOutside) {
    struct Case {
        const char* name;
        Point2D p;
        int expected;
    };
    // The answers are 1 inside, 0 on the boundary and -1 outside. From (-1, 0) a horizontal ray
    // meets the bottom edge along its whole length, which must not turn the point into an inside
    // one.
    const Case cases[] = {
        {"centre", {1, 1}, 1},
        {"on the right edge", {2, 1}, 0},
        {"right of the square", {3, 1}, -1},
        {"on the top edge", {1, 2}, 0},
        {"ray along the bottom edge", {-1, 0}, -1},
        {"on a corner", {2, 2}, 0},
        {"left at mid height", {-1, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kSquare.ContainsPoint(c.p, 1e-8), c.expected);
    }
}

TEST(PolylineQueriesContains, RayThroughAVertexCountsOnceWhereverTheRingStarts) {
    // A horizontal ray from (0.5, 1) leaves the diamond exactly at a vertex, (2, 1) or (0, 1).
    // Counting that vertex for both of its edges would give two crossings and the answer outside.
    const CPolyline2d diamond = Polyline({{1, 0}, {2, 1}, {1, 2}, {0, 1}}, 1);
    EXPECT_EQ(diamond.ContainsPoint({0.5, 1}, 1e-8), 1);
    // The same ring started at (2, 1), so that the vertex on the ray now joins the closing segment
    // to the first one.
    const CPolyline2d rotated = Polyline({{2, 1}, {1, 2}, {0, 1}, {1, 0}}, 1);
    EXPECT_EQ(rotated.ContainsPoint({0.5, 1}, 1e-8), 1);
    // To the right of this point the ray passes two vertices, (0, 1) and (2, 1): one crossing each
    // makes an even number, hence outside.
    EXPECT_EQ(rotated.ContainsPoint({-0.5, 1}, 1e-8), -1);
    // A ray that only touches the ring at a vertex does not cross it.
    const CPolyline2d triangle = Polyline({{0, 0}, {4, 0}, {2, 2}}, 1);
    EXPECT_EQ(triangle.ContainsPoint({0, 2}, 1e-8), -1);
}

TEST(PolylineQueriesContains, OpenOrTooSmallHasNoInsideAndArcsAreFollowed) {
    // The centre of the square's corners, but without the closed flag there is no inside.
    EXPECT_EQ(Polyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}}).ContainsPoint({1, 1}, 1e-8), -1);
    // The point lies on the segment itself and still gives -1, not 0: two vertices without a bulge
    // enclose nothing.
    EXPECT_EQ(Polyline({{0, 0}, {2, 0}}, 1).ContainsPoint({1, 0}, 1e-8), -1);
    // A half disc: the bulge 1 bows the segment from (2, 0) to (-2, 0) out to y = 2.
    const CPolyline2d halfDisc = Polyline({{-2, 0}, {2, 0, 1.0}}, 1);
    EXPECT_EQ(halfDisc.ContainsPoint({0, 1.9}, 1e-8), 1);
    // Within the box around the half disc but about 2.69 from its centre, so outside the radius of
    // 2. Only following the arc tells this.
    EXPECT_EQ(halfDisc.ContainsPoint({1.9, 1.9}, 1e-8), -1);
    EXPECT_EQ(halfDisc.vertices.size(), 2U) << "the polyline itself is not flattened";
    EXPECT_EQ(halfDisc.IsOnBoundary({0, 2}), 1);
    EXPECT_EQ(halfDisc.IsOnBoundary({0, 1}), 0);
}

TEST(PolylineQueriesCrossings, IntersectSegmentGivesTheEarlierSegmentsCrossing) {
    const CPolyline2d u = Polyline({{0, 10}, {0, 0}, {10, 0}, {10, 10}});
    // Both legs of the U cross PQ. The one at x = 10 is nearer to P, yet the order of the segments
    // decides and not the distance from P.
    Point2D x;
    // PQ runs from near the right leg to the left one: the left leg comes first.
    ASSERT_EQ(u.IntersectSegment({11, 5}, {-1, 5}, x), 1);
    EXPECT_TRUE(Near(x, {0, 5}));
    EXPECT_EQ(u.IntersectSegment({1, 5}, {9, 5}, x), 0);
    // A closed polyline walks its closing segment first.
    ASSERT_EQ(kSquare.IntersectSegment({3, 1}, {-1, 1}, x), 1);
    EXPECT_TRUE(Near(x, {0, 1}));
    // P is the middle of the chord, so a result of (0, 2) shows that the arc was cut and not the
    // chord.
    const CPolyline2d arc = Polyline({{2, 0, 1.0}, {-2, 0}});
    ASSERT_EQ(arc.IntersectSegment({0, 0}, {0, 5}, x), 1);
    EXPECT_TRUE(Near(x, {0, 2}, 1e-9));
}

TEST(PolylineQueriesCrossings, EdgeCrossingCountsTheStartNotTheEnd) {
    Point2D x{-9, -9};
    // The crossing falls on the edge's end (2, 0) and is left to the edge that starts there. Two
    // edges sharing a vertex thus count it once, as the calls for edges 0 and 1 of the polyline
    // below show.
    EXPECT_EQ(EdgeCrossing({0, 0}, {2, 0}, {2, -1}, {2, 1}, x), 0);
    ASSERT_EQ(EdgeCrossing({0, 0}, {2, 0}, {0, -1}, {0, 1}, x), 1);
    EXPECT_TRUE(Near(x, {0, 0}));
    ASSERT_EQ(EdgeCrossing({0, 0}, {2, 0}, {1, -1}, {1, 1}, x), 1);
    EXPECT_TRUE(Near(x, {1, 0}));
    const CPolyline2d line = Polyline({{0, 0}, {2, 0}, {2, 2}});
    EXPECT_EQ(line.EdgeCrossingAt(0, {2, -1}, {2, 1}, x), 0);
    ASSERT_EQ(line.EdgeCrossingAt(1, {2, -1}, {2, 1}, x), 1);
    EXPECT_TRUE(Near(x, {2, 0}));
    // The last vertex of an open polyline starts no edge.
    EXPECT_EQ(line.EdgeCrossingAt(2, {1, 1}, {3, 3}, x), 0);
    EXPECT_EQ(line.EdgeCrossingAt(-1, {1, 1}, {3, 3}, x), 0);
}

TEST(PolylineQueriesCrossings, FirstCrossingBeforeLastSkipsTheLastSegmentAndQ) {
    const CPolyline2d zig = Polyline({{0, 0}, {4, 0}, {4, 4}, {8, 4}});
    Point2D x;
    ASSERT_EQ(FirstCrossingBeforeLast({2, -1}, {2, 1}, zig, x), 1);
    EXPECT_TRUE(Near(x, {2, 0}));
    // PQ crosses only the last segment, from (4, 4) to (8, 4), which is left out.
    EXPECT_EQ(FirstCrossingBeforeLast({6, 3}, {6, 5}, zig, x), 0);
    // Q lies on the first segment at (2, 0), and a crossing at Q itself does not count.
    EXPECT_EQ(FirstCrossingBeforeLast({2, -1}, {2, 0}, zig, x), 0);
    // P lies on the line through the first segment but 2 past its end at (4, 0), and is still
    // returned as the crossing.
    ASSERT_EQ(FirstCrossingBeforeLast({6, 0}, {7, 1}, zig, x), 1) << "P on the first line";
    EXPECT_TRUE(Near(x, {6, 0}));
    // The only segment is also the last, so none remains to be crossed.
    EXPECT_EQ(FirstCrossingBeforeLast({2, -1}, {2, 1}, Polyline({{0, 0}, {4, 0}}), x), 0);
}

TEST(PolylineQueriesSegments, FindSegmentAtStraightOrArc) {
    // The bulge 1 makes the second segment a half circle about (6, 0) with radius 2, which dips to
    // (6, -2). With the flag 0 a straight segment is sought and its two ends come back; with 1 an
    // arc is sought, and the points are the nearest one on it and its centre.
    const CPolyline2d line = Polyline({{0, 0}, {4, 0, 1.0}, {8, 0}});
    Point2D first;
    Point2D second;
    ASSERT_EQ(line.FindSegmentAt({1, 0.001}, 0.01, 0, first, second), 1);
    EXPECT_TRUE(Near(first, {0, 0}));
    EXPECT_TRUE(Near(second, {4, 0}));
    EXPECT_EQ(line.FindSegmentAt({6, -2.001}, 0.01, 0, first, second), 0);
    ASSERT_EQ(line.FindSegmentAt({6, -2.001}, 0.01, 1, first, second), 1);
    EXPECT_TRUE(Near(first, {6, -2}, 1e-9));
    EXPECT_TRUE(Near(second, {6, 0}, 1e-9));
    EXPECT_EQ(line.FindSegmentAt({1, 0}, 0.01, 1, first, second), 0);
}

TEST(PolylineQueriesProjection, ExtendFlagReachesBeforeTheStart) {
    const CPolyline2d ell = Polyline({{0, 0}, {10, 0}, {10, 10}});
    Point2D foot;
    // Extended, the first segment takes the foot at x = -5. Without the flag that foot lies off
    // the segment, and the next segment, whose heights include y = 3, takes over with index 1.
    ASSERT_EQ(ell.ProjectPoint({-5, 3}, 1, 1e-8, foot), 0);
    EXPECT_TRUE(Near(foot, {-5, 0}));
    ASSERT_EQ(ell.ProjectPoint({-5, 3}, 0, 1e-8, foot), 1);
    EXPECT_TRUE(Near(foot, {10, 3}));
    EXPECT_EQ(ell.NearestVertexOrSegment({-5, 3}), 0);
    ASSERT_EQ(ell.ProjectPoint({13, 20}, 1, 1e-8, foot), 1) << "beyond the end";
    EXPECT_TRUE(Near(foot, {10, 20}));
    EXPECT_EQ(ell.ProjectPoint({13, 20}, 0, 1e-8, foot), -1);
    EXPECT_EQ(ell.NearestVertexOrSegment({5, 1}), 0);
    EXPECT_EQ(ell.NearestVertexOrSegment({9, 5}), 1);
    // Arc segments are not projected on.
    EXPECT_EQ(Polyline({{0, 0, 0.5}, {10, 0}}).ProjectPoint({5, 1}, 0, 1e-8, foot), -1);
    EXPECT_EQ(CPolyline2d{}.NearestVertexOrSegment({0, 0}), -1);
}

TEST(PolylineQueriesProjection, SideOfNearestSegmentAtTheLastVertexUsesTheSegmentEndingThere) {
    const CPolyline2d line = Polyline({{0, 0}, {10, 0}});
    // Beyond the end the last vertex is nearest: the last segment still decides.
    EXPECT_EQ(line.SideOfNearestSegment({12, 1}), 1);
    EXPECT_EQ(line.SideOfNearestSegment({12, -1}), 0);
    EXPECT_EQ(line.SideOfNearestSegment({5, 1}), 1);
    EXPECT_EQ(line.SideOfNearestSegment({5, -1}), 0);
    // For a closed polyline the last vertex starts the closing segment.
    EXPECT_EQ(kSquare.SideOfNearestSegment({-0.5, 1.5}), 0);
    EXPECT_EQ(kSquare.SideOfNearestSegment({0.2, 1.9}), 1);
    // With no segment to compare against the answer is 0, the same value as for the right-hand
    // side, so 0 alone does not prove a side.
    EXPECT_EQ(CPolyline2d{}.SideOfNearestSegment({0, 0}), 0);
    EXPECT_EQ(Polyline({{3, 3}}).SideOfNearestSegment({0, 0}), 0);
}

TEST(PolylineQueriesVertices, SearchesHonourTagsAndRanges) {
    // Vertices 1 and 3 share the place (5, 0) with tags 1 and 2, so the tag and the starting index
    // decide which is found.
    const CPolyline2d line =
        Polyline({{0, 0, 0, 0}, {5, 0, 0, 1}, {5, 5, 0, 0}, {5, 0, 0, 2}, {0, 5, 0, 1}});
    EXPECT_EQ(line.FindVertex({5, 0}), 1);
    EXPECT_EQ(line.FindVertex({7, 0}), -1);
    EXPECT_EQ(line.FindVertexWithTag({5, 0}, 2), 3);
    EXPECT_EQ(line.FindVertexWithTag({5, 5}, 1), -1) << "the vertex there has another tag";
    // The start index is included in both directions: from 2 only the vertex with tag 2 remains at
    // this place, from 1 the match is the start itself. Index 5 equals the vertex count and is
    // refused.
    EXPECT_EQ(line.FindVertexForward({5, 0}, 2, 1), -1);
    EXPECT_EQ(line.FindVertexForward({5, 0}, 1, 1), 1);
    EXPECT_EQ(line.FindVertexForward({5, 0}, 5, 1), -1);
    EXPECT_EQ(line.FindVertexBackward({5, 0}, 4, 1), 1);
    EXPECT_EQ(line.FindVertexBackward({5, 0}, 4, 2), 3);
    EXPECT_EQ(line.FindVertexBackward({5, 0}, 5, 2), -1);
    Point2D vertex;
    // The fourth argument is a least distance. From (4, 0) the vertex (5, 0) is 1 away and (0, 0)
    // is 4 away, so 2.0 rules out the first and 5.0 rules out both.
    ASSERT_EQ(line.NearestVertexOnSegment({4, 0}, {0, 0}, {10, 0}, 0.0, vertex), 1);
    EXPECT_TRUE(Near(vertex, {5, 0}));
    ASSERT_EQ(line.NearestVertexOnSegment({4, 0}, {0, 0}, {10, 0}, 2.0, vertex), 1);
    EXPECT_TRUE(Near(vertex, {0, 0}));
    EXPECT_EQ(line.NearestVertexOnSegment({4, 0}, {0, 0}, {10, 0}, 5.0, vertex), 0);
}

TEST(PolylineQueriesVertices, TagSearchesStartInsideTheOtherPolyline) {
    const CPolyline2d line =
        Polyline({{1, 1, 0, 0}, {3, 1, 0, 0}, {3, 3, 0, 1}, {-1, 3, 0, 1}, {-1, 1, 0, 1}});
    // From (1, 1) towards (3, 1) the way starts inside the square.
    EXPECT_EQ(line.FindTagForwardInside(0, 1, 1, kSquare), 2);
    // Going back from vertex 1 passes only vertices 1 and 0, both with tag 0.
    EXPECT_EQ(line.FindTagBackwardInside(0, 1, 1, kSquare), -1);
    EXPECT_EQ(line.FindTagBackwardInside(0, 3, 1, kSquare), 3);
    // From (3, 3) towards (-1, 3) it starts outside.
    EXPECT_EQ(line.FindTagForwardInside(2, 3, 1, kSquare), -1);
    // With both indices equal vertex 3 is returned, although it lies outside the square.
    EXPECT_EQ(line.FindTagForwardInside(3, 3, 1, kSquare), 3);
    EXPECT_EQ(line.FindTagForwardInside(0, 5, 1, kSquare), -1);
}

TEST(PolylineQueriesShape, IsStraight) {
    struct Case {
        const char* name;
        std::vector<QueryVertex> vertices;
        int expected;
    };
    // A direction is needed, so one vertex or coinciding ones are not straight, while order along
    // the line does not matter. The kink is about 0.07 off the line, far above the tolerance of
    // 1e-6.
    const Case cases[] = {
        {"collinear with a closing repeat", {{0, 0}, {1, 1}, {3, 3}, {0, 0}}, 1},
        {"two vertices", {{0, 0}, {5, -2}}, 1},
        {"all at one point", {{0, 0}, {0, 0}, {0, 0}}, 0},
        {"a kink", {{0, 0}, {1, 1}, {3, 3.1}}, 0},
        {"doubling back on the line", {{0, 0}, {4, 0}, {2, 0}}, 1},
        {"one vertex", {{1, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPolyline2d line;
        line.Reset();
        // Written straight into the vertices, so that the repeated points of the cases stay
        // exactly as listed.
        for (const QueryVertex& v : c.vertices)
            line.vertices.push_back({v.x, v.y, 0.0, 0.0, 0});
        EXPECT_EQ(line.IsStraight(1e-6), c.expected);
    }
}

TEST(PolylineQueriesShape, HasOverlapOnLine) {
    // On y = 0 the first segment covers 0 to 6 and the last one 6 back to 2, so they share 2 to 6.
    // In the second polyline the stretches 0 to 2 and 3 to 6 leave a gap.
    const CPolyline2d back = Polyline({{0, 0}, {6, 0}, {6, 1}, {6, 0}, {2, 0}});
    EXPECT_EQ(back.HasOverlapOnLine({-1, 0}, {10, 0}), 1);
    const CPolyline2d apart = Polyline({{0, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 0}, {6, 0}});
    EXPECT_EQ(apart.HasOverlapOnLine({-1, 0}, {10, 0}), 0);
    EXPECT_EQ(back.HasOverlapOnLine({0, 5}, {10, 5}), 0);
}

} // namespace
} // namespace sorvan::plugin
