/*
 * Holds label positions and pushes crowded ones apart along x. AddPoint filters duplicates, and
 * Spread then walks the points from left to right, finds each group whose neighbours are closer
 * than the spacing and moves its labels outwards from the middle. Spread compares only neighbours
 * in the vector, so the points must already ascend in x unless it is told to sort. It changes x in
 * place, using the spacing and margins set beforehand.
 */
#include "LabelSpacer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sorvan::plugin {

namespace {

constexpr double kSameX = 1e-10;
constexpr double kSmallestSpacing = 1e-8;

} // namespace

void CLabelSpacer::Reset() {
    spacing = 0.0;
    leftMargin = 0.0;
    rightMargin = 0.0;
    points.clear();
}

void CLabelSpacer::ClearPoints() {
    points.clear();
}

void CLabelSpacer::AddPoint(double x, double y, double z, double t) {
    // The first point held wins: a later one within t on both axes is dropped together with its z.
    const bool held = std::any_of(points.begin(), points.end(), [&](const Point3D& p) {
        return std::fabs(x - p.x) <= t && std::fabs(y - p.y) <= t;
    });
    if (!held)
        points.push_back({x, y, z});
}

void CLabelSpacer::SetPointZ(int index, double z) {
    if (index >= 0 && index < Count())
        points[static_cast<std::size_t>(index)].z = z;
}

double CLabelSpacer::MinY() const {
    if (points.empty())
        return 0.0;
    return std::min_element(points.begin(), points.end(),
                            [](const Point3D& a, const Point3D& b) { return a.y < b.y; })
        ->y;
}

double CLabelSpacer::MaxY() const {
    if (points.empty())
        return 0.0;
    return std::max_element(points.begin(), points.end(),
                            [](const Point3D& a, const Point3D& b) { return a.y < b.y; })
        ->y;
}

void CLabelSpacer::SortByX() {
    // Exchanging only neighbours that are out of order by more than kSameX
    // and starting again keeps near-equal positions where they were.
    for (std::size_t i = 0; i + 1 < points.size();) {
        if (points[i + 1].x < points[i].x - kSameX) {
            std::swap(points[i], points[i + 1]);
            i = 0;
        } else {
            ++i;
        }
    }
}

void CLabelSpacer::Spread(int sortFirst) {
    const int last = Count() - 1;
    const double s = spacing;
    // The negated comparison also turns away a NaN spacing.
    if (last < 1 || !(s >= kSmallestSpacing))
        return;
    if (sortFirst == 1)
        SortByX();
    const double d = s / 2.0;
    const double push = s / 8.0;
    const auto x = [this](int k) -> double& { return points[static_cast<std::size_t>(k)].x; };
    double leftLimit = x(0) - leftMargin;
    int i = 0;
    for (;;) {
        // Skips labels that already have room; leftLimit follows as the right edge of the last one
        // passed, which the next group must not cross.
        while (i < last && x(i + 1) >= x(i) + s) {
            leftLimit = x(i) + d;
            ++i;
        }
        const int g = i;
        while (i < last && x(i + 1) < x(i) + s)
            ++i;
        const int n = i;
        const double rightLimit = i == last ? x(last) + rightMargin : x(i + 1) - d;
        const int size = n - g + 1;
        if (size <= 1)
            return;
        const int mid = (g + n) / 2;
        const int half = size / 2;
        const bool even = size % 2 == 0;
        // An odd group keeps its middle label fixed, while an even one has no middle and moves
        // both inner labels. With spacing 8 and ample margins, x 0 and 4 overlap by 4; adding push
        // 1 and halving moves the first to -2.5, and the right loop then puts the second at 6.
        const int innermostLeft = even ? mid : mid - 1;
        for (int j = innermostLeft; j >= mid - half + (even ? 1 : 0); --j) {
            double overlap = x(j) - x(j + 1) + s;
            if (!(overlap > 0.0))
                continue;
            overlap += push;
            if (even && j == innermostLeft)
                overlap /= 2.0;
            if (x(j) - overlap - d >= leftLimit)
                x(j) -= overlap;
            else
                x(j) = leftLimit + d + push;
        }
        for (int j = mid + 1; j <= mid + half; ++j) {
            const double overlap = x(j - 1) - x(j) + s;
            if (overlap > 0.0) {
                const double moved = x(j) + overlap + (j == mid + 1 ? push / 2.0 : push);
                x(j) = moved + d < rightLimit ? moved : rightLimit - d - push;
            }
            leftLimit = x(j) + d;
        }
        // The right limit kept this last label a full spacing before the next one, so the search
        // can go on from here.
        i = n;
    }
}

} // namespace sorvan::plugin
