#pragma once

// Angles in gon (a full turn is 400) and radians (a full turn is 2 pi),
// bearings and polar points.

inline constexpr double TwoPi = 6.283185307179586;
inline constexpr double HalfPi = 1.5707963267948966;
inline constexpr double FullTurnGrad = 400.0;

// x brought into [0, 400); a non-finite x gives not-a-number.
double NormalizeGrad(double x);
// x brought into [0, 2 pi); a non-finite x gives not-a-number.
double NormalizeRad(double x);

// atan2(y, x), plus 2 pi when negative: [0, 2 pi) counter-clockwise from +X.
double ArcTan2Positive(double y, double x);
// ArcTan2Positive(dy, dx).
double AngleOfVector(double dx, double dy);
// AngleOfVector(x2 - x1, y2 - y1).
double AngleOfLine(double x1, double y1, double x2, double y2);
// The bearing of a vector given north component first: pi/2 - atan2(dy, dx),
// plus 2 pi when negative, so north gives 0 and east gives pi/2.
double AzimuthOfVector(double dy, double dx);

// x + dist * cos(angle).
double PolarX(double x, double angle, double dist);
// y + dist * sin(angle).
double PolarY(double y, double angle, double dist);
