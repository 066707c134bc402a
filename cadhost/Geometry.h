#pragma once

// Points of the drawing database: plan points (2-D) and world or object
// coordinates (3-D), as the entity lists carry them.
namespace cadhost {

struct Point2 {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point2&, const Point2&) = default;
};

struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0;
    friend bool operator==(const Point3&, const Point3&) = default;
};

// The world's up direction, the default extrusion of planar entities.
inline constexpr Point3 ZAxis{0, 0, 1};

inline Point2 plan(const Point3& p) {
    return {p.x, p.y};
}

} // namespace cadhost
