/*
 * Checks polyline offsets in two independent ways. Each result is first compared with expected
 * vertices, then points along its segments are measured against the source and must lie at the
 * offset distance. The measuring helpers work out arcs from the bulge themselves, so they do not
 * depend on the code under test. Polylines are built from plain vertex rings and read back into
 * them, and a second test covers input that has no single offset curve.
 */
#include "AcDbPolyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The bulge belongs to the segment that starts at this vertex. It is 0 for a line, otherwise the
// tangent of a quarter of the arc's angle, positive for a counterclockwise arc.
struct OffsetVertex {
    double x = 0;
    double y = 0;
    double bulge = 0;
};
using OffsetRing = std::vector<OffsetVertex>;

// The sweep is signed: negative when the arc runs clockwise from the start angle.
struct OffsetCircle {
    double cx = 0;
    double cy = 0;
    double radius = 0;
    double startAngle = 0;
    double sweep = 0;
};

// Needs two distinct points and a bulge other than 0, since it divides by both the chord and the
// bulge.
OffsetCircle circleOf(const OffsetVertex& s, const OffsetVertex& e) {
    const double chord = std::hypot(e.x - s.x, e.y - s.y);
    const double ux = (e.x - s.x) / chord;
    const double uy = (e.y - s.y) / chord;
    // Signed distance from the middle of the chord to the centre, measured to the left of the
    // direction of travel. From (0,0) to (10,0) with bulge 1 it is 5 * 0 / 2 = 0, so the centre is
    // (5,0), the radius 5 and the sweep half a turn.
    const double h = chord / 2 * (1 - s.bulge * s.bulge) / (2 * s.bulge);
    OffsetCircle c;
    c.cx = (s.x + e.x) / 2 - h * uy;
    c.cy = (s.y + e.y) / 2 + h * ux;
    c.radius = std::hypot(s.x - c.cx, s.y - c.cy);
    c.startAngle = std::atan2(s.y - c.cy, s.x - c.cx);
    c.sweep = 4 * std::atan(s.bulge);
    return c;
}

double distanceToSegment(double px, double py, const OffsetVertex& s, const OffsetVertex& e) {
    if (s.bulge == 0) {
        const double dx = e.x - s.x;
        const double dy = e.y - s.y;
        // The clamp keeps the nearest point on the segment, so beyond an end the distance is
        // measured to that end.
        const double t =
            std::clamp(((px - s.x) * dx + (py - s.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(px - s.x - t * dx, py - s.y - t * dy);
    }
    const OffsetCircle c = circleOf(s, e);
    double turned = std::atan2(py - c.cy, px - c.cx) - c.startAngle;
    // For a clockwise arc the angle is counted the other way, so that it grows along the arc in
    // both cases.
    if (c.sweep < 0) {
        turned = -turned;
    }
    // The difference of two angles can be as low as about minus one full turn. Adding two turns
    // makes it positive, because fmod keeps the sign of its argument.
    turned = std::fmod(turned + 4 * std::numbers::pi, 2 * std::numbers::pi);
    // Within the sweep the nearest point lies on the ray from the centre; outside it, one of the
    // two ends is nearest.
    if (turned <= std::abs(c.sweep)) {
        return std::abs(std::hypot(px - c.cx, py - c.cy) - c.radius);
    }
    return std::min(std::hypot(px - s.x, py - s.y), std::hypot(px - e.x, py - e.y));
}

double distanceToPolyline(double px, double py, const OffsetRing& ring, bool closed) {
    double best = INFINITY;
    // A closed ring has one more segment, from the last vertex back to the first, which the modulo
    // below reaches. The ring must not be empty.
    const std::size_t segments = closed ? ring.size() : ring.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        best = std::min(best, distanceToSegment(px, py, ring[i], ring[(i + 1) % ring.size()]));
    }
    return best;
}

std::unique_ptr<AcDbPolyline> makePolyline(const OffsetRing& ring, bool closed) {
    auto polyline = std::make_unique<AcDbPolyline>(unsigned(ring.size()));
    for (const OffsetVertex& v : ring) {
        const SdkPoint point = {v.x, v.y, 0};
        // Inserting at the current count appends, which keeps the order of the ring.
        polyline->addVertexAt(polyline->numVerts(), point, v.bulge);
    }
    polyline->setClosed(closed);
    return polyline;
}

OffsetRing readBack(const AcDbPolyline& polyline) {
    OffsetRing ring;
    for (unsigned i = 0; i < polyline.numVerts(); ++i) {
        SdkPoint point;
        double bulge = 0;
        EXPECT_EQ(polyline.getPointAt(i, point), eOk);
        EXPECT_EQ(polyline.getBulgeAt(i, bulge), eOk);
        ring.push_back({point[0], point[1], bulge});
    }
    return ring;
}

// The bulge of a quarter circle: four times its arctangent is a quarter turn.
const double eighth = std::tan(std::numbers::pi / 8);
const OffsetRing square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const OffsetRing squareClockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const OffsetRing ell = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
// A 20 by 10 rectangle with corners of radius 1, small enough for an inward offset of 2 to consume
// them.
const OffsetRing rounded = {{1, 0},   {19, 0, eighth}, {20, 1}, {20, 9, eighth},
                            {19, 10}, {1, 10, eighth}, {0, 9},  {0, 1, eighth}};
const OffsetRing corner = {{0, 0}, {10, 0}, {10, 10}};
const OffsetRing semicircle = {{0, 0, 1}, {10, 0}};
// The negative bulge makes a clockwise half circle above the axis, with centre (15,0) and radius
// 5.
const OffsetRing lineThenArc = {{0, 0}, {10, 0, -1}, {20, 0}};

// A NAN bulge in the expected ring means that this bulge is not compared.
struct OffsetCase {
    std::string name;
    OffsetRing source;
    bool closed = false;
    double distance = 0;
    OffsetRing expected;
};

// On an open polyline a positive distance goes to the right of the direction of travel. On a
// closed one it goes inside, whichever way the loop runs, as the two squares show. Arcs keep their
// bulge while their radius changes: growing by 2 takes the corners from radius 1 to 3, while
// shrinking by 2 removes them and the sides meet at (2,2).
TEST(HostPolylineOffset, LinesArcsCornersAndLoopsOnBothSides) {
    // The line moves to y = -1 and the arc shrinks to radius 4 about (15,0). They meet where (x -
    // 15)² + 1 = 16, on the left side at about 11.127.
    const double joinX = 15 - std::sqrt(15.0);
    const std::vector<OffsetCase> cases = {
        {"line right", {{0, 0}, {10, 0}}, false, 2, {{0, -2}, {10, -2}}},
        {"line left", {{0, 0}, {10, 0}}, false, -2, {{0, 2}, {10, 2}}},
        {"convex corner", corner, false, 1, {{0, -1}, {11, -1}, {11, 10}}},
        {"concave corner", corner, false, -1, {{0, 1}, {9, 1}, {9, 10}}},
        {"arc outward", semicircle, false, 1, {{-1, 0, 1}, {11, 0}}},
        {"arc inward", semicircle, false, -1, {{1, 0, 1}, {9, 0}}},
        {"line meets arc", lineThenArc, false, 1, {{0, -1}, {joinX, -1, NAN}, {19, 0}}},
        {"square inside", square, true, 1, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
        {"square outside", square, true, -1, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}},
        {"clockwise square inside", squareClockwise, true, 1, {{1, 1}, {1, 9}, {9, 9}, {9, 1}}},
        {"ell inside", ell, true, 1, {{1, 1}, {9, 1}, {9, 3}, {3, 3}, {3, 9}, {1, 9}}},
        {"ell outside", ell, true, -1, {{-1, -1}, {11, -1}, {11, 5}, {5, 5}, {5, 11}, {-1, 11}}},
        {"collapsing arcs", rounded, true, 2, {{2, 2}, {18, 2}, {18, 8}, {2, 8}}},
        {"growing arcs",
         rounded,
         true,
         -2,
         {{1, -2},
          {19, -2, eighth},
          {22, 1},
          {22, 9, eighth},
          {19, 12},
          {1, 12, eighth},
          {-2, 9},
          {-2, 1, eighth}}},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = makePolyline(c.source, c.closed);
        std::vector<AcDbPolyline*> curves;
        ASSERT_EQ(source->getOffsetCurves(c.distance, curves), eOk);
        ASSERT_EQ(curves.size(), 1u);
        // The caller owns the returned curve, and taking it here frees it even when a later
        // assertion ends the test.
        const std::unique_ptr<AcDbPolyline> curve(curves.front());
        EXPECT_EQ(curve->isClosed(), c.closed);
        const OffsetRing result = readBack(*curve);
        ASSERT_EQ(result.size(), c.expected.size());
        // Vertices are compared by index, so the result must also keep the starting point and
        // direction of the source.
        for (std::size_t i = 0; i < result.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(result[i].x, c.expected[i].x, 1e-9);
            EXPECT_NEAR(result[i].y, c.expected[i].y, 1e-9);
            if (!std::isnan(c.expected[i].bulge)) {
                EXPECT_NEAR(result[i].bulge, c.expected[i].bulge, 1e-9);
            }
        }
        const std::size_t segments = c.closed ? result.size() : result.size() - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const OffsetVertex& s = result[i];
            const OffsetVertex& e = result[(i + 1) % result.size()];
            // The ends are left out because a sharp outer corner lies farther away: (11,-1) is the
            // square root of 2 from (10,0), not 1.
            for (const double t : {0.25, 0.5, 0.75}) {
                double px = s.x + t * (e.x - s.x);
                double py = s.y + t * (e.y - s.y);
                // On an arc the point is found by angle, since a point on the chord would not lie
                // on the curve.
                if (s.bulge != 0) {
                    const OffsetCircle arc = circleOf(s, e);
                    px = arc.cx + arc.radius * std::cos(arc.startAngle + t * arc.sweep);
                    py = arc.cy + arc.radius * std::sin(arc.startAngle + t * arc.sweep);
                }
                SCOPED_TRACE(testing::Message() << "segment " << i << " at " << t);
                // The distance is taken to the whole source, so a piece that comes too close to
                // some other segment fails as well.
                EXPECT_NEAR(distanceToPolyline(px, py, c.source, c.closed), std::abs(c.distance),
                            1e-9);
            }
        }
    }
}

// Unusable arguments and a single vertex give eInvalidInput, while shapes that leave no curve give
// eDegenerateGeometry. A 10 wide square vanishes once the distance passes 5, an arc of radius 5
// cannot shrink by 6, and a loop of two vertices encloses no area.
TEST(HostPolylineOffset, FailsWithoutOneCurve) {
    struct FailingCase {
        std::string name;
        OffsetRing source;
        bool closed = false;
        double distance = 0;
        SdkStatus status = eOk;
    };
    const std::vector<FailingCase> cases = {
        {"zero distance", square, true, 0, eInvalidInput},
        {"not a number", square, true, NAN, eInvalidInput},
        {"one vertex", {{1, 1}}, false, 1, eInvalidInput},
        {"coincident vertices", {{1, 1}, {1, 1}}, false, 1, eDegenerateGeometry},
        {"square shrunk away", square, true, 6, eDegenerateGeometry},
        {"arc through its centre", semicircle, false, -6, eDegenerateGeometry},
        {"flat loop", {{0, 0}, {10, 0}}, true, 1, eDegenerateGeometry},
    };
    for (const FailingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AcDbPolyline*> curves;
        EXPECT_EQ(makePolyline(c.source, c.closed)->getOffsetCurves(c.distance, curves), c.status);
        // After a failure the list stays empty, so the caller has nothing to free.
        EXPECT_TRUE(curves.empty());
    }
}

} // namespace
