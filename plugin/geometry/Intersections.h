#pragma once

#include "PlaneTypes.h"

namespace sorvan::plugin {

// Each returns the number of crossings it wrote (0, 1 or 2). With `onSegment`
// only crossings on the segments count.

// The crossing of the lines AB and GH; with `onSegment` it counts when it lies on
// both segments, each widened by t at its ends. X is written whenever the lines
// are not parallel.
int LineLineIntersect(const Point2D& a, const Point2D& b, const Point2D& g, const Point2D& h,
                      double t, bool onSegment, Point2D& x);
// The crossings of the line AB with a circle, the one farther along A -> B first.
int LineCircleIntersect(const Point2D& a, const Point2D& b, const Point2D& centre, double radius,
                        bool onSegment, Point2D& x1, Point2D& x2);
// The crossings of the line P1P2 with an arc, in their order along the arc.
int SegmentArcIntersect(const Point2D& p1, const Point2D& p2, const Arc& arc, bool onSegment,
                        Point2D& o1, Point2D& o2);
// The crossings of two full circles; one point for circles touching from outside,
// none for concentric ones.
int CircleCircleIntersect(const Point2D& c1, double r1, const Point2D& c2, double r2, Point2D& x1,
                          Point2D& x2);
// The crossings of two arcs, in their order along the first.
int ArcArcIntersect(const Arc& arc1, const Arc& arc2, Point2D& o1, Point2D& o2);

} // namespace sorvan::plugin
