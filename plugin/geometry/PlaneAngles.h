#pragma once

#include "PlaneTypes.h"

namespace sorvan::plugin {

// Angles are radians counter-clockwise from +x; normalised means in [0, 2 pi).

// The normalised direction from (x1, y1) to (x2, y2); 0 for equal points.
double Angle2D(double x1, double y1, double x2, double y2);
double Angle2DPoints(const Point2D& p, const Point2D& q);
double PlanAngle3D(const Point3D& p, const Point3D& q);
// Whole turns added or taken away. Beyond a thousand turns the remainder is taken
// at once; a non-finite angle is returned as it is.
double NormalizeAngle(double angle);
// Whether `a` lies in the counter-clockwise range from `from` to `to`, ends
// included.
bool AngleInArc(double a, double from, double to);
// The turn from a to b: in [0, 2 pi) for a direction >= 0, in [-2 pi, 0) else.
double SweepBetween(double a, double b, double direction);
// The normalised direction halfway between a and b on the shorter side.
double BisectorAngle(double a, double b);
double PolarOffsetX(double x, double angle, double distance);
double PolarOffsetY(double y, double angle, double distance);
// The text angle turned by pi when text at that angle would read upside down in a
// view with that twist; with mode 1 a result within 1e-10 of 0 becomes -1.5707e-5.
double ReadableAngle(double angle, double viewTwist, int mode);
void ReadableAngleRange(double viewTwist, double& upper, double& lower);

} // namespace sorvan::plugin
