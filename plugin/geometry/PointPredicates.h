#pragma once

#include "PlaneTypes.h"

namespace sorvan::plugin {

// Whether P lies within t of the segment AB. A point whose cross product with AB
// exceeds 100 t is rejected at once, so on segments longer than 100 the test is
// stricter than t.
bool PointNearSegment(const Point2D& p, const Point2D& a, const Point2D& b, double t);
bool PointOnSegmentXY(double x, double y, const Point2D& a, const Point2D& b, double t);
// The foot of the perpendicular from P on the line AB (A when A and B coincide);
// with `onSegment`, whether the foot lies on the segment within t.
bool ProjectPointOnLine(const Point2D& p, const Point2D& a, const Point2D& b, double t,
                        bool onSegment, Point2D& foot);
// Whether P lies on the arc within t; without `includeEnds` points within t of an
// end do not.
bool PointOnArc(const Point2D& p, const Arc& arc, bool includeEnds, double t);
// Strictly left of the directed line A -> B.
bool IsLeftOf(const Point2D& p, const Point2D& a, const Point2D& b);
// Left of or on the directed line A -> B, judged by directions; P equal to A is on.
bool IsLeftOrOn(const Point2D& p, const Point2D& a, const Point2D& b);
// Whether Q lies strictly inside the rectangle with the corners T and P whose
// sides run along and across T -> X; P must lie in the first quadrant of that
// frame.
bool PointInRotatedRect(const Point2D& t, const Point2D& x, const Point2D& p, const Point2D& q);

} // namespace sorvan::plugin
