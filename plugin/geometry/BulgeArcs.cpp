/*
 * Converts between a segment's bulge and its arc's centre, radius and sweep. Half chord times
 * bulge gives the sagitta, the height of the arc over its chord, and from that the radius; the
 * centre's distance h from the chord, radius less sagitta, turns negative once the arc exceeds
 * half a turn. The way back takes the sagitta from radius and chord and needs the sweep to tell
 * the short arc from the long one. Chords too short and bulges too small are turned away before
 * anything is divided by them.
 */
#include "BulgeArcs.h"

#include "PlaneAngles.h"
#include "PlaneDistances.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

bool hasArc(double halfChord, double bulge) {
    return halfChord > kShortestHalfChord && std::fabs(bulge) > kStraightBulge;
}

double bulgeSign(double bulge) {
    return bulge < 0.0 ? -1.0 : 1.0;
}

// The unsigned sweep of an arc whose centre lies h from the chord's midpoint
// (negative beyond it).
double unsignedSweep(double halfChord, double h) {
    // At h = 0 the arc is a half turn and the division is avoided. Half chord 1 with bulge 2 gives
    // sagitta 2, radius 1.25 and h = -0.75; the negative angle from atan is normalised to a sweep
    // of about 4.43, more than half a turn.
    return std::fabs(h) <= 1e-8 ? kPi : NormalizeAngle(2.0 * std::atan(halfChord / h));
}

// The centre, radius and sweep of a segment that has an arc.
Arc arcOf(const Point2D& p1, const Point2D& p2, double halfChord, double bulge) {
    const double sagitta = std::fabs(halfChord * bulge);
    const double radius = (sagitta * sagitta + halfChord * halfChord) / (2.0 * sagitta);
    const double h = radius - sagitta;
    const double sign = bulgeSign(bulge);
    const double normal = Angle2DPoints(p1, p2) + kPi / 2.0;
    Arc arc;
    // The normal points left of the chord: a counter-clockwise arc of less than half a turn has
    // its centre there, and a negative h moves it across.
    arc.centre = {(p1.x + p2.x) / 2.0 + h * sign * std::cos(normal),
                  (p1.y + p2.y) / 2.0 + h * sign * std::sin(normal)};
    arc.radius = radius;
    arc.sweep = unsignedSweep(halfChord, h) * sign;
    arc.start = Angle2DPoints(arc.centre, p1);
    return arc;
}

// The bulge of an arc of radius r over a chord, on the long side for a sweep
// beyond half a turn.
double bulgeOfArc(double radius, double chord, double sweep) {
    // k is the centre's distance from the chord; rounding can push the difference just below 0
    // when the chord is a diameter, hence fabs.
    const double k = std::sqrt(std::fabs(radius * radius - (chord / 2.0) * (chord / 2.0)));
    const double sagitta = std::fabs(sweep) > kPi ? radius + k : radius - k;
    return 2.0 * sagitta / chord;
}

} // namespace

// Looks at the bulge alone, so ArcFromBulge can still refuse a segment that passes here, when its
// chord is too short.
bool IsArcBulge(double bulge) {
    return std::fabs(bulge) > kStraightBulge;
}

bool ArcFromBulge(const Point2D& p1, const Point2D& p2, double bulge, Arc& arc) {
    const double halfChord = Distance2DPoints(p1, p2) / 2.0;
    if (!hasArc(halfChord, bulge))
        return false;
    arc = arcOf(p1, p2, halfChord, bulge);
    return true;
}

double SweepFromBulge(const Point2D& p1, const Point2D& p2, double bulge, double radius) {
    const double halfChord = Distance2DPoints(p1, p2) / 2.0;
    if (!hasArc(halfChord, bulge))
        return 0.0;
    const double h = radius - std::fabs(halfChord * bulge);
    return unsignedSweep(halfChord, h) * bulgeSign(bulge);
}

double BulgeFromCentre(const Point2D& start, const Point2D& end, const Point2D& centre,
                       double direction) {
    const double chord = Distance2DPoints(start, end);
    const double radius = Distance2DPoints(start, centre);
    if (chord <= 1e-8 || radius <= 1e-8)
        return 0.0;
    const double sweep =
        SweepBetween(Angle2DPoints(centre, start), Angle2DPoints(centre, end), direction);
    if (sweep == 0.0)
        return 0.0;
    const double bulge = bulgeOfArc(radius, chord, sweep);
    return direction < 0.0 ? -bulge : bulge;
}

double BulgeFromThreePoints(const Point2D& start, const Point2D& end, const Point2D& through) {
    const double chord = Distance2DPoints(start, end);
    if (chord <= 1e-8 || Distance2DPoints(start, through) <= 1e-8 ||
        Distance2DPoints(end, through) <= 1e-8)
        return 0.0;
    // The centre is where the perpendicular bisectors of start-through and
    // end-through meet; their directions are vectors of length 100.
    const Point2D m1{(start.x + through.x) / 2.0, (start.y + through.y) / 2.0};
    const Point2D m2{(end.x + through.x) / 2.0, (end.y + through.y) / 2.0};
    const double a1 = Angle2DPoints(start, through) + kPi / 2.0;
    const double a2 = Angle2DPoints(end, through) + kPi / 2.0;
    const Point2D d1{100.0 * std::cos(a1), 100.0 * std::sin(a1)};
    const Point2D d2{100.0 * std::cos(a2), 100.0 * std::sin(a2)};
    const double cross = d2.y * d1.x - d2.x * d1.y;
    if (std::fabs(cross) <= 1e-10)
        return 0.0;
    const double u = ((m1.y - m2.y) * d2.x - (m1.x - m2.x) * d2.y) / cross;
    const Point2D centre{m1.x + u * d1.x, m1.y + u * d1.y};

    const double toStart = Angle2DPoints(centre, start);
    const double toEnd = NormalizeAngle(Angle2DPoints(centre, end) - toStart);
    const double toThrough = NormalizeAngle(Angle2DPoints(centre, through) - toStart);
    if (toEnd == toThrough)
        return 0.0;
    // Measured counter-clockwise from the start, the end comes after the through point only on a
    // counter-clockwise arc. Start (1,0), through (0,1) and end (-1,0) give pi against pi/2, so
    // bulge 1; through (0,-1) gives pi against 3pi/2, so -1.
    const double direction = toEnd > toThrough ? 1.0 : -1.0;
    const double sweep = SweepBetween(toStart, Angle2DPoints(centre, end), direction);
    if (sweep == 0.0)
        return 0.0;
    return direction * bulgeOfArc(Distance2DPoints(centre, start), chord, sweep);
}

double StartTangentAngle(const Point2D& p1, const Point2D& p2, double bulge) {
    const double halfChord = Distance2DPoints(p1, p2) / 2.0;
    if (!hasArc(halfChord, bulge))
        return Angle2DPoints(p1, p2);
    const Arc arc = arcOf(p1, p2, halfChord, bulge);
    return arc.start + bulgeSign(bulge) * kPi / 2.0;
}

double ArcLength(double radius, double sweep) {
    return radius * std::fabs(sweep);
}

// A negative sweep gives a negative area.
double CircularSegmentArea(double radius, double sweep) {
    return (sweep - std::sin(sweep)) * radius * radius / 2.0;
}

double ArcChordStep(double radius, double area, double fallback) {
    // Solves t - sin t = b, since a segment of angle t has the area r^2 (t - sin t) / 2.
    const double b = 2.0 * area / (radius * radius);
    // For small t, t - sin t is about t^3 / 6, so the iteration starts at the cube root of 6b.
    // Radius 1 and area 0.001 give b = 0.002 and a start at 0.2289, close to the root at about
    // 0.2291.
    double t = std::exp(std::log(6.0 * b) / 3.0);
    for (int steps = 1;; ++steps) {
        const double next = t - (t - std::sin(t) - b) / (1.0 - std::cos(t));
        const double step = std::fabs(next - t);
        // A step that is not a number (no area, a zero radius) fails as well.
        if (!(step < 3.4e38) || steps > 10000)
            return fallback;
        if (step <= 1e-10)
            return next;
        t = next;
    }
}

double EllipseAnglesToPolar(const Point2D& centre, double rx, double ry, double& start,
                            double& end) {
    // Both ends of a full turn would map to one direction and the turn would be lost.
    if (std::fabs(end - start - kTwoPi) <= 1e-10)
        return kTwoPi;
    const auto polar = [&](double parameter) {
        return Angle2D(centre.x, centre.y, centre.x + rx * std::cos(parameter),
                       centre.y + ry * std::sin(parameter));
    };
    start = polar(start);
    end = polar(end);
    return end;
}

} // namespace sorvan::plugin
