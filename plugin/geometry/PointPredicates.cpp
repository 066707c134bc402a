/*
 * Answers where a plan point lies: near a segment, on an arc, left of a directed line or inside a
 * turned rectangle. The functions keep no state, and ProjectPointOnLine alone writes an output,
 * the foot. It passes that foot to PointNearSegment, so both judge the ends of a segment by the
 * same rule.
 */
#include "PointPredicates.h"

#include "ArcRange.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"

#include <cmath>

namespace sorvan::plugin {

bool PointNearSegment(const Point2D& p, const Point2D& a, const Point2D& b, double t) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double cross = (p.y - a.y) * dx - (p.x - a.x) * dy;
    if (std::fabs(cross) > 100.0 * t)
        return false;
    const double length = Distance2DPoints(a, b);
    double perpendicular = 0.0;
    double along = 0.0;
    if (length > 0.0) {
        perpendicular = std::fabs((dx * (p.y - a.y) - dy * (p.x - a.x)) / length);
        along = (dx * (p.x - a.x) + dy * (p.y - a.y)) / length;
    } else {
        // A and B coincide, so there is no direction to measure along. The y and x offsets from A
        // stand in, and P passes within a square of half-side t around A.
        perpendicular = std::fabs(p.y - a.y);
        along = p.x - a.x;
    }
    return perpendicular <= t && -t <= along && along <= length + t;
}

bool PointOnSegmentXY(double x, double y, const Point2D& a, const Point2D& b, double t) {
    return PointNearSegment({x, y}, a, b, t);
}

bool ProjectPointOnLine(const Point2D& p, const Point2D& a, const Point2D& b, double t,
                        bool onSegment, Point2D& foot) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // Written as a negation so that a NaN length also leaves here; the divisor below is then
    // positive.
    if (!(lengthSquared > 0.0)) {
        foot = a;
        return true;
    }
    const double u = ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared;
    foot = {a.x + u * dx, a.y + u * dy};
    return !onSegment || PointNearSegment(foot, a, b, t);
}

bool PointOnArc(const Point2D& p, const Arc& arc, bool includeEnds, double t) {
    if (std::fabs(Distance2DPoints(p, arc.centre) - arc.radius) > t)
        return false;
    if (!includeEnds) {
        const double end = arc.start + arc.sweep;
        const Point2D s{PolarOffsetX(arc.centre.x, arc.start, arc.radius),
                        PolarOffsetY(arc.centre.y, arc.start, arc.radius)};
        const Point2D e{PolarOffsetX(arc.centre.x, end, arc.radius),
                        PolarOffsetY(arc.centre.y, end, arc.radius)};
        if (Distance2DPoints(p, s) < t || Distance2DPoints(p, e) < t)
            return false;
    }
    return DirectionOnArc(arc, Angle2DPoints(arc.centre, p));
}

bool IsLeftOf(const Point2D& p, const Point2D& a, const Point2D& b) {
    return (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y) > 0.0;
}

bool IsLeftOrOn(const Point2D& p, const Point2D& a, const Point2D& b) {
    // The sine repeats after a full turn, so the difference of the directions needs no
    // normalising.
    return std::sin(Angle2DPoints(a, p) - Angle2DPoints(a, b)) * Distance2DPoints(a, p) >= 0.0;
}

bool PointInRotatedRect(const Point2D& t, const Point2D& x, const Point2D& p, const Point2D& q) {
    const Point2D middle{(t.x + p.x) / 2.0, (t.y + p.y) / 2.0};
    // A point inside the rectangle is also inside the circle on the diameter TP. With T (0,0), P
    // (4,2) and Q (1,1) the distances from (2,1) are 1 and about 2.24, so Q goes on to the frame
    // test.
    if (Distance2DPoints(q, middle) >= Distance2DPoints(p, middle))
        return false;
    const double axis = Angle2DPoints(t, x);
    const auto local = [&](const Point2D& point) {
        const double distance = Distance2DPoints(t, point);
        const double angle = Angle2DPoints(t, point) - axis;
        return Point2D{distance * std::cos(angle), distance * std::sin(angle)};
    };
    const Point2D lp = local(p);
    const Point2D lq = local(q);
    return lq.x > 0.0 && lq.y > 0.0 && lp.x > lq.x && lp.y > lq.y;
}

} // namespace sorvan::plugin
