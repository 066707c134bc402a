// The terrain surface built from the drawing's 3D faces and polyface and
// polygon meshes (qvlf) and the test for a usable surface (qvvm).
//
// A mesh's own counts are only trusted as far as its vertices bear them out:
// a face record naming a vertex the mesh does not have is skipped, and a
// polygon mesh with fewer vertices than its rows and columns need gets no
// faces, so no face names a point that does not exist and no loop or
// allocation follows a count the drawing merely claims.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityAccess.h"
#include "EntityBuilders.h"
#include "ExtendedData.h"
#include "HostServices.h"
#include "LispHandlers.h"
#include "MainProgramSession.h"
#include "ModuleState.h"
#include "PlaneScalars.h"
#include "PluginState.h"
#include "PolylineVertexWalks.h"
#include "SharedSelection.h"
#include "TerrainFunctions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace sorvan::plugin {

namespace {

// VERTEX flags: a point of a polyface mesh, a face record of one, a vertex of
// the smoothed surface of a polygon mesh.
constexpr int kPolyfacePoint = 192;
constexpr int kPolyfaceFaceRecord = 128;
constexpr int kSmoothedMeshVertex = 72;
// POLYLINE flags: closed in M, closed in N.
constexpr int kClosedInM = 1;
constexpr int kClosedInN = 32;

// Surface points are addressed by int; a mesh whose points would pass that is
// left out.
constexpr std::int64_t kMostPoints = std::numeric_limits<std::int32_t>::max();

// The rows and columns of a polygon mesh: of its vertices, or of its smoothed
// surface (kind 7).
struct MeshSize {
    std::int64_t m = 0;
    std::int64_t n = 0;
    bool closedInM = false;
    bool closedInN = false;
};

MeshSize polygonMeshSize(int flags, int kind) {
    const bool smoothed = kind == kSmoothedMeshKind;
    return {WordToUnsigned(GetInt(smoothed ? 73 : 71)), WordToUnsigned(GetInt(smoothed ? 74 : 72)),
            (flags & kClosedInM) != 0, (flags & kClosedInN) != 0};
}

bool isPolygonMesh(int kind) {
    return kind == kPolygonMeshKind || kind == kSmoothedMeshKind;
}

// Ends a pass: the status bar back and the mesh set freed.
class SurfaceBuildPass {
public:
    SurfaceBuildPass() {
        MainProgramSession& session = mainProgramSession();
        session.BreakCounter = 0;
        session.BreakLimit = kBreakInterval;
    }
    ~SurfaceBuildPass() {
        if (meshes[0] != 0) {
            acedSSFree(meshes);
        }
    }
    SurfaceBuildPass(const SurfaceBuildPass&) = delete;
    SurfaceBuildPass& operator=(const SurfaceBuildPass&) = delete;

    // One item read: a step of the meter and, on every 100th item, the
    // host's question for a break. True when the user asked to break.
    static bool step() {
        ProgressStep();
        return UserBreakThrottled();
    }

    SdkName meshes = {0, 0};
};

// Counts the steps of the passes and gathers the meshes to read; false when
// the host refused to add one to the set.
bool countSteps(const SdkName set, std::int32_t length, SdkName meshes, std::int64_t& steps) {
    for (std::int32_t index = 0; index < length; ++index) {
        SdkName entity = {0, 0};
        if (acedSSName(set, index, entity) != RTNORM) {
            continue;
        }
        SetCurrentEntity(entity, 1);
        if (IsCurrentType(u"3DFACE")) {
            ++steps;
            continue;
        }
        if (!IsCurrentType(u"POLYLINE")) {
            continue;
        }
        const int flags = GetInt(70);
        const int kind = PolylineKind(flags);
        std::int64_t meshSteps = 0;
        if (isPolygonMesh(kind) && HasAppFlag() == 0) {
            const MeshSize size = polygonMeshSize(flags, kind);
            meshSteps = size.m * (size.n + 1) - (size.closedInM ? 0 : 1);
            if (size.m == 0 || size.n == 0) {
                meshSteps = 0;
            }
        } else if (kind == kPolyfaceMeshKind) {
            const std::int64_t vertices = WordToUnsigned(GetInt(71));
            const std::int64_t faces = WordToUnsigned(GetInt(72));
            meshSteps = vertices == 0 || faces == 0 ? 0 : 2 * faces + 2 * vertices;
        }
        if (meshSteps == 0) {
            continue;
        }
        steps += meshSteps;
        SdkName result = {0, 0};
        if (acedSSAdd(entity, meshes, result) != RTNORM) {
            return false;
        }
    }
    return true;
}

// The 3DFACE entities of the set; false on a user's break.
bool addFaces(const SdkName set, std::int32_t length, CSurface& surface) {
    for (std::int32_t index = 0; index < length; ++index) {
        SdkName entity = {0, 0};
        if (acedSSName(set, index, entity) == RTNORM) {
            SetCurrentEntity(entity, 0);
            if (IsCurrentType(u"3DFACE")) {
                ProgressStep();
                const std::int32_t first = surface.PointCount();
                for (int code = 10; code <= 13; ++code) {
                    const Point3D p = GetPointWcs(code);
                    surface.AddPoint(p.x, p.y, p.z);
                }
                surface.AddFace(first, first + 1, first + 2, first + 3);
            }
        }
        if (UserBreakThrottled()) {
            return false;
        }
    }
    return true;
}

// Walks the VERTEX entities of the mesh, making each current in turn; stops
// with false on a user's break.
template <typename Visit> bool walkVertices(const SdkName mesh, Visit visit) {
    SetIterationEntity(mesh);
    for (NextEntity(); IsCurrentType(u"VERTEX"); NextEntity()) {
        visit(GetInt(70));
        if (SurfaceBuildPass::step()) {
            return false;
        }
    }
    return true;
}

// The corner a face record names, as a surface index; -1 when it names no
// point of the mesh (0 or beyond its points).
std::int32_t polyfaceCorner(int recordIndex, std::int32_t base, std::int32_t points) {
    const int index = std::abs(recordIndex);
    return index >= 1 && index <= points ? base + index - 1 : -1;
}

bool addPolyfaceMesh(const SdkName mesh, CSurface& surface) {
    const std::int32_t base = surface.PointCount();
    std::int32_t points = 0;
    const bool read = walkVertices(mesh, [&](int flags) {
        if (flags == kPolyfacePoint && base + static_cast<std::int64_t>(points) < kMostPoints) {
            const Point3D p = GetPointWcs(10);
            surface.AddPoint(p.x, p.y, p.z);
            ++points;
        }
    });
    return read && walkVertices(mesh, [&](int flags) {
               if (flags != kPolyfaceFaceRecord) {
                   return;
               }
               const int fourth = std::abs(GetInt(74));
               const int first = std::abs(GetInt(71));
               const std::array<std::int32_t, 4> corners = {
                   polyfaceCorner(first, base, points), polyfaceCorner(GetInt(72), base, points),
                   polyfaceCorner(GetInt(73), base, points),
                   // No fourth corner, or the first again: a triangle.
                   polyfaceCorner(fourth != 0 && fourth != first ? fourth : GetInt(73), base,
                                  points)};
               if (std::find(corners.begin(), corners.end(), -1) == corners.end()) {
                   surface.AddFace(corners[0], corners[1], corners[2], corners[3]);
               }
           });
}

bool addPolygonMesh(const SdkName mesh, int flags, int kind, CSurface& surface) {
    const MeshSize size = polygonMeshSize(flags, kind);
    const std::int32_t base = surface.PointCount();
    std::int64_t points = 0;
    const bool read = walkVertices(mesh, [&](int vertexFlags) {
        if ((kind != kSmoothedMeshKind || vertexFlags == kSmoothedMeshVertex) &&
            base + points < kMostPoints) {
            const Point3D p = GetPointWcs(10);
            surface.AddPoint(p.x, p.y, p.z);
            ++points;
        }
    });
    if (!read) {
        return false;
    }
    if (points < size.m * size.n) {
        return true;
    }
    // Each cell joins rows i and i2, columns j and j2; a mesh closed in a
    // direction adds the cells from its last row or column back to its first.
    const std::int64_t rows = size.closedInM ? size.m : size.m - 1;
    const std::int64_t columns = size.closedInN ? size.n : size.n - 1;
    const auto vertex = [&](std::int64_t row, std::int64_t column) {
        return static_cast<std::int32_t>(base + column + size.n * (row - 1) - 1);
    };
    for (std::int64_t i = 1; i <= rows; ++i) {
        const std::int64_t i2 = i == size.m ? 1 : i + 1;
        for (std::int64_t j = 1; j <= columns; ++j) {
            const std::int64_t j2 = j == size.n ? 1 : j + 1;
            surface.AddFace(vertex(i, j), vertex(i, j2), vertex(i2, j2), vertex(i2, j));
        }
        if (SurfaceBuildPass::step()) {
            return false;
        }
    }
    return true;
}

// The meshes gathered by the counting pass; false on a user's break.
bool addMeshes(const SdkName meshes, CSurface& surface) {
    const std::int32_t length = SelectionSetLength(meshes);
    for (std::int32_t index = 0; index < length; ++index) {
        SdkName mesh = {0, 0};
        if (acedSSName(meshes, index, mesh) != RTNORM) {
            continue;
        }
        SetCurrentEntity(mesh, 0);
        const int flags = GetInt(70);
        const int kind = PolylineKind(flags);
        const bool read = kind == kPolyfaceMeshKind ? addPolyfaceMesh(mesh, surface)
                                                    : addPolygonMesh(mesh, flags, kind, surface);
        if (!read) {
            return false;
        }
    }
    return true;
}

// The plug-in starts with an empty surface, and every drawing loaded or
// unloaded empties it.
const bool surfaceHooksAdded = [] {
    addResetHook([] { pluginState().Surface.Reset(); });
    addClearHook([] { pluginState().Surface.Clear(); });
    return true;
}();

} // namespace

bool surfaceUsable(const CSurface& surface) {
    return surface.PointCount() > 0 && surface.FaceCount() > 0;
}

int BuildSurfaceFromSelection(const SdkName set) {
    std::int32_t length = 0;
    if (acedSSLength(set, &length) != RTNORM || length <= 0) {
        return RTERROR;
    }
    SurfaceBuildPass pass;
    if (acedSSAdd(nullptr, nullptr, pass.meshes) != RTNORM) {
        pass.meshes[0] = 0;
        return RTERROR;
    }
    SetRegisteredApp(siblingApplication);
    std::int64_t steps = 0;
    if (!countSteps(set, length, pass.meshes, steps)) {
        return RTERROR;
    }
    CSurface& surface = pluginState().Surface;
    surface.Clear();
    ProgressStart(u"", static_cast<int>(std::min<std::int64_t>(steps, kMostPoints)), 1);
    const bool complete = addFaces(set, length, surface) && addMeshes(pass.meshes, surface);
    ProgressEnd();
    return complete && surfaceUsable(surface) ? RTNORM : RTERROR;
}

int qvlf() {
    acedRetNil();
    ArgumentReader args;
    SdkName set = {0, 0};
    if (!args.selectionSet(set)) {
        return RTERROR;
    }
    const int result = BuildSurfaceFromSelection(set);
    if (result == RTNORM) {
        acedRetT();
    }
    return result;
}

int qvvm() {
    acedRetNil();
    if (surfaceUsable(pluginState().Surface)) {
        acedRetT();
    }
    return RTNORM;
}

} // namespace sorvan::plugin
