// The drawing's survey points as the alignment matching sees them: the lists
// of the plug-in's module state, handed in by the caller, and the selections
// made from them by box, by position and on an arc.
#pragma once

#include "CodeFilter.h"
#include "PlaneTypes.h"
#include "PointRecord.h"

#include <string>
#include <vector>

namespace sorvan::plugin {

struct SurveyPointLists {
    // Every survey point loaded from the drawing.
    const std::vector<CPointRecord>& points;
    // The points of the last box selection.
    std::vector<CPointRecord>& box;
    // The object points, their descriptions taken from their codes.
    const std::vector<CPointRecord>& coded;
    CCodeFilter& filter;
    int filterOn;
    // Points coincide within it; 0 becomes 0.001 at the next box selection.
    double& tolerance;
};

// Fills `box` with the points inside the box widened by the tolerance (bounds
// included); with `useFilter` and an active filter, points whose code matches
// it are left out.
void CollectPointsInBox(SurveyPointLists& lists, double minX, double minY, double maxX, double maxY,
                        int useFilter);
// The box point nearest to (x, y) within the tolerance's square window: x, y
// and z become its position, its name and code are copied; 0 when none.
int SnapToNearestPoint(const SurveyPointLists& lists, double& x, double& y, double& z,
                       std::u16string& name, std::u16string& code);
// The object point nearest to (x, y) in plan and closer than maxDistance.
void FindNearestCodedPoint(const SurveyPointLists& lists, double x, double y, double maxDistance,
                           int& found, std::u16string& description, double& z);
// The plan positions of the box points on the arc, its ends excluded; 1 when
// there is one.
int CollectPointsOnArc(const SurveyPointLists& lists, const Arc& arc, std::vector<Point2D>& points);

} // namespace sorvan::plugin
