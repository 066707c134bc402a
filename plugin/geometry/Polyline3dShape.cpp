/*
 * Generates, flattens, transforms and outputs the vertices of a 3-D polyline. MakeEllipse and
 * FlattenArcs empty the list and refill it through AddVertex with zero bulges, so hasArcs ends at
 * 0 and neighbouring repeats merge. Transform moves the vertices in place. Draw passes on
 * positions without bulges, which is why arcs must be flattened before it.
 */
#include "Polyline3d.h"

#include "ArcChords.h"
#include "BulgeArcs.h"
#include "EntityBuilder.h"
#include "MatrixTransform.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"
#include "PlaneScalars.h"
#include "VertexTolerances.h"

#include <array>
#include <cmath>

namespace sorvan::plugin {

namespace {

constexpr double kFullTurnTolerance = 1e-10;
constexpr double kLevelTolerance = 1e-8;
constexpr int kVertexOf3dPolyline = 32;

// The heights of points on the arc of a segment follow its chord: a point
// takes the height of its projection on the chord.
double heightAlongChord(const Point3D& from, const Point3D& to, const Point2D& point) {
    const double chord = PlanDistance3D(from, to);
    const double rise = to.z - from.z;
    // Level ends need no projection, and returning here also avoids 0/0 when both ends coincide.
    if (!(std::fabs(rise) > kLevelTolerance))
        return from.z;
    // The dot product over the chord length is the distance along the chord. From (0,0,0) to
    // (10,0,5), the point (4,2) gives 40/10 = 4 and a height of 4 * 5/10 = 2.
    const double along =
        ((point.x - from.x) * (to.x - from.x) + (point.y - from.y) * (to.y - from.y)) / chord;
    return from.z + along * rise / chord;
}

} // namespace

void CPolyline3d::MakeEllipse(double cx, double cy, double z, double a, double b, double rotation,
                              double start, double end) {
    Clear();
    // Written as negated comparisons so that NaN is refused too; the list then stays empty.
    if (!(a > 0.0) || !(b > 0.0))
        return;
    if (std::fabs(end - start - kTwoPi) <= kFullTurnTolerance)
        closed = 1;
    double step = ArcChordStep(LargerOf(a, b), 0.001, kPi / 12.0);
    // The end is drawn back slightly so that a full turn is normalized as just under two pi, not
    // as exactly two pi.
    const double sweep = NormalizeAngle(end - kFullTurnTolerance - start);
    // Whole steps are counted and then widened to end on the sweep: a sweep of 1.0 with step 0.3
    // gives 3 steps of 0.333. With no whole step, the start point alone is added.
    const double steps = std::floor(std::fabs(sweep / step));
    if (steps > 0.0)
        step = sweep / steps;
    for (double k = 0.0; k <= steps; k += 1.0) {
        const double theta = start + k * step;
        // theta is the true polar angle, not the ellipse parameter. With a = 2 and b = 1 the
        // radius is 2 at angle 0 and 1 at a quarter turn.
        const double radius =
            a * b / std::sqrt(Square(a * std::sin(theta)) + Square(b * std::cos(theta)));
        AddVertex(cx + radius * std::cos(theta + rotation),
                  cy + radius * std::sin(theta + rotation), z, 0.0);
    }
}

void CPolyline3d::FlattenArcs() {
    const std::size_t n = vertices.size();
    if (n < 2 || hasArcs != 1)
        return;
    // Gathered apart, since the old vertices and bulges are read until the last segment is done.
    std::vector<Point3D> points;
    for (std::size_t i = 0; i < n; ++i) {
        const Point3D from = at(i);
        points.push_back(from);
        // The last vertex of an open polyline starts no segment; in a closed one its segment wraps
        // round to vertex 0.
        if (i + 1 == n && !isClosed())
            continue;
        const Point3D to = at((i + 1) % n);
        for (const Point2D& p : ArcInteriorPoints(from.plan(), to.plan(), vertices[i].bulge))
            points.push_back({p.x, p.y, heightAlongChord(from, to, p)});
    }
    Clear();
    for (const Point3D& p : points)
        AddVertex(p.x, p.y, p.z, 0.0);
}

void CPolyline3d::Transform(double m1, double m2, double m3, double m4, double m5, double m6,
                            double m7, double m8, double m9, int order) {
    const std::array<double, 9> matrix = {m1, m2, m3, m4, m5, m6, m7, m8, m9};
    for (CPolyVertex3d& v : vertices) {
        const Point3D moved = ApplyMatrix(matrix, order, {v.x, v.y, v.z});
        v.x = moved.x;
        v.y = moved.y;
        v.z = moved.z;
    }
}

void CPolyline3d::Draw(EntityBuilder& drawing) const {
    std::size_t drawn = vertices.size();
    if (drawn < 2)
        return;
    // A closed polyline does not repeat its first vertex at its end.
    if (isClosed() && SamePoint3D(at(drawn - 1), at(0), kEndsMeet))
        --drawn;
    // Two coincident vertices of a closed polyline leave one here, and nothing has been begun yet.
    if (drawn < 2)
        return;
    drawing.BeginPolyline(layer, linetype, linetypeScale, colour, 0.0, 0.0, 0.0, closed, 1,
                          plinegen, 0);
    for (std::size_t i = 0; i < drawn; ++i)
        drawing.MakeVertex(vertices[i].x, vertices[i].y, vertices[i].z, 0.0, 0.0,
                           kVertexOf3dPolyline);
    drawing.MakeSeqEnd();
}

} // namespace sorvan::plugin
