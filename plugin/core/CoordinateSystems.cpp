/*
 * Builds orthonormal axes from a normal and uses them as a matrix in both directions. As columns
 * they take a point to world coordinates; the transposed matrix, their inverse, takes it back.
 * WcsToOcs and OcsToWcs read the axes held in the plug-in state, while the ByNormal forms work
 * them out on each call. The user coordinate system is left to the host's own transform.
 */
#include "CoordinateSystems.h"

#include "CadSdk.h"
#include "PluginState.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

constexpr double tiny = 1e-10;

bool unit(Point3D& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negation so that a NaN length fails too; v is then left undivided.
    if (!(length >= tiny)) {
        return false;
    }
    v = {v.x / length, v.y / length, v.z / length};
    return true;
}

double dot(const Point3D& a, const Point3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The axes of a normal, the world's when it gives none.
void axesOrWorld(const Point3D& normal, Point3D& x, Point3D& y, Point3D& z) {
    // A failed call may already have written some of the axes, so all three are set again.
    if (!OcsAxesFromNormal(normal, x, y, z)) {
        x = {1, 0, 0};
        y = {0, 1, 0};
        z = {0, 0, 1};
    }
}

} // namespace

Point3D CrossProduct(const Point3D& a, const Point3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Point3D MultiplyAxes(const Point3D& x, const Point3D& y, const Point3D& z, const Point3D& p) {
    return {p.x * x.x + p.y * y.x + p.z * z.x, p.x * x.y + p.y * y.y + p.z * z.y,
            p.x * x.z + p.y * y.z + p.z * z.z};
}

Point3D MultiplyAxesTransposed(const Point3D& x, const Point3D& y, const Point3D& z,
                               const Point3D& p) {
    return {dot(x, p), dot(y, p), dot(z, p)};
}

bool OcsAxesFromNormal(const Point3D& normal, Point3D& x, Point3D& y, Point3D& z) {
    z = normal;
    if (!unit(z)) {
        return false;
    }
    constexpr double limit = 1.0 / 64.0;
    // Near the world Z axis, a product with Z would be almost zero, so Y is used instead. Normal
    // (0, 0, 1) gives x = (1, 0, 0); normal (0, 0, -1) gives x = (-1, 0, 0) and y = (0, 1, 0).
    x = std::abs(z.x) < limit && std::abs(z.y) < limit ? CrossProduct({0, 1, 0}, z)
                                                       : CrossProduct({0, 0, 1}, z);
    if (!unit(x)) {
        return false;
    }
    y = CrossProduct(z, x);
    return unit(y);
}

Point3D WcsToOcs(const Point3D& p) {
    const PluginState& state = pluginState();
    return MultiplyAxesTransposed(state.OcsAxisX, state.OcsAxisY, state.OcsAxisZ, p);
}

Point3D OcsToWcs(const Point3D& p) {
    const PluginState& state = pluginState();
    return MultiplyAxes(state.OcsAxisX, state.OcsAxisY, state.OcsAxisZ, p);
}

Point3D WcsToOcsByNormal(const Point3D& p, const Point3D& normal) {
    Point3D x, y, z;
    axesOrWorld(normal, x, y, z);
    return MultiplyAxesTransposed(x, y, z, p);
}

Point3D OcsToWcsByNormal(const Point3D& p, const Point3D& normal) {
    Point3D x, y, z;
    axesOrWorld(normal, x, y, z);
    return MultiplyAxes(x, y, z, p);
}

int UcsToWcs(const Point3D& p, Point3D& out) {
    // Set first, so that a refused transform returns the point unmoved.
    out = p;
    const SdkPoint from = {p.x, p.y, p.z};
    const ResultList user(acutBuildList(RTSHORT, 1, 0));
    const ResultList world(acutBuildList(RTSHORT, 0, 0));
    SdkPoint moved = {0, 0, 0};
    // The 0 after the two systems marks the input as a point, not a displacement, so the origin of
    // the user system counts.
    if (acedTrans(from, user.get(), world.get(), 0, moved) != RTNORM) {
        return 0;
    }
    out = {moved[0], moved[1], moved[2]};
    return 1;
}

} // namespace sorvan::plugin
