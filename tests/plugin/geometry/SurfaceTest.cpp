/*
 * Exercises CSurface from adding faces to drawing a section. Most section tests build ground on
 * the plane z = x + y, set a cut line and let the Section helper call MakeSection with a
 * RecordingBuilder, so the drawn polylines can be held against positions worked out by hand. As
 * the level follows from x and y, also for a square moved along x, one check covers the heights.
 * The faces and the cut line must be in place before a Section is constructed, since its
 * constructor does the drawing.
 */
#include "Surface.h"

#include "RecordingBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sorvan::plugin;

namespace {

// A square of two triangles over the plane z = x + y, sharing the diagonal
// (0, 0) - (10, 10), optionally moved along x.
void addSquare(CSurface& surface, double dx = 0.0) {
    // Read before the points go in, this is the index of the first new corner. A second square
    // therefore gets faces over its own points, 4 to 7, and shares none with the first.
    const int n = surface.PointCount();
    surface.AddPoint(dx, 0, dx);
    surface.AddPoint(dx + 10, 0, dx + 10);
    surface.AddPoint(dx + 10, 10, dx + 20);
    surface.AddPoint(dx, 10, dx + 10);
    surface.AddFace(n, n + 1, n + 2, n + 2);
    surface.AddFace(n, n + 2, n + 3, n + 3);
}

void setCutLine(CSurface& surface, std::initializer_list<CPolyVertex3d> vertices, int closed = 0) {
    surface.cutLine.Clear();
    surface.cutLine.closed = closed;
    for (const CPolyVertex3d& v : vertices)
        surface.cutLine.AddVertex(v.x, v.y, v.z, v.bulge);
}

// Draws the section and keeps what it drew.
struct Section {
    RecordingBuilder drawing;
    int result = 0;
    Point3D point;
    // The values 99, 7 and 9 let a test see afterwards whether MakeSection wrote to them.
    int index = 99;
    double toStart = 7.0;
    double toEnd = 9.0;

    explicit Section(CSurface& surface, int locate = 0, Point3D located = {}) : point(located) {
        result = surface.MakeSection(drawing, 0, locate, point, index, toStart, toEnd);
    }
};

void expectOnPlane(const RecordingBuilder::Polyline& polyline) {
    for (const VertexRow& v : polyline.vertices)
        EXPECT_NEAR(v.z, v.x + v.y, 1e-9) << v.x << ", " << v.y;
}

} // namespace

TEST(SurfaceTerrainSurfaceFaces, AddFaceTakesTrianglesAndQuadrilaterals) {
    CSurface surface;
    surface.AddPoint(0, 0, 0);
    surface.AddPoint(10, 0, 0);
    surface.AddPoint(10, 10, 0);
    surface.AddPoint(0, 10, 0);
    surface.AddPoint(5e-7, 0, 0);   // within 1e-6 of point 0
    surface.AddPoint(10, 10, 2e-6); // 2e-6 above point 2
    // A fourth corner at the first or third makes a triangle, but one at the second does not.
    // Height counts in the distance: point 5 differs from point 2 in z alone and is still a corner
    // of its own.
    const struct {
        const char* name;
        std::int32_t a, b, c, d;
        bool triangle;
    } cases[] = {
        {"fourth index repeats the third", 0, 1, 2, 2, true},
        {"fourth index repeats the first", 0, 1, 2, 0, true},
        {"fourth corner within 1e-6 of the first", 0, 1, 2, 4, true},
        {"fourth corner 2e-6 from the third", 0, 1, 2, 5, false},
        {"fourth index repeats the second", 0, 1, 2, 1, false},
        {"four corners", 0, 1, 2, 3, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(surface.AddFace(t.a, t.b, t.c, t.d));
        const SurfaceFace& face = surface.Faces().back();
        EXPECT_EQ(face.isTriangle(), t.triangle);
        // A triangle's stored d is c even where the caller gave another index: 0, 1, 2, 4 is kept
        // as 0, 1, 2, 2.
        EXPECT_EQ(face.d, t.triangle ? t.c : t.d);
    }
}

TEST(SurfaceTerrainSurfaceFaces, AddFaceRefusesIndicesOfNoPoint) {
    CSurface surface;
    // The points lie on a parabola with no three in line, so the shape of a face gives no reason
    // to refuse it.
    for (int i = 0; i < 4; ++i)
        surface.AddPoint(i, i * i, 0);
    const std::int32_t bad[] = {-1, 4, std::numeric_limits<std::int32_t>::max(),
                                std::numeric_limits<std::int32_t>::min()};
    for (const std::int32_t index : bad) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(surface.AddFace(index, 1, 2, 3));
        EXPECT_FALSE(surface.AddFace(0, index, 2, 3));
        EXPECT_FALSE(surface.AddFace(0, 1, index, 3));
        EXPECT_FALSE(surface.AddFace(0, 1, 2, index));
    }
    EXPECT_EQ(surface.FaceCount(), 0);
    EXPECT_TRUE(surface.AddFace(0, 1, 2, 3));
    EXPECT_EQ(surface.FaceCount(), 1);
}

TEST(SurfaceTerrainSurfaceFaces, ClearEmptiesEverything) {
    CSurface surface;
    addSquare(surface);
    setCutLine(surface, {{1, 5, 0, 0}, {9, 5, 0, 0}});
    surface.cutLine.layer = u"GROUND";
    Section before(surface);
    ASSERT_EQ(before.result, 1);
    surface.Clear();
    EXPECT_EQ(surface.PointCount(), 0);
    EXPECT_EQ(surface.FaceCount(), 0);
    EXPECT_TRUE(surface.Pieces().empty());
    EXPECT_TRUE(surface.cutLine.vertices.empty());
    EXPECT_TRUE(surface.cutLine.layer.empty());
    EXPECT_EQ(surface.cutLine.colour, 256);
    // A surface built again is cut through a fresh index.
    addSquare(surface, 100);
    // The new square spans x from 100 to 110, so face boxes left over from the first, 0 to 10,
    // would miss it.
    setCutLine(surface, {{101, 5, 0, 0}, {109, 5, 0, 0}});
    Section after(surface);
    ASSERT_EQ(after.result, 1);
    ASSERT_EQ(after.drawing.polylines.size(), 1u);
    expectOnPlane(after.drawing.polylines[0]);
}

TEST(SurfaceTerrainSurfaceSection, CrossesASharedEdgeAtTheFacesLevels) {
    CSurface surface;
    addSquare(surface);
    // The layer is set before setCutLine, so cutLine.Clear has to keep it for the last check to
    // hold, whereas surface.Clear empties it.
    surface.cutLine.layer = u"GROUND";
    setCutLine(surface, {{1, 5, 0, 0}, {9, 5, 0, 0}});
    Section section(surface);
    EXPECT_EQ(section.result, 1);
    ASSERT_EQ(section.drawing.polylines.size(), 1u);
    const auto& line = section.drawing.polylines[0];
    EXPECT_EQ(line.closed, 0);
    // The vertices are (1, 5, 6), (5, 5, 10) and (9, 5, 14). The middle one stays although the
    // line is straight, because two separate faces meet there.
    ASSERT_EQ(line.vertices.size(), 3u);
    EXPECT_DOUBLE_EQ(line.vertices[0].x, 1);
    EXPECT_NEAR(line.vertices[1].x, 5, 1e-12);
    EXPECT_DOUBLE_EQ(line.vertices[2].x, 9);
    expectOnPlane(line);
    // The cut line itself is left as it was.
    EXPECT_EQ(surface.cutLine.vertices.size(), 2u);
    EXPECT_EQ(surface.cutLine.layer, u"GROUND");
}

TEST(SurfaceTerrainSurfaceSection, AlongASharedEdgeGivesOnePiece) {
    CSurface surface;
    addSquare(surface);
    setCutLine(surface, {{1, 1, 0, 0}, {9, 9, 0, 0}});
    Section section(surface);
    // The diagonal is an edge of both triangles, so the stretch from (1, 1) to (9, 9) belongs to
    // each, and only one copy may remain.
    EXPECT_EQ(surface.Pieces().size(), 1u);
    ASSERT_EQ(section.drawing.polylines.size(), 1u);
    EXPECT_EQ(section.drawing.polylines[0].vertices.size(), 2u);
    expectOnPlane(section.drawing.polylines[0]);
}

TEST(SurfaceTerrainSurfaceSection, LeavingAndReenteringGivesTwoPolylines) {
    CSurface surface;
    addSquare(surface);
    addSquare(surface, 20);
    // The first square is cut from x = 5 to 10 and the second from 20 to 25. The gap of 10 between
    // them must not be bridged.
    setCutLine(surface, {{5, 2, 0, 0}, {25, 2, 0, 0}});
    Section section(surface);
    ASSERT_EQ(section.drawing.polylines.size(), 2u);
    for (const auto& line : section.drawing.polylines)
        expectOnPlane(line);
    EXPECT_DOUBLE_EQ(section.drawing.polylines[0].vertices.front().x, 5);
    EXPECT_NEAR(section.drawing.polylines[1].vertices.back().x, 25, 1e-12);
}

TEST(SurfaceTerrainSurfaceSection, ClosedCutLineStartsAtItsFirstVertex) {
    CSurface surface;
    addSquare(surface);
    // Only the top and left sides meet the diagonal, so the ring is (3, 2), (8, 2), (8, 7), (7,
    // 7), (3, 7), (3, 3).
    setCutLine(surface, {{3, 2, 0, 0}, {8, 2, 0, 0}, {8, 7, 0, 0}, {3, 7, 0, 0}}, 1);
    Section section(surface);
    ASSERT_EQ(section.drawing.polylines.size(), 1u);
    const auto& ring = section.drawing.polylines[0];
    EXPECT_EQ(ring.closed, 1);
    // The four corners and the two crossings of the diagonal, none repeated.
    ASSERT_EQ(ring.vertices.size(), 6u);
    EXPECT_DOUBLE_EQ(ring.vertices[0].x, 3);
    EXPECT_DOUBLE_EQ(ring.vertices[0].y, 2);
    expectOnPlane(ring);
}

TEST(SurfaceTerrainSurfaceSection, TurningBackOverItselfGivesOnePolyline) {
    // The way back repeats pieces in reverse and ends inside one of them.
    CSurface surface;
    addSquare(surface);
    // The way out gives pieces from 1 to 5 and 5 to 9, the way back from 9 to 5 and 5 to 4. The
    // last lies inside the first, so the vertices left are at 1, 5 and 9.
    setCutLine(surface, {{1, 5, 0, 0}, {9, 5, 0, 0}, {4, 5, 0, 0}});
    Section section(surface);
    ASSERT_EQ(section.drawing.polylines.size(), 1u);
    EXPECT_EQ(section.drawing.polylines[0].vertices.size(), 3u);
}

TEST(SurfaceTerrainSurfaceSection, QuadrilateralHalvesJoinWhenStraight) {
    // At y = 5 both diagonals of the quadrilateral are crossed at x = 5, so the counts do not
    // depend on which one splits it. With the far corner at 20 the four corners share a plane and
    // the halves merge; at 26 the slope changes and two pieces stay.
    const struct {
        const char* name;
        double farCornerZ;
        std::size_t pieces;
    } cases[] = {
        {"plane", 20.0, 1},
        {"bent along the diagonal", 26.0, 2},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        CSurface surface;
        surface.AddPoint(0, 0, 0);
        surface.AddPoint(10, 0, 10);
        surface.AddPoint(10, 10, t.farCornerZ);
        surface.AddPoint(0, 10, 10);
        ASSERT_TRUE(surface.AddFace(0, 1, 2, 3));
        setCutLine(surface, {{1, 5, 0, 0}, {9, 5, 0, 0}});
        Section section(surface);
        EXPECT_EQ(surface.Pieces().size(), t.pieces);
        ASSERT_EQ(section.drawing.polylines.size(), 1u);
        EXPECT_EQ(section.drawing.polylines[0].vertices.size(), t.pieces + 1);
    }
}

TEST(SurfaceTerrainSurfaceSection, LocatesTheStation) {
    CSurface surface;
    addSquare(surface);
    setCutLine(surface, {{1, 5, 0, 0}, {3, 5, 0, 0}, {9, 5, 0, 0}});
    // The station's level becomes 3 + 5 = 8. Distances are measured in plan, 3 - 1 = 2 and 9 - 3 =
    // 6, not along the slope, where the second would be about 8.49.
    Section inside(surface, 1, {3, 5, 100});
    EXPECT_EQ(inside.result, 1);
    EXPECT_EQ(inside.index, 1);
    EXPECT_DOUBLE_EQ(inside.point.z, 8);
    EXPECT_DOUBLE_EQ(inside.toStart, 2);
    EXPECT_DOUBLE_EQ(inside.toEnd, 6);

    setCutLine(surface, {{-20, 5, 0, 0}, {-15, 5, 0, 0}, {-10, 5, 0, 0}});
    // With nothing drawn the index still goes from 99 to -1, while the level and the distances
    // keep the caller's values.
    Section outside(surface, 1, {-15, 5, 100});
    EXPECT_EQ(outside.result, 0);
    EXPECT_EQ(outside.index, -1);
    EXPECT_EQ(outside.point.z, 100);
    EXPECT_EQ(outside.toStart, 7.0);
    EXPECT_EQ(outside.toEnd, 9.0);

    // A section that misses the station keeps the caller's distances too.
    setCutLine(surface, {{1, 5, 0, 0}, {9, 5, 0, 0}});
    Section missed(surface, 1, {3, 6, 100});
    EXPECT_EQ(missed.result, 1);
    EXPECT_EQ(missed.index, -1);
    EXPECT_EQ(missed.toStart, 7.0);
}

TEST(SurfaceTerrainSurfaceSection, ArcsAreCutAlongTheirChords) {
    CSurface surface;
    addSquare(surface);
    // A bulge is the tangent of a quarter of the swept angle, so 1e-6 sweeps about 4e-6 radians
    // and the arc is cut like a straight line. The second arc is a half circle over a chord of
    // only 8e-5.
    const struct {
        const char* name;
        CPolyVertex3d start, end;
        std::size_t vertices;
    } cases[] = {
        {"sweep below one chord step", {1, 5, 0, 1e-6}, {9, 5, 0, 0}, 3},
        {"chord too short for an arc", {3, 5, 0, 1}, {3.00008, 5, 0, 0}, 2},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        setCutLine(surface, {t.start, t.end});
        Section section(surface);
        ASSERT_EQ(section.drawing.polylines.size(), 1u);
        const auto& line = section.drawing.polylines[0];
        ASSERT_EQ(line.vertices.size(), t.vertices);
        EXPECT_DOUBLE_EQ(line.vertices.front().x, t.start.x);
        EXPECT_NEAR(line.vertices.back().x, t.end.x, 1e-6);
        EXPECT_NEAR(line.vertices.back().y, t.end.y, 1e-6);
        expectOnPlane(line);
    }

    // A half circle below the middle line: every vertex on the circle or on
    // the diagonal, at the ground's level.
    setCutLine(surface, {{2, 5, 0, 1}, {8, 5, 0, 0}});
    Section half(surface);
    ASSERT_EQ(half.drawing.polylines.size(), 1u);
    const auto& arc = half.drawing.polylines[0];
    EXPECT_GT(arc.vertices.size(), 10u);
    for (const VertexRow& v : arc.vertices) {
        EXPECT_LE(v.y, 5.0);
        // Chord ends lie on the circle, but the diagonal is met partway along a chord, near (2.88,
        // 2.88), slightly inside it.
        const bool onCircle = std::fabs(std::hypot(v.x - 5, v.y - 5) - 3) < 1e-9;
        EXPECT_TRUE(onCircle || std::fabs(v.x - v.y) < 1e-9) << v.x << ", " << v.y;
    }
    expectOnPlane(arc);
}

TEST(SurfaceTerrainSurfaceSection, ProgressMeterOnlyWhenAsked) {
    struct ProgressRecorder : RecordingBuilder {
        int started = -1;
        int steps = 0;
        int ended = 0;
        void ProgressStart(const std::u16string&, int count, int) override { started = count; }
        void ProgressStep() override { ++steps; }
        void ProgressEnd() override { ++ended; }
    };
    CSurface surface;
    addSquare(surface);
    setCutLine(surface, {{1, 5, 0, 0}, {3, 5, 0, 0}, {9, 5, 0, 0}});
    Point3D point;
    int index = 0;
    double toStart = 0;
    double toEnd = 0;
    ProgressRecorder quiet;
    EXPECT_EQ(surface.MakeSection(quiet, 0, 0, point, index, toStart, toEnd), 1);
    EXPECT_EQ(quiet.started, -1);
    EXPECT_EQ(quiet.steps, 0);
    EXPECT_EQ(quiet.ended, 0);
    ProgressRecorder shown;
    EXPECT_EQ(surface.MakeSection(shown, 1, 0, point, index, toStart, toEnd), 1);
    // Two segments give two steps, one fewer than the count passed at the start, so it is
    // ProgressEnd that finishes the meter.
    EXPECT_EQ(shown.started, 3);
    EXPECT_EQ(shown.steps, 2);
    EXPECT_EQ(shown.ended, 1);
}

TEST(SurfaceTerrainSurfaceSection, NothingToCut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CSurface empty;
    setCutLine(empty, {{1, 5, 0, 0}, {9, 5, 0, 0}});
    EXPECT_EQ(Section(empty).result, 0);

    CSurface surface;
    addSquare(surface);
    setCutLine(surface, {{1, 5, 0, 0}});
    EXPECT_EQ(Section(surface).result, 0);
    const struct {
        const char* name;
        CPolyVertex3d start, end;
    } cases[] = {
        {"missing every face", {20, 5, 0, 0}, {30, 5, 0, 0}},
        {"not a number", {nan, 5, 0, 0}, {9, 5, 0, 0}},
        {"infinite", {-inf, 5, 0, 0}, {inf, 5, 0, 0}},
        {"infinite bulge", {1, 5, 0, inf}, {9, 5, 0, 0}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        setCutLine(surface, {t.start, t.end});
        Section section(surface);
        // A cut that draws nothing passes as well; what matters is that no NaN or infinity reaches
        // the x or y of a drawn vertex.
        for (const auto& line : section.drawing.polylines)
            for (const VertexRow& v : line.vertices)
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
}

TEST(SurfaceTerrainSurfaceSection, BadFacesAreCutAsTheyCome) {
    // A face with a corner that is not a number, a flat one and a repeated
    // one beside a good square: the section is the square's.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CSurface surface;
    addSquare(surface);
    surface.AddPoint(nan, 5, 0);
    surface.AddPoint(2, nan, 0);
    // Indices 4 and 5 are the points just added after the square's four. The last face below
    // repeats the square's first, so the stretch from x = 5 to 9 is covered twice and must not add
    // vertices.
    surface.AddFace(0, 4, 5, 5);
    surface.AddFace(0, 1, 4, 2);
    surface.AddFace(0, 0, 1, 1);
    surface.AddFace(0, 1, 2, 2);
    setCutLine(surface, {{1, 5, 0, 0}, {9, 5, 0, 0}});
    Section section(surface);
    ASSERT_EQ(section.drawing.polylines.size(), 1u);
    EXPECT_EQ(section.drawing.polylines[0].vertices.size(), 3u);
    expectOnPlane(section.drawing.polylines[0]);
}
