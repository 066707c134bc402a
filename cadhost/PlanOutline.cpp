/*
 * Tests plan outlines, made of points, segments, arcs and areas, against a polygon, and maps them
 * by plan transforms. outlineInside asks that every part pass, while outlineCrosses is content
 * with one part that touches the polygon. Both rest on pointInPolygon and segmentsMeet, with a
 * tolerance scaled to the polygon's coordinates. Arc angles are in radians and run
 * counter-clockwise from start to end, and sweepOf turns them into the angle covered. Polygons and
 * areas are corner lists that close from last to first.
 */
#include "PlanOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cadhost {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double Tolerance = 1e-9;

// The turn from start to end, at most a full circle. From 3*pi/2 to pi/2 the difference is -pi,
// which wraps to pi. Equal angles give 0, not a circle.
double sweepOf(const PlanArc& arc) {
    if (arc.end - arc.start >= TwoPi)
        return TwoPi;
    double sweep = std::fmod(arc.end - arc.start, TwoPi);
    if (sweep < 0)
        sweep += TwoPi;
    return sweep;
}

Point2 pointOnArc(const PlanArc& arc, double angle) {
    return {arc.centre.x + arc.radius * std::cos(angle),
            arc.centre.y + arc.radius * std::sin(angle)};
}

bool angleOnArc(const PlanArc& arc, double angle) {
    const double sweep = sweepOf(arc);
    if (sweep >= TwoPi)
        return true;
    // An angle from atan2 lies between -pi and pi while start may lie elsewhere, so the offset
    // from start is what counts. An offset just under a full turn is an angle a hair before start
    // and is accepted.
    double offset = std::fmod(angle - arc.start, TwoPi);
    if (offset < 0)
        offset += TwoPi;
    return offset <= sweep + Tolerance || offset >= TwoPi - Tolerance;
}

std::vector<Point2> arcChain(const PlanArc& arc) {
    const double sweep = sweepOf(arc);
    // About one step per degree: 45.5 degrees give 46 steps and 47 points. Short arcs still get 4
    // steps.
    const int steps =
        std::clamp(static_cast<int>(std::ceil(sweep / (std::numbers::pi / 180))), 4, 360);
    std::vector<Point2> chain;
    for (int i = 0; i <= steps; ++i)
        chain.push_back(pointOnArc(arc, arc.start + sweep * i / steps));
    return chain;
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, 0 when the three are in line.
double cross(const Point2& o, const Point2& a, const Point2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double scaleOf(const std::vector<Point2>& polygon) {
    // Starts at 1, so the tolerance never drops below 1e-9; a coordinate of 500000 raises it to
    // 0.0005.
    double scale = 1;
    for (const Point2& p : polygon)
        scale = std::max({scale, std::abs(p.x), std::abs(p.y)});
    return scale;
}

bool onSegment(const Point2& p, const Point2& a, const Point2& b, double eps) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // The cross product is p's distance from the line times the length, hence the factor on eps.
    // When a and b coincide it is 0, and the box test below decides alone.
    if (std::abs(cross(a, b, p)) > eps * std::max(length, 1.0))
        return false;
    return p.x >= std::min(a.x, b.x) - eps && p.x <= std::max(a.x, b.x) + eps &&
           p.y >= std::min(a.y, b.y) - eps && p.y <= std::max(a.y, b.y) + eps;
}

bool pointInPolygon(const Point2& p, const std::vector<Point2>& polygon) {
    const double eps = Tolerance * scaleOf(polygon);
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[j];
        if (onSegment(p, a, b, eps))
            return true;
        // Counts the edges to the right of p; an odd count means inside. In the square from (0, 0)
        // to (4, 4), p = (1, 2) has only the edge at x = 4 to its right. The unequal comparisons
        // keep a level edge from reaching the division, where it would divide by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Segments meet (touching counts) or, with properOnly, cross at a point
// inside both.
bool segmentsMeet(const Point2& p1, const Point2& p2, const Point2& q1, const Point2& q2,
                  bool properOnly, double eps) {
    const double d1 = cross(q1, q2, p1), d2 = cross(q1, q2, p2);
    const double d3 = cross(p1, p2, q1), d4 = cross(p1, p2, q2);
    if (properOnly)
        return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
               ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Segments that share an end or overlap in line have products of zero, which the sign test
    // above passes over.
    return onSegment(p1, q1, q2, eps) || onSegment(p2, q1, q2, eps) || onSegment(q1, p1, p2, eps) ||
           onSegment(q2, p1, p2, eps);
}

// Cuts the full circle with the line a + t * (b - a), then keeps the solutions with t from 0 to 1
// whose angle lies on the arc. For radius 5 round the origin, a = (-10, 3) and b = (10, 3) give t
// = 0.3 and 0.7, that is x = -4 and 4.
bool arcMeetsSegment(const PlanArc& arc, const Point2& a, const Point2& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double fx = a.x - arc.centre.x, fy = a.y - arc.centre.y;
    const double qa = dx * dx + dy * dy;
    const double qb = 2 * (fx * dx + fy * dy);
    const double qc = fx * fx + fy * fy - arc.radius * arc.radius;
    if (qa == 0)
        return false;
    const double discriminant = qb * qb - 4 * qa * qc;
    if (discriminant < 0)
        return false;
    const double root = std::sqrt(discriminant);
    for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
        if (t < -Tolerance || t > 1 + Tolerance)
            continue;
        const double angle = std::atan2(a.y + t * dy - arc.centre.y, a.x + t * dx - arc.centre.x);
        if (angleOnArc(arc, angle))
            return true;
    }
    return false;
}

// The arc's extreme points (its ends and the quadrant points it passes).
std::vector<Point2> arcExtremes(const PlanArc& arc) {
    std::vector<Point2> points = {pointOnArc(arc, arc.start),
                                  pointOnArc(arc, arc.start + sweepOf(arc))};
    // An arc from 45 to 135 degrees is highest at 90, above both its ends.
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const double angle = quadrant * std::numbers::pi / 2;
        if (angleOnArc(arc, angle))
            points.push_back(pointOnArc(arc, angle));
    }
    return points;
}

bool isConvex(const std::vector<Point2>& polygon) {
    bool positive = false, negative = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const double turn =
            cross(polygon[i], polygon[(i + 1) % polygon.size()], polygon[(i + 2) % polygon.size()]);
        positive = positive || turn > 0;
        negative = negative || turn < 0;
    }
    return !(positive && negative);
}

bool segmentInside(const Point2& a, const Point2& b, const std::vector<Point2>& polygon,
                   double eps) {
    if (!pointInPolygon(a, polygon) || !pointInPolygon(b, polygon))
        return false;
    // Proper crossings only, so a segment that runs along the border or ends on it is not
    // rejected.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        if (segmentsMeet(a, b, polygon[j], polygon[i], true, eps))
            return false;
    return true;
}

} // namespace

void PlanOutline::append(const PlanOutline& other) {
    points.insert(points.end(), other.points.begin(), other.points.end());
    segments.insert(segments.end(), other.segments.begin(), other.segments.end());
    arcs.insert(arcs.end(), other.arcs.begin(), other.arcs.end());
    areas.insert(areas.end(), other.areas.begin(), other.areas.end());
}

void PlanOutline::addPolygon(const std::vector<Point2>& corners) {
    for (std::size_t i = 0; i < corners.size(); ++i)
        segments.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
}

// The other transform acts first: its offset goes through this matrix before this offset is added.
// A quarter turn after translation(1, 0) has the offset (0, 1).
PlanTransform PlanTransform::after(const PlanTransform& first) const {
    return {a * first.a + b * first.c,     a * first.b + b * first.d,
            c * first.a + d * first.c,     c * first.b + d * first.d,
            a * first.e + b * first.f + e, c * first.e + d * first.f + f};
}

PlanTransform PlanTransform::translation(double x, double y) {
    return {1, 0, 0, 1, x, y};
}

// Scales along the axes first, then turns: 90 degrees with scales 2 and 1 send (1, 0) to (0, 2).
PlanTransform PlanTransform::rotationScale(double angle, double scaleX, double scaleY) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    return {cs * scaleX, -sn * scaleY, sn * scaleX, cs * scaleY, 0, 0};
}

PlanOutline transformOutline(const PlanOutline& outline, const PlanTransform& t) {
    PlanOutline result;
    for (const Point2& p : outline.points)
        result.points.push_back(t.apply(p));
    for (const auto& [p, q] : outline.segments)
        result.segments.emplace_back(t.apply(p), t.apply(q));
    for (const std::vector<Point2>& area : outline.areas) {
        std::vector<Point2>& mapped = result.areas.emplace_back();
        for (const Point2& p : area)
            mapped.push_back(t.apply(p));
    }
    // Circles stay circles when the two columns of the matrix are equally long and at right
    // angles; both limits are relative to the scale.
    const double scale = std::hypot(t.a, t.c);
    const bool keepsCircles = std::abs(std::hypot(t.b, t.d) - scale) <= 1e-12 * scale &&
                              std::abs(t.a * t.b + t.c * t.d) <= 1e-12 * scale * scale;
    const bool mirrors = t.a * t.d - t.b * t.c < 0;
    for (const PlanArc& arc : outline.arcs) {
        if (keepsCircles && scale > 0) {
            const double rotation = std::atan2(t.c, t.a);
            const double sweep = sweepOf(arc);
            PlanArc mapped{t.apply(arc.centre), arc.radius * scale, 0, 0};
            if (mirrors) {
                // A mirror reverses the turn, so the image of the old end becomes the start: 0 to
                // 90 degrees mirrored in the x axis gives -90 to 0.
                mapped.start = rotation - (arc.start + sweep);
            } else {
                mapped.start = rotation + arc.start;
            }
            mapped.end = mapped.start + sweep;
            result.arcs.push_back(mapped);
            continue;
        }
        // Uneven scales make an ellipse, which a centre and one radius cannot describe, so the arc
        // goes on as line pieces among the segments.
        const std::vector<Point2> chain = arcChain(arc);
        for (std::size_t i = 1; i < chain.size(); ++i)
            result.segments.emplace_back(t.apply(chain[i - 1]), t.apply(chain[i]));
    }
    return result;
}

// Maps object coordinates at elevation z to world x and y by DXF's arbitrary axis algorithm. The
// normal (0, 0, -1) gives the axes (-1, 0, 0) and (0, 1, 0), a mirror that transformOutline
// recognizes by the negative determinant.
PlanTransform ocsToPlan(const Point3& normal, double z) {
    const double length =
        std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (length < 1e-12)
        return PlanTransform::translation(0, 0);
    const Point3 n{normal.x / length, normal.y / length, normal.z / length};
    if (std::abs(n.x) < 1e-12 && std::abs(n.y) < 1e-12 && n.z > 0)
        return PlanTransform::translation(0, 0);
    Point3 ax;
    // Near the vertical, Z x N shrinks towards zero length and could not be normalized, so the Y
    // axis takes Z's place.
    if (std::abs(n.x) < 1.0 / 64 && std::abs(n.y) < 1.0 / 64)
        ax = {n.z, 0, -n.x}; // (0, 1, 0) x N
    else
        ax = {-n.y, n.x, 0}; // (0, 0, 1) x N
    const double axLength = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
    ax = {ax.x / axLength, ax.y / axLength, ax.z / axLength};
    const Point3 ay{n.y * ax.z - n.z * ax.y, n.z * ax.x - n.x * ax.z, n.x * ax.y - n.y * ax.x};
    return {ax.x, ay.x, ax.y, ay.y, z * n.x, z * n.y};
}

bool outlineInside(const PlanOutline& outline, const std::vector<Point2>& polygon) {
    if (polygon.size() < 3 || outline.empty())
        return false;
    const double eps = Tolerance * scaleOf(polygon);
    for (const Point2& p : outline.points)
        if (!pointInPolygon(p, polygon))
            return false;
    for (const auto& [p, q] : outline.segments)
        if (!segmentInside(p, q, polygon, eps))
            return false;
    for (const std::vector<Point2>& area : outline.areas)
        for (std::size_t i = 0; i < area.size(); ++i)
            if (!segmentInside(area[i], area[(i + 1) % area.size()], polygon, eps))
                return false;
    const bool convex = isConvex(polygon);
    for (const PlanArc& arc : outline.arcs) {
        if (convex) {
            for (const Point2& p : arcExtremes(arc))
                if (!pointInPolygon(p, polygon))
                    return false;
            continue;
        }
        const std::vector<Point2> chain = arcChain(arc);
        for (std::size_t i = 1; i < chain.size(); ++i)
            if (!segmentInside(chain[i - 1], chain[i], polygon, eps))
                return false;
    }
    return true;
}

bool outlineCrosses(const PlanOutline& outline, const std::vector<Point2>& polygon) {
    if (polygon.size() < 3)
        return false;
    const double eps = Tolerance * scaleOf(polygon);
    for (const Point2& p : outline.points)
        if (pointInPolygon(p, polygon))
            return true;
    for (const auto& [p, q] : outline.segments) {
        if (pointInPolygon(p, polygon) || pointInPolygon(q, polygon))
            return true;
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
            if (segmentsMeet(p, q, polygon[j], polygon[i], false, eps))
                return true;
    }
    for (const std::vector<Point2>& area : outline.areas) {
        // A polygon wholly within the area may meet none of its edges; all its corners then lie in
        // the area, so testing one is enough.
        if (area.size() > 2 && pointInPolygon(polygon.front(), area))
            return true;
        for (std::size_t k = 0; k < area.size(); ++k) {
            const Point2& p = area[k];
            const Point2& q = area[(k + 1) % area.size()];
            if (pointInPolygon(p, polygon))
                return true;
            for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
                if (segmentsMeet(p, q, polygon[j], polygon[i], false, eps))
                    return true;
        }
    }
    for (const PlanArc& arc : outline.arcs) {
        // An arc wholly inside meets no edge, so its start is tested. A circle drawn round the
        // polygon does not count, as arcs are curves and not areas.
        if (pointInPolygon(pointOnArc(arc, arc.start), polygon))
            return true;
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
            if (arcMeetsSegment(arc, polygon[j], polygon[i]))
                return true;
    }
    return false;
}

} // namespace cadhost
