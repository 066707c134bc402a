#include "BulgeOffset.h"

#include <cmath>
#include <numbers>

namespace cadhost {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double tiny = 1e-12;

struct Vec {
    double x = 0;
    double y = 0;
};

Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(double s, Vec a) {
    return {s * a.x, s * a.y};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
double cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
double norm(Vec a) {
    return std::hypot(a.x, a.y);
}

// A segment of the offset curve on its supporting line or circle. For a line
// `direction` is the source segment's unit direction; for an arc `centre`,
// `radius`, the turning sense and the source sweep are kept.
struct Piece {
    bool arc = false;
    Vec start;
    Vec end;
    Vec direction;
    Vec centre;
    double radius = 0;
    bool counterClockwise = false;
    double sourceSweep = 0;
};

double angleOf(Vec centre, Vec p) {
    return std::atan2(p.y - centre.y, p.x - centre.x);
}

// The sweep from a to b turning in the arc's sense, in [0, 2 pi).
double sweepOf(const Piece& piece, Vec a, Vec b) {
    double sweep = angleOf(piece.centre, b) - angleOf(piece.centre, a);
    if (!piece.counterClockwise) {
        sweep = -sweep;
    }
    sweep = std::fmod(sweep, 2 * pi);
    return sweep < 0 ? sweep + 2 * pi : sweep;
}

// The offset of one source segment, moved by `left` to the left of travel;
// nothing for a segment of no length or an arc whose radius would not stay
// positive.
std::optional<Piece> offsetSegment(const BulgeVertex& s, const BulgeVertex& e, double left) {
    const Vec a{s.x, s.y};
    const Vec b{e.x, e.y};
    const double chord = norm(b - a);
    if (chord <= tiny) {
        return std::nullopt;
    }
    const Vec u = (1 / chord) * (b - a);
    const Vec normal{-u.y, u.x};
    Piece piece;
    if (std::abs(s.bulge) <= 1e-10) {
        piece.direction = u;
        piece.start = a + left * normal;
        piece.end = b + left * normal;
        return piece;
    }
    const double bulge = s.bulge;
    const Vec middle = 0.5 * (a + b);
    piece.arc = true;
    piece.centre = middle + (chord / 2 * (1 - bulge * bulge) / (2 * bulge)) * normal;
    piece.counterClockwise = bulge > 0;
    piece.sourceSweep = 4 * std::atan(std::abs(bulge));
    const double radius = norm(a - piece.centre);
    // Left of a counter-clockwise arc is towards its centre.
    piece.radius = piece.counterClockwise ? radius - left : radius + left;
    if (piece.radius <= 1e-9) {
        return std::nullopt;
    }
    const double scale = piece.radius / radius;
    piece.start = piece.centre + scale * (a - piece.centre);
    piece.end = piece.centre + scale * (b - piece.centre);
    return piece;
}

// The points where the supporting curves of two pieces meet.
std::vector<Vec> meetings(const Piece& p, const Piece& q) {
    if (!p.arc && !q.arc) {
        const double denominator = cross(p.direction, q.direction);
        if (std::abs(denominator) <= tiny) {
            return {};
        }
        const double t = cross(q.start - p.start, q.direction) / denominator;
        return {p.start + t * p.direction};
    }
    if (p.arc != q.arc) {
        const Piece& line = p.arc ? q : p;
        const Piece& circle = p.arc ? p : q;
        const Vec d = line.direction;
        const double along = dot(circle.centre - line.start, d);
        const Vec foot = line.start + along * d;
        const double off = norm(circle.centre - foot);
        if (off > circle.radius) {
            return {};
        }
        const double half = std::sqrt(circle.radius * circle.radius - off * off);
        return {foot - half * d, foot + half * d};
    }
    const Vec between = q.centre - p.centre;
    const double apart = norm(between);
    if (apart <= tiny || apart > p.radius + q.radius || apart < std::abs(p.radius - q.radius)) {
        return {};
    }
    const double along = (apart * apart + p.radius * p.radius - q.radius * q.radius) / (2 * apart);
    const double half = std::sqrt(std::max(0.0, p.radius * p.radius - along * along));
    const Vec u = (1 / apart) * between;
    const Vec foot = p.centre + along * u;
    const Vec normal{-u.y, u.x};
    return {foot - half * normal, foot + half * normal};
}

// Where piece p, followed by piece q, turns into q: their own ends when they
// already meet, else the meeting of their curves nearest to the gap.
std::optional<Vec> joinPoint(const Piece& p, const Piece& q) {
    if (norm(p.end - q.start) <= 1e-9) {
        return p.end;
    }
    const Vec gap = 0.5 * (p.end + q.start);
    std::optional<Vec> best;
    for (const Vec& candidate : meetings(p, q)) {
        if (!best || norm(candidate - gap) < norm(*best - gap)) {
            best = candidate;
        }
    }
    return best;
}

// A trimmed or extended piece still runs the way its source did.
bool keepsItsWay(const Piece& piece) {
    if (!piece.arc) {
        return dot(piece.end - piece.start, piece.direction) > 1e-9;
    }
    const double sweep = sweepOf(piece, piece.start, piece.end);
    return sweep * piece.radius > 1e-9 && sweep < std::min(2 * pi - 1e-9, piece.sourceSweep + pi);
}

double bulgeOf(const Piece& piece) {
    if (!piece.arc) {
        return 0;
    }
    const double bulge = std::tan(sweepOf(piece, piece.start, piece.end) / 4);
    return piece.counterClockwise ? bulge : -bulge;
}

// Twice the signed area enclosed by a closed bulge polyline.
double doubleArea(const std::vector<BulgeVertex>& ring) {
    double sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const BulgeVertex& s = ring[i];
        const BulgeVertex& e = ring[(i + 1) % ring.size()];
        sum += s.x * e.y - e.x * s.y;
        if (s.bulge != 0) {
            const double sweep = 4 * std::atan(s.bulge);
            const double chord = std::hypot(e.x - s.x, e.y - s.y);
            const double radius = chord / (2 * std::sin(std::abs(sweep) / 2));
            sum += radius * radius * (sweep - std::sin(sweep));
        }
    }
    return sum;
}

// Trims or extends the pieces to their joins, dropping any that turn round,
// until all hold; false when the joins cannot be made.
bool joinPieces(std::vector<Piece>& pieces, bool closed) {
    while (pieces.size() >= (closed ? 2u : 1u)) {
        const std::size_t n = pieces.size();
        const std::size_t joins = closed ? n : n - 1;
        std::vector<Vec> at(joins);
        for (std::size_t k = 0; k < joins; ++k) {
            const std::optional<Vec> point = joinPoint(pieces[k], pieces[(k + 1) % n]);
            if (!point) {
                return false;
            }
            at[k] = *point;
        }
        std::vector<Piece> joined = pieces;
        for (std::size_t k = 0; k < joins; ++k) {
            joined[k].end = at[k];
            joined[(k + 1) % n].start = at[k];
        }
        std::size_t turned = n;
        for (std::size_t k = 0; k < n && turned == n; ++k) {
            if (!keepsItsWay(joined[k])) {
                turned = k;
            }
        }
        if (turned == n) {
            pieces = std::move(joined);
            return true;
        }
        pieces.erase(pieces.begin() + std::ptrdiff_t(turned));
    }
    return false;
}

} // namespace

std::optional<std::vector<BulgeVertex>> OffsetBulgePolyline(const std::vector<BulgeVertex>& source,
                                                            bool closed, double distance) {
    if (!std::isfinite(distance) || distance == 0 || source.size() < 2) {
        return std::nullopt;
    }
    for (const BulgeVertex& v : source) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.bulge)) {
            return std::nullopt;
        }
    }
    double left = -distance;
    if (closed) {
        const double area = doubleArea(source);
        if (std::abs(area) <= tiny) {
            return std::nullopt;
        }
        // Inside lies to the left of a counter-clockwise ring.
        left = area > 0 ? distance : -distance;
    }
    const std::size_t segments = closed ? source.size() : source.size() - 1;
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < segments; ++i) {
        if (auto piece = offsetSegment(source[i], source[(i + 1) % source.size()], left)) {
            pieces.push_back(*piece);
        }
    }
    if (!joinPieces(pieces, closed)) {
        return std::nullopt;
    }
    std::vector<BulgeVertex> result;
    for (const Piece& piece : pieces) {
        result.push_back({piece.start.x, piece.start.y, bulgeOf(piece)});
    }
    if (!closed) {
        result.push_back({pieces.back().end.x, pieces.back().end.y, 0});
    } else if (doubleArea(result) * doubleArea(source) <= 0) {
        return std::nullopt;
    }
    return result;
}

} // namespace cadhost
