#pragma once

#include "PlaneTypes.h"

namespace sorvan::plugin {

// A segment's arc is given by the bulge at its start: bulge = tan(sweep / 4),
// positive counter-clockwise. |bulge| <= kStraightBulge is a straight segment,
// and a segment whose half chord is not above kShortestHalfChord has no arc.
inline constexpr double kStraightBulge = 1e-10;
inline constexpr double kShortestHalfChord = 5e-5;

// Whether the bulge makes an arc rather than a straight segment.
bool IsArcBulge(double bulge);

// The arc of the segment p1 -> p2 with that bulge; false, and `arc` untouched,
// for a straight or too short segment.
bool ArcFromBulge(const Point2D& p1, const Point2D& p2, double bulge, Arc& arc);
// The signed sweep of the arc through p1 and p2 with that bulge for a given
// radius; 0 for a straight or too short segment.
double SweepFromBulge(const Point2D& p1, const Point2D& p2, double bulge, double radius);
// The bulge of the arc from start to end about the centre, running the way the
// sign of `direction` says; 0 when the points coincide.
double BulgeFromCentre(const Point2D& start, const Point2D& end, const Point2D& centre,
                       double direction);
// The bulge of the arc from start to end through `through`; 0 for coincident or
// collinear points.
double BulgeFromThreePoints(const Point2D& start, const Point2D& end, const Point2D& through);
// The direction of travel at p1 along the segment p1 -> p2 (for an arc the
// tangent, not normalised).
double StartTangentAngle(const Point2D& p1, const Point2D& p2, double bulge);

double ArcLength(double radius, double sweep);
// The area between an arc and its chord.
double CircularSegmentArea(double radius, double sweep);
// The angle of a chord whose arc-chord segment has that area (Newton iteration);
// the fallback when the iteration fails.
double ArcChordStep(double radius, double area, double fallback);
// Ellipse parameters turned into directions seen from the centre; a full turn
// (end - start = 2 pi within 1e-10) stays as it is. Returns the new end.
double EllipseAnglesToPolar(const Point2D& centre, double rx, double ry, double& start,
                            double& end);

} // namespace sorvan::plugin
