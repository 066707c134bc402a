/*
 * Selects survey points by plan position from lists that the caller owns. CollectPointsInBox comes
 * first, as it fills the box list and settles the tolerance that snapping and the arc selection
 * then read. The search for a coded point uses neither, only its own list and distance limit.
 */
#include "SurveyPointLists.h"

#include "PlaneDistances.h"
#include "PointPredicates.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

constexpr double kDefaultTolerance = 0.001;

// A filter that is switched on but has no codes and no prefix counts as inactive.
bool filterActive(SurveyPointLists& lists) {
    return lists.filterOn == 1 && (lists.filter.CodeCount() > 0 || !lists.filter.Prefix().empty());
}

} // namespace

void CollectPointsInBox(SurveyPointLists& lists, double minX, double minY, double maxX, double maxY,
                        int useFilter) {
    lists.box.clear();
    // Written through the reference, so the default stays in the caller's state for later calls.
    if (std::fabs(lists.tolerance) <= 1e-8)
        lists.tolerance = kDefaultTolerance;
    const double t = lists.tolerance;
    const bool filtered = useFilter == 1 && filterActive(lists);
    for (const CPointRecord& p : lists.points) {
        if (p.X < minX - t || p.X > maxX + t || p.Y < minY - t || p.Y > maxY + t)
            continue;
        if (filtered && lists.filter.Matches(p.code))
            continue;
        lists.box.push_back(p);
    }
}

int SnapToNearestPoint(const SurveyPointLists& lists, double& x, double& y, double& z,
                       std::u16string& name, std::u16string& code) {
    const double t = lists.tolerance;
    const CPointRecord* first = nullptr;
    const CPointRecord* nearest = nullptr;
    // The window is square but the distance limit is round. With a tolerance of 0.001, a point off
    // by 0.0008 in both x and y is inside the window yet about 0.00113 away, so it is taken only
    // as `first`, when no point is closer than the tolerance.
    double best = t;
    for (const CPointRecord& p : lists.box) {
        if (std::fabs(p.X - x) > t || std::fabs(p.Y - y) > t)
            continue;
        if (!first)
            first = &p;
        const double d = Distance2D(p.X, p.Y, x, y);
        if (d < best) {
            best = d;
            nearest = &p;
        }
    }
    if (!first)
        return 0;
    const CPointRecord& taken = nearest ? *nearest : *first;
    x = taken.X;
    y = taken.Y;
    z = taken.Z;
    name = taken.name;
    code = taken.code;
    return 1;
}

void FindNearestCodedPoint(const SurveyPointLists& lists, double x, double y, double maxDistance,
                           int& found, std::u16string& description, double& z) {
    const CPointRecord* nearest = nullptr;
    double best = maxDistance;
    for (const CPointRecord& p : lists.coded) {
        const double d = Distance2D(p.X, p.Y, x, y);
        // The strict comparison keeps the earlier of two equally near points and excludes one
        // exactly at `maxDistance`.
        if (d < best) {
            best = d;
            nearest = &p;
        }
    }
    found = nearest ? 1 : 0;
    description = nearest ? nearest->description : std::u16string();
    z = nearest ? nearest->Z : 0.0;
}

int CollectPointsOnArc(const SurveyPointLists& lists, const Arc& arc,
                       std::vector<Point2D>& points) {
    points.clear();
    for (const CPointRecord& p : lists.box)
        if (PointOnArc({p.X, p.Y}, arc, false, lists.tolerance))
            points.push_back({p.X, p.Y});
    return points.empty() ? 0 : 1;
}

} // namespace sorvan::plugin
