// The survey points of the drawing: block inserts whose attributes hold a
// point's name, elevation and code, loaded into PointList with the code
// filter and the pairing of prefix points that share a position, and the
// selections made from PointList (by box, by code, by prefix, nearest to a
// point, on an arc).
#pragma once

#include <PlaneTypes.h>

#include <string>
#include <string_view>
#include <vector>

namespace sorvan::plugin {

// The code filter and the selection settings.
void ResetCodeFilter();
void AddFilterCode(std::u16string_view code);
void SetCodePrefix(std::u16string_view text);
void ClearCodeFilter();
void SetBlockNameFilter(std::u16string_view blockName, double tolerance);

// Empties PointList and fills it from the inserts of the BlockNameFilter
// block, in selection order. The first three entities after an insert give
// name, Z (when its text is a number) and code, as long as they are its
// ATTRIB entities. With filterMode 1 and an active filter, points whose code
// matches are left out, but for prefix points paired with another at the
// same position: the lower of a pair gets "." before its prefixed parts.
void LoadPointsFromInserts(int filterMode);
void LoadAllPointsFromInserts();

void ClearPointList();
void ClearBoxPoints();
void ClearCodedPoints();

// BoxList: the points within the box widened by PointTolerance (bounds
// included), without those whose code matches an active filter when
// useFilter is 1.
void CollectPointsInBox(double minX, double minY, double maxX, double maxY, int useFilter);
// BoxList: the points whose code matches the filter's codes or prefix.
void CollectPointsByCode();
// CodedPointList: the points with a prefixed part, their description set to
// the value after the prefix (in PointList too).
void CollectCodedPoints();
// The BoxList point in the square of PointTolerance around (x, y): the
// nearest one closer than the tolerance, else the first. 1 when one was
// taken; x, y, z, name and code are then its own.
int SnapToNearestPoint(double& x, double& y, double& z, std::u16string& name, std::u16string& code);
// The CodedPointList point nearest to (x, y) closer than maxDistance.
void FindNearestCodedPoint(double x, double y, double maxDistance, int& found,
                           std::u16string& description, double& z);
// The BoxList points on the arc, its ends excluded; 1 when there is one.
int CollectPointsOnArc(double cx, double cy, double startAngle, double sweep, double radius,
                       std::vector<Point2D>& points);

} // namespace sorvan::plugin
