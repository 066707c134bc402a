#include "Triangles.h"

#include "Intersections.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"

#include <algorithm>
#include <cmath>

namespace sorvan::plugin {

namespace {

constexpr double kSmallestArea = 1e-8;
constexpr double kFlatEdge = 1e-7;
constexpr double kClipTolerance = 1e-8;
constexpr double kSameDirection = 1e-5;
// Far beyond the clipping's tolerance and the rounding of far-off coordinates.
constexpr double kApartFromLine = 1e-6;
constexpr double kApartShare = 1e-12;
// A turn below this tangent lies far within the direction's tolerance; products
// above this size keep their rounding far below it.
constexpr double kClearTurn = 1e-7;
constexpr double kClearProduct = 1e-200;

// Twice the signed area of the triangle A, B, P: positive when P lies left of
// A -> B.
double cross(const Point2D& a, const Point2D& b, const Point2D& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Whether P and Q do not lie strictly on opposite sides of the line A -> B.
bool notOpposite(const Point2D& a, const Point2D& b, const Point2D& p, const Point2D& q) {
    return cross(a, b, p) * cross(a, b, q) >= 0.0;
}

// The turn between two directions in [0, 2 pi), the shorter way round, so that
// directions on either side of east count as close.
double turnBetween(double a, double b) {
    const double d = std::fabs(a - b);
    return d > kPi ? kTwoPi - d : d;
}

// The crossings of the plan segment RS with the triangle's edges, taken in the
// order T2 -> T0, T0 -> T1, T1 -> T2.
struct EdgeCrossings {
    Point2D points[3];
    bool found[3] = {false, false, false};

    // `cross(g, h, point)` finds the crossing with the edge G -> H.
    template <typename Cross> EdgeCrossings(const Point2D (&corners)[3], Cross cross) {
        const int from[3] = {2, 0, 1};
        for (int i = 0; i < 3; ++i)
            found[i] = cross(corners[from[i]], corners[(from[i] + 1) % 3], points[i]);
    }

    // The first crossing farther than the tolerance from P.
    bool firstAwayFrom(const Point2D& p, Point2D& crossing) const {
        for (int i = 0; i < 3; ++i) {
            if (found[i] && Distance2DPoints(points[i], p) > kClipTolerance) {
                crossing = points[i];
                return true;
            }
        }
        return false;
    }

    // Both ends of a segment that starts and ends outside: the crossings in
    // order, a second one at the first dropped; of three, the two farthest
    // apart.
    bool span(Point2D& first, Point2D& second) const {
        Point2D kept[3];
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            if (!found[i])
                continue;
            if (count == 1 && Distance2DPoints(points[i], kept[0]) <= kClipTolerance)
                continue;
            kept[count++] = points[i];
        }
        if (count < 2)
            return false;
        first = kept[0];
        second = kept[1];
        if (count == 3) {
            const double d01 = Distance2DPoints(kept[0], kept[1]);
            const double d12 = Distance2DPoints(kept[1], kept[2]);
            const double d02 = Distance2DPoints(kept[0], kept[2]);
            if (d02 > d01 && d02 > d12) {
                second = kept[2];
            } else if (d12 > d01 && d12 > d02) {
                first = kept[2];
                second = kept[1];
            }
        }
        return true;
    }
};

// The part of the plan segment RS over the triangle, with `cross` finding its
// crossings with the edges and `reversed` telling whether a piece A -> B runs
// against RS.
template <typename Cross, typename Reversed>
bool clipToTriangle(const Point3D& t0, const Point3D& t1, const Point3D& t2, const Point2D& rp,
                    const Point2D& sp, Cross cross, Reversed reversed, Point3D& first,
                    Point3D& second) {
    const Point2D corners[3] = {t0.plan(), t1.plan(), t2.plan()};
    const bool rInside = PointInTriangle(corners[0], corners[1], corners[2], rp);
    const bool sInside = PointInTriangle(corners[0], corners[1], corners[2], sp);
    Point2D a = rp;
    Point2D b = sp;
    if (!rInside || !sInside) {
        const EdgeCrossings crossings(corners, cross);
        if (rInside) {
            if (!crossings.firstAwayFrom(rp, b))
                return false;
        } else if (sInside) {
            if (!crossings.firstAwayFrom(sp, a))
                return false;
        } else if (!crossings.span(a, b)) {
            return false;
        }
    }
    if (Distance2DPoints(a, b) <= kClipTolerance)
        return false;
    if (reversed(a, b)) {
        const Point2D swapped = a;
        a = b;
        b = swapped;
    }
    first = {a.x, a.y, InterpolateZInTriangle(t0, t1, t2, a.x, a.y)};
    second = {b.x, b.y, InterpolateZInTriangle(t0, t1, t2, b.x, b.y)};
    return true;
}

} // namespace

bool PointInTriangle(const Point2D& t1, const Point2D& t2, const Point2D& t3, const Point2D& p) {
    const double area =
        std::fabs((t3.x - t1.x) * t2.y + (t2.x - t3.x) * t1.y + (t1.x - t2.x) * t3.y) / 2.0;
    // Written as what must hold, so that a non-finite value fails every test.
    return notOpposite(t1, t3, p, t2) && notOpposite(t2, t1, p, t3) && notOpposite(t3, t2, p, t1) &&
           area > kSmallestArea;
}

double InterpolateZInTriangle(const Point3D& t0, const Point3D& t1, const Point3D& t2, double x,
                              double y) {
    const double den = (t2.y - t1.y) * (x - t0.x) - (t2.x - t1.x) * (y - t0.y);
    if (std::fabs(den) <= 1e-10)
        return t0.z;
    const double g = ((t0.y - t1.y) * (t2.x - t1.x) - (t0.x - t1.x) * (t2.y - t1.y)) / den;
    const Point2D hit{t0.x + g * (x - t0.x), t0.y + g * (y - t0.y)};
    const double edge = PlanDistance3D(t1, t2);
    const double zHit =
        edge > 0.0 ? t1.z + Distance2DPoints(t1.plan(), hit) * (t2.z - t1.z) / edge : t1.z;
    const double u = Distance2DPoints(t0.plan(), hit);
    if (!(u > 0.0))
        return t0.z;
    return t0.z + Distance2D(t0.x, t0.y, x, y) * (zHit - t0.z) / u;
}

double InterpolateZAlong(const Point3D& a, const Point3D& b, const Point2D& p) {
    const double c = PlanDistance3D(a, b);
    if (!(c > 0.0))
        return a.z;
    return a.z + Distance2DPoints(a.plan(), p) * (b.z - a.z) / c;
}

bool PointAtLevel(const Point3D& a, const Point3D& b, double level, Point2D& at) {
    const bool aLower = a.z <= b.z;
    const Point3D& low = aLower ? a : b;
    const Point3D& high = aLower ? b : a;
    // Negated so that non-finite heights reach no level.
    if (!(high.z - low.z >= kFlatEdge) || !(level >= low.z) || !(level < high.z))
        return false;
    const double length = PlanDistance3D(low, high);
    if (length == 0.0) {
        at = low.plan();
        return true;
    }
    const double along = (level - low.z) * length / (high.z - low.z);
    const double angle = PlanAngle3D(low, high);
    at = {low.x + along * std::cos(angle), low.y + along * std::sin(angle)};
    return true;
}

bool ContourInTriangle(const Point3D& u, const Point3D& v, const Point3D& w, double level,
                       Point2D& first, Point2D& second) {
    Point2D onUV;
    Point2D onVW;
    Point2D onWU;
    const bool uv = PointAtLevel(u, v, level, onUV);
    const bool vw = PointAtLevel(v, w, level, onVW);
    Point2D earlier;
    Point2D later;
    if (uv && vw) {
        earlier = onUV;
        later = onVW;
    } else if (uv || vw) {
        if (!PointAtLevel(w, u, level, onWU))
            return false;
        earlier = uv ? onUV : onVW;
        later = onWU;
    } else {
        return false;
    }
    const bool swap = later.x < earlier.x;
    first = swap ? later : earlier;
    second = swap ? earlier : later;
    return true;
}

bool ClipSegmentToTriangle(const Point3D& t0, const Point3D& t1, const Point3D& t2,
                           const Point3D& r, const Point3D& s, Point3D& first, Point3D& second) {
    const Point2D rp = r.plan();
    const Point2D sp = s.plan();
    const auto cross = [&rp, &sp](const Point2D& g, const Point2D& h, Point2D& x) {
        return LineLineIntersect(rp, sp, g, h, kClipTolerance, true, x) == 1;
    };
    const auto reversed = [&rp, &sp](const Point2D& a, const Point2D& b) {
        return turnBetween(Angle2DPoints(rp, sp), Angle2DPoints(a, b)) > kSameDirection;
    };
    return clipToTriangle(t0, t1, t2, rp, sp, cross, reversed, first, second);
}

bool TriangleApartFromLine(const Point3D& t0, const Point3D& t1, const Point3D& t2,
                           const Point3D& r, const Point3D& s) {
    const double dx = s.x - r.x;
    const double dy = s.y - r.y;
    const double size = std::max({std::fabs(r.x), std::fabs(r.y), std::fabs(s.x), std::fabs(s.y),
                                  std::fabs(t0.x), std::fabs(t0.y), std::fabs(t1.x),
                                  std::fabs(t1.y), std::fabs(t2.x), std::fabs(t2.y)});
    const double reach = (kApartFromLine + kApartShare * size) * std::sqrt(dx * dx + dy * dy);
    // Twice the triangle R, S, corner: the corner's distance from the line
    // times the segment's length, positive on its left.
    const auto side = [&](const Point3D& t) { return dx * (t.y - r.y) - dy * (t.x - r.x); };
    const double a = side(t0);
    const double b = side(t1);
    const double c = side(t2);
    return (a > reach && b > reach && c > reach) || (a < -reach && b < -reach && c < -reach);
}

bool PointNearSegment3D(const Point3D& p, const Point3D& a, const Point3D& b, double t) {
    const double length = Distance3DPoints(a, b);
    const double toStart = Distance3DPoints(p, a);
    if (length <= t)
        return toStart <= t;
    if (!(toStart < length + t))
        return false;
    const Point3D ab{b.x - a.x, b.y - a.y, b.z - a.z};
    const double u =
        ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y + (p.z - a.z) * ab.z) / (length * length);
    const double margin = t / length;
    if (!(-margin < u && u < 1.0 + margin))
        return false;
    const Point3D foot{a.x + u * ab.x, a.y + u * ab.y, a.z + u * ab.z};
    return Distance3DPoints(p, foot) < t;
}

bool SameSegment2D(const Point2D& a1, const Point2D& a2, const Point2D& b1, const Point2D& b2,
                   double t) {
    return (SamePoint2D(a1, b1, t) && SamePoint2D(a2, b2, t)) ||
           (SamePoint2D(a1, b2, t) && SamePoint2D(a2, b1, t));
}

bool SameSegment3D(const Point3D& a1, const Point3D& a2, const Point3D& b1, const Point3D& b2,
                   double t) {
    return (SamePoint3D(a1, b1, t) && SamePoint3D(a2, b2, t)) ||
           (SamePoint3D(a1, b2, t) && SamePoint3D(a2, b1, t));
}

SegmentClipper::SegmentClipper(const Point3D& r, const Point3D& s)
    : r_(r.plan()), s_(s.plan()), dx_(s.x - r.x), dy_(s.y - r.y), length_(Distance2DPoints(r_, s_)),
      along_(length_ == 0.0 ? kClipTolerance : kClipTolerance / length_),
      size_(std::max({std::fabs(r.x), std::fabs(r.y), std::fabs(s.x), std::fabs(s.y)})),
      angle_(Angle2DPoints(r_, s_)) {}

bool SegmentClipper::ApartFrom(const Point3D& t0, const Point3D& t1, const Point3D& t2) const {
    const double size = std::max({size_, std::fabs(t0.x), std::fabs(t0.y), std::fabs(t1.x),
                                  std::fabs(t1.y), std::fabs(t2.x), std::fabs(t2.y)});
    const double reach = (kApartFromLine + kApartShare * size) * length_;
    const auto side = [this](const Point3D& t) { return dx_ * (t.y - r_.y) - dy_ * (t.x - r_.x); };
    const double a = side(t0);
    const double b = side(t1);
    const double c = side(t2);
    return (a > reach && b > reach && c > reach) || (a < -reach && b < -reach && c < -reach);
}

// LineLineIntersect(R, S, G, H, 1e-8, true, X) with RS's share worked out; the
// edge's length is needed only when the crossing lies outside the edge's own
// span.
bool SegmentClipper::crossesEdge(const Point2D& g, const Point2D& h, Point2D& x) const {
    const double ex = h.x - g.x;
    const double ey = h.y - g.y;
    const double den = ey * dx_ - ex * dy_;
    if (std::fabs(den) <= 1e-10)
        return false;
    const double ax = r_.x - g.x;
    const double ay = r_.y - g.y;
    const double u = (ay * ex - ax * ey) / den;
    x = {r_.x + u * dx_, r_.y + u * dy_};
    if (!(-along_ < u && u < 1.0 + along_))
        return false;
    const double v = (ay * dx_ - ax * dy_) / den;
    if (0.0 < v && v < 1.0)
        return true;
    const double edge = Distance2DPoints(g, h);
    const double tv = edge == 0.0 ? kClipTolerance : kClipTolerance / edge;
    return -tv < v && v < 1.0 + tv;
}

// Whether A -> B turns from RS by more than the tolerance. A piece lies along
// RS's line, so it runs clearly with RS or against it: the products' signs
// tell which, and the angles decide only the doubtful rest (products that are
// tiny, huge or not numbers, or directions near a right angle).
bool SegmentClipper::reversed(const Point2D& a, const Point2D& b) const {
    const double ux = b.x - a.x;
    const double uy = b.y - a.y;
    const double dot = ux * dx_ + uy * dy_;
    const double cross = dx_ * uy - dy_ * ux;
    if (std::isfinite(dot) && std::isfinite(cross) && std::fabs(dot) > kClearProduct) {
        if (dot < 0.0)
            return true;
        if (std::fabs(cross) <= kClearTurn * dot)
            return false;
    }
    return turnBetween(angle_, Angle2DPoints(a, b)) > kSameDirection;
}

bool SegmentClipper::Clip(const Point3D& t0, const Point3D& t1, const Point3D& t2, Point3D& first,
                          Point3D& second) const {
    const auto cross = [this](const Point2D& g, const Point2D& h, Point2D& x) {
        return crossesEdge(g, h, x);
    };
    const auto against = [this](const Point2D& a, const Point2D& b) { return reversed(a, b); };
    return clipToTriangle(t0, t1, t2, r_, s_, cross, against, first, second);
}

} // namespace sorvan::plugin
