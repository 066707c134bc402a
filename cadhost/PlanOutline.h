#pragma once

#include "Geometry.h"

#include <vector>

namespace cadhost {

// An arc in plan, counter-clockwise from start to end (radians); a sweep of
// 2π or more is a full circle.
struct PlanArc {
    Point2 centre;
    double radius = 0;
    double start = 0;
    double end = 0;
};

// What an entity covers in plan, for selection by window and crossing:
// isolated points, straight segments, circular arcs and filled areas (the
// boxes of texts, which a crossing window inside them selects).
struct PlanOutline {
    std::vector<Point2> points;
    std::vector<std::pair<Point2, Point2>> segments;
    std::vector<PlanArc> arcs;
    std::vector<std::vector<Point2>> areas;

    bool empty() const {
        return points.empty() && segments.empty() && arcs.empty() && areas.empty();
    }
    void append(const PlanOutline& other);
    void addPolygon(const std::vector<Point2>& corners);
};

// (x, y) -> (a x + b y + e, c x + d y + f)
struct PlanTransform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point2 apply(const Point2& p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
    // this after first
    PlanTransform after(const PlanTransform& first) const;
    static PlanTransform translation(double x, double y);
    static PlanTransform rotationScale(double angle, double scaleX, double scaleY);
};

// The outline mapped by the transform; arcs stay arcs under rotation, uniform
// scale and mirroring, and become chains of short segments otherwise.
PlanOutline transformOutline(const PlanOutline& outline, const PlanTransform& t);

// The plan transform of an object coordinate system (the arbitrary axis
// algorithm of the DXF reference) at the elevation z.
PlanTransform ocsToPlan(const Point3& normal, double z);

// Selection tests of an outline against a closed polygon (corners in order).
// Inside: every part lies within the polygon (its boundary counts as inside).
// Crossing: some part lies within the polygon or touches its boundary.
bool outlineInside(const PlanOutline& outline, const std::vector<Point2>& polygon);
bool outlineCrosses(const PlanOutline& outline, const std::vector<Point2>& polygon);

} // namespace cadhost
