/*
 * Checks what an alignment reports about itself, such as lengths, section directions, order along
 * an axis, common vertices and extents, together with drawing, transforming and cleaning its
 * vertex list. Expected values come from simple figures: half circles of radius 5, squares with
 * side 10 and straights with round slopes. A bulge belongs to the segment that starts at its
 * vertex, and a closed alignment has one more segment, from the last vertex to the first. Draw,
 * FlattenArcs, Transform and RemoveDuplicateVertices can change the alignment, so tests that need
 * the earlier state copy it first. The last test runs many of the methods on empty, coincident,
 * infinite and NaN input.
 */
#include "Alignment.h"

#include "AlignmentFixtures.h"
#include "GeometryExpect.h"
#include "PlaneAngles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sorvan::plugin;

TEST(AlignmentMeasure, ResetKeepsOnlyLengthScalesWithinTheRange) {
    // The limits 0.9 and 1.1 are themselves accepted. Anything else, NaN included, gives 1.0
    // instead of an error.
    const struct {
        const char* name;
        double scale;
        double kept;
    } cases[] = {
        {"0.95", 0.95, 0.95},  {"lowest", 0.9, 0.9},
        {"highest", 1.1, 1.1}, {"0.89", 0.89, 1.0},
        {"1.2", 1.2, 1.0},     {"not a number", std::numeric_limits<double>::quiet_NaN(), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignment a = MakeAlignment({{0, 0, 0, 0.5}, {1, 0}});
        // Everything set here must be gone after Reset, so that an alignment can be used again
        // without traces of its former content.
        a.layer = u"AX";
        a.colour = 3;
        a.stations.push_back({});
        a.Reset(c.scale);
        EXPECT_EQ(a.lengthScale, c.kept);
        EXPECT_EQ(a.VertexCount(), 0);
        EXPECT_TRUE(a.stations.empty());
        EXPECT_EQ(a.hasArcs, 0);
        EXPECT_EQ(a.layer, u"");
        EXPECT_EQ(a.colour, 256);
    }
}

TEST(AlignmentMeasure, EveryLengthOfAScaledLineIsScaled) {
    // 100 * 0.95 = 95 for every measure, the chord lengths included, so a caller must not apply
    // the scale a second time.
    const CAlignment a = MakeAlignment({{0, 0, 0}, {100, 0, 0}}, 0, 1, 0.95);
    const struct {
        const char* name;
        double length;
    } lengths[] = {
        {"Length2D", a.Length2D()},
        {"Length3D", a.Length3D()},
        {"LengthToVertex", a.LengthToVertex(1, 0)},
        {"LengthToVertex along the chord", a.LengthToVertex(1, 1)},
        {"SlopeLengthToVertex", a.SlopeLengthToVertex(1, 0)},
        {"SlopeLengthToVertex along the chord", a.SlopeLengthToVertex(1, 1)},
        {"ChordLength2D", a.ChordLength2D()},
        {"ChordLength3D", a.ChordLength3D()},
    };
    for (const auto& l : lengths) {
        SCOPED_TRACE(l.name);
        EXPECT_NEAR(l.length, 95.0, 1e-12);
    }
}

// The repeat's bulge is that of the segment after it: the kept vertex takes it.
TEST(AlignmentMeasure, ARepeatedPointKeepsOneVertexWithTheRepeatsBulge) {
    CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}});
    a.AddVertex(10, 0, 0, 0.5);
    EXPECT_EQ(a.VertexCount(), 2);
    EXPECT_EQ(a.vertices[1].bulge, 0.5);
    EXPECT_EQ(a.hasArcs, 1);
    // Another height is another point.
    a.AddVertex(10, 0, 1, 0);
    EXPECT_EQ(a.VertexCount(), 3);
}

TEST(AlignmentMeasure, LengthsFollowArcsAndSlopes) {
    // A half circle of radius 5, then a straight rising 10 over 10.
    const CAlignment a = MakeAlignment({{0, 0, 0, 1.0}, {10, 0, 0}, {20, 0, 10}}, 0, 0);
    // The half circle is flat and gives 5 pi both times. The straight is 10 long in plan and
    // sqrt(100 + 100) in space.
    EXPECT_NEAR(a.Length2D(), 5 * kPi + 10, 1e-12);
    EXPECT_NEAR(a.Length3D(), 5 * kPi + std::sqrt(200.0), 1e-12);
    EXPECT_NEAR(a.LengthToVertex(1, 0), 5 * kPi, 1e-12);
    EXPECT_EQ(a.LengthToVertex(2, 0), a.Length2D());
    EXPECT_EQ(a.SlopeLengthToVertex(2, 0), a.Length3D());
    // The start and indices outside the list all give 0, so a result of 0 does not tell whether
    // the index was valid.
    for (int k : {0, -1, 3}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(a.LengthToVertex(k, 0), 0.0);
        EXPECT_EQ(a.LengthToVertex(k, 1), 0.0);
        EXPECT_EQ(a.SlopeLengthToVertex(k, 0), 0.0);
    }
    // Along the chord: vertex 1 lies 10 along; its slope length rises on the
    // chord's own slope, not to vertex 1's level.
    EXPECT_NEAR(a.LengthToVertex(1, 1), 10.0, 1e-12);
    // The chord rises 10 over 20, so 10 along it the rise is 5 and the length sqrt(100 + 25),
    // although vertex 1 itself lies at level 0.
    EXPECT_NEAR(a.SlopeLengthToVertex(1, 1), std::sqrt(125.0), 1e-12);

    // A closed alignment adds its closing segment, and has no chord.
    const CAlignment square = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1);
    EXPECT_NEAR(square.Length2D(), 40.0, 1e-12);
    EXPECT_EQ(square.ChordLength2D(), 0.0);
    EXPECT_EQ(square.LengthToVertex(2, 1), 0.0);
    EXPECT_EQ(square.ChordAngle(), 0.0);
}

TEST(AlignmentMeasure, ABackwardVertexLiesBehindTheStartAlongTheChord) {
    const CAlignment a = MakeAlignment({{0, 0, 0}, {-5, 5, 0}, {10, 0, 0}});
    // The foot of (-5, 5) on the chord is at x = -5, before the start, so the distance is
    // negative.
    EXPECT_NEAR(a.LengthToVertex(1, 1), -5.0, 1e-12);
    // Ends that meet in plan: the plan distance.
    const CAlignment loop = MakeAlignment({{0, 0, 0}, {10, 0, 5}, {0, 0, 10}});
    // Start and end share their plan position, so the chord has no slope to follow. The vertex is
    // 10 away in plan, and its level 5 does not count.
    EXPECT_NEAR(loop.SlopeLengthToVertex(1, 1), 10.0, 1e-12);
}

TEST(AlignmentMeasure, SectionDirectionIsTheRightHandBisector) {
    const CAlignment straight = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Travel is along +x, so the right-hand side points to -y, at 270 degrees.
        EXPECT_NEAR(straight.SectionAngleAt(i), 3 * kPi / 2, 1e-12);
    }
    // A quarter circle turning left from +x to +y, then a straight leaving it
    // tangentially: every section is square to the line.
    const CAlignment curve = MakeAlignment({{0, 0, 0, kQuarterBulge}, {10, 10, 0}, {10, 20, 0}});
    EXPECT_NEAR(curve.SectionAngleAt(0), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(curve.SectionAngleAt(1), 0.0, 1e-12);
    EXPECT_NEAR(curve.SectionAngleAt(2), 0.0, 1e-12);
    // At a corner: the bisector on the right of travel.
    const CAlignment corner = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // Arriving at 0 and leaving at 90 degrees, the mean direction is 45. A quarter turn to the
    // right gives -45, returned as 315 degrees: angles are kept from 0 up to 2 pi.
    EXPECT_NEAR(corner.SectionAngleAt(1), 7 * kPi / 4, 1e-12);
    // The first vertex of a closed square looks back along the closing side.
    const CAlignment square = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1);
    // The closing side arrives at 270 degrees and the first side leaves at 0, that is 360. The
    // mean is 315, and its right-hand side is 225 degrees.
    EXPECT_NEAR(square.SectionAngleAt(0), 5 * kPi / 4, 1e-12);
    // An index beyond the list and a single vertex give 0, which is also a real direction, as at
    // vertex 1 of the curve.
    EXPECT_EQ(square.SectionAngleAt(4), 0.0);
    EXPECT_EQ(MakeAlignment({{1, 1, 1}}).SectionAngleAt(0), 0.0);
}

TEST(AlignmentMeasure, CheckMonotonicFindsTheFirstSegmentGoingTheOtherWay) {
    // The first coordinate of each row is its distance along the axis; the names list these. Going
    // down throughout is accepted and sets descending, and equal neighbours such as 5 and 5 do not
    // break the order. Only a change of direction gives 0.
    const struct {
        const char* name;
        std::initializer_list<VertexRow> rows;
        int result;
        int descending;
        Point2D from, to;
    } cases[] = {
        {"0 5 3 8", {{0, 1}, {5, 2}, {3, 3}, {8, 4}}, 0, 0, {5, 2}, {3, 3}},
        {"8 5 3 0", {{8, 1}, {5, 2}, {3, 3}, {0, 4}}, 1, 1, {0, 0}, {0, 0}},
        {"0 5 5 8", {{0, 1}, {5, 2}, {5, 3}, {8, 4}}, 1, 0, {0, 0}, {0, 0}},
        {"one vertex", {{3, 3}}, 1, 0, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignment a = MakeAlignment(c.rows);
        // Starting from (9, 9) shows that both points are also written on success, as (0, 0).
        Point2D from{9, 9};
        Point2D to{9, 9};
        // Along +x from a point behind the line.
        EXPECT_EQ(a.CheckMonotonic({-1, -7}, 0.0, from, to), c.result);
        EXPECT_EQ(a.descending, c.descending);
        EXPECT_TRUE(Near(from, c.from));
        EXPECT_TRUE(Near(to, c.to));
    }
}

TEST(AlignmentMeasure, FindCommonVertexWithinTheTolerance) {
    const CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    const CAlignment exact = MakeAlignment({{5, 5, 0}, {20, 0, 0}});
    const CAlignment near = MakeAlignment({{5, 5, 0}, {10 + 1e-12, 0, 0}});
    int i = 7;
    int j = 7;
    // Vertex 2 of a equals vertex 1 of the other alignment: i belongs to the object called, j to
    // the argument.
    EXPECT_EQ(a.FindCommonVertex(exact, 0.0, i, j), 1);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(j, 1);
    // A difference of 1e-12 is too much for a tolerance of 0. Both indices then become -1, so the
    // values of the earlier call do not linger.
    EXPECT_EQ(a.FindCommonVertex(near, 0.0, i, j), 0);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(j, -1);
    EXPECT_EQ(a.FindCommonVertex(near, 1e-9, i, j), 1);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(a.FindCommonVertex(CAlignment(), 1.0, i, j), 0);
    // FindVertex compares in plan and ignores the level 99, while FindVertexAt3D needs the level
    // to agree as well.
    EXPECT_EQ(a.FindVertex({10, 0, 99}), 1);
    EXPECT_EQ(a.FindVertexAt3D({10, 0, 99}), -1);
}

TEST(AlignmentMeasure, FlattenArcsKeepsTheEndsAndTheCircle) {
    CAlignment a = MakeAlignment({{0, 0, 0, 1.0}, {10, 0, 4}});
    a.FlattenArcs();
    ASSERT_GT(a.VertexCount(), 10);
    EXPECT_EQ(a.hasArcs, 0);
    EXPECT_TRUE(Near(a.vertices.front().plan(), {0, 0}));
    EXPECT_TRUE(Near(a.vertices.back().plan(), {10, 0}));
    EXPECT_EQ(a.vertices.back().z, 4.0);
    for (const CAlignmentVertex& v : a.vertices) {
        // The circle has its centre at (5, 0), and a bulge of 1 runs below the chord, so y must
        // not be positive.
        EXPECT_NEAR(std::hypot(v.x - 5, v.y), 5.0, 1e-9);
        EXPECT_LE(v.y, 1e-12);
        EXPECT_EQ(v.bulge, 0.0);
        // The level rises with the foot on the chord.
        EXPECT_NEAR(v.z, v.x * 0.4, 1e-9);
    }
}

TEST(AlignmentMeasure, ExtentsReachTheQuadrantPointsOfArcs) {
    CAlignment a = MakeAlignment({{-5, 0, 1, 1.0}, {5, 0, 2}});
    a.ComputeExtents();
    // The arc passes through (0, -5), which is no vertex. Extents taken from the vertices alone
    // would stop at y = 0.
    EXPECT_NEAR(a.extentsMin.y, -5.0, 1e-12);
    EXPECT_NEAR(a.extentsMax.y, 0.0, 1e-12);
    EXPECT_EQ(a.extentsMin.x, -5.0);
    EXPECT_EQ(a.extentsMax.x, 5.0);
    EXPECT_EQ(a.extentsMin.z, 1.0);
    EXPECT_EQ(a.extentsMax.z, 2.0);
    // The closing arc of a closed alignment counts as well.
    CAlignment closed = MakeAlignment({{-5, 0, 0}, {5, 0, 0, 1.0}}, 1);
    closed.ComputeExtents();
    EXPECT_NEAR(closed.extentsMax.y, 5.0, 1e-12);
    EXPECT_EQ(closed.extentsMin.y, 0.0);
}

TEST(AlignmentMeasure, DrawDropsARepeatedClosingVertex) {
    CAlignment square =
        MakeAlignment({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, 1);
    RecordingBuilder builder;
    EXPECT_EQ(square.Draw(builder), 1);
    ASSERT_EQ(builder.polylines.size(), 1u);
    EXPECT_TRUE(builder.polylines[0].lightweight);
    EXPECT_EQ(builder.polylines[0].closed, 1);
    EXPECT_EQ(builder.polylines[0].vertices.size(), 4u);
    // Draw removes the repeated vertex from the alignment itself, not just from what is drawn, so
    // indices held by a caller may no longer fit.
    EXPECT_EQ(square.VertexCount(), 4);

    CAlignment single = MakeAlignment({{0, 0, 0}});
    EXPECT_EQ(single.Draw(builder), 0);
    // The builder is shared with the square, so the count stays 1 when the single vertex draws
    // nothing.
    EXPECT_EQ(builder.polylines.size(), 1u);
}

TEST(AlignmentMeasure, AFlatAlignmentIsDrawnAtItsLevelWithItsArcs) {
    CAlignment a = MakeAlignment({{0, 0, 5, 1.0}, {10, 0, 5}, {20, 0, 5}});
    RecordingBuilder builder;
    EXPECT_EQ(a.Draw(builder), 1);
    ASSERT_EQ(builder.polylines.size(), 1u);
    EXPECT_TRUE(builder.polylines[0].lightweight);
    const auto& drawn = builder.polylines[0].vertices;
    ASSERT_EQ(drawn.size(), 3u);
    // A flat alignment hands its bulges on to a lightweight polyline, so arcs remain true arcs.
    EXPECT_EQ(drawn[0].bulge, 1.0);
    for (const VertexRow& v : drawn)
        EXPECT_EQ(v.z, 5.0);
}

TEST(AlignmentMeasure, ADrawn3DAlignmentTakesItsArcsAsChords) {
    CAlignment a = MakeAlignment({{0, 0, 0, 1.0}, {10, 0, 0}, {20, 0, 5}}, 0, 0);
    // Flattened separately from a copy taken before Draw. The coordinates are compared exactly, so
    // drawing and FlattenArcs must produce the same chords.
    CAlignment flattened = a;
    flattened.FlattenArcs();
    RecordingBuilder builder;
    EXPECT_EQ(a.Draw(builder), 1);
    ASSERT_EQ(builder.polylines.size(), 1u);
    const auto& drawn = builder.polylines[0].vertices;
    EXPECT_FALSE(builder.polylines[0].lightweight);
    ASSERT_EQ(drawn.size(), flattened.vertices.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].x, flattened.vertices[i].x);
        EXPECT_EQ(drawn[i].y, flattened.vertices[i].y);
        EXPECT_EQ(drawn[i].z, flattened.vertices[i].z);
        EXPECT_EQ(drawn[i].bulge, 0.0);
    }
}

TEST(AlignmentMeasure, TransformReadsRowsOrColumns) {
    // A quarter turn about z and a doubled height.
    CAlignment rows = MakeAlignment({{1, 2, 3}, {4, 5, 6}}, 0, 1);
    // The last argument 1 means that the nine numbers are read row by row: (1, 2, 3) gives x = -2,
    // y = 1 and z = 2 * 3 = 6. The alignment then no longer counts as flat.
    rows.Transform(0, -1, 0, 1, 0, 0, 0, 0, 2, 1);
    EXPECT_EQ(rows.vertices[0].point().x, -2.0);
    EXPECT_EQ(rows.vertices[0].point().y, 1.0);
    EXPECT_EQ(rows.vertices[0].point().z, 6.0);
    EXPECT_EQ(rows.flat, 0);
    CAlignment columns = MakeAlignment({{1, 2, 3}, {4, 5, 6}});
    // The same matrix listed by columns and read with 0: (4, 5, 6) becomes (-5, 4, 12).
    columns.Transform(0, 1, 0, -1, 0, 0, 0, 0, 2, 0);
    EXPECT_EQ(columns.vertices[1].x, -5.0);
    EXPECT_EQ(columns.vertices[1].y, 4.0);
    EXPECT_EQ(columns.vertices[1].z, 12.0);
}

TEST(AlignmentMeasure, RemoveDuplicateVerticesKeepsTheLaterOfAPair) {
    CAlignment a = MakeAlignment({{0, 0, 0}, {5, 0, 0}, {9, 0, 0}});
    // InsertVertex keeps repeats that AddVertex would merge. The list is then 0, 5, 5, 9, 0 in x,
    // with P2 on the second 5.
    a.InsertVertex(2, {5, 0, 0}, 0.25);
    a.vertices[2].pointName = u"P2";
    a.InsertVertex(4, {0, 0, 0}, 0);
    a.closed = 1;
    a.RemoveDuplicateVertices();
    // Of the two neighbours at 5 the later one stays, with its name and its bulge for the
    // following segment. At the closing pair it is the end of the list that goes, since closed
    // already leads back to vertex 0.
    ASSERT_EQ(a.VertexCount(), 3);
    EXPECT_EQ(a.vertices[1].pointName, u"P2");
    EXPECT_EQ(a.vertices[1].bulge, 0.25);
    EXPECT_EQ(a.vertices[2].x, 9.0);
    EXPECT_EQ(a.EndsMeet(), 0);
}

TEST(AlignmentMeasure, VerticesAreReplacedAndRemovedByIndex) {
    CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(a.EndsMeet(), 1);
    a.SetVertex(2, {20, 0, 0}, 0.5);
    // Index 3 is past the end; the call is ignored and does not append.
    a.SetVertex(3, {30, 0, 0}, 0.5);
    EXPECT_EQ(a.EndsMeet(), 0);
    EXPECT_EQ(a.vertices[2].bulge, 0.5);
    a.RemoveVertex(0);
    a.RemoveVertex(-1);
    // After the first removal just indices 0 and 1 are left, so 2 is out of range and nothing is
    // removed, as with -1.
    a.RemoveVertex(2);
    ASSERT_EQ(a.VertexCount(), 2);
    EXPECT_EQ(a.vertices[0].x, 10.0);
    EXPECT_EQ(a.LastVertexIndex(), 1);
}

// Too few vertices, coincident vertices and coordinates out of every range
// give the "nothing" results, never a crash or a hang.
TEST(AlignmentMeasure, DegenerateAlignmentsMeasureNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Cases that are not measurable must give exact zeros. The others may give any number,
    // infinity or NaN, and only have to come to an end.
    const struct {
        const char* name;
        CAlignment alignment;
        bool measurable;
    } cases[] = {
        {"empty", MakeAlignment({}), false},
        {"one vertex", MakeAlignment({{1, 2, 3, 0.5}}), false},
        {"coincident", MakeAlignment({{1, 2, 3, 0.5}, {1, 2 + 1e-9, 3, 0.5}}), false},
        {"zero chord with a bulge", MakeAlignment({{0, 0, 0, 1.0}, {0, 0, 5}}), true},
        {"huge", MakeAlignment({{-1e300, 0, 0, 0.5}, {1e300, 1e300, 0, 1}, {0, 1e-300, 0}}, 1),
         true},
        {"infinite", MakeAlignment({{0, 0, 0, 0.5}, {inf, 0, 0}, {0, inf, 0}}), true},
        {"not a number", MakeAlignment({{nan, 0, 0, nan}, {1, nan, 0, 0.5}, {2, 2, 2}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignment a = c.alignment;
        if (!c.measurable) {
            EXPECT_EQ(a.Length2D(), 0.0);
            EXPECT_EQ(a.Length3D(), 0.0);
            EXPECT_EQ(a.LengthToVertex(1, 0), 0.0);
            EXPECT_EQ(a.ChordLength2D(), 0.0);
            EXPECT_EQ(a.SectionAngleAt(0), 0.0);
        }
        // Runs from one before the first index to one past the last, so both limits are tried on
        // every case. The results are dropped on purpose, since no particular value is expected.
        for (int i = -1; i <= a.VertexCount(); ++i) {
            a.SectionAngleAt(i);
            a.LengthToVertex(i, 1);
            a.SlopeLengthToVertex(i, 1);
        }
        Point2D from;
        Point2D to;
        a.CheckMonotonic({0, 0}, 1.0, from, to);
        a.ComputeExtents();
        a.RemoveDuplicateVertices();
        RecordingBuilder builder;
        // Draw may remove vertices, so it gets a copy. Setting flat to 0 takes it through the
        // conversion of arcs to chords, which has to cope with infinite and NaN coordinates.
        CAlignment drawn = a;
        drawn.flat = 0;
        const int result = drawn.Draw(builder);
        // The count is read after drawing because repeated vertices may have been dropped; what is
        // left decides whether there was anything to draw.
        EXPECT_EQ(result, drawn.VertexCount() >= 2 ? 1 : 0);
        // Comes last because it replaces the vertices that the earlier calls work on.
        a.FlattenArcs();
    }
}
