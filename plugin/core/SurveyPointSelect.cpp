// The code filter's settings and the selections made from PointList.
#include "EntityAccess.h"
#include "PluginState.h"
#include "SurveyPoints.h"

#include <PointPredicates.h>
#include <WideEdit.h>

#include <cmath>

namespace sorvan::plugin {

namespace {

using ::plugin::CPointRecord;

double planDistance(const CPointRecord& point, double x, double y) {
    return std::hypot(point.X - x, point.Y - y);
}

} // namespace

void ResetCodeFilter() {
    PluginState& state = pluginState();
    state.CodeFilter.Reset();
    state.CodeFilterOn = 1;
}

void AddFilterCode(std::u16string_view code) {
    pluginState().CodeFilter.AddCode(std::u16string(code));
}

void SetCodePrefix(std::u16string_view text) {
    pluginState().CodeFilter.SetPrefix(std::u16string(text));
}

void ClearCodeFilter() {
    PluginState& state = pluginState();
    state.CodeFilter.Clear();
    state.CodeFilterOn = 0;
}

void SetBlockNameFilter(std::u16string_view blockName, double tolerance) {
    PluginState& state = pluginState();
    state.BlockNameFilter = UpperAscii(blockName);
    state.PointTolerance = tolerance;
}

void ClearPointList() {
    pluginState().PointList.clear();
}

void ClearBoxPoints() {
    pluginState().BoxList.clear();
}

void ClearCodedPoints() {
    pluginState().CodedPointList.clear();
}

void CollectPointsInBox(double minX, double minY, double maxX, double maxY, int useFilter) {
    PluginState& state = pluginState();
    if (std::abs(state.PointTolerance) <= 1e-8) {
        state.PointTolerance = 0.001;
    }
    const double t = state.PointTolerance;
    const bool filtered = useFilter == 1 && state.CodeFilterOn == 1 &&
                          (state.CodeFilter.CodeCount() > 0 || !state.CodeFilter.Prefix().empty());
    state.BoxList.clear();
    for (const CPointRecord& point : state.PointList) {
        if (point.X >= minX - t && point.X <= maxX + t && point.Y >= minY - t &&
            point.Y <= maxY + t && !(filtered && state.CodeFilter.Matches(point.code))) {
            state.BoxList.push_back(point);
        }
    }
}

void CollectPointsByCode() {
    PluginState& state = pluginState();
    state.BoxList.clear();
    if (state.CodeFilterOn != 1 || state.CodeFilter.CodeCount() == 0) {
        return;
    }
    for (const CPointRecord& point : state.PointList) {
        if (state.CodeFilter.Matches(point.code)) {
            state.BoxList.push_back(point);
        }
    }
}

void CollectCodedPoints() {
    PluginState& state = pluginState();
    state.CodedPointList.clear();
    if (state.CodeFilterOn != 1) {
        return;
    }
    for (CPointRecord& point : state.PointList) {
        std::u16string value;
        if (state.CodeFilter.ValueAfterPrefix(point.code, value)) {
            point.description = ::plugin::WideLeft(value, CPointRecord::maxDescription);
            state.CodedPointList.push_back(point);
        }
    }
}

int SnapToNearestPoint(double& x, double& y, double& z, std::u16string& name,
                       std::u16string& code) {
    const PluginState& state = pluginState();
    const double t = state.PointTolerance;
    const CPointRecord* first = nullptr;
    const CPointRecord* nearest = nullptr;
    double nearestDistance = t;
    for (const CPointRecord& point : state.BoxList) {
        if (std::abs(point.X - x) > t || std::abs(point.Y - y) > t) {
            continue;
        }
        if (!first) {
            first = &point;
        }
        const double distance = planDistance(point, x, y);
        if (distance < nearestDistance) {
            nearest = &point;
            nearestDistance = distance;
        }
    }
    const CPointRecord* taken = nearest ? nearest : first;
    if (!taken) {
        return 0;
    }
    x = taken->X;
    y = taken->Y;
    z = taken->Z;
    name = taken->name;
    code = taken->code;
    return 1;
}

void FindNearestCodedPoint(double x, double y, double maxDistance, int& found,
                           std::u16string& description, double& z) {
    const CPointRecord* nearest = nullptr;
    double nearestDistance = maxDistance;
    for (const CPointRecord& point : pluginState().CodedPointList) {
        const double distance = planDistance(point, x, y);
        if (distance < nearestDistance) {
            nearest = &point;
            nearestDistance = distance;
        }
    }
    found = nearest ? 1 : 0;
    description = nearest ? nearest->description : std::u16string();
    z = nearest ? nearest->Z : 0.0;
}

int CollectPointsOnArc(double cx, double cy, double startAngle, double sweep, double radius,
                       std::vector<::plugin::Point2D>& points) {
    const PluginState& state = pluginState();
    const ::plugin::Arc arc{{cx, cy}, startAngle, sweep, radius};
    points.clear();
    for (const CPointRecord& point : state.BoxList) {
        const ::plugin::Point2D p{point.X, point.Y};
        if (::plugin::PointOnArc(p, arc, false, state.PointTolerance)) {
            points.push_back(p);
        }
    }
    return points.empty() ? 0 : 1;
}

} // namespace sorvan::plugin
