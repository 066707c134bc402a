/*
 * Turns reals into pixel integers and cuts segments and arcs down to what a rectangle can show.
 * ClipSegment classifies both ends with outCode and has moveOntoBoundary shift one end per pass,
 * until both are inside or both lie beyond one side. ArcPiecesTowardsRect works on angles alone
 * and returns offsets from the start angle; its span argument has the range that ArcSpan produces.
 * No state is kept between calls.
 */
#include "CanvasMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

enum OutCode : int { Left = 1, Right = 2, Below = 4, Above = 8 };

int outCode(double x, double y, const ClipBounds& b) {
    int code = 0;
    if (x < b.xmin)
        code |= Left;
    else if (x > b.xmax)
        code |= Right;
    if (y < b.ymin)
        code |= Below;
    else if (y > b.ymax)
        code |= Above;
    return code;
}

// Moves the end with the outcode onto the boundary it lies beyond, x first.
void moveOntoBoundary(double& x, double& y, int code, double ox, double oy, const ClipBounds& b) {
    if (code & (Left | Right)) {
        const double edge = (code & Left) ? b.xmin : b.xmax;
        // The other coordinate is computed before x is overwritten, as it needs the old x. The
        // division holds because ClipSegment has already ruled out ends that share an outcode bit,
        // so ox differs from x.
        y += (oy - y) * (edge - x) / (ox - x);
        x = edge;
    } else {
        const double edge = (code & Below) ? b.ymin : b.ymax;
        x += (ox - x) * (edge - y) / (oy - y);
        y = edge;
    }
}

// The angle brought into (−π, π].
double signedAngle(double angle) {
    // The remainder lies in [−π, π], so only the lower end needs folding: 3π/2 becomes −π/2, and
    // −π becomes π.
    angle = std::remainder(angle, TwoPi);
    return angle <= -std::numbers::pi ? angle + TwoPi : angle;
}

} // namespace

std::int64_t RoundEven(double value) {
    return TruncSat(std::nearbyint(value));
}

bool ClipSegment(double& x1, double& y1, double& x2, double& y2, const ClipBounds& bounds) {
    // A NaN fails both comparisons of outCode and would pass as inside.
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2))
        return false;
    int code1 = outCode(x1, y1, bounds);
    int code2 = outCode(x2, y2, bounds);
    // Each pass puts one end on a boundary line, so four passes per end suffice.
    for (int pass = 0; pass < 8; ++pass) {
        if ((code1 | code2) == 0)
            return true;
        if (code1 & code2)
            return false;
        if (code1) {
            moveOntoBoundary(x1, y1, code1, x2, y2, bounds);
            code1 = outCode(x1, y1, bounds);
        } else {
            moveOntoBoundary(x2, y2, code2, x1, y1, bounds);
            code2 = outCode(x2, y2, bounds);
        }
    }
    return (code1 | code2) == 0;
}

std::vector<AnglePiece> ArcPiecesTowardsRect(double cx, double cy, double startAngle, double span,
                                             const ClipBounds& bounds) {
    if (cx >= bounds.xmin && cx <= bounds.xmax && cy >= bounds.ymin && cy <= bounds.ymax)
        return {{0, span}};
    const double midX = (bounds.xmin + bounds.xmax) / 2;
    const double midY = (bounds.ymin + bounds.ymax) / 2;
    const double towards = std::atan2(midY - cy, midX - cx);
    double low = 0;
    double high = 0;
    const double cornersX[] = {bounds.xmin, bounds.xmax};
    const double cornersY[] = {bounds.ymin, bounds.ymax};
    for (const double x : cornersX)
        for (const double y : cornersY) {
            // Measuring from the direction of the middle keeps the wedge clear of the jump at ±π:
            // with the middle at π and a corner at −3π/4, the difference −7π/4 folds to π/4.
            const double offset = signedAngle(std::atan2(y - cy, x - cx) - towards);
            low = std::min(low, offset);
            high = std::max(high, offset);
        }
    // The wedge as offsets from the start angle, in [0, 2π), and its copies
    // one turn before and after.
    double first = std::fmod(towards + low - startAngle, TwoPi);
    if (first < 0)
        first += TwoPi;
    const double width = high - low;
    std::vector<AnglePiece> pieces;
    // A wedge across the start angle gives two pieces: for a full circle with first = 7π/4 and
    // width = π/2, they are [0, π/4] and [7π/4, 2π].
    for (const double turn : {-TwoPi, 0.0, TwoPi}) {
        const double from = std::max(0.0, first + turn);
        const double to = std::min(span, first + turn + width);
        if (from < to)
            pieces.push_back({from, to});
    }
    return pieces;
}

double ArcSpan(double startAngle, double endAngle) {
    // The fmod result keeps the sign of the difference: from 3π/2 to π/2 it is −π, and the added
    // turn makes it π.
    double span = std::fmod(endAngle - startAngle, TwoPi);
    if (span <= 0)
        span += TwoPi;
    return span;
}
