/*
 * Checks the operations that change an alignment's vertex list: inserting a vertex on a segment,
 * reversing, joining two alignments and splitting one. A case builds its alignments from vertex
 * tables, runs the operation and compares the result with a second table through
 * ExpectSameVertices. Join and SplitAt also change their second alignment: a join empties it, a
 * split overwrites it. The tests therefore work on copies and look at both sides afterwards.
 * Refused operations are checked as closely as successful ones, since callers rely on the inputs
 * staying as they were.
 */
#include "Alignment.h"

#include "AlignmentFixtures.h"
#include "GeometryExpect.h"
#include "PlaneAngles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sorvan::plugin;

namespace {

// Compares coordinates, bulge and point name only; closed, flat, layer and colour need their own
// checks in the caller. The count is asserted first because the loop indexes both lists by it. A
// failed ASSERT leaves just this helper, so the calling test runs on.
void ExpectSameVertices(const CAlignment& actual, const CAlignment& expected) {
    ASSERT_EQ(actual.VertexCount(), expected.VertexCount());
    for (int i = 0; i < actual.VertexCount(); ++i) {
        SCOPED_TRACE(i);
        const CAlignmentVertex& a = actual.vertices[static_cast<std::size_t>(i)];
        const CAlignmentVertex& e = expected.vertices[static_cast<std::size_t>(i)];
        EXPECT_NEAR(a.x, e.x, 1e-9);
        EXPECT_NEAR(a.y, e.y, 1e-9);
        EXPECT_NEAR(a.z, e.z, 1e-9);
        EXPECT_NEAR(a.bulge, e.bulge, 1e-12);
        EXPECT_EQ(a.pointName, e.pointName);
    }
}

} // namespace

TEST(AlignmentEditing, InsertVertexAtPointSplitsTheFirstSegmentHoldingIt) {
    CAlignment straight = MakeAlignment({{0, 0, 5}, {10, 0, 5}, {20, 0, 5}});
    // Neither call adds a vertex: (10, 0) is already one, and (10, 1) lies off the line.
    straight.InsertVertexAtPoint({10, 0});
    straight.InsertVertexAtPoint({10, 1});
    EXPECT_EQ(straight.VertexCount(), 3);
    straight.InsertVertexAtPoint({15, 0});
    ASSERT_EQ(straight.VertexCount(), 4);
    EXPECT_EQ(straight.vertices[2].x, 15.0);
    // A new vertex has no level of its own.
    EXPECT_EQ(straight.vertices[2].z, 0.0);

    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        // A quarter circle about the origin from (10, 0) to (0, 10 sign).
        CAlignment quarter = MakeAlignment({{10, 0, 0, sign * kQuarterBulge}, {0, 10 * sign, 0}});
        // The middle of the arc, about (7.07, 7.07) for the positive sign. Halving the 90 degree
        // sweep gives two arcs of 45 degrees, both with the original sign, and the length stays 10
        // * pi / 2 = 5 pi.
        const double h = 10 / std::sqrt(2.0);
        quarter.InsertVertexAtPoint({h, sign * h});
        ASSERT_EQ(quarter.VertexCount(), 3);
        EXPECT_NEAR(quarter.vertices[0].bulge, sign * kEighthBulge, 1e-12);
        EXPECT_NEAR(quarter.vertices[1].bulge, sign * kEighthBulge, 1e-12);
        EXPECT_NEAR(quarter.Length2D(), 5 * kPi, 1e-9);
    }

    // On a closed alignment the closing segment is tried first and its point
    // goes to the end of the list.
    CAlignment square = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1);
    // (0, 5) lies on the side from vertex 3 back to vertex 0, so the new vertex becomes index 4
    // and the existing indices do not move.
    square.InsertVertexAtPoint({0, 5});
    ASSERT_EQ(square.VertexCount(), 5);
    EXPECT_TRUE(Near(square.vertices[4].plan(), {0, 5}));
}

TEST(AlignmentEditing, ReverseTwiceRestoresTheAlignment) {
    for (int closed : {0, 1}) {
        SCOPED_TRACE(closed);
        // The last vertex has a bulge of 0.75 even in the open case, where no segment uses it.
        // ExpectSameVertices compares it too, so two reversals must bring it back to the same
        // vertex.
        CAlignment a = MakeAlignment(
            {{0, 0, 1, 0.5}, {10, 0, 2, 0}, {10, 10, 3, -0.25}, {0, 10, 4, 0.75}}, closed);
        a.vertices[1].pointName = u"P1";
        const CAlignment original = a;
        a.Reverse();
        // With four vertices, old index i moves to 3 - i, so the name set on vertex 1 is found on
        // vertex 2.
        EXPECT_EQ(a.vertices[2].pointName, u"P1");
        EXPECT_NEAR(a.Length2D(), original.Length2D(), 1e-9);
        // The arc from vertex 0 to 1 now runs from the last vertex but one.
        EXPECT_EQ(a.vertices[2].bulge, -0.5);
        a.Reverse();
        ExpectSameVertices(a, original);
    }
}

TEST(AlignmentEditing, JoinAtEachCommonEnd) {
    const CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}});
    // Each case shares a different pair of ends with a. When other is attached at the end of a, d1
    // and d2 are 0. When it goes in front, d1 is minus the length placed before the old start,
    // about -11.59 for chord 10 and bulge 0.5, and d2 is the old chord less the new one, 10 -
    // 14.14 = -4.14. If other has to be turned round to fit, its bulge changes sign.
    const struct {
        const char* name;
        CAlignment other;
        CAlignment joined;
        double d1;
        double d2;
    } cases[] = {
        {"starts at the end", MakeAlignment({{10, 0, 0, 0.5}, {10, 10, 0}}),
         MakeAlignment({{0, 0, 0}, {10, 0, 0, 0.5}, {10, 10, 0}}), 0, 0},
        {"ends at the end", MakeAlignment({{10, 10, 0, 0.5}, {10, 0, 0}}),
         MakeAlignment({{0, 0, 0}, {10, 0, 0, -0.5}, {10, 10, 0}}), 0, 0},
        {"ends at the start", MakeAlignment({{0, 10, 0, 0.5}, {0, 0, 0}}),
         MakeAlignment({{0, 10, 0, 0.5}, {0, 0, 0}, {10, 0, 0}}), -ArcLengthOf(10, 0.5),
         10 - std::sqrt(200.0)},
        {"starts at the start", MakeAlignment({{0, 0, 0, 0.5}, {0, 10, 0}}),
         MakeAlignment({{0, 10, 0, -0.5}, {0, 0, 0}, {10, 0, 0}}), -ArcLengthOf(10, 0.5),
         10 - std::sqrt(200.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignment joined = a;
        CAlignment other = c.other;
        // Starting from 7 shows that Join writes both distances itself, including the zeros.
        double d1 = 7;
        double d2 = 7;
        EXPECT_EQ(joined.Join(other, 0, d1, d2), 1);
        ExpectSameVertices(joined, c.joined);
        EXPECT_NEAR(d1, c.d1, 1e-9);
        EXPECT_NEAR(d2, c.d2, 1e-9);
        // A successful join takes the vertices over and leaves the other alignment empty.
        EXPECT_EQ(other.VertexCount(), 0);
        EXPECT_EQ(joined.closed, 0);
    }
}

TEST(AlignmentEditing, JoinMeasuresInSpaceWithTheSlopeFlag) {
    CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}}, 0, 0);
    // Here b ends at the start of a, so it goes in front. With the flag at 1 the levels count: b
    // is sqrt(100 + 100) long, and the joined chord from (0, 10, 10) to (10, 0, 0) is sqrt(300),
    // which makes d2 about -7.32.
    CAlignment b = MakeAlignment({{0, 10, 10}, {0, 0, 0}}, 0, 0);
    double d1 = 0;
    double d2 = 0;
    EXPECT_EQ(a.Join(b, 1, d1, d2), 1);
    EXPECT_NEAR(d1, -std::sqrt(200.0), 1e-12);
    EXPECT_NEAR(d2, 10 - std::sqrt(300.0), 1e-12);
}

TEST(AlignmentEditing, JoinRefusesWhatHasNoCommonEnd) {
    const CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // Sharing a point is not enough. It must be an end of both open alignments, at the same level,
    // and the other one needs at least two vertices.
    const struct {
        const char* name;
        CAlignment other;
    } cases[] = {
        {"inner vertex", MakeAlignment({{10, 0, 0}, {10, 10, 0}})},
        {"apart", MakeAlignment({{30, 0, 0}, {40, 0, 0}})},
        {"another level", MakeAlignment({{20, 0, 1}, {40, 0, 0}})},
        {"one vertex", MakeAlignment({{20, 0, 0}})},
        {"closed", MakeAlignment({{20, 0, 0}, {30, 0, 0}, {30, 5, 0}}, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignment joined = a;
        CAlignment other = c.other;
        double d1 = 7;
        double d2 = 7;
        // A refusal still sets both distances to 0, and neither alignment changes.
        EXPECT_EQ(joined.Join(other, 0, d1, d2), 0);
        EXPECT_EQ(d1, 0.0);
        EXPECT_EQ(d2, 0.0);
        ExpectSameVertices(joined, a);
        ExpectSameVertices(other, c.other);
    }
    // Joining an alignment to itself must be refused: a join that went through empties its
    // argument, which here is also the target.
    CAlignment self = a;
    double d1 = 0;
    double d2 = 0;
    EXPECT_EQ(self.Join(self, 0, d1, d2), 0);
    EXPECT_EQ(self.VertexCount(), 3);
}

TEST(AlignmentEditing, TwoHalvesOfARingJoinIntoAClosedAlignment) {
    // Both halves bulge by 1, so they are half circles of radius 5 that share both ends. After the
    // join the repeated (0, 0) is dropped and closed takes its place, leaving two vertices and a
    // length of 2 * 5 pi.
    CAlignment first = MakeAlignment({{0, 0, 0, 1.0}, {10, 0, 0}});
    CAlignment second = MakeAlignment({{10, 0, 0, 1.0}, {0, 0, 0}});
    double d1 = 0;
    double d2 = 0;
    EXPECT_EQ(first.Join(second, 0, d1, d2), 1);
    EXPECT_EQ(first.closed, 1);
    ExpectSameVertices(first, MakeAlignment({{0, 0, 0, 1.0}, {10, 0, 0, 1.0}}));
    EXPECT_NEAR(first.Length2D(), 10 * kPi, 1e-9);
}

TEST(AlignmentEditing, SplitOnAnArcKeepsTheGeometry) {
    // A half circle below the chord from (0, 0) to (10, 0), then a straight.
    CAlignment a = MakeAlignment({{0, 0, 0, 1.0}, {10, 0, 0}, {20, 0, 0}}, 0, 1);
    a.layer = u"AXIS";
    a.colour = 3;
    const double length = a.Length2D();
    CAlignment second;
    // The vertex at 99 must be gone afterwards, which shows that SplitAt replaces what second
    // held.
    second.Reset(1.0);
    second.AddVertex(99, 99, 99, 0);
    // (5, -5) is the lowest point of the half circle, so the 180 degree sweep falls into two of
    // 90. The level 7 is ignored because the alignment is flat; the new vertices get 0.
    EXPECT_EQ(a.SplitAt({5, -5, 7}, second), 1);
    // The last vertex keeps the bulge it had, unused on an open alignment.
    ExpectSameVertices(a, MakeAlignment({{0, 0, 0, kQuarterBulge}, {5, -5, 0, kQuarterBulge}}));
    ExpectSameVertices(second, MakeAlignment({{5, -5, 0, kQuarterBulge}, {10, 0, 0}, {20, 0, 0}}));
    EXPECT_NEAR(a.Length2D() + second.Length2D(), length, 1e-9);
    EXPECT_EQ(second.layer, u"AXIS");
    EXPECT_EQ(second.colour, 3);
    EXPECT_EQ(second.flat, 1);

    // A 3-D alignment takes the split point's level.
    CAlignment rising = MakeAlignment({{0, 0, 0}, {10, 0, 10}}, 0, 0);
    // second still holds the three vertices of the previous split, and they are replaced here.
    EXPECT_EQ(rising.SplitAt({4, 0, 4}, second), 1);
    EXPECT_EQ(rising.vertices.back().z, 4.0);
    EXPECT_EQ(second.vertices.front().z, 4.0);
}

TEST(AlignmentEditing, SplitAtTheEnds) {
    const CAlignment open = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    const CAlignment ring = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {10, 10, 0, 0.5}}, 1);
    // The table refers to open and ring instead of copying them, so both must outlive it. A split
    // at an end of an open alignment is refused, as is one at vertex 0 of a closed one, while the
    // last vertex of a closed one is accepted because the closing segment still follows it.
    const struct {
        const char* name;
        const CAlignment& alignment;
        Point3D at;
        int result;
    } cases[] = {
        {"start of an open one", open, {0, 0, 0}, 0},
        {"end of an open one", open, {10, 10, 0}, 0},
        {"start of a closed one", ring, {0, 0, 0}, 0},
        {"off the line", open, {5, 5, 0}, 0},
        {"end vertex of a closed one", ring, {10, 10, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignment a = c.alignment;
        CAlignment second = MakeAlignment({{1, 1, 1}, {2, 2, 2}});
        EXPECT_EQ(a.SplitAt(c.at, second), c.result);
        // A refused split keeps the alignment but empties second, so its former content is lost
        // either way.
        if (c.result == 0) {
            ExpectSameVertices(a, c.alignment);
            EXPECT_EQ(second.VertexCount(), 0);
        }
    }
    // Splitting the ring at its last vertex makes the closing arc a part of its own, running from
    // (10, 10) to (0, 0) with bulge 0.5. Both parts come out open.
    CAlignment a = ring;
    CAlignment second;
    ASSERT_EQ(a.SplitAt({10, 10, 0}, second), 1);
    EXPECT_EQ(a.closed, 0);
    EXPECT_EQ(second.closed, 0);
    ExpectSameVertices(a, MakeAlignment({{0, 0, 0}, {10, 0, 0}, {10, 10, 0, 0.5}}));
    ExpectSameVertices(second, MakeAlignment({{10, 10, 0, 0.5}, {0, 0, 0}}));
}
