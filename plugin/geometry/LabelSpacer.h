#pragma once

#include "PlaneTypes.h"

#include <vector>

namespace sorvan::plugin {

// Label positions along one axis (x; y and z ride along) that Spread moves
// apart until neighbours keep the spacing, within the room the margins give
// before the first and after the last. Set the three reals after Reset.
class CLabelSpacer {
public:
    double spacing = 0.0;
    double leftMargin = 0.0;
    double rightMargin = 0.0;
    std::vector<Point3D> points;

    void Reset();
    void ClearPoints();
    // Appends the point unless a held one lies within t in both x and y.
    void AddPoint(double x, double y, double z, double t);
    int Count() const { return static_cast<int>(points.size()); }
    void SetPointZ(int index, double z);
    double MinY() const;
    double MaxY() const;
    // Ascending x; positions within 1e-10 of each other keep their order.
    void SortByX();
    // Each crowded group is spread once from its middle outwards, left to
    // right; sortFirst 1 sorts by x before.
    void Spread(int sortFirst);
};

} // namespace sorvan::plugin
