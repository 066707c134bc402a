/*
 * Measures, normalises and compares directions in the plane. Angle2D gives the direction between
 * two points, and the range, sweep, bisector and readable-text functions pass their angles through
 * NormalizeAngle, so callers may give them angles of several turns.
 */
#include "PlaneAngles.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

// Angles this many turns away from the range are reduced with fmod: the loop of
// single turns would take too long, or forever once 2 pi is below their ulp.
constexpr double kLoopLimit = 1000.0 * kTwoPi;

} // namespace

double Angle2D(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dy == 0.0)
        return dx < 0.0 ? kPi : 0.0;
    // Dividing by the larger difference keeps the quotient within -1 and 1 and avoids a zero
    // divisor on verticals. For dx 1 and dy -1, e is 3 pi/4 and the result 7 pi/4.
    if (std::fabs(dy) >= std::fabs(dx)) {
        const double e = kPi / 2.0 - std::atan(dx / dy);
        return dy < 0.0 ? e + kPi : e;
    }
    const double a = std::atan(dy / dx);
    if (dx < 0.0)
        return a + kPi;
    if (dy < 0.0) {
        // A direction a hair below east rounds up to a full turn, which is east.
        const double turned = a + kTwoPi;
        return turned < kTwoPi ? turned : 0.0;
    }
    return a;
}

double Angle2DPoints(const Point2D& p, const Point2D& q) {
    return Angle2D(p.x, p.y, q.x, q.y);
}

double PlanAngle3D(const Point3D& p, const Point3D& q) {
    return Angle2D(p.x, p.y, q.x, q.y);
}

double NormalizeAngle(double angle) {
    if (!std::isfinite(angle))
        return angle;
    if (std::fabs(angle) > kLoopLimit)
        angle = std::fmod(angle, kTwoPi);
    while (angle < 0.0)
        angle += kTwoPi;
    while (angle >= kTwoPi)
        angle -= kTwoPi;
    return angle;
}

bool AngleInArc(double a, double from, double to) {
    a = NormalizeAngle(a);
    from = NormalizeAngle(from);
    to = NormalizeAngle(to);
    // A range with from above to runs through east: from 350 to 10 degrees holds 355 and 5 but not
    // 180.
    if (from <= to)
        return from <= a && a <= to;
    return a >= from || a <= to;
}

double SweepBetween(double a, double b, double direction) {
    // Equal angles give 0 for a direction of at least 0, but a full turn of -2 pi for a negative
    // one.
    const double s = NormalizeAngle(b - a);
    return direction >= 0.0 ? s : s - kTwoPi;
}

double BisectorAngle(double a, double b) {
    a = NormalizeAngle(a);
    b = NormalizeAngle(b);
    // Across east the plain mean points the opposite way: 350 and 10 degrees average to 180, while
    // the added turn gives 360, which normalises to 0.
    if (std::fabs(a - b) > kPi)
        return NormalizeAngle((a + b + kTwoPi) / 2.0);
    return NormalizeAngle((a + b) / 2.0);
}

double PolarOffsetX(double x, double angle, double distance) {
    return x + std::cos(angle) * distance;
}

double PolarOffsetY(double y, double angle, double distance) {
    return y + std::sin(angle) * distance;
}

void ReadableAngleRange(double viewTwist, double& upper, double& lower) {
    // Without twist the range runs from just above 270 degrees through east to just above 90, so
    // text at 90 stays and text at 270 is turned to 90.
    upper = NormalizeAngle(5.0 * kPi / 2.0 + 1e-8 - viewTwist);
    lower = NormalizeAngle(3.0 * kPi / 2.0 + 1e-8 - viewTwist);
}

double ReadableAngle(double angle, double viewTwist, int mode) {
    double upper = 0.0;
    double lower = 0.0;
    ReadableAngleRange(viewTwist, upper, lower);
    if (!AngleInArc(angle, lower, upper))
        angle = NormalizeAngle(angle - kPi);
    if (mode == 1 && std::fabs(angle) <= 1e-10)
        return -1.5707e-5;
    return angle;
}

} // namespace sorvan::plugin
