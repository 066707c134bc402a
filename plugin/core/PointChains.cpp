/*
 * Picks survey points from the module's BoxList, which has to be filled beforehand, and draws a
 * polyline through them. One function takes the points in a strip around a segment and sorts them
 * along it; the other starts with two given points and walks from neighbour to neighbour. Both
 * draw through the same helper and return 1, -1 after a build error, or 0 when nothing was drawn.
 */
#include "EntityBuilders.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"
#include "PluginState.h"
#include "PointChains.h"
#include "SurveyPoints.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sorvan::plugin {

namespace {

constexpr double kSamePosition = 1e-6;
constexpr double kClosingDistance = 1e-8;

Point2D planOf(const CPointRecord& p) {
    return {p.X, p.Y};
}

// Where P lands when turned about `origin` by -angle.
Point2D turned(const Point2D& origin, const Point2D& p, double angle) {
    // With the segment's direction as the angle, x minus origin.x becomes the distance along the
    // segment and y minus origin.y the offset to its side.
    const double distance = Distance2DPoints(origin, p);
    const double direction = Angle2DPoints(origin, p) - angle;
    return {PolarOffsetX(origin.x, direction, distance),
            PolarOffsetY(origin.y, direction, distance)};
}

// The points as an open or closed polyline: 3-D with their Z, or lightweight.
int drawThrough(const std::vector<CPointRecord>& points, std::u16string_view layer,
                std::u16string_view linetype, int closed, int as3D) {
    if (as3D == 1) {
        BeginPolyline(layer, linetype, 1.0, 256, 0.0, 0.0, 0.0, closed, 1, 0, 0);
        for (const CPointRecord& p : points)
            MakeVertex(p.X, p.Y, p.Z, 0.0, 0.0, 32);
        MakeSeqEnd();
    } else {
        BeginLwPolyline(static_cast<int>(points.size()), layer, linetype, 1.0, 256, 0.0, 0.0, 0.0,
                        0, closed);
        for (const CPointRecord& p : points)
            AddLwPolylineVertex(p.X, p.Y, 0.0, 0.0);
        EndLwPolyline();
    }
    return GetBuildError() == 1 ? -1 : 1;
}

} // namespace

int DrawPointsAlongSegment(Point3D start, Point3D end, double halfWidth, std::u16string_view layer,
                           int as3D, int measure, Point3D& reference, int& index,
                           double& startDistance, double& endDistance) {
    PluginState& state = pluginState();
    start.z = 0.0;
    end.z = 0.0;
    const Point2D from = start.plan();
    const double direction = Angle2DPoints(from, end.plan());
    const double length = Distance2DPoints(from, end.plan());
    const double tolerance = state.PointTolerance;

    std::vector<CPointRecord> taken;
    for (CPointRecord& p : state.BoxList) {
        const Point2D local = turned(from, planOf(p), direction);
        // The tolerance lengthens the strip at its ends but does not widen it. From x = 100 with
        // length 10 and tolerance 0.001, local x may run from 99.999 to 110.001.
        if (local.x < from.x - tolerance || local.x > from.x + length + tolerance ||
            local.y < from.y - halfWidth || local.y > from.y + halfWidth)
            continue;
        // Written to the BoxList record itself; the copy taken next carries it as the sort key.
        p.value = local.x - from.x;
        taken.push_back(p);
    }
    // Stable, so points at equal distance keep their BoxList order.
    std::stable_sort(taken.begin(), taken.end(), [](const CPointRecord& a, const CPointRecord& b) {
        return a.value < b.value;
    });
    // The reference, index and distances stay untouched here.
    if (taken.size() < 2)
        return 0;

    const int result = drawThrough(taken, layer, u"", 0, as3D);

    if (measure == 1) {
        const Point2D r = reference.plan();
        // Turning about the reference leaves the gap along the segment in x; the sideways offset
        // is ignored, and so is the sign. A reference 3 along, with points from 1 to 9, gives 2
        // and 6.
        const auto across = [&](const CPointRecord& p) {
            return std::fabs(r.x - turned(r, planOf(p), direction).x);
        };
        startDistance = across(taken.front());
        endDistance = across(taken.back());
        // Counts in sorted order, not in BoxList; -1 means no taken point lies at the reference.
        // The first match wins and, in 3-D, lends the reference its height.
        index = -1;
        for (std::size_t i = 0; i < taken.size(); ++i) {
            if (Distance2DPoints(r, planOf(taken[i])) < tolerance) {
                index = static_cast<int>(i);
                if (as3D == 1)
                    reference.z = taken[i].Z;
                break;
            }
        }
    }
    return result;
}

int ChainPointsToPolyline(Point3D& first, Point3D& second, double maxDistance, double window,
                          std::u16string_view layer, std::u16string_view linetype, int snap3D) {
    std::vector<CPointRecord>& box = pluginState().BoxList;
    if (box.empty())
        return 0;
    CPointRecord head;
    CPointRecord next;
    if (snap3D == 1) {
        SnapToNearestPoint(first.x, first.y, first.z, head.name, head.code);
        SnapToNearestPoint(second.x, second.y, second.z, next.name, next.code);
    }
    // Copied before z is cleared below: the chain keeps the heights, while the caller's two points
    // come back with z 0.
    head.X = first.x;
    head.Y = first.y;
    head.Z = first.z;
    next.X = second.x;
    next.Y = second.y;
    next.Z = second.z;
    std::vector<CPointRecord> chain = {head, next};
    first.z = 0.0;
    second.z = 0.0;

    // A point once in the chain is not taken again, except the first one,
    // which ends the chain as a ring.
    std::vector<bool> used(box.size(), false);
    const auto markUsed = [&](const Point2D& p) {
        for (std::size_t i = 0; i < box.size(); ++i)
            if (Distance2DPoints(p, planOf(box[i])) <= kSamePosition)
                used[i] = true;
    };
    markUsed(second.plan());

    ProgressStart(u"", static_cast<int>(box.size()), 1);
    Point2D current = second.plan();
    double direction = Angle2DPoints(first.plan(), current);
    for (;;) {
        ProgressStep();
        // Half the window lies on each side of the last step's direction: direction 10 and window
        // 60 degrees give an arc from -20 to 40, each end normalised.
        const double from = NormalizeAngle(direction - window / 2.0);
        const double to = NormalizeAngle(direction + window / 2.0);
        // Shrinks with each hit, so the nearest point in the arc wins. A point exactly at
        // maxDistance still counts, and of two at equal distance the later one is taken.
        double best = maxDistance;
        std::size_t found = box.size();
        for (std::size_t i = 0; i < box.size(); ++i) {
            if (used[i])
                continue;
            const double distance = Distance2DPoints(current, planOf(box[i]));
            if (distance <= kSamePosition || distance > best ||
                !AngleInArc(Angle2DPoints(current, planOf(box[i])), from, to))
                continue;
            best = distance;
            found = i;
        }
        if (found == box.size())
            break;
        const Point2D point = planOf(box[found]);
        chain.push_back(box[found]);
        // Must be computed before current moves on, as it is the direction of the step just made.
        direction = Angle2DPoints(current, point);
        current = point;
        if (Distance2DPoints(point, first.plan()) <= kSamePosition)
            break;
        // Marks the point just taken and any duplicates at its position, so each round uses up at
        // least one entry and the loop ends.
        markUsed(point);
    }
    ProgressEnd();

    int closed = 0;
    if (chain.size() >= 3) {
        const CPointRecord& last = chain.back();
        // A ring repeats its first point at the end. A, B, C, A becomes A, B, C with the closed
        // flag, which avoids a doubled vertex. The test includes height, so a walk that returns to
        // the first point in plan but at another Z stays open and keeps both ends.
        if (Distance3D(last.X, last.Y, last.Z, head.X, head.Y, head.Z) <= kClosingDistance) {
            chain.pop_back();
            closed = 1;
        }
    }
    if (chain.size() < 2)
        return 0;
    return drawThrough(chain, layer, linetype, closed, snap3D);
}

} // namespace sorvan::plugin
