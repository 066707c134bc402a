// Segment measures and chord points shared by the alignment's operations.
#pragma once

#include "Alignment.h"
#include "BulgeArcs.h"
#include "PlaneTypes.h"

namespace sorvan::plugin {

// An arc whose plan chord is not above this has no length and no chord points.
inline constexpr double kAlignmentShortestArcChord = 1e-6;
// Vertices coincide within this distance.
inline constexpr double kAlignmentSamePoint = 1e-8;

// The length along an arc of plan chord c and that bulge; 0 for a chord not
// above kAlignmentShortestArcChord.
double ArcLengthFromChord(double chord, double bulge);
// Plan and spatial length of the segment from `start` to `end` with the
// start's bulge; unscaled.
double SegmentPlanLength(const CAlignmentVertex& start, const CAlignmentVertex& end);
double SegmentSpaceLength(const CAlignmentVertex& start, const CAlignmentVertex& end);

// The plan point at distance r along the segment from `start` to `end` of
// plan length l (SegmentPlanLength): on its arc when it has one, else on its
// chord.
Point2D SegmentPointAt(const CAlignmentVertex& start, const CAlignmentVertex& end, double r,
                       double l);
// Splits the segment from `start` to `end` at p, a point on it: an arc keeps
// its shape, `start` taking the bulge of the piece up to p (the tangent of a
// quarter of that piece's angle); returns the bulge of the piece from p on,
// 0 for a straight segment. A point off the arc is taken at the nearer end of
// its angle.
double SplitSegmentAt(CAlignmentVertex& start, const CAlignmentVertex& end, const Point2D& p);

// The signed distance of P's foot on the line through R in that direction:
// cos(direction R->P - angle) * |RP|, taken as a dot product so that points
// square to the line give equal values.
double AbscissaAlong(const Point2D& p, const Point2D& r, double angle);

// The points that replace an arc segment by chords: count() points strictly
// between its ends, the z of each interpolated along the chord.
class ArcChordPoints {
public:
    ArcChordPoints(const CAlignmentVertex& start, const CAlignmentVertex& end);
    int count() const { return parts_ > 1 ? parts_ - 1 : 0; }
    // The point j, from 1 to count().
    Point3D at(int j) const;

private:
    Point3D start_;
    Point3D end_;
    Arc arc_;
    int parts_ = 0;
};

} // namespace sorvan::plugin
