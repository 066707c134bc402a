/*
 * Turns a CAD text's insertion point, pixel size, angle and alignment into the corners and
 * bounding rectangle of its box. PlaceCadText rounds the angle with CadTextEscapement, walks from
 * the insertion point to the left end of the base line, then reaches the other corners from there,
 * each step through MovedAlong.
 */
#include "CadTextPlacement.h"

#include <geometry/CanvasMath.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

} // namespace

QPointF MovedAlong(QPointF p, double angle, double d) {
    return {p.x() + d * std::cos(angle), p.y() - d * std::sin(angle)};
}

int CadTextEscapement(double Utxt) {
    std::int64_t k = RoundEven(Utxt * 1800 / Pi) % 3600;
    // In C++ the remainder keeps the sign of the dividend: -Pi / 2 gives -900 here and becomes
    // 2700.
    if (k < 0)
        k += 3600;
    return int(k);
}

CadTextBox PlaceCadText(double px, double py, std::int64_t Hpix, std::int64_t Lpix, double Utxt,
                        TTextAlign Align) {
    CadTextBox box;
    box.Escapement = CadTextEscapement(Utxt);
    // Taken from the rounded escapement, not from Utxt, so that the corners and Escapement
    // describe the same angle.
    box.Angle = box.Escapement * Pi / 1800;
    box.Hpix = Hpix;
    box.Lpix = Lpix;
    const double U = box.Angle;
    const double back = std::fmod(U + Pi, 2 * Pi);
    const double down = back + Pi / 2;
    const double height = double(Hpix);
    const double length = double(Lpix);

    // With txMidCenter at (100, 100), height 10, length 40 and angle 0, P goes back to (80, 100),
    // then down to (80, 105); Q2 ends at (120, 95).
    QPointF P(px, py);
    switch (Align) {
    case txLeft:
    case txMidLeft:
    case txTopLeft:
        break;
    case txCenter:
    case txMidCenter:
    case txTopCenter:
        P = MovedAlong(P, back, length / 2);
        break;
    case txRight:
    case txMidRight:
    case txTopRight:
        P = MovedAlong(P, back, length);
        break;
    }
    switch (Align) {
    case txMidLeft:
    case txMidCenter:
    case txMidRight:
        P = MovedAlong(P, down, height / 2);
        break;
    case txTopLeft:
    case txTopCenter:
    case txTopRight:
        P = MovedAlong(P, down, height);
        break;
    default:
        break;
    }
    box.P = P;
    box.Q1 = MovedAlong(P, U + Pi / 2, height);
    box.Q2 = MovedAlong(box.Q1, U, length);
    box.Q3 = MovedAlong(P, U, length);

    const double xs[] = {box.P.x(), box.Q1.x(), box.Q2.x(), box.Q3.x()};
    const double ys[] = {box.P.y(), box.Q1.y(), box.Q2.y(), box.Q3.y()};
    const auto [xmin, xmax] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [ymin, ymax] = std::minmax_element(std::begin(ys), std::end(ys));
    box.Bounds = {ClampToInt(RoundEven(*xmin)), ClampToInt(RoundEven(*ymin)),
                  ClampToInt(RoundEven(*xmax)), ClampToInt(RoundEven(*ymax))};
    return box;
}
