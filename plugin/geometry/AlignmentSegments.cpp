/*
 * Works out lengths, points, splits and chord points for one segment, given as two vertices with
 * the bulge held by the first. Curved segments are rebuilt as a centre, radius and sweep where
 * positions are needed, and fall back to the straight case when that fails. All results are
 * unscaled, so callers apply the length scale. The plan length measured here is also what the
 * point lookup expects, as it turns a distance into a share of the sweep.
 */
#include "AlignmentSegments.h"

#include "ArcChords.h"
#include "BulgeArcs.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"

#include <cmath>

namespace sorvan::plugin {

// The bulge must not be 0, as the rise `s` divides. Chord 2 with bulge 1 gives h = s = r = 1, a
// half angle of pi/2 and a length of pi. Above bulge 1, r - s turns negative and the half angle
// passes a quarter turn, so large arcs come out right too.
double ArcLengthFromChord(double chord, double bulge) {
    if (chord <= kAlignmentShortestArcChord)
        return 0.0;
    const double h = chord / 2.0;
    const double s = std::fabs(h * bulge);
    const double r = (s * s + h * h) / (2.0 * s);
    const double halfAngle = Angle2D(0.0, 0.0, r - s, h);
    return std::fabs(2.0 * halfAngle) * r;
}

double SegmentPlanLength(const CAlignmentVertex& start, const CAlignmentVertex& end) {
    const double chord = Distance2DPoints(start.plan(), end.plan());
    return IsArcBulge(start.bulge) ? ArcLengthFromChord(chord, start.bulge) : chord;
}

double SegmentSpaceLength(const CAlignmentVertex& start, const CAlignmentVertex& end) {
    if (!IsArcBulge(start.bulge))
        return Distance3DPoints(start.point(), end.point());
    const double arc = SegmentPlanLength(start, end);
    const double dz = end.z - start.z;
    return std::sqrt(arc * arc + dz * dz);
}

Point2D SegmentPointAt(const CAlignmentVertex& start, const CAlignmentVertex& end, double r,
                       double l) {
    Arc arc;
    if (IsArcBulge(start.bulge) && ArcFromBulge(start.plan(), end.plan(), start.bulge, arc)) {
        // The length l must not be 0 here. The straight case does not use it.
        const double angle = arc.start + arc.sweep * (r / l);
        return {arc.centre.x + arc.radius * std::cos(angle),
                arc.centre.y + arc.radius * std::sin(angle)};
    }
    const double angle = PlanAngle3D(start.point(), end.point());
    return {start.x + r * std::cos(angle), start.y + r * std::sin(angle)};
}

double SplitSegmentAt(CAlignmentVertex& start, const CAlignmentVertex& end, const Point2D& p) {
    Arc arc;
    if (!IsArcBulge(start.bulge) || !ArcFromBulge(start.plan(), end.plan(), start.bulge, arc))
        return 0.0;
    // The turn from the arc's start to p, the way the arc runs.
    const double way = arc.sweep < 0.0 ? -1.0 : 1.0;
    const double span = std::fabs(arc.sweep);
    double turn = NormalizeAngle(way * (Angle2DPoints(arc.centre, p) - arc.start));
    // Past the arc's end, the gap is halved to find the nearer end. For a quarter circle, turns
    // from 90 to 225 degrees go to the end and larger ones to the start.
    if (turn > span)
        turn = turn > span + (kTwoPi - span) / 2.0 ? 0.0 : span;
    // A half circle of bulge 1 split at its middle gives tan(pi/8), about 0.414, for both pieces.
    start.bulge = std::tan(way * turn / 4.0);
    return std::tan(way * (span - turn) / 4.0);
}

double AbscissaAlong(const Point2D& p, const Point2D& r, double angle) {
    return (p.x - r.x) * std::cos(angle) + (p.y - r.y) * std::sin(angle);
}

ArcChordPoints::ArcChordPoints(const CAlignmentVertex& start, const CAlignmentVertex& end)
    : start_(start.point()), end_(end.point()) {
    // A straight segment leaves `parts_` at 0, so count() is 0 and at() must not be called.
    if (!IsArcBulge(start.bulge) || !ArcFromBulge(start.plan(), end.plan(), start.bulge, arc_))
        return;
    parts_ = ArcChordCount(arc_);
}

Point3D ArcChordPoints::at(int j) const {
    const double angle = arc_.start + j * arc_.sweep / parts_;
    Point3D p{arc_.centre.x + arc_.radius * std::cos(angle),
              arc_.centre.y + arc_.radius * std::sin(angle), start_.z};
    const double dz = end_.z - start_.z;
    if (std::fabs(dz) > kAlignmentSamePoint) {
        const double chord = PlanDistance3D(start_, end_);
        const double along = AbscissaAlong(p.plan(), start_.plan(), PlanAngle3D(start_, end_));
        // The level follows the foot on the chord, not the share of the arc. On a half circle over
        // a chord of 10 that rises 10, the first of four parts ends at level 1.46, not 2.5.
        p.z = start_.z + dz * along / chord;
    }
    return p;
}

} // namespace sorvan::plugin
