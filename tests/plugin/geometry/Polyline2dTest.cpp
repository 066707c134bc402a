/*
 * Exercises a polyline of vertices with bulges through editing, measuring, cleanup and drawing.
 * Make builds one from short vertex lists by way of AddVertex, a test changes it, and
 * ExpectVertices compares positions, bulges and the separate count. A bulge belongs to the segment
 * that starts at its vertex, is positive for counterclockwise arcs and equals 1 for a half circle;
 * on a closed polyline the last one shapes the closing segment. Drawing goes to a
 * RecordingBuilder, whose recorded polylines and vectors are then examined.
 */
#include "Polyline2d.h"
#include "GeometryExpect.h"
#include "RecordingBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sorvan::plugin {
namespace {

const double kHalfRoot = std::sqrt(0.5);

// A vertex as the tests write it. Leaving the bulge out means a straight segment.
struct V {
    double x;
    double y;
    double bulge = 0.0;
};

// Vertices pass through AddVertex, which drops near duplicates of the vertex before, so a list
// holding such a pair comes out shorter. Tests that need the pair must insert it directly.
CPolyline2d Make(const std::vector<V>& vertices, int closed = 0) {
    CPolyline2d line;
    line.Reset();
    line.closed = closed;
    for (const V& v : vertices)
        line.AddVertex(v.x, v.y, v.bulge, 0.0, 0);
    return line;
}

Point2D At(const CPolyline2d& line, int index) {
    return {line.vertices[static_cast<std::size_t>(index)].x,
            line.vertices[static_cast<std::size_t>(index)].y};
}

// The size is asserted first because the loop indexes both lists. A failed assertion leaves only
// this helper, and the calling test goes on. The count is kept apart from the vector and has to
// agree with it.
void ExpectVertices(const CPolyline2d& line, const std::vector<V>& expected) {
    ASSERT_EQ(line.vertices.size(), expected.size());
    EXPECT_EQ(line.count, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_TRUE(Near(At(line, static_cast<int>(i)), {expected[i].x, expected[i].y}, 1e-9));
        EXPECT_NEAR(line.vertices[i].bulge, expected[i].bulge, 1e-9);
    }
}

// A near duplicate is dropped and the kept vertex takes its bulge, that of
// the segment after it.
TEST(Polyline2dEditing, AddVertexDropsNearDuplicatesButKeepsTheirArcs) {
    CPolyline2d line = Make({{0, 0}, {0, 0.000000005}, {1, 0}});
    ExpectVertices(line, {{0, 0}, {1, 0}});
    EXPECT_EQ(line.hasArcs, 0);
    // The point repeats the last vertex, so the count stays 2, but its bulge replaces the old one
    // and sets hasArcs.
    line.AddVertex(1, 0, 0.5, 0, 0);
    EXPECT_EQ(line.count, 2);
    EXPECT_EQ(line.hasArcs, 1);
    EXPECT_EQ(line.vertices[1].bulge, 0.5);
    line.Clear();
    EXPECT_EQ(line.hasArcs, 0);
    EXPECT_EQ(line.count, 0);
}

TEST(Polyline2dEditing, AppendSegmentJoinsEitherEnd) {
    struct Case {
        const char* name;
        std::vector<V> chain;
        Point2D p;
        Point2D q;
        int result;
        std::vector<V> expected;
    };
    // The tolerance is 0.1. A result of 1 means that the segment is dealt with, not that a vertex
    // was added: a segment already present and one only 0.05 long both give 1 and leave the chain
    // alone. A single vertex is no chain to join, so it gives 0 even when the segment touches it.
    const std::vector<Case> cases = {
        {"joins the last vertex", {{0, 0}, {1, 0}}, {2, 0}, {1, 0}, 1, {{0, 0}, {1, 0}, {2, 0}}},
        {"touches nothing", {{0, 0}, {1, 0}}, {5, 5}, {6, 6}, 0, {{0, 0}, {1, 0}}},
        {"already there", {{0, 0}, {1, 0}}, {1, 0}, {0, 0}, 1, {{0, 0}, {1, 0}}},
        {"joins the first vertex", {{0, 0}, {1, 0}}, {0, 0}, {-1, 0}, 1, {{-1, 0}, {0, 0}, {1, 0}}},
        {"joins the first vertex by Q",
         {{0, 0}, {1, 0}},
         {0, 1},
         {0, 0},
         1,
         {{0, 1}, {0, 0}, {1, 0}}},
        {"a point-like segment", {{0, 0}, {1, 0}}, {7, 7}, {7, 7.05}, 1, {{0, 0}, {1, 0}}},
        {"an empty chain", {}, {3, 3}, {4, 3}, 1, {{3, 3}, {4, 3}}},
        {"a single vertex", {{0, 0}}, {0, 0}, {1, 1}, 0, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPolyline2d line = Make(c.chain);
        EXPECT_EQ(line.AppendSegment(c.p, c.q, 0.1), c.result);
        ExpectVertices(line, c.expected);
    }
}

TEST(Polyline2dEditing, ReverseMovesBulgesToTheOtherEnd) {
    CPolyline2d open = Make({{0, 0, 1}, {2, 0}});
    EXPECT_EQ(open.Reverse(), 2);
    ExpectVertices(open, {{2, 0, -1}, {0, 0}});

    CPolyline2d closed = Make({{0, 0, 0.5}, {1, 0}, {1, 1, -0.25}}, 1);
    closed.Reverse();
    // Each arc now starts at its former end and turns the other way. The 0.5 from (0, 0) to (1, 0)
    // becomes -0.5 at (1, 0), and the -0.25 of the closing segment becomes 0.25 at (0, 0).
    ExpectVertices(closed, {{1, 1}, {1, 0, -0.5}, {0, 0, 0.25}});
}

TEST(Polyline2dEditing, NeighbourIndices) {
    const CPolyline2d open = Make({{0, 0}, {1, 0}, {1, 1}});
    const CPolyline2d closed = Make({{0, 0}, {1, 0}, {1, 1}}, 1);
    // An open polyline answers with one past the end or -1 at its ends, so callers must test the
    // index before using it. A closed one wraps around, and an index outside the list comes back
    // unchanged.
    EXPECT_EQ(open.NextIndex(2), 3);
    EXPECT_EQ(closed.NextIndex(2), 0);
    EXPECT_EQ(open.PrevIndex(0), -1);
    EXPECT_EQ(closed.PrevIndex(0), 2);
    EXPECT_EQ(open.NextIndex(1), 2);
    EXPECT_EQ(closed.NextIndex(7), 7);
    EXPECT_EQ(closed.PrevIndex(-1), -1);
}

TEST(Polyline2dEditing, SetClosedIfEndsMeet) {
    CPolyline2d ring = Make({{0, 0}, {1, 0}, {1, 1}, {0, 0.0000005}});
    ring.SetClosedIfEndsMeet();
    EXPECT_EQ(ring.closed, 1);
    CPolyline2d open = Make({{0, 0}, {1, 0}}, 1);
    // The flag is cleared as well as set: ends 1 apart open a polyline that was marked closed.
    open.SetClosedIfEndsMeet();
    EXPECT_EQ(open.closed, 0);
    // An empty polyline keeps its flag instead of reading a vertex it lacks.
    CPolyline2d empty = Make({}, 1);
    empty.SetClosedIfEndsMeet();
    EXPECT_EQ(empty.closed, 1);
}

TEST(Polyline2dEditing, CopiesAndRanges) {
    CPolyline2d source = Make({{0, 0, 0.5}, {1, 0}, {2, 0}});
    source.layer = u"ROAD";
    source.vertices[1].tag = 1;
    // Inserted directly, since AddVertex would drop a point 1e-9 away. The count does not follow
    // the vector and is set by hand.
    source.vertices.insert(source.vertices.begin() + 1, {0, 1e-9, 0, 0, 0});
    source.count = 4;

    CPolyline2d copy;
    copy.Reset();
    copy.CopyFrom(source);
    EXPECT_EQ(copy.layer, u"ROAD");
    // hasArcs stays 1 although no copied vertex has a bulge left, so it does not prove that an arc
    // exists.
    EXPECT_EQ(copy.hasArcs, 1);
    // The arc of the first vertex spans nothing: the segment after the near
    // duplicate, straight, is the one that reaches (1, 0).
    ExpectVertices(copy, {{0, 0, 0}, {1, 0}, {2, 0}});
    // Copying onto itself must not empty the vertices before they are read.
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.count, 3);

    // Backward, with tags dropped; then a range of its own.
    CPolyline2d range = Make({{9, 9}});
    // A first index above the last walks backward, here from (2, 0) to (1, 0).
    range.AppendVertexRange(copy, 2, 1, true);
    ExpectVertices(range, {{9, 9}, {2, 0}, {1, 0}});
    EXPECT_EQ(range.vertices[2].tag, 0);
    // Source and target are the same object, so the vertices being read may move in memory as the
    // list grows.
    range.AppendVertexRange(range, 0, 1, false);
    ExpectVertices(range, {{9, 9}, {2, 0}, {1, 0}, {9, 9}, {2, 0}});
    // Index 3 is past the three vertices of the copy; the whole range is refused and no part of it
    // is added.
    range.AppendVertexRange(copy, 0, 3, false);
    EXPECT_EQ(range.count, 5);
}

TEST(Polyline2dEditing, TransformByRowsOrColumns) {
    CPolyline2d rows = Make({{1, 0}, {0, 1}});
    rows.elevation = 2.0;
    // The last argument of 1 reads the nine numbers as rows, a quarter turn: (1, 0) goes to (0, 1)
    // and (0, 1) to (-1, 0).
    rows.Transform(0, -1, 0, 1, 0, 0, 0, 0, 1, 1);
    ExpectVertices(rows, {{0, 1}, {-1, 0}});
    EXPECT_DOUBLE_EQ(rows.elevation, 2.0);

    CPolyline2d columns = Make({{1, 0}, {0, 1}});
    columns.elevation = 2.0;
    // Read as columns, x stays and the new z is x + z. The vertices reach 3 and 2, and the
    // elevation becomes their mean, 2.5. Read as rows, x would have become x + z instead.
    columns.Transform(1, 0, 1, 0, 1, 0, 0, 0, 1, 0);
    ExpectVertices(columns, {{1, 0}, {0, 1}});
    EXPECT_DOUBLE_EQ(columns.elevation, 2.5);
}

TEST(Polyline2dEditing, RotateToStartAtAndReverseIfEndsHighest) {
    CPolyline2d ring = Make({{0, 0, 0.1}, {1, 0, 0.2}, {1, 1, 0.3}}, 1);
    ring.RotateToStartAt({1, 1});
    // Each bulge travels with its vertex, so the shape of the ring is unchanged.
    ExpectVertices(ring, {{1, 1, 0.3}, {0, 0, 0.1}, {1, 0, 0.2}});

    CPolyline2d rising = Make({{0, 0}, {1, 1}, {2, 3}});
    rising.ReverseIfEndsHighest();
    ExpectVertices(rising, {{2, 3}, {1, 1}, {0, 0}});
    // The high end is now the first vertex, so a second call changes nothing.
    rising.ReverseIfEndsHighest();
    ExpectVertices(rising, {{2, 3}, {1, 1}, {0, 0}});
}

TEST(Polyline2dMeasures, ExtentsReachTheArcsQuadrantPoints) {
    // The half circle runs from (1, 0) over (0, 1) to (-1, 0). Its top is no vertex, so extents
    // taken from the vertices alone would give a highest y of 0.
    CPolyline2d arc = Make({{1, 0, 1}, {-1, 0}});
    arc.ComputeExtents();
    EXPECT_NEAR(arc.maxY, 1.0, 1e-12);
    EXPECT_NEAR(arc.minY, 0.0, 1e-12);
    EXPECT_NEAR(arc.centreY, 0.5, 1e-12);

    // Clockwise, and on the closing segment of a closed polyline.
    CPolyline2d closing = Make({{-1, 0}, {1, 0, 1}}, 1);
    closing.ComputeExtents();
    EXPECT_NEAR(closing.maxY, 1.0, 1e-12);
    CPolyline2d clockwise = Make({{-1, 0, -1}, {1, 0}});
    clockwise.ComputeExtents();
    EXPECT_NEAR(clockwise.maxY, 1.0, 1e-12);
    EXPECT_NEAR(clockwise.minX, -1.0, 1e-12);
}

TEST(Polyline2dMeasures, AreaWithArcsInAndOut) {
    struct Case {
        const char* name;
        std::vector<V> ring;
        double area;
    };
    // The rings are left open, yet the area closes them and counts the bulge of the last vertex. A
    // half circle on a side of length 1 has radius 0.5 and area pi / 8. Whether it adds or
    // subtracts depends on the bulge sign together with the ring's direction, and the result is
    // positive either way.
    const std::vector<Case> cases = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0},
        {"outward half circle", {{0, 0}, {1, 0}, {1, 1, 1}, {0, 1}}, 1.0 + kPi / 8.0},
        {"inward half circle", {{0, 0}, {1, 0}, {1, 1, -1}, {0, 1}}, 1.0 - kPi / 8.0},
        {"clockwise, outward", {{0, 0}, {0, 1, -1}, {1, 1}, {1, 0}}, 1.0 + kPi / 8.0},
        {"closing arc outward", {{0, 0}, {1, 0}, {1, 1}, {0, 1, 1}}, 1.0 + kPi / 8.0},
        {"full circle of two arcs", {{1, 0, 1}, {-1, 0, 1}}, kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPolyline2d line = Make(c.ring);
        line.ComputeArea();
        EXPECT_NEAR(line.area, c.area, 1e-9);
    }
}

TEST(Polyline2dMeasures, LengthAlongArcs) {
    CPolyline2d half = Make({{1, 0, 1}, {-1, 0}});
    half.ComputeLength();
    EXPECT_NEAR(half.length, kPi, 1e-12);
    CPolyline2d square = Make({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1);
    square.ComputeLength();
    EXPECT_NEAR(square.length, 4.0, 1e-12);
    // A bulge is the tangent of a quarter of the sweep, so the reciprocal of the quarter-circle
    // bulge stands for the remaining three quarters. On radius 1 that is 1.5 pi long.
    CPolyline2d major = Make({{1, 0, 1.0 / kQuarterBulge}, {0, -1}});
    major.ComputeLength();
    EXPECT_NEAR(major.length, 1.5 * kPi, 1e-9);
}

TEST(Polyline2dCleanup, SimplifyMergesOnlyWhatContinues) {
    struct Case {
        const char* name;
        std::vector<V> before;
        std::vector<V> after;
    };
    // Neighbours merge when the second continues the first: two quarter arcs become one half
    // circle with bulge 1. The last case lies on one circle too, but its second arc runs back over
    // the first, and merging would lose that path.
    const std::vector<Case> cases = {
        {"collinear points", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {2, 0}}},
        {"two quarter arcs",
         {{1, 0, kQuarterBulge}, {0, 1, kQuarterBulge}, {-1, 0}},
         {{1, 0, 1}, {-1, 0}}},
        {"a corner", {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
        {"a line then an arc", {{0, 0}, {1, 0, 1}, {3, 0}}, {{0, 0}, {1, 0, 1}, {3, 0}}},
        {"arcs turning back on one circle",
         {{1, 0, kQuarterBulge}, {0, 1, -kEighthBulge}, {kHalfRoot, kHalfRoot}},
         {{1, 0, kQuarterBulge}, {0, 1, -kEighthBulge}, {kHalfRoot, kHalfRoot}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPolyline2d line = Make(c.before);
        line.Simplify(1e-6);
        ExpectVertices(line, c.after);
    }

    // Across the end of a closed polyline: vertex 0 sits mid-edge.
    CPolyline2d ring = Make({{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 1);
    ring.Simplify(1e-6);
    ExpectVertices(ring, {{2, 0}, {2, 2}, {0, 2}, {0, 0}});
}

TEST(Polyline2dCleanup, RemoveDuplicateVerticesAcrossTheEnd) {
    CPolyline2d ring = Make({{0, 0, 0.3}, {1, 0}, {1, 0.05}, {1, 1}, {0, 0.01, 0.7}}, 1);
    ring.RemoveDuplicateVertices(0.1);
    // Inside the list the later vertex of a close pair survives, so (1, 0.05) replaces (1, 0).
    // Across the end the first vertex stays with its own bulge 0.3, and the last one is dropped
    // along with its 0.7.
    ExpectVertices(ring, {{0, 0, 0.3}, {1, 0.05}, {1, 1}});
}

TEST(Polyline2dCleanup, FlattenArcsKeepsVerticesAndAddsChordPoints) {
    CPolyline2d line = Make({{-2, 0}, {1, 0, 1}, {-1, 0}});
    line.vertices[0].tag = 1;
    line.FlattenArcs();
    // More than four vertices means that at least two points were added on the arc between the
    // original three.
    ASSERT_GT(line.count, 4);
    EXPECT_EQ(line.hasArcs, 0);
    EXPECT_TRUE(Near(At(line, 0), {-2, 0}));
    EXPECT_TRUE(Near(At(line, 1), {1, 0}));
    EXPECT_TRUE(Near(At(line, line.count - 1), {-1, 0}));
    EXPECT_EQ(line.vertices[0].tag, 0);
    for (int i = 2; i < line.count - 1; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(std::hypot(At(line, i).x, At(line, i).y), 1.0, 1e-12);
        EXPECT_GT(At(line, i).y, 0.0);
        EXPECT_EQ(line.vertices[static_cast<std::size_t>(i)].bulge, 0.0);
    }

    CPolyline2d straight = Make({{0, 0}, {1, 0}, {1, 1}});
    straight.vertices[1].value = 4.0;
    straight.FlattenArcs();
    // Without arcs the vertices stay as they are, including the value stored with them.
    ExpectVertices(straight, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(straight.vertices[1].value, 4.0);
}

TEST(Polyline2dDraw, ClosedRingDropsItsRepeatedEnd) {
    struct Case {
        const char* name;
        std::vector<V> vertices;
        int closed;
        int drawn;
    };
    // A closed ring of five vertices with a repeated end is drawn with four, as the closed flag
    // supplies the last side; an open one keeps all five. When fewer than two vertices remain,
    // nothing is drawn.
    const std::vector<Case> cases = {
        {"square with a repeated end", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, 4},
        {"open square with a repeated end", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 0, 5},
        {"two equal vertices", {{0, 0}, {0, 0.0000005}}, 1, 0},
        {"one vertex", {{3, 3}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPolyline2d line = Make(c.vertices, c.closed);
        RecordingBuilder drawing;
        line.Draw(drawing);
        if (c.drawn == 0) {
            EXPECT_TRUE(drawing.polylines.empty());
            // Nothing was recorded, so there is no first polyline for the checks below to read.
            continue;
        }
        ASSERT_EQ(drawing.polylines.size(), 1u);
        EXPECT_EQ(drawing.polylines[0].count, c.drawn);
        EXPECT_EQ(drawing.polylines[0].vertices.size(), static_cast<std::size_t>(c.drawn));
        EXPECT_EQ(drawing.polylines[0].closed, c.closed);
    }
}

TEST(Polyline2dDraw, TemporaryVectorsFollowArcsAndTheClosingSegment) {
    const CPolyline2d line = Make({{1, 0, 1}, {-1, 0}, {-1, -1}}, 1);
    RecordingBuilder drawing;
    line.DrawTemporary(drawing, 0);
    // Asserted before the subtraction below, which is unsigned and would wrap around on a short
    // list.
    ASSERT_GT(drawing.vectors.size(), 4u);
    const auto& first = drawing.vectors.front();
    EXPECT_TRUE(Near({first.x1, first.y1}, {1, 0}));
    // The last two vectors are the straight segment to (-1, -1) and the closing one back to (1,
    // 0); those before them are chords of the arc.
    const std::size_t arcChords = drawing.vectors.size() - 2;
    const auto& arcEnd = drawing.vectors[arcChords - 1];
    EXPECT_TRUE(Near({arcEnd.x2, arcEnd.y2}, {-1, 0}));
    for (std::size_t i = 0; i < arcChords; ++i)
        EXPECT_NEAR(std::hypot(drawing.vectors[i].x2, drawing.vectors[i].y2), 1.0, 1e-12);
    const auto& closing = drawing.vectors.back();
    EXPECT_TRUE(Near({closing.x1, closing.y1}, {-1, -1}));
    EXPECT_TRUE(Near({closing.x2, closing.y2}, {1, 0}));
}

} // namespace
} // namespace sorvan::plugin
