#pragma once

// Triangles and segments in space as the terrain surface takes them: whether a
// plan point lies in a triangle, heights inside a triangle, where a level
// crosses an edge, the piece of a plan segment over a triangle and coincident
// segments. The plan of a 3-D point is its x and y. Stateless; nothing is
// allocated and outputs are written only on success.
#include "PlaneTypes.h"

namespace sorvan::plugin {

// Whether P lies inside or on the boundary of the triangle; a triangle whose
// area is not above 1e-8 contains no point, nor does a non-finite point.
bool PointInTriangle(const Point2D& t1, const Point2D& t2, const Point2D& t3, const Point2D& p);
// The height at (x, y), taken along the ray from T0 through the point to the
// edge T1T2.
double InterpolateZInTriangle(const Point3D& t0, const Point3D& t1, const Point3D& t2, double x,
                              double y);
// The height at the plan distance |AP| along AB.
double InterpolateZAlong(const Point3D& a, const Point3D& b, const Point2D& p);
// Where the edge AB reaches the level: a level equal to the lower end counts,
// one equal to the upper end does not; an edge whose heights differ by less
// than 1e-7 reaches none.
bool PointAtLevel(const Point3D& a, const Point3D& b, double level, Point2D& at);
// The contour segment of the level inside the triangle, the point of smaller x
// first (on equal x the one of the earlier edge UV, VW, WU).
bool ContourInTriangle(const Point3D& u, const Point3D& v, const Point3D& w, double level,
                       Point2D& first, Point2D& second);
// The part of the plan segment RS over the triangle, running as RS runs, with
// heights from the triangle; false when it is missed or shorter than 1e-8.
bool ClipSegmentToTriangle(const Point3D& t0, const Point3D& t1, const Point3D& t2,
                           const Point3D& r, const Point3D& s, Point3D& first, Point3D& second);
// Whether the triangle lies wholly on one side of the line through R and S,
// every corner more than 1e-6 (and a share of the coordinates' size) away in
// plan: such a triangle gives no piece of RS. A quick test before clipping.
bool TriangleApartFromLine(const Point3D& t0, const Point3D& t1, const Point3D& t2,
                           const Point3D& r, const Point3D& s);

// The plan segment RS prepared for cutting many triangles: ApartFrom and Clip
// give bit for bit what TriangleApartFromLine and ClipSegmentToTriangle give
// for RS, with what depends on the segment alone worked out once and the
// piece's direction compared without angles where it is clear.
class SegmentClipper {
public:
    SegmentClipper(const Point3D& r, const Point3D& s);
    bool ApartFrom(const Point3D& t0, const Point3D& t1, const Point3D& t2) const;
    bool Clip(const Point3D& t0, const Point3D& t1, const Point3D& t2, Point3D& first,
              Point3D& second) const;

private:
    Point2D r_;
    Point2D s_;
    double dx_;
    double dy_;
    double length_;
    // The clipping tolerance along RS in its own units.
    double along_;
    // The largest plan coordinate of R and S, as TriangleApartFromLine folds it.
    double size_;
    double angle_;

    bool crossesEdge(const Point2D& g, const Point2D& h, Point2D& x) const;
    bool reversed(const Point2D& a, const Point2D& b) const;
};
// Whether P lies within t of the segment AB in space; a segment not longer than
// t counts as its start point.
bool PointNearSegment3D(const Point3D& p, const Point3D& a, const Point3D& b, double t);
// Whether B1B2 equals A1A2 in either direction within t.
bool SameSegment2D(const Point2D& a1, const Point2D& a2, const Point2D& b1, const Point2D& b2,
                   double t);
bool SameSegment3D(const Point3D& a1, const Point3D& a2, const Point3D& b1, const Point3D& b2,
                   double t);

} // namespace sorvan::plugin
