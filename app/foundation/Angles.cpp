#include "Angles.h"

#include <cmath>
#include <limits>

namespace {

// Brings x into [0, turn). The remainder is taken in one step, so a value of
// any size costs the same; within two turns either side of the range the
// result is the same as adding or subtracting whole turns one at a time.
double normalizeToTurn(double x, double turn) {
    if (!std::isfinite(x))
        return std::numeric_limits<double>::quiet_NaN();
    double r = std::fmod(x, turn);
    // Whole negative turns leave a negative zero; the range starts at +0.
    if (r == 0)
        return 0.0;
    if (r < 0)
        r += turn;
    // A tiny negative remainder plus a turn rounds up to the turn itself.
    if (r >= turn)
        r -= turn;
    return r;
}

} // namespace

double NormalizeGrad(double x) {
    return normalizeToTurn(x, FullTurnGrad);
}

double NormalizeRad(double x) {
    return normalizeToTurn(x, TwoPi);
}

double ArcTan2Positive(double y, double x) {
    const double angle = std::atan2(y, x);
    return angle < 0 ? angle + TwoPi : angle;
}

double AngleOfVector(double dx, double dy) {
    return ArcTan2Positive(dy, dx);
}

double AngleOfLine(double x1, double y1, double x2, double y2) {
    return AngleOfVector(x2 - x1, y2 - y1);
}

double AzimuthOfVector(double dy, double dx) {
    const double azimuth = HalfPi - std::atan2(dy, dx);
    return azimuth < 0 ? azimuth + TwoPi : azimuth;
}

double PolarX(double x, double angle, double dist) {
    return x + dist * std::cos(angle);
}

double PolarY(double y, double angle, double dist) {
    return y + dist * std::sin(angle);
}
