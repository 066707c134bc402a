/*
 * Finds the place and angle of a label within the polyline's ring, and lengthens a line past the
 * extents box. The label starts at the centre and moves along a horizontal or vertical line
 * through it to the middle of a stretch inside the ring, then takes its angle from a nearby side.
 * Both methods read fields that ComputeExtents sets, so that must have run on the current
 * vertices.
 */
#include "Polyline2d.h"

#include "BulgeArcs.h"
#include "Intersections.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"
#include "PointPredicates.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace sorvan::plugin {

namespace {

constexpr int kMostChords = 12;

bool between(double v, double a, double b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// The middle of the inside span nearest the middle of the sorted crossings.
std::optional<double> middleSpan(std::vector<double> crossings) {
    // Sorted crossings pair up as entry and exit. An odd count cannot be paired, so it gives no
    // span.
    if (crossings.empty() || crossings.size() % 2 != 0) {
        return std::nullopt;
    }
    std::sort(crossings.begin(), crossings.end());
    // Crossings 0, 2, 5, 9, 12, 14 give m = 1 and the span from 5 to 9, so the result is 7.
    const std::size_t m = (crossings.size() / 2 - 1) / 2;
    return (crossings[2 * m] + crossings[2 * m + 1]) / 2;
}

// One side of the ring as seen from the label: the direction along it, how far off it is and how
// long it is.
struct SideRecord {
    double direction = 0.0;
    double distance = 0.0;
    double length = 0.0;
};

} // namespace

void CPolyline2d::ComputeLabelPlacement(double viewTwist) {
    labelX = centreX;
    labelY = centreY;
    labelAngle = 0.0;
    const std::size_t n = vertices.size();
    if (n < 2) {
        return;
    }
    const Point2D c{centreX, centreY};
    std::vector<double> xs;
    std::vector<double> ys;
    const auto piece = [&](const Point2D& u, const Point2D& w) {
        Point2D x;
        // A crossing at the end w is left to the next piece, which starts there. Counted twice, it
        // would upset the pairing in middleSpan.
        if (between(c.x, u.x, w.x) &&
            LineLineIntersect(u, w, c, {c.x, c.y + 1}, 1e-8, false, x) > 0 &&
            !SamePoint2D(x, w, 1e-16)) {
            ys.push_back(x.y);
        }
        if (between(c.y, u.y, w.y) &&
            LineLineIntersect(u, w, c, {c.x + 1, c.y}, 1e-8, false, x) > 0 &&
            !SamePoint2D(x, w, 1e-16)) {
            xs.push_back(x.x);
        }
    };
    // The ring's segments, the closing one first, whatever the closed flag.
    const auto ringStart = [n](std::size_t k) { return (k + n - 1) % n; };
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = ringStart(k);
        const Point2D s = at(i);
        const Point2D e = at((i + 1) % n);
        Arc arc;
        if (!IsArcBulge(vertices[i].bulge) || !ArcFromBulge(s, e, vertices[i].bulge, arc)) {
            piece(s, e);
            continue;
        }
        const double step = ArcChordStep(arc.radius, 0.001, kPi / 12);
        // A sweep of 1.0 with a step of 0.3 gives 3 chords; a sweep of 5.0 would give 16 and is
        // held to 12.
        const int chords = std::clamp(int(std::fabs(arc.sweep / step)), 1, kMostChords);
        Point2D from = s;
        for (int m = 1; m <= chords; ++m) {
            const double a = arc.start + arc.sweep * m / chords;
            const Point2D to = m == chords ? e
                                           : Point2D{arc.centre.x + arc.radius * std::cos(a),
                                                     arc.centre.y + arc.radius * std::sin(a)};
            piece(from, to);
            from = to;
        }
    }
    const std::optional<double> hx = middleSpan(xs);
    const std::optional<double> vy = middleSpan(ys);
    // The smaller shift wins and just one coordinate moves. With centre (10, 5), hx 13 and vy 7
    // the shifts are 3 and 2, so the label goes to (10, 7). With neither span it stays at the
    // centre.
    if (hx && (!vy || std::fabs(*hx - c.x) <= std::fabs(*vy - c.y))) {
        labelX = *hx;
    } else if (vy) {
        labelY = *vy;
    }

    double angle = 0.0;
    if (n == 2) {
        angle = Angle2DPoints(at(0), at(1));
    } else {
        const Point2D label{labelX, labelY};
        std::vector<SideRecord> records;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = ringStart(k);
            const Point2D s = at(i);
            const Point2D e = at((i + 1) % n);
            Point2D foot;
            if (ProjectPointOnLine(label, s, e, 0.001, true, foot)) {
                // The way from the label to the foot is square to the side, so a quarter turn more
                // gives the direction of the side.
                records.push_back({Angle2DPoints(label, foot) + kPi / 2,
                                   Distance2DPoints(label, foot), Distance2DPoints(s, e)});
            }
        }
        const auto nearestOf = [&](std::optional<std::size_t> skip) {
            std::optional<std::size_t> best;
            for (std::size_t r = 0; r < records.size(); ++r) {
                if (r != skip && (!best || records[r].distance < records[*best].distance)) {
                    best = r;
                }
            }
            return best;
        };
        if (const auto nearest = nearestOf(std::nullopt)) {
            angle = records[*nearest].direction;
            const auto second = nearestOf(nearest);
            // The second nearest side wins if it is longer: a side of length 10 at distance 4
            // beats one of length 2 at distance 3.
            if (second && records[*second].length > records[*nearest].length) {
                angle = records[*second].direction;
            }
        }
    }
    labelAngle = ReadableAngle(angle, viewTwist, 0);
}

void CPolyline2d::StretchLineToExtents(Point2D& p, Point2D& d, Point2D& e1, Point2D& e2) const {
    const Point2D corners[] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
    std::vector<Point2D> found;
    for (std::size_t k = 0; k < 4 && found.size() < 2; ++k) {
        const Point2D& s = corners[k];
        const Point2D& e = corners[(k + 1) % 4];
        Point2D x;
        // A line through a corner meets two edges in the same point. The repeat is skipped so that
        // the second place goes to the crossing on the far side.
        if (LineLineIntersect(p, d, s, e, 1e-8, false, x) > 0 &&
            (PointNearSegment(x, s, e, 1e-5) || SamePoint2D(x, s, 1e-8)) &&
            (found.empty() || !SamePoint2D(x, found.front(), 1e-8))) {
            found.push_back(x);
        }
    }
    if (!found.empty()) {
        p = found[0];
    }
    if (found.size() == 2) {
        d = found[1];
    }
    const double e = Distance2D(minX, minY, maxX, maxY) / 4;
    const double along = Angle2DPoints(p, d);
    const double back = NormalizeAngle(along + kPi);
    const auto moved = [](const Point2D& q, double angle, double by) {
        return Point2D{q.x + by * std::cos(angle), q.y + by * std::sin(angle)};
    };
    // Each end moves out by an eighth of the box diagonal, and e1 and e2 lie a further quarter
    // beyond. With a diagonal of 40, d ends 5 outside its crossing and e2 15 outside.
    d = moved(d, along, e / 2);
    e2 = moved(d, along, e);
    p = moved(p, back, e / 2);
    e1 = moved(p, back, e);
}

} // namespace sorvan::plugin
