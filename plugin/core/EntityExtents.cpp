/*
 * Finds the world box of a line-work entity by first copying its vertices into an Outline and then
 * growing a Box over them. The readers work through the shared current entity, so everything
 * needed from it is taken before ReleaseCurrentEntity; the rest is plain geometry on the copy.
 * Repeated vertices go before the count is tested, and arcs add their outermost plan points to
 * those of the vertices.
 */
#include "EntityExtents.h"

#include "EntityAccess.h"

#include <ArcRange.h>
#include <BulgeArcs.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace sorvan::plugin {

namespace {

using ::plugin::Point3D;

constexpr double kSamePoint = 1e-8;
// Polyline kinds loaded: plain 2-D and 3-D.
constexpr int kPlainKind = 0;
constexpr int k3dKind = 4;

// The bulge belongs to the segment that starts at this vertex; it is the tangent of a quarter of
// the arc's angle, and 0 means straight.
struct Vertex {
    Point3D point;
    double bulge = 0.0;
};

struct Outline {
    std::vector<Vertex> vertices;
    bool closed = false;
};

// Compares coordinate by coordinate, not by distance, and a difference of exactly kSamePoint still
// counts as equal.
bool samePoint(const Point3D& a, const Point3D& b) {
    return std::abs(a.x - b.x) <= kSamePoint && std::abs(a.y - b.y) <= kSamePoint &&
           std::abs(a.z - b.z) <= kSamePoint;
}

// Drops every vertex that its successor repeats (the closing pair included).
void removeRepeatedVertices(Outline& outline) {
    std::vector<Vertex>& v = outline.vertices;
    // Erasing the earlier of two equal vertices keeps the bulge of the later one, which shapes the
    // next real segment. The scan restarts after each removal and leaves at least one vertex:
    // closed A, A, B, A becomes A, B, A and then A, B.
    for (std::size_t i = 0; v.size() > 1 && i < v.size();) {
        const bool last = i + 1 == v.size();
        // The last vertex of an open outline has no successor to compare with.
        if (last && !outline.closed) {
            break;
        }
        if (samePoint(v[i].point, v[last ? 0 : i + 1].point)) {
            v.erase(v.begin() + std::ptrdiff_t(i));
            i = 0;
        } else {
            ++i;
        }
    }
}

bool readLwPolyline(Outline& outline) {
    const double elevation = GetReal(38);
    outline.closed = IsClosedFlag(GetInt(70)) == 1;
    Point3D at{0, 0, elevation};
    for (const ResultBuffer* group = CurrentEntityList(); group; group = group->next) {
        // Group 10 only remembers the position; the vertex is stored when its bulge, group 42,
        // follows in the list.
        if (group->type == 10) {
            at = {group->value.point[0], group->value.point[1], elevation};
        } else if (group->type == 42) {
            outline.vertices.push_back({at, group->value.real});
        }
    }
    return true;
}

bool readPolyline(const SdkName name, Outline& outline) {
    const int flags = GetInt(70);
    const int kind = PolylineKind(flags);
    if (kind != kPlainKind && kind != k3dKind) {
        return false;
    }
    outline.closed = IsClosedFlag(flags) == 1;
    // The header's values are read before the walk, because NextEntity makes each vertex the
    // current entity in its place.
    const double elevation = GetPointRaw(10).z;
    SetIterationEntity(name);
    for (NextEntity(); IsCurrentType(u"VERTEX"); NextEntity()) {
        Point3D point = GetPointRaw(10);
        if (kind == kPlainKind) {
            point.z = elevation;
        }
        outline.vertices.push_back({point, GetReal(42)});
    }
    return true;
}

class Box {
public:
    // Starting from a real point avoids an artificial empty box, so the caller must have at least
    // one vertex.
    explicit Box(const Point3D& first) : min_(first), max_(first) {}

    void add(const Point3D& p) {
        addPlan(p);
        min_.z = std::min(min_.z, p.z);
        max_.z = std::max(max_.z, p.z);
    }
    void addPlan(const Point3D& p) {
        min_.x = std::min(min_.x, p.x);
        min_.y = std::min(min_.y, p.y);
        max_.x = std::max(max_.x, p.x);
        max_.y = std::max(max_.y, p.y);
    }
    const Point3D& min() const { return min_; }
    const Point3D& max() const { return max_; }

private:
    Point3D min_;
    Point3D max_;
};

} // namespace

int ComputeEntityExtents(const SdkName name, Point3D& minimum, Point3D& maximum) {
    SetCurrentEntity(name, 0);
    const bool ocs = IsOcsActive() == 1;
    Point3D axisX{1, 0, 0};
    Point3D axisY{0, 1, 0};
    Point3D axisZ{0, 0, 1};
    GetOcsAxes(axisX, axisY, axisZ);
    Outline outline;
    bool loaded = false;
    if (IsCurrentType(u"LINE")) {
        outline.vertices = {{GetPointRaw(10), 0.0}, {GetPointRaw(11), 0.0}};
        loaded = true;
    } else if (IsCurrentType(u"LWPOLYLINE")) {
        loaded = readLwPolyline(outline);
    } else if (IsCurrentType(u"POLYLINE")) {
        loaded = readPolyline(name, outline);
    }
    // The ends of a LINE are stored in world coordinates even when it has an extrusion direction.
    // The type must be asked before the release below.
    const bool inOcs = ocs && !IsCurrentType(u"LINE");
    ReleaseCurrentEntity();
    removeRepeatedVertices(outline);
    if (!loaded || outline.vertices.size() < 2) {
        return 0;
    }
    // Polyline coordinates are in the entity's own system.
    const auto world = [&](const Point3D& p) {
        if (!inOcs) {
            return p;
        }
        // Weighs the three axes by the point's coordinates: with axisX (0, 1, 0), axisY (-1, 0, 0)
        // and axisZ (0, 0, 1), the point (2, 3, 0) becomes (-3, 2, 0).
        return Point3D{p.x * axisX.x + p.y * axisY.x + p.z * axisZ.x,
                       p.x * axisX.y + p.y * axisY.y + p.z * axisZ.y,
                       p.x * axisX.z + p.y * axisY.z + p.z * axisZ.z};
    };
    const std::vector<Vertex>& v = outline.vertices;
    Box box(world(v.front().point));
    // A closed outline has one more segment, from the last vertex back to the first, which the
    // modulo below picks up.
    const std::size_t segments = outline.closed ? v.size() : v.size() - 1;
    for (std::size_t i = 0; i < v.size(); ++i) {
        box.add(world(v[i].point));
        if (i >= segments) {
            continue;
        }
        const Vertex& start = v[i];
        const Vertex& end = v[(i + 1) % v.size()];
        ::plugin::Arc arc;
        if (!::plugin::ArcFromBulge(start.point.plan(), end.point.plan(), start.bulge, arc)) {
            continue;
        }
        // A circle reaches furthest in x and y at these four directions, so only those on the arc
        // can pass its end points. From (0, 0) to (2, 0) with bulge 1 the arc runs below the
        // chord, and direction 1.5 pi adds (1, -1).
        for (const double direction :
             {0.0, ::plugin::kPi / 2, ::plugin::kPi, 1.5 * ::plugin::kPi}) {
            if (::plugin::DirectionOnArc(arc, direction)) {
                box.addPlan(
                    world({arc.centre.x + arc.radius * std::cos(direction),
                           arc.centre.y + arc.radius * std::sin(direction), start.point.z}));
            }
        }
    }
    // The results are written only here; a return of 0 leaves the caller's points untouched.
    minimum = box.min();
    maximum = box.max();
    return 1;
}

} // namespace sorvan::plugin
