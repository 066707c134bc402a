// The code filter's settings and the selections made from PointList.
#include "EntityAccess.h"
#include "ModuleSurveyPoints.h"
#include "PluginState.h"
#include "SurveyPoints.h"

#include <SurveyPointLists.h>
#include <WideEdit.h>

namespace sorvan::plugin {

void ResetCodeFilter() {
    PluginState& state = pluginState();
    state.CodeFilter.Reset();
    state.CodeFilterOn = 1;
}

// Adding a code does not switch the filter on; after ClearCodeFilter, call ResetCodeFilter first
// or the collections by code stay empty.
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

// The name is stored in upper case and serves as the block name in the next load's search. The
// tolerance also sets how close prefix points must lie to be paired, so set both before loading.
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
    SurveyPointLists lists = ModuleSurveyPoints();
    CollectPointsInBox(lists, minX, minY, maxX, maxY, useFilter);
}

void CollectPointsByCode() {
    PluginState& state = pluginState();
    // BoxList is shared with the box selection, so this result replaces that one, and it is
    // emptied even when the filter then yields nothing.
    state.BoxList.clear();
    // At least one code is required: a filter with only a prefix collects nothing here.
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
    // The loop takes each point by reference so that the description is also written to PointList.
    // It must be set before the push, which copies the point.
    for (CPointRecord& point : state.PointList) {
        std::u16string value;
        if (state.CodeFilter.ValueAfterPrefix(point.code, value)) {
            point.description = WideLeft(value, CPointRecord::maxDescription);
            state.CodedPointList.push_back(point);
        }
    }
}

// This only hands the module's lists to the overload that does the search, as the two functions
// below also do.
int SnapToNearestPoint(double& x, double& y, double& z, std::u16string& name,
                       std::u16string& code) {
    return SnapToNearestPoint(ModuleSurveyPoints(), x, y, z, name, code);
}

void FindNearestCodedPoint(double x, double y, double maxDistance, int& found,
                           std::u16string& description, double& z) {
    FindNearestCodedPoint(ModuleSurveyPoints(), x, y, maxDistance, found, description, z);
}

int CollectPointsOnArc(double cx, double cy, double startAngle, double sweep, double radius,
                       std::vector<Point2D>& points) {
    return CollectPointsOnArc(ModuleSurveyPoints(), {{cx, cy}, startAngle, sweep, radius}, points);
}

} // namespace sorvan::plugin
