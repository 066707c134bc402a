/*
 * Computes crossings of lines, circles and arcs in the plane. The arc functions first solve for
 * the full circle with LineCircleIntersect or CircleCircleIntersect, then hand the candidates to
 * keepOnCurves, which drops those outside the arcs and orders the rest. The tolerances inside are
 * absolute and do not grow with the coordinates. Callers should read only as many points as the
 * returned count, since an output beyond it may be unwritten or hold a rejected candidate.
 */
#include "Intersections.h"

#include "ArcRange.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

// Keeps the candidates that lie on the arc(s), in their order along `arc`.
template <typename OnCurves>
int keepOnCurves(int count, const Arc& arc, const Point2D& x1, const Point2D& x2, OnCurves onCurves,
                 Point2D& o1, Point2D& o2) {
    if (count == 1) {
        if (!onCurves(x1))
            return 0;
        o1 = x1;
        return 1;
    }
    if (count != 2)
        return 0;
    const bool first = onCurves(x1);
    const bool second = onCurves(x2);
    if (first && second) {
        const double a1 = Angle2DPoints(arc.centre, x1);
        const double a2 = Angle2DPoints(arc.centre, x2);
        const bool inOrder = ComesFirstOnArc(arc, a1, a2);
        o1 = inOrder ? x1 : x2;
        o2 = inOrder ? x2 : x1;
        return 2;
    }
    if (first || second) {
        o1 = first ? x1 : x2;
        return 1;
    }
    return 0;
}

bool directionOnArc(const Arc& arc, const Point2D& point) {
    return DirectionOnArc(arc, Angle2DPoints(arc.centre, point));
}

} // namespace

int LineLineIntersect(const Point2D& a, const Point2D& b, const Point2D& g, const Point2D& h,
                      double t, bool onSegment, Point2D& x) {
    // The cross product of the two directions: zero for parallel lines, and also when A equals B
    // or G equals H, so these cases give no crossing.
    const double den = (h.y - g.y) * (b.x - a.x) - (h.x - g.x) * (b.y - a.y);
    if (std::fabs(den) <= 1e-10)
        return 0;
    const double u = ((a.y - g.y) * (h.x - g.x) - (a.x - g.x) * (h.y - g.y)) / den;
    x = {a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)};
    if (!onSegment)
        return 1;
    const double v = ((a.y - g.y) * (b.x - a.x) - (a.x - g.x) * (b.y - a.y)) / den;
    const double lengthAB = Distance2DPoints(a, b);
    const double lengthGH = Distance2DPoints(g, h);
    // t is a distance while u and v are fractions of their segments, so it is divided by each
    // length: t 0.5 on a segment of length 10 admits u between -0.05 and 1.05, both ends excluded.
    const double tu = lengthAB == 0.0 ? t : t / lengthAB;
    const double tv = lengthGH == 0.0 ? t : t / lengthGH;
    return -tu < u && u < 1.0 + tu && -tv < v && v < 1.0 + tv ? 1 : 0;
}

int LineCircleIntersect(const Point2D& a, const Point2D& b, const Point2D& centre, double radius,
                        bool onSegment, Point2D& x1, Point2D& x2) {
    const Point2D dv{b.x - a.x, b.y - a.y};
    const double g = dv.x * dv.x + dv.y * dv.y;
    // A and B practically coincide and give no direction, so A itself is the one crossing if it
    // lies on the circle.
    if (g <= 1e-8) {
        if (std::fabs(Distance2DPoints(a, centre) - radius) > 1e-8)
            return 0;
        x1 = a;
        return 1;
    }
    // Putting A + u (B - A) into the circle's equation gives a quadratic in u with g and h as its
    // first two coefficients. For A (0,0), B (10,0), centre (5,0) and radius 3, g is 100, h is
    // -100 and disc is 3600, so u1 is 0.8 and u2 is 0.2.
    const double h = 2.0 * ((a.y - centre.y) * dv.y + (a.x - centre.x) * dv.x);
    const double disc =
        h * h - 4.0 * g *
                    (centre.y * centre.y + centre.x * centre.x + a.x * a.x + a.y * a.y -
                     2.0 * (centre.y * a.y + centre.x * a.x) - radius * radius);
    if (disc < -1e-8)
        return 0;
    const auto along = [&](double u) { return Point2D{a.x + u * dv.x, a.y + u * dv.y}; };
    const auto onLine = [&](double u) { return !onSegment || (0.0 <= u && u <= 1.0); };
    if (std::fabs(disc) <= 1e-8) {
        const double u = -h / (2.0 * g);
        x1 = along(u);
        return onLine(u) ? 1 : 0;
    }
    const double root = std::sqrt(disc);
    const double u1 = (root - h) / (2.0 * g);
    const double u2 = (-h - root) / (2.0 * g);
    x1 = along(u1);
    x2 = along(u2);
    const bool first = onLine(u1);
    const bool second = onLine(u2);
    // A single remaining crossing has to stand in x1, because with a count of 1 keepOnCurves looks
    // at x1 alone.
    if (second && !first)
        x1 = x2;
    return (first ? 1 : 0) + (second ? 1 : 0);
}

int SegmentArcIntersect(const Point2D& p1, const Point2D& p2, const Arc& arc, bool onSegment,
                        Point2D& o1, Point2D& o2) {
    Point2D x1;
    Point2D x2;
    const int count = LineCircleIntersect(p1, p2, arc.centre, arc.radius, onSegment, x1, x2);
    return keepOnCurves(
        count, arc, x1, x2, [&](const Point2D& x) { return directionOnArc(arc, x); }, o1, o2);
}

int CircleCircleIntersect(const Point2D& c1, double r1, const Point2D& c2, double r2, Point2D& x1,
                          Point2D& x2) {
    const double d = Distance2DPoints(c1, c2);
    // Tested before the range check below, because rounding can leave d just above r1 + r2 for
    // touching circles, which would then count as apart.
    if (std::fabs(d - (r1 + r2)) <= 1e-12) {
        const double towards = Angle2DPoints(c1, c2);
        x1 = {c1.x + r1 * std::cos(towards), c1.y + r1 * std::sin(towards)};
        return 1;
    }
    if (d > r1 + r2 || d < std::fabs(r1 - r2) || d == 0.0)
        return 0;
    const double dx = c2.x - c1.x;
    const double dy = c2.y - c1.y;
    // The distance from c1 along the centre line to the chord through both crossings; k is half
    // that chord. Radii 5 and 5 with d 6 give a 3 and k 4, so centres (0,0) and (6,0) cross at
    // (3,4) and (3,-4).
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    // Circles touching from inside can leave a rounding error below zero here.
    const double k = std::sqrt(std::fmax(r1 * r1 - a * a, 0.0));
    x1 = {c1.x + (a * dx - k * dy) / d, c1.y + (a * dy + k * dx) / d};
    x2 = {c1.x + (a * dx + k * dy) / d, c1.y + (a * dy - k * dx) / d};
    return 2;
}

int ArcArcIntersect(const Arc& arc1, const Arc& arc2, Point2D& o1, Point2D& o2) {
    Point2D x1;
    Point2D x2;
    const int count =
        CircleCircleIntersect(arc1.centre, arc1.radius, arc2.centre, arc2.radius, x1, x2);
    return keepOnCurves(
        count, arc1, x1, x2,
        [&](const Point2D& x) { return directionOnArc(arc1, x) && directionOnArc(arc2, x); }, o1,
        o2);
}

} // namespace sorvan::plugin
