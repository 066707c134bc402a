/*
 * Checks how flat polylines are split where they cross and how they are clipped by a line or by
 * another polyline. Lines are built by CutLine, cut by the call under test, and compared vertex by
 * vertex, with the tag telling crossings from ordinary vertices. Where an arc is split, its pieces
 * are turned back into circles with ArcFromBulge, because correct end points alone would not show
 * that the bulges were recomputed. The cut list of CCutPolyline2d is also tested by itself:
 * recording, repeats, searching and sorting.
 */
#include "BulgeArcs.h"
#include "CutPolyline2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sorvan::plugin {
namespace {

struct CutVertex {
    double x;
    double y;
    double bulge = 0.0;
};

// Vertices are pushed directly, not through AddVertex, so coincident neighbours survive for the
// tests that need them. In exchange count has to be set by hand.
CPolyline2d CutLine(const std::vector<CutVertex>& vertices, int closed) {
    CPolyline2d line;
    line.Reset();
    line.closed = closed;
    for (const CutVertex& v : vertices) {
        line.vertices.push_back({v.x, v.y, v.bulge, 0.0, 0});
    }
    line.count = std::int32_t(line.vertices.size());
    return line;
}

struct TaggedPoint {
    double x;
    double y;
    std::int32_t tag;
};

// Order matters, since a crossing must sit between the ends of the segment it splits. Bulges are
// not compared here.
void ExpectTaggedVertices(const CPolyline2d& line, const std::vector<TaggedPoint>& expected) {
    ASSERT_EQ(line.vertices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(line.vertices[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(line.vertices[i].y, expected[i].y, 1e-9);
        EXPECT_EQ(line.vertices[i].tag, expected[i].tag);
    }
}

// Every arc of the polyline lies on the circle about `centre` of `radius`.
void ExpectArcsOnCircle(const CPolyline2d& line, Point2D centre, double radius) {
    // The segment from the last vertex back to the first is not visited, so this suits open lines
    // on which each segment is an arc.
    for (std::size_t i = 0; i + 1 < line.vertices.size(); ++i) {
        SCOPED_TRACE(i);
        const CPolyVertex2d& s = line.vertices[i];
        const CPolyVertex2d& e = line.vertices[i + 1];
        Arc arc;
        ASSERT_TRUE(ArcFromBulge({s.x, s.y}, {e.x, e.y}, s.bulge, arc));
        EXPECT_NEAR(arc.centre.x, centre.x, 1e-9);
        EXPECT_NEAR(arc.centre.y, centre.y, 1e-9);
        EXPECT_NEAR(arc.radius, radius, 1e-9);
    }
}

const std::vector<CutVertex> kCutSquare10 = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(PolylineCuttingIntersect, OverlappingSquaresGetTheirCrossingsTagged) {
    struct Case {
        std::string name;
        std::vector<CutVertex> a;
    };
    // Both cases expect the same six vertices: the repeated (10,0) and the repeated closing (0,0)
    // disappear from A.
    const std::vector<Case> cases = {
        {"plain", kCutSquare10},
        {"coincident neighbours in A", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPolyline2d a = CutLine(c.a, 1);
        CPolyline2d b = CutLine({{5, 5}, {15, 5}, {15, 15}, {5, 15}}, 1);
        // Both lines are changed. The crossing (5,10) lies on the closing side of B, from (5,15)
        // to (5,5), and so ends up as its last vertex.
        EXPECT_EQ(IntersectPolylines(a, b), 2);
        ExpectTaggedVertices(
            a, {{0, 0, 0}, {10, 0, 0}, {10, 5, 1}, {10, 10, 0}, {5, 10, 1}, {0, 10, 0}});
        ExpectTaggedVertices(
            b, {{5, 5, 0}, {10, 5, 1}, {15, 5, 0}, {15, 15, 0}, {5, 15, 0}, {5, 10, 1}});
    }
}

TEST(PolylineCuttingIntersect, CrossingAtAVertexIsRecordedOnce) {
    CPolyline2d a = CutLine(kCutSquare10, 1);
    // B passes exactly through the corner (10,0), which belongs to two sides of A. It counts once:
    // A gets a tag on its existing corner and no new vertex, while B is split there.
    CPolyline2d b = CutLine({{5, -5}, {15, 5}}, 0);
    EXPECT_EQ(IntersectPolylines(a, b), 1);
    ExpectTaggedVertices(a, {{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {0, 10, 0}});
    ExpectTaggedVertices(b, {{5, -5, 0}, {10, 0, 1}, {15, 5, 0}});
}

TEST(PolylineCuttingIntersect, TwoCutsOnOneArcSplitItOnItsCircle) {
    CPolyline2d a = CutLine({{0, 0, 1}, {10, 0}}, 0);
    // The arc is the lower half circle about (5,0) of radius 5. At x = 8 and x = 2 it is 3 off the
    // centre, which gives y = -4. B meets x = 8 first, but A must list the crossings in its own
    // direction.
    CPolyline2d b = CutLine({{8, -10}, {8, 0}, {2, 0}, {2, -10}}, 0);
    EXPECT_EQ(IntersectPolylines(a, b), 2);
    ExpectTaggedVertices(a, {{0, 0, 0}, {2, -4, 1}, {8, -4, 1}, {10, 0, 0}});
    ExpectArcsOnCircle(a, {5, 0}, 5);
}

TEST(PolylineCuttingCuts, SortKeepsTheOrderOfEqualKeys) {
    CCutPolyline2d line;
    line.Reset();
    // A cut holds x, y, the distance along its segment, and the segment's start and end. Segment
    // start sorts before distance, so 9 comes first although its distance is 1.0. Cuts 1 and 3 tie
    // at 2.0 and stay in recording order; x serves only to tell them apart.
    line.cuts = {{1, 0, 2.0, 1, 2}, {7, 0, 0.5, 1, 2}, {3, 0, 2.0, 1, 2}, {9, 0, 1.0, 0, 1}};
    line.SortCuts();
    ASSERT_EQ(line.cuts.size(), 4u);
    EXPECT_EQ(line.cuts[0].x, 9);
    EXPECT_EQ(line.cuts[1].x, 7);
    EXPECT_EQ(line.cuts[2].x, 1);
    EXPECT_EQ(line.cuts[3].x, 3);
    EXPECT_EQ(CompareCuts(line.cuts[2], line.cuts[3]), 0);
    EXPECT_EQ(CompareCuts(line.cuts[0], line.cuts[1]), -1);
}

TEST(PolylineCuttingCuts, RecordsAtVerticesAndSkipsRepeats) {
    CCutPolyline2d line;
    line.Reset();
    line.vertices = {{0, 0}, {10, 0}, {10, 10}};
    line.RegisterCut({4, 0}, 0, 1);
    line.RegisterCut({10, 0}, 0, 1);
    // Segment 7 does not exist on three vertices, so this cut is ignored.
    line.RegisterCut({1, 1}, 7, 1);
    ASSERT_EQ(line.cutCount, 2);
    EXPECT_DOUBLE_EQ(line.cuts[0].distance, 4);
    // A cut on a vertex is stored with that vertex as both start and end, whichever neighbouring
    // segment reported it.
    EXPECT_EQ(line.cuts[1].segmentStart, 1); // at the end vertex
    EXPECT_EQ(line.cuts[1].segmentEnd, 1);
    // The same point recorded for the segment on from that vertex repeats it.
    line.AddCutRecord({10, 0, 0, 1, 2});
    EXPECT_EQ(line.cutCount, 2);
    // The probe's distance of 0 does not hinder the match with the stored 4. The segment matters:
    // another end, 5, finds the cut, while the cut's own segment 0 to 1 gives -1.
    EXPECT_EQ(line.FindCut({4, 0, 0, 0, 5}, 1e-8), 0);
    EXPECT_EQ(line.FindCut({4, 0, 0, 0, 1}, 1e-8), -1);
}

TEST(PolylineCuttingInsert, PointOnAnArcKeepsItsCircle) {
    CPolyline2d line = CutLine({{0, 0, 1}, {10, 0}}, 0);
    line.InsertPointOnSegment({5, -5});
    ExpectTaggedVertices(line, {{0, 0, 0}, {5, -5, 0}, {10, 0, 0}});
    // A bulge is the tangent of a quarter of the arc's angle. Splitting the half circle, bulge 1,
    // in the middle leaves two quarter circles, so each piece gets tan(90/4 degrees), about 0.414.
    EXPECT_NEAR(line.vertices[0].bulge, std::tan(kPi / 8), 1e-12);
    ExpectArcsOnCircle(line, {5, 0}, 5);
}

TEST(PolylineCuttingInsert, SplitAtSegmentInsertsEveryCrossing) {
    CPolyline2d line = CutLine(kCutSquare10, 1);
    // The segment crosses the bottom and the top side. The new vertices keep tag 0, unlike those
    // made by IntersectPolylines.
    line.SplitAtSegment({5, -1}, {5, 11});
    ExpectTaggedVertices(line,
                         {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 10, 0}, {0, 10, 0}});
}

TEST(PolylineCuttingClipByLine, KeepsOneSideOrNothing) {
    const CPolyline2d square = CutLine(kCutSquare10, 1);
    CPolyline2d result;
    result.Reset();
    // Starting at -1 shows that the count is written even when it is 0.
    std::int16_t crossings = -1;
    EXPECT_EQ(square.ClipByLine({5, -1}, {5, 11}, 1, crossings, result), 1);
    EXPECT_EQ(crossings, 2);
    EXPECT_EQ(result.closed, 1);
    ExpectTaggedVertices(result, {{0, 0, 0}, {5, 0, 0}, {5, 10, 0}, {0, 10, 0}});

    // Without a crossing the result is emptied and 0 returned, although the whole square lies on
    // one side of the line.
    EXPECT_EQ(square.ClipByLine({20, -1}, {20, 11}, 1, crossings, result), 0);
    EXPECT_EQ(crossings, 0);
    EXPECT_TRUE(result.vertices.empty());
}

TEST(PolylineCuttingClipByLine, ArcCutTwiceKeepsItsCircle) {
    // A half disc above the diameter (0,0)-(10,0), cut by the line x = 5.
    const CPolyline2d half = CutLine({{10, 0, 1}, {0, 0}}, 1);
    CPolyline2d result;
    result.Reset();
    std::int16_t crossings = 0;
    // The same line and side argument kept x <= 5 of the square, which starts at (0,0), and keeps
    // x >= 5 here, where the first vertex is (10,0): in both, the part holding the first vertex
    // stays.
    EXPECT_EQ(half.ClipByLine({5, -1}, {5, 11}, 1, crossings, result), 1);
    EXPECT_EQ(crossings, 2);
    ExpectTaggedVertices(result, {{10, 0, 0}, {5, 5, 0}, {5, 0, 0}});
    Arc arc;
    ASSERT_TRUE(ArcFromBulge({10, 0}, {5, 5}, result.vertices[0].bulge, arc));
    EXPECT_NEAR(arc.radius, 5, 1e-9);
}

TEST(PolylineCuttingClipByPolyline, CutterShortOfAcrossLeavesAUnchanged) {
    const CPolyline2d square = CutLine(kCutSquare10, 1);
    CPolyline2d result;
    result.Reset();
    std::int16_t cuts = -1;
    // The cutter enters the square but ends inside it at (5,5), so it divides nothing. In contrast
    // to ClipByLine, the result is then a copy of A and the return value 1.
    EXPECT_EQ(ClipByPolyline(square, CutLine({{-5, 5}, {5, 5}}, 0), 1, cuts, result), 1);
    EXPECT_EQ(cuts, 0);
    ExpectTaggedVertices(result, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
}

TEST(PolylineCuttingClipByPolyline, FollowsACutterWithArcsBackwards) {
    const CPolyline2d square = CutLine(kCutSquare10, 1);
    // Across the square at y = 5 with a half circle dipping to (5, 3).
    const CPolyline2d cutter = CutLine({{-1, 5}, {3, 5, 1}, {7, 5}, {11, 5}}, 0);
    CPolyline2d result;
    result.Reset();
    std::int16_t cuts = 0;
    // The kept outline reaches (10,5) and must return to (0,5), against the cutter's direction. A
    // bulge belongs to the start vertex of its segment, so the arc's bulge moves from (3,5) to
    // (7,5) and changes sign.
    EXPECT_EQ(ClipByPolyline(square, cutter, 1, cuts, result), 1);
    EXPECT_EQ(cuts, 2);
    EXPECT_EQ(result.closed, 1);
    ExpectTaggedVertices(result,
                         {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {7, 5, 0}, {3, 5, 0}, {0, 5, 0}});
    EXPECT_EQ(result.vertices[2].bulge, 0);
    // Backwards the arc turns the other way, still dipping through (5, 3).
    EXPECT_DOUBLE_EQ(result.vertices[3].bulge, -1);
    EXPECT_EQ(result.vertices[4].bulge, 0);
}

} // namespace
} // namespace sorvan::plugin

namespace sorvan::plugin {
namespace {

TEST(PolylineCuttingBadInput, ShortPolylinesGiveEmptyResults) {
    CPolyline2d single = CutLine({{1, 1}}, 1);
    CPolyline2d square = CutLine(kCutSquare10, 1);
    // One vertex makes no segment, so there is nothing to cross and the other polyline keeps its
    // four vertices.
    EXPECT_EQ(IntersectPolylines(single, square), 0);
    EXPECT_EQ(square.vertices.size(), 4u);
    CPolyline2d result;
    result.Reset();
    std::int16_t count = -1;
    EXPECT_EQ(single.ClipByLine({0, 0}, {2, 2}, 1, count, result), 0);
    EXPECT_EQ(count, 0);
    single.InsertPointOnSegment({1, 1});
    single.SplitAtSegment({0, 0}, {2, 2});
    EXPECT_EQ(single.vertices.size(), 1u);
    CCutPolyline2d empty;
    empty.Reset();
    empty.RegisterCut({0, 0}, 0, 0);
    // Filling cuts directly leaves cutCount at 0. With no vertices to insert between, the call
    // must return without adding one.
    empty.cuts = {{0, 0, 1, 0, 1}};
    empty.InsertCutsAsVertices();
    EXPECT_EQ(empty.cutCount, 0);
    EXPECT_TRUE(empty.vertices.empty());
}

} // namespace
} // namespace sorvan::plugin
