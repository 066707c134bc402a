#include "Alignment.h"

#include "AlignmentFixtures.h"
#include "PlaneAngles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace sorvan::plugin;

namespace {

struct Station {
    double x;
    double y;
    int index;
    int inserted;
};

void ExpectStations(const CAlignment& a, const std::vector<Station>& expected) {
    ASSERT_EQ(a.stations.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(a.stations[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(a.stations[i].y, expected[i].y, 1e-9);
        EXPECT_EQ(a.stations[i].vertexIndex, expected[i].index);
        EXPECT_EQ(a.stations[i].inserted, expected[i].inserted);
    }
}

} // namespace

TEST(AlignmentStations, MeasureAtIntervalAddsTheEndVertexNotAGeneratedEnd) {
    CAlignment a = MakeAlignment({{0, 0, 0}, {25, 0, 5}});
    EXPECT_EQ(a.MeasureAtInterval(10), 1);
    ExpectStations(a, {{0, 0, 0, 0}, {10, 0, 1, 1}, {20, 0, 2, 1}, {25, 0, 3, 0}});
    EXPECT_EQ(a.stations[1].z, 2.0);

    a = MakeAlignment({{0, 0, 0}, {30, 0, 0}});
    EXPECT_EQ(a.MeasureAtInterval(10), 1);
    ExpectStations(a, {{0, 0, 0, 0}, {10, 0, 1, 1}, {20, 0, 2, 1}, {30, 0, 3, 0}});
}

TEST(AlignmentStations, AVertexOnAMultipleOfTheStepIsTheStation) {
    CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    a.MeasureAtInterval(10);
    ExpectStations(a, {{0, 0, 0, 0}, {10, 0, 1, 0}, {10, 10, 2, 0}});
    // Otherwise the middle vertex is no station, but counts in the indices.
    a = MakeAlignment({{0, 0, 0}, {15, 0, 0}, {15, 15, 0}});
    a.MeasureAtInterval(10);
    ExpectStations(a, {{0, 0, 0, 0}, {10, 0, 1, 1}, {15, 5, 3, 1}, {15, 15, 4, 0}});
    EXPECT_EQ(a.InsertFlaggedStations(), 1);
    ASSERT_EQ(a.VertexCount(), 5);
    for (const CStationPoint& s : a.stations) {
        SCOPED_TRACE(s.vertexIndex);
        EXPECT_NEAR(a.vertices[static_cast<std::size_t>(s.vertexIndex)].x, s.x, 1e-12);
        EXPECT_NEAR(a.vertices[static_cast<std::size_t>(s.vertexIndex)].y, s.y, 1e-12);
    }
}

TEST(AlignmentStations, DivideSegmentsOfAClosedTriangle) {
    CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, 1);
    EXPECT_EQ(a.DivideSegments(2), 1);
    ExpectStations(
        a, {{0, 0, 0, 0}, {5, 0, 1, 1}, {10, 0, 2, 0}, {5, 5, 3, 1}, {0, 10, 4, 0}, {0, 5, 5, 1}});
    EXPECT_EQ(a.InsertFlaggedStations(), 1);
    EXPECT_EQ(a.VertexCount(), 6);
    EXPECT_NEAR(a.vertices[5].y, 5.0, 1e-12);
}

TEST(AlignmentStations, FlaggedStationsGoWhereTheirIndicesSay) {
    CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}});
    // In ascending order; an index beyond the list inserts nothing.
    a.stations = {{5, 0, 1, 1, 1}, {10, 0, 0, 2, 0}, {12, 0, 0, 3, 1}, {30, 0, 0, 9, 1}};
    EXPECT_EQ(a.InsertFlaggedStations(), 1);
    ASSERT_EQ(a.VertexCount(), 4);
    EXPECT_EQ(a.vertices[1].x, 5.0);
    EXPECT_EQ(a.vertices[1].z, 1.0);
    EXPECT_EQ(a.vertices[2].x, 10.0);
    EXPECT_EQ(a.vertices[3].x, 12.0);
    // In any other order, one after the other.
    a.stations = {{7, 0, 0, 2, 1}, {6, 0, 0, 2, 1}, {99, 0, 0, 99, 1}};
    EXPECT_EQ(a.InsertFlaggedStations(), 1);
    ASSERT_EQ(a.VertexCount(), 6);
    EXPECT_EQ(a.vertices[2].x, 6.0);
    EXPECT_EQ(a.vertices[3].x, 7.0);
    a.stations = {{1, 1, 1, 99, 1}, {1, 1, 1, 0, 0}};
    EXPECT_EQ(a.InsertFlaggedStations(), 0);
    EXPECT_EQ(a.VertexCount(), 6);
}

// A half circle of radius 5 from (0, 0) through (5, -5) to (10, 0), cut in
// three: the stations lie on the arc at their distance along it, and each
// piece of the arc split by them keeps its shape, its bulge the tangent of a
// quarter of its own 60 degrees.
TEST(AlignmentStations, StationsOnAnArcLieOnItAndItsPiecesKeepItsShape) {
    const double third = 5.0 * kPi / 3.0;
    const double h = 5.0 * std::sin(kPi / 3.0);
    const double pieceBulge = std::tan(kPi / 12.0);
    const struct {
        const char* name;
        int (*build)(CAlignment&, double);
    } cases[] = {
        {"at an interval", [](CAlignment& a, double step) { return a.MeasureAtInterval(step); }},
        {"by count", [](CAlignment& a, double) { return a.DivideByCount(3); }},
        {"segments divided", [](CAlignment& a, double) { return a.DivideSegments(3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignment a = MakeAlignment({{0, 0, 0, 1}, {10, 0, 6}});
        EXPECT_EQ(c.build(a, third), 1);
        ExpectStations(a, {{0, 0, 0, 0}, {2.5, -h, 1, 1}, {7.5, -h, 2, 1}, {10, 0, 3, 0}});
        EXPECT_NEAR(a.stations[1].z, 2.0, 1e-12) << "the level along the arc";
        EXPECT_EQ(a.InsertFlaggedStations(), 1);
        ASSERT_EQ(a.VertexCount(), 4);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(a.vertices[std::size_t(k)].bulge, pieceBulge, 1e-12);
            EXPECT_NEAR(a.LengthToVertex(k + 1, 0), third * (k + 1), 1e-9);
        }
    }

    // The closing arc of a closed alignment, from (10, 0) over (5, 5) back
    // to (0, 0), halved.
    CAlignment closed = MakeAlignment({{0, 0, 0}, {10, 0, 0, 1}}, 1);
    EXPECT_EQ(closed.DivideSegments(2), 1);
    ExpectStations(closed, {{0, 0, 0, 0}, {5, 0, 1, 1}, {10, 0, 2, 0}, {5, 5, 3, 1}});
    EXPECT_EQ(closed.InsertFlaggedStations(), 1);
    EXPECT_NEAR(closed.vertices[2].bulge, std::tan(kPi / 8.0), 1e-12);
    EXPECT_NEAR(closed.vertices[3].bulge, std::tan(kPi / 8.0), 1e-12);
    EXPECT_NEAR(closed.Length2D(), 10.0 + 5.0 * kPi, 1e-9);

    // Inserted one at a time (indices out of order), each splits the piece
    // it falls on.
    CAlignment one = MakeAlignment({{0, 0, 0, 1}, {10, 0, 0}});
    one.stations = {{7.5, -h, 0, 1, 1}, {2.5, -h, 0, 1, 1}};
    EXPECT_EQ(one.InsertFlaggedStations(), 1);
    ASSERT_EQ(one.VertexCount(), 4);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(one.vertices[std::size_t(k)].bulge, pieceBulge, 1e-12) << k;
}

// A target a rounding short of a vertex is that vertex, so that no inserted
// vertex repeats it; short of the alignment's end it is the end vertex.
TEST(AlignmentStations, ATargetJustShortOfAVertexIsTheVertex) {
    CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    EXPECT_EQ(a.MeasureAtInterval(10.0 - 2e-9), 1);
    ExpectStations(a, {{0, 0, 0, 0}, {10, 0, 1, 0}, {10, 10, 2, 0}});
    EXPECT_EQ(a.InsertFlaggedStations(), 0);
}

TEST(AlignmentStations, DivideByCountOneTakesTheEnds) {
    CAlignment closed = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, 1);
    EXPECT_EQ(closed.DivideByCount(1), 1);
    ExpectStations(closed, {{0, 0, 0, 0}});
    CAlignment open = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
    EXPECT_EQ(open.DivideByCount(1), 1);
    ExpectStations(open, {{0, 0, 0, 0}, {0, 10, 2, 0}});
}

// n parts of the walk along the segments, arcs followed, whatever the length
// scale (the walk is unscaled).
TEST(AlignmentStations, DivideByCountGivesThatManyParts) {
    for (double scale : {1.0, 0.95}) {
        for (int n : {3, 4}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << n << " parts");
            CAlignment a = MakeAlignment({{0, 0, 0, 0.4}, {40, 0, 0}, {100, 0, 0}}, 0, 1, scale);
            const double walk = a.Length2D() / scale;
            EXPECT_EQ(a.DivideByCount(n), 1);
            ASSERT_EQ(a.stations.size(), static_cast<std::size_t>(n + 1));
            EXPECT_EQ(a.stations.back().inserted, 0);
            a.InsertFlaggedStations();
            for (int i = 0; i <= n; ++i)
                EXPECT_NEAR(a.LengthToVertex(a.stations[std::size_t(i)].vertexIndex, 0) / scale,
                            walk * i / n, 1e-9);
        }
    }
    // Parts whose last target lands a rounding short of the end.
    CAlignment a = MakeAlignment({{0, 0, 0}, {0.7, 0, 0}});
    for (int n = 2; n < 200; ++n) {
        a.DivideByCount(n);
        ASSERT_EQ(a.stations.size(), static_cast<std::size_t>(n + 1)) << n;
    }
}

TEST(AlignmentStations, StepsAndCountsThatGiveNoStation) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CAlignment line = MakeAlignment({{0, 0, 0}, {1e6, 0, 0}});
    const struct {
        const char* name;
        CAlignment alignment;
        double step;
    } cases[] = {
        {"zero step", line, 0.0},
        {"negative step", line, -1.0},
        {"step not a number", line, nan},
        {"a billion stations", line, 1e-3},
        {"one vertex", MakeAlignment({{0, 0, 0}}), 1.0},
        {"infinite length", MakeAlignment({{0, 0, 0}, {inf, 0, 0}}), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignment a = c.alignment;
        a.stations.push_back({});
        EXPECT_EQ(a.MeasureAtInterval(c.step), 0);
        EXPECT_TRUE(a.stations.empty());
        EXPECT_EQ(a.InsertFlaggedStations(), 0);
    }
    EXPECT_EQ(line.DivideSegments(0), 0);
    EXPECT_EQ(line.DivideSegments(2000000000), 0);
    EXPECT_EQ(line.DivideByCount(0), 0);
    EXPECT_EQ(line.DivideByCount(2000000000), 0);
    EXPECT_TRUE(line.stations.empty());
    // Coincident vertices: the zero-length segment gives no points.
    CAlignment repeated = MakeAlignment({{0, 0, 0}, {10, 0, 0}});
    repeated.vertices.push_back(repeated.vertices.back());
    EXPECT_EQ(repeated.DivideSegments(2), 1);
    EXPECT_EQ(repeated.stations.size(), 4u);
    EXPECT_EQ(repeated.CollectVertexStations(), 1);
    EXPECT_EQ(repeated.stations.size(), 3u);
}
