/*
 * Exercises CPolyline3d from vertex editing through duplicate removal, ellipse making, arc
 * flattening and matrix transforms to drawing. Most tests build a chain with Make3d, change it in
 * place with the call under test and compare the outcome with a literal vertex list in
 * ExpectVertices3d. A recurring theme is whether a comparison is made in plan, ignoring z, or in
 * space, so many chains hold vertices that share x and y and differ only in height. Drawing tests
 * pass a Polyline3dRecorder to Draw and read back what it received.
 */
#include "Polyline3d.h"
#include "PlaneScalars.h"
#include "Polyline2d.h"
#include "RecordingBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sorvan::plugin {
namespace {

struct V3 {
    double x;
    double y;
    double z;
    double bulge = 0.0;
};

// Vertices go in through AddVertex, so a vertex within 1e-8 of its predecessor is merged and a
// non-zero bulge raises hasArcs. FlattenArcs depends on that flag, so lists with arcs should be
// built here rather than by filling the vector.
CPolyline3d Make3d(const std::vector<V3>& vertices, int closed = 0) {
    CPolyline3d line;
    line.Reset();
    line.closed = closed;
    for (const V3& v : vertices)
        line.AddVertex(v.x, v.y, v.z, v.bulge);
    return line;
}

void ExpectVertices3d(const CPolyline3d& line, const std::vector<V3>& expected) {
    // A fatal size mismatch leaves only this helper, before the loop can index past the shorter
    // list; the calling test carries on.
    ASSERT_EQ(line.vertices.size(), expected.size());
    // count is held apart from the vector, so each edit has to keep the two in step.
    EXPECT_EQ(line.count, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_NEAR(line.vertices[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(line.vertices[i].y, expected[i].y, 1e-9);
        EXPECT_NEAR(line.vertices[i].z, expected[i].z, 1e-9);
        EXPECT_NEAR(line.vertices[i].bulge, expected[i].bulge, 1e-9);
    }
}

// Also keeps the 3-D flag of each polyline header and the flags of each vertex.
class Polyline3dRecorder : public RecordingBuilder {
public:
    std::vector<int> is3D;
    // Holds one entry per MakeVertex call, running on across polylines without a separator.
    std::vector<int> vertexFlags;

    void BeginPolyline(const std::u16string& layer, const std::u16string& linetype,
                       double linetypeScale, int colour, double elevation, double width,
                       double thickness, int closed, int threeD, int plinegen,
                       int smooth) override {
        // The flag is noted here and the call is then passed on, so that the base class still
        // fills its polylines list.
        is3D.push_back(threeD);
        RecordingBuilder::BeginPolyline(layer, linetype, linetypeScale, colour, elevation, width,
                                        thickness, closed, threeD, plinegen, smooth);
    }
    void MakeVertex(double x, double y, double z, double bulge, double width, int flags) override {
        vertexFlags.push_back(flags);
        RecordingBuilder::MakeVertex(x, y, z, bulge, width, flags);
    }
};

TEST(Polyline3dEditing, ResetClearAndAddVertexInSpace) {
    CPolyline3d line;
    // A freshly constructed line has zeros here; Reset is what supplies the drawing defaults,
    // colour 256 and linetype scale 1.
    EXPECT_EQ(line.colour, 0);
    EXPECT_EQ(line.linetypeScale, 0.0);
    line.Reset();
    EXPECT_EQ(line.colour, 256);
    EXPECT_EQ(line.linetypeScale, 1.0);

    line.AddVertex(1, 1, 0.5, 0.0);
    line.AddVertex(1, 1, 0.0, 0.0);
    EXPECT_EQ(line.count, 2) << "the heights differ";
    // The height is 5e-9 from the last vertex, so no vertex is added, yet the bulge 0.7 is not
    // lost: it replaces the bulge of the vertex already there and raises hasArcs.
    line.AddVertex(1, 1, 0.000000005, 0.7);
    EXPECT_EQ(line.count, 2) << "within 1e-8 of the last vertex";
    EXPECT_EQ(line.hasArcs, 1);
    EXPECT_EQ(line.vertices[1].bulge, 0.7) << "the kept vertex takes the arc";

    line.layer = u"GROUND";
    line.closed = 1;
    // Clear empties the geometry and lowers hasArcs, but keeps properties such as the layer and
    // the closed flag.
    line.Clear();
    EXPECT_EQ(line.count, 0);
    EXPECT_EQ(line.hasArcs, 0);
    EXPECT_EQ(line.layer, u"GROUND");
    EXPECT_EQ(line.closed, 1);

    // Index 0 works on an empty line, a second insert at 0 pushes the first vertex back, and index
    // 2, equal to the count, appends.
    line.InsertVertexAt(0, {2, 2, 2}, 0.0);
    line.InsertVertexAt(0, {1, 1, 1}, 0.0);
    line.InsertVertexAt(2, {1, 1, 1}, 0.0);
    ExpectVertices3d(line, {{1, 1, 1}, {2, 2, 2}, {1, 1, 1}});
    // Removing the middle vertex makes two equal vertices neighbours. Deletion does not merge
    // them, unlike AddVertex.
    line.DeleteVertex(1);
    ExpectVertices3d(line, {{1, 1, 1}, {1, 1, 1}});
}

TEST(Polyline3dEditing, AppendSegmentJoinsEitherEndInSpace) {
    struct Case {
        const char* name;
        std::vector<V3> chain;
        Point3D p;
        Point3D q;
        int result;
        std::vector<V3> expected;
    };
    const std::vector<V3> chain = {{0, 0, 0}, {1, 0, 1}};
    // The result 1 means the segment is accounted for, not that a vertex was added. It is also
    // given when both ends are in the chain already, and for a segment of length 0.05, shorter
    // than the tolerance, even far away at (7,7,7). The last case fails because its P lies 0.5
    // above the chain's end, more than 0.1.
    const std::vector<Case> cases = {
        {"empty chain takes both", {}, {0, 0, 0}, {1, 0, 1}, 1, chain},
        {"one vertex joins nothing", {{0, 0, 0}}, {0, 0, 0}, {1, 0, 1}, 0, {{0, 0, 0}}},
        {"P at the last vertex", chain, {1, 0, 1}, {2, 0, 2}, 1, {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}},
        {"Q at the last vertex", chain, {2, 0, 2}, {1, 0, 1}, 1, {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}},
        {"P at the first vertex",
         chain,
         {0, 0, 0},
         {-1, 0, 3},
         1,
         {{-1, 0, 3}, {0, 0, 0}, {1, 0, 1}}},
        {"Q at the first vertex",
         chain,
         {0, 1, 0},
         {0, 0, 0},
         1,
         {{0, 1, 0}, {0, 0, 0}, {1, 0, 1}}},
        {"already there", chain, {1, 0, 1}, {0, 0, 0}, 1, chain},
        {"a point-like segment", chain, {7, 7, 7}, {7, 7, 7.05}, 1, chain},
        {"same plan, other height", chain, {1, 0, 1.5}, {2, 0, 2}, 0, chain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh line, because AppendSegment changes the chain in place.
        CPolyline3d line = Make3d(c.chain);
        EXPECT_EQ(line.AppendSegment(c.p, c.q, 0.1), c.result);
        ExpectVertices3d(line, c.expected);
    }
}

TEST(Polyline3dEditing, FindVertexInPlanOrInSpace) {
    const CPolyline3d line = Make3d({{0, 0, 0}, {1, 1, 5}, {1, 1, 7}});
    // Vertices 1 and 2 share the plan position (1,1); the plan search ignores z and returns the
    // first of them.
    EXPECT_EQ(line.FindVertexPlan({1, 1}), 1);
    EXPECT_EQ(line.FindVertex({1, 1, 7}), 2);
    EXPECT_EQ(line.FindVertex({1, 1, 6}), -1) << "the height differs";
    // An offset of 0.00001 is already a miss, so the match is much tighter than the joining
    // tolerances used elsewhere.
    EXPECT_EQ(line.FindVertexPlan({1, 1.00001}), -1);
}

TEST(Polyline3dEditing, RotateToStartAtInSpaceOrInPlan) {
    const std::vector<V3> ring = {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {1, 1, 3}};
    CPolyline3d plan = Make3d(ring, 1);
    // With 0 as the last argument the height of the point is ignored, so the first vertex at (1,1)
    // becomes the start, the one at height 2 and not the one at height 3 that was asked for. The
    // cyclic order is kept.
    plan.RotateToStartAt({1, 1, 3}, 0);
    ExpectVertices3d(plan, {{1, 1, 2}, {1, 1, 3}, {0, 0, 0}, {1, 0, 1}});

    CPolyline3d space = Make3d(ring, 1);
    // With 1 the height counts, and the ring starts at the vertex of height 3.
    space.RotateToStartAt({1, 1, 3}, 1);
    ExpectVertices3d(space, {{1, 1, 3}, {0, 0, 0}, {1, 0, 1}, {1, 1, 2}});

    CPolyline3d open = Make3d(ring);
    // An open line has a real first and last vertex, so it is not rotated even though the point
    // matches.
    open.RotateToStartAt({1, 1, 3}, 1);
    ExpectVertices3d(open, ring);
}

TEST(Polyline3dEditing, SetClosedIfEndsMeetAndCopyProperties) {
    // The ends are 5e-7 apart, which counts as meeting, but is more than 1e-8, so a vertex that
    // close to its predecessor would still have been added.
    CPolyline3d line = Make3d({{0, 0, 0}, {1, 0, 0}, {0, 0, 0.0000005}});
    line.SetClosedIfEndsMeet();
    EXPECT_EQ(line.closed, 1);
    line.AddVertex(0, 0, 0.1, 0.0);
    // The flag is set both ways: with the ends now 0.1 apart, a line that was closed is opened
    // again.
    line.SetClosedIfEndsMeet();
    EXPECT_EQ(line.closed, 0);

    CPolyline2d flat;
    flat.Reset();
    flat.layer = u"AXIS";
    flat.linetype = u"DASHED";
    flat.linetypeScale = 2.5;
    flat.colour = 3;
    flat.plinegen = 1;
    flat.closed = 1;
    // Properties travel from the flat line to copy and from there to second, so the loop below
    // covers both copying methods with the same expected values.
    CPolyline3d copy = Make3d({{0, 0, 0}});
    copy.CopyPropertiesFrom2d(flat);
    CPolyline3d second;
    second.Reset();
    second.CopyProperties(copy);
    for (const CPolyline3d* target : {&copy, &second}) {
        EXPECT_EQ(target->layer, u"AXIS");
        EXPECT_EQ(target->linetype, u"DASHED");
        EXPECT_EQ(target->linetypeScale, 2.5);
        EXPECT_EQ(target->colour, 3);
        EXPECT_EQ(target->plinegen, 1);
        EXPECT_EQ(target->closed, 1);
    }
    EXPECT_EQ(copy.count, 1) << "the vertices stay";
}

TEST(Polyline3dCleanup, RemoveDuplicateVerticesComparesInSpace) {
    CPolyline3d ring =
        Make3d({{0, 0, 0, 0.3}, {1, 0, 0}, {1, 0.05, 0}, {1, 1, 0}, {1, 1, 1}, {0, 0.01, 0}}, 1);
    // (1,0,0) and (1,0.05,0) are 0.05 apart and the later one stays. (1,1,0) and (1,1,1) match in
    // plan only, so both stay. As the ring is closed, the last vertex is compared with the first,
    // 0.01 away, and it is the last that goes, which preserves the first vertex's bulge.
    ring.RemoveDuplicateVertices(0.1);
    ExpectVertices3d(ring, {{0, 0, 0, 0.3}, {1, 0.05, 0}, {1, 1, 0}, {1, 1, 1}});

    CPolyline3d open = Make3d({{0, 0, 0}, {1, 0, 0}, {0, 0.01, 0}});
    open.RemoveDuplicateVertices(0.1);
    EXPECT_EQ(open.count, 3) << "an open polyline does not compare its ends";
}

TEST(Polyline3dShape, MakeEllipse) {
    CPolyline3d circle;
    circle.Reset();
    // The arguments are the centre, the height, the two half axes, the turn of the long axis, and
    // the start and end angles.
    circle.MakeEllipse(10, 20, 3, 5, 5, 0, 0, kTwoPi);
    ASSERT_GT(circle.count, 12);
    EXPECT_EQ(circle.closed, 1);
    for (const CPolyVertex3d& v : circle.vertices) {
        EXPECT_NEAR(std::hypot(v.x - 10, v.y - 20), 5.0, 1e-9);
        EXPECT_EQ(v.z, 3.0);
    }
    EXPECT_NEAR(circle.vertices.front().x, 15.0, 1e-9);
    EXPECT_NEAR(circle.vertices.back().x, 15.0, 1e-9) << "a full turn ends just short of its start";
    // The last vertex lies below the centre line, just before the full turn, so the closing
    // segment does not start on a repeat of the first vertex.
    EXPECT_LT(circle.vertices.back().y, 20.0);

    // Quarter of an ellipse turned by a quarter turn: from the end of its long
    // axis to the end of its short one, spaced by polar angle.
    CPolyline3d quarter;
    quarter.Reset();
    // Turned by a quarter, the long half axis 4 points along +y and the short one 2 along -x, so
    // the arc runs from (0,4) to (-2,0). The ellipse equation below therefore divides y by 4 and x
    // by 2.
    quarter.MakeEllipse(0, 0, 0, 4, 2, kPi / 2, 0, kPi / 2);
    EXPECT_EQ(quarter.closed, 0);
    ASSERT_GT(quarter.count, 2);
    EXPECT_NEAR(quarter.vertices.front().x, 0.0, 1e-9);
    EXPECT_NEAR(quarter.vertices.front().y, 4.0, 1e-9);
    EXPECT_NEAR(quarter.vertices.back().x, -2.0, 1e-8);
    EXPECT_NEAR(quarter.vertices.back().y, 0.0, 1e-8);
    for (const CPolyVertex3d& v : quarter.vertices)
        EXPECT_NEAR(Square(v.y / 4.0) + Square(v.x / 2.0), 1.0, 1e-9);

    // NaN is listed because it compares false with everything, so a plain test for a <= 0 would
    // let it through. The old vertices are dropped in each case.
    for (const double a : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(a);
        CPolyline3d empty = Make3d({{0, 0, 0}, {1, 1, 1}});
        empty.MakeEllipse(0, 0, 0, a, 2, 0, 0, kTwoPi);
        EXPECT_EQ(empty.count, 0);
        EXPECT_TRUE(empty.vertices.empty());
        EXPECT_EQ(empty.closed, 0) << "nothing more happens";
    }
}

TEST(Polyline3dShape, FlattenArcsInterpolatesHeightsAlongTheChord) {
    // Half circles of radius 100 rising from 0 to 10, counter-clockwise and
    // clockwise.
    for (const double bulge : {1.0, -1.0}) {
        SCOPED_TRACE(bulge);
        // The third vertex adds a straight segment after the arc, which has to pass through
        // unchanged.
        CPolyline3d line = Make3d({{-100, 0, 0, bulge}, {100, 0, 10}, {100, 50, 10}});
        line.FlattenArcs();
        ASSERT_GT(line.count, 10);
        EXPECT_EQ(line.hasArcs, 0);
        const CPolyVertex3d& first = line.vertices.front();
        // The arc's own end vertices are compared exactly: they are kept as given, and only the
        // points between them are computed.
        EXPECT_EQ(first.x, -100.0);
        EXPECT_EQ(first.z, 0.0);
        const std::size_t n = line.vertices.size();
        EXPECT_EQ(line.vertices[n - 2].x, 100.0);
        EXPECT_EQ(line.vertices[n - 2].z, 10.0);
        EXPECT_EQ(line.vertices[n - 1].y, 50.0);
        // The bounds skip the first vertex and the last two, leaving only the points made by
        // flattening.
        for (std::size_t i = 1; i + 2 < n; ++i) {
            SCOPED_TRACE(i);
            const CPolyVertex3d& v = line.vertices[i];
            EXPECT_NEAR(std::hypot(v.x, v.y), 100.0, 1e-9);
            // A positive bulge runs counter-clockwise: west to east below the chord.
            EXPECT_LT(v.y * bulge, 0.0);
            // The height of the point's projection on the chord: 5 at the arc's middle.
            EXPECT_NEAR(v.z, (v.x + 100.0) / 20.0, 1e-9);
            EXPECT_EQ(v.bulge, 0.0);
        }
    }

    // The closing arc of a closed polyline is flattened; a level one keeps its
    // height.
    CPolyline3d ring = Make3d({{0, 0, 2}, {10, 0, 2, 1}}, 1);
    ring.FlattenArcs();
    ASSERT_GT(ring.count, 4);
    for (const CPolyVertex3d& v : ring.vertices)
        EXPECT_EQ(v.z, 2.0);

    // Nothing unless has-arcs is raised; a too short arc becomes its chord.
    CPolyline3d noted = Make3d({{0, 0, 0}, {1, 0, 0}});
    // Writing the bulge straight into the vertex bypasses AddVertex, so hasArcs stays 0 and
    // FlattenArcs leaves the bulge alone.
    noted.vertices[0].bulge = 1.0;
    noted.FlattenArcs();
    EXPECT_EQ(noted.vertices[0].bulge, 1.0);
    CPolyline3d tiny = Make3d({{0, 0, 0, 1.0}, {0.00005, 0, 1}});
    tiny.FlattenArcs();
    ExpectVertices3d(tiny, {{0, 0, 0}, {0.00005, 0, 1}});
}

TEST(Polyline3dShape, TransformByRowsOrColumns) {
    // A quarter turn about z.
    CPolyline3d rows = Make3d({{1, 0, 5, 0.3}});
    // By rows, x = 0*1 - 1*0 + 0*5 = 0 and y = 1*1 + 0*0 + 0*5 = 1. The bulge is not touched.
    rows.Transform(0, -1, 0, 1, 0, 0, 0, 0, 1, 1);
    ExpectVertices3d(rows, {{0, 1, 5, 0.3}});

    CPolyline3d columns = Make3d({{1, 0, 5}});
    // By columns the same nine numbers act as the transposed matrix, which turns the other way: y
    // = -1*1 + 0*0 + 0*5 = -1.
    columns.Transform(0, -1, 0, 1, 0, 0, 0, 0, 1, 0);
    ExpectVertices3d(columns, {{0, -1, 5}});

    CPolyline3d mixed = Make3d({{1, 2, 3}});
    // A last argument of 2 is treated like 0, by columns: x = 1*1 + 4*2 + 7*3 = 30. By rows it
    // would have been 14.
    mixed.Transform(1, 2, 3, 4, 5, 6, 7, 8, 9, 2);
    ExpectVertices3d(mixed, {{30, 36, 42}});
}

TEST(Polyline3dDraw, ClosedRingDropsItsRepeatedEnd) {
    struct Case {
        const char* name;
        std::vector<V3> vertices;
        int closed;
        int drawn;
    };
    // On a closed line an end within tolerance of the start is left out, as the closing segment
    // already returns there. What remains needs at least two vertices: the two equal ones shrink
    // to one, and nothing is drawn.
    const std::vector<Case> cases = {
        {"closed with a repeated end", {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 0, 1.0000005}}, 1, 3},
        {"open with a repeated end", {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 0, 1}}, 0, 4},
        {"closed, the end at another height", {{0, 0, 1}, {1, 0, 2}, {0, 0, 2}}, 1, 3},
        {"two equal vertices", {{0, 0, 0}, {0, 0, 0.0000005}}, 1, 0},
        {"one vertex", {{3, 3, 3}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPolyline3d line = Make3d(c.vertices, c.closed);
        // A bulge is planted on every line so that the zero expected below shows Draw suppressing
        // it.
        line.vertices[0].bulge = 0.5;
        Polyline3dRecorder drawing;
        line.Draw(drawing);
        if (c.drawn == 0) {
            EXPECT_TRUE(drawing.polylines.empty());
            continue;
        }
        ASSERT_EQ(drawing.polylines.size(), 1u);
        const RecordingBuilder::Polyline& drawn = drawing.polylines[0];
        EXPECT_FALSE(drawn.lightweight);
        EXPECT_EQ(drawn.closed, c.closed);
        EXPECT_EQ(drawing.is3D, std::vector<int>{1});
        ASSERT_EQ(drawn.vertices.size(), static_cast<std::size_t>(c.drawn));
        EXPECT_EQ(drawing.vertexFlags, std::vector<int>(static_cast<std::size_t>(c.drawn), 32));
        for (std::size_t i = 0; i < drawn.vertices.size(); ++i) {
            // The same index fits both lists because only the last vertex can be missing. Heights
            // are compared exactly, so they pass through unaltered.
            EXPECT_EQ(drawn.vertices[i].z, c.vertices[i].z);
            EXPECT_EQ(drawn.vertices[i].bulge, 0.0) << "bulges are not drawn";
        }
    }
}

} // namespace
} // namespace sorvan::plugin
