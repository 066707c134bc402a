#pragma once

#include <numbers>

namespace sorvan::plugin {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Point2D {
    double x = 0.0;
    double y = 0.0;
};

struct Point3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Point2D plan() const { return {x, y}; }
};

// A circular arc: the direction from the centre to its start point, its signed
// sweep (positive counter-clockwise) and its radius; angles in radians.
struct Arc {
    Point2D centre;
    double start = 0.0;
    double sweep = 0.0;
    double radius = 0.0;
};

} // namespace sorvan::plugin
