/*
 * Checks that a polyline is drawn with gaps where its labels stand. The calls build on one
 * another: marks are added, RegisterBoxHits stores where the line meets a label box, BuildRunList
 * merges hits and vertices into runs, and DrawRuns sends the pieces outside the boxes to the
 * builder. If one stage yields nothing, the later ones yield nothing either.
 */
#include "Polyline2d.h"
#include "RecordingBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace sorvan::plugin {
namespace {

CPolyline2d GapLine(const std::vector<Point2D>& points, int closed) {
    CPolyline2d line;
    line.Reset();
    line.closed = closed;
    for (const Point2D& p : points) {
        line.AddVertex(p.x, p.y, 0.0, 0.0, 0);
    }
    return line;
}

// Each piece is expected as an open polyline, even when it comes from a closed ring.
void ExpectRun(const RecordingBuilder::Polyline& run, const std::vector<Point2D>& expected) {
    EXPECT_TRUE(run.lightweight);
    EXPECT_EQ(run.closed, 0);
    ASSERT_EQ(run.count, int(expected.size()));
    ASSERT_EQ(run.vertices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(run.vertices[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(run.vertices[i].y, expected[i].y, 1e-9);
    }
}

TEST(PolylineGaps, LineIsDrawnInTwoPiecesAroundItsLabelBox) {
    CPolyline2d line = GapLine({{0, 0}, {100, 0}}, 0);
    line.marks.push_back({50, 0, 0});
    line.RegisterBoxHits({45, -1}, {55, -1}, {55, 1}, {45, 1}, {50, 0});
    ASSERT_EQ(line.hits.size(), 3u);
    ASSERT_EQ(line.BuildRunList(), 1);
    // The runs are the two vertices and the three hits in order along the line, with the entry of
    // kind 1 between the box edges at x = 45 and x = 55.
    ASSERT_EQ(line.runs.size(), 5u);
    EXPECT_EQ(line.runs[1].x, 45);
    EXPECT_EQ(line.runs[2].kind, 1);
    RecordingBuilder drawing;
    line.DrawRuns(drawing);
    ASSERT_EQ(drawing.polylines.size(), 2u);
    // Pieces come out from the far end backwards, but each keeps the line's direction.
    ExpectRun(drawing.polylines[0], {{55, 0}, {100, 0}});
    ExpectRun(drawing.polylines[1], {{0, 0}, {45, 0}});
}

TEST(PolylineGaps, ClosedRingLeavesItsLabelBoxFree) {
    CPolyline2d ring = GapLine({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 1);
    ring.marks.push_back({50, 0, 0});
    ring.RegisterBoxHits({45, -1}, {55, -1}, {55, 1}, {45, 1}, {50, 0});
    ASSERT_EQ(ring.BuildRunList(), 1);
    RecordingBuilder drawing;
    ring.DrawRuns(drawing);
    ASSERT_EQ(drawing.polylines.size(), 1u);
    // The gap is the only break, so the piece starts behind the box at 55, passes through the
    // ring's first vertex (0,0) and ends at 45, instead of being split there.
    ExpectRun(drawing.polylines[0], {{55, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}, {45, 0}});
}

TEST(PolylineGaps, SegmentThroughABoxCornerGetsTwoBoxHits) {
    // The segment follows y = x - 46 and only touches the box at (45,-1). Two box sides end in
    // that corner, and each reports its own hit.
    CPolyline2d line = GapLine({{40, -6}, {60, 14}}, 0);
    // The box corner K3 (45, -1) lies on the segment; the anchor lies inside.
    line.RegisterBoxHits({45, -11}, {55, -11}, {55, -1}, {45, -1}, {50, -6});
    int boxHits = 0;
    for (const CPolylineHit& hit : line.hits) {
        if (hit.kind == 2) {
            ++boxHits;
            EXPECT_NEAR(hit.x, 45, 1e-9);
            EXPECT_NEAR(hit.y, -1, 1e-9);
        }
    }
    EXPECT_EQ(boxHits, 2);
}

TEST(PolylineGaps, NothingWithoutMarksHitsOrVertices) {
    CPolyline2d line = GapLine({{0, 0}, {100, 0}}, 0);
    line.RegisterBoxHits({45, -1}, {55, -1}, {55, 1}, {45, 1}, {50, 0});
    // The box was hit, but without a mark no run list is built.
    EXPECT_EQ(line.BuildRunList(), 0);
    EXPECT_TRUE(line.runs.empty());
    RecordingBuilder drawing;
    line.DrawRuns(drawing);
    EXPECT_TRUE(drawing.polylines.empty());

    CPolyline2d single = GapLine({{50, 0}}, 0);
    // A single vertex has no segment to meet the box, even though it lies inside it.
    single.RegisterBoxHits({45, -1}, {55, -1}, {55, 1}, {45, 1}, {50, 0});
    EXPECT_TRUE(single.hits.empty());
    // A box far from the line gives no hits.
    CPolyline2d far = GapLine({{0, 0}, {100, 0}}, 0);
    far.RegisterBoxHits({45, 9}, {55, 9}, {55, 11}, {45, 11}, {50, 10});
    EXPECT_TRUE(far.hits.empty());
}

} // namespace
} // namespace sorvan::plugin
