// Selection-set functions: the first entity of a set, the shared set made of
// several, entities removed by layer, type or polyline kind, and the filters
// that keep the sibling product's terrain and point objects.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityAccess.h"
#include "ExtendedData.h"
#include "LispHandlers.h"
#include "PluginState.h"
#include "SharedSelection.h"
#include "SurveyPoints.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sorvan::plugin {

namespace {

// The block-name tolerance of the terrain filters.
constexpr double kFilterBlockTolerance = 0.03;
// Polyline kinds: polygon mesh, polyface mesh, spline-fit polygon mesh.
constexpr int kPolygonMesh = 5;
constexpr int kPolyfaceMesh = 6;
constexpr int kSplineMesh = 7;
// The bit of group 70 that marks a polygon mesh closed in its N direction, tested apart from
// IsClosedFlag.
constexpr int kClosedInN = 32;

// Walks the set from its last entity to its first, making each current, and
// removes those `remove` picks; a removal the host refuses ends the walk.
void removeFromSet(const SdkName set, int withXdata, const std::function<bool()>& remove) {
    // Going down keeps the indexes still to visit valid: when entry 2 of four is removed, entry 3
    // moves into its place, already seen, while 1 and 0 stay put.
    for (std::int32_t index = SelectionSetLength(set) - 1; index >= 0; --index) {
        SdkName entity = {0, 0};
        if (acedSSName(set, index, entity) != RTNORM) {
            continue;
        }
        SetCurrentEntity(entity, withXdata);
        if (remove() && acedSSDel(entity, set) != RTNORM) {
            break;
        }
    }
    ReleaseCurrentEntity();
}

// The comparison is exact, so callers bring both sides to the same case first.
bool isListed(const std::vector<std::u16string>& names, std::u16string_view text) {
    return std::find(names.begin(), names.end(), text) != names.end();
}

// Reads group 70 of the current entity, so one must be set. Both bounds are included: 5 to 7 takes
// the three mesh kinds, and a low above high takes none.
bool kindBetween(int low, int high) {
    const int kind = PolylineKind(GetInt(70));
    return kind >= low && kind <= high;
}

// Whether qvke keeps the current entity in its mode.
struct KeepFilter {
    // Type names, read in mode 2 alone.
    std::vector<std::u16string> names;
    // The point and the radius around it serve mode 3 alone.
    double x = 0.0;
    double y = 0.0;
    double distance = 0.0;
    // The range of polyline kinds serves mode 5 alone; mode 4 has its kinds fixed in code.
    int low = 0;
    int high = 0;
    // Acts only when 1, and differently by mode: mode 4 then keeps meshes open in both directions,
    // mode 5 keeps closed polylines.
    int closedOnly = 0;

    // Judges the entity that removeFromSet has made current. The default branch is mode 5, since
    // qvke refuses modes outside 1 to 5.
    bool keeps(int mode) const {
        switch (mode) {
        case 1:
            return IsFilterBlockInsert() == 1;
        case 2:
            return std::any_of(names.begin(), names.end(),
                               [](const std::u16string& name) { return IsCurrentType(name); });
        case 3:
            return IsCurrentType(u"TEXT") && nearPoint();
        case 4:
            return keepsTerrainEntity();
        default:
            return keepsPolyline();
        }
    }

    // Measured in plan, z ignored, and the limit itself is outside: a text 3 by 4 away is dropped
    // at distance 5 and kept at 5.1. Distance 0 keeps nothing.
    bool nearPoint() const {
        const Point3D p = GetPointWcs(10);
        return std::hypot(p.x - x, p.y - y) < distance;
    }

    bool keepsTerrainEntity() const {
        if (IsCurrentType(u"3DFACE")) {
            return true;
        }
        if (!IsCurrentType(u"POLYLINE")) {
            return false;
        }
        const int flags = GetInt(70);
        const int kind = PolylineKind(flags);
        // A polyface mesh is accepted here, before the extended-data and closedOnly tests, which
        // therefore bear on polygon meshes alone.
        if (kind == kPolyfaceMesh) {
            return true;
        }
        if (kind != kPolygonMesh && kind != kSplineMesh) {
            return false;
        }
        // This test concerns extended data, which is why qvke asks for it in mode 4 and in no
        // other.
        if (HasAppFlag() != 0) {
            return false;
        }
        return closedOnly != 1 || (!IsClosedFlag(flags) && (flags & kClosedInN) == 0);
    }

    bool keepsPolyline() const {
        if (!IsCurrentType(u"POLYLINE") && !IsCurrentType(u"LWPOLYLINE")) {
            return false;
        }
        return kindBetween(low, high) && (closedOnly != 1 || IsClosedFlag(GetInt(70)));
    }
};

} // namespace

// (qvfe set type): the first entity of the set, or the first of the given type, by set order; nil
// when there is none.
int qvfe() {
    acedRetNil();
    ArgumentReader args;
    SdkName set = {0, 0};
    std::u16string type;
    if (!args.selectionSet(set)) {
        return RTERROR;
    }
    // nil for any type; a text must not be empty.
    const bool typeGiven = args.rest() && args.rest()->type == RTSTR;
    // The text stays empty for nil as well as for "", so the argument's type had to be looked at
    // before this call consumed it.
    if (!args.textOrNil(type) || (typeGiven && type.empty())) {
        return RTERROR;
    }
    const std::int32_t length = SelectionSetLength(set);
    SdkName entity = {0, 0};
    if (type.empty()) {
        if (length > 0 && acedSSName(set, 0, entity) == RTNORM) {
            acedRetName(entity, RTENAME);
        }
        return RTNORM;
    }
    SetRegisteredApp(u"");
    for (std::int32_t index = 0; index < length; ++index) {
        if (acedSSName(set, index, entity) != RTNORM) {
            continue;
        }
        SetCurrentEntity(entity, 0);
        if (IsCurrentType(type)) {
            acedRetName(entity, RTENAME);
            break;
        }
    }
    ReleaseCurrentEntity();
    return RTNORM;
}

// (qvad set ...): gathers the entities of the given sets in the shared set and answers it, or nil
// when it ends up empty.
int qvad() {
    acedRetNil();
    if (!RenewSharedSelectionSet()) {
        return RTERROR;
    }
    PluginState& state = pluginState();
    ArgumentReader args;
    // Reading stops at the first argument that is not a selection set, so the number of sets is
    // free.
    for (SdkName set = {0, 0}; args.selectionSet(set);) {
        const std::int32_t length = SelectionSetLength(set);
        for (std::int32_t index = 0; index < length; ++index) {
            SdkName entity = {0, 0};
            SdkName result = {0, 0};
            if (acedSSName(set, index, entity) != RTNORM ||
                acedSSAdd(entity, state.SharedSelectionSet, result) != RTNORM) {
                return RTERROR;
            }
        }
    }
    if (SelectionSetLength(state.SharedSelectionSet) > 0) {
        acedRetName(state.SharedSelectionSet, RTPICKS);
    }
    return RTNORM;
}

// (qvee set names entity low high mode): takes entities out of the caller's own set and answers
// nil. Mode 1 removes by layer, 2 by type, 3 by layer after taking out the given entity, 4
// polylines whose kind lies in low to high.
int qvee() {
    acedRetNil();
    ArgumentReader args;
    SdkName set = {0, 0};
    std::vector<std::u16string> listed;
    SdkName given = {0, 0};
    std::int16_t low = 0;
    std::int16_t high = 0;
    std::int16_t mode = 0;
    if (!args.selectionSet(set) || !args.textListOrNil(listed) || !args.entityOrNil(given) ||
        !args.integer(low) || !args.integer(high) || !args.integer(mode) || mode < 1 || mode > 4) {
        return RTERROR;
    }
    std::vector<std::u16string> names;
    for (const std::u16string& name : listed) {
        if (!name.empty()) {
            names.push_back(UpperAscii(name));
        }
    }
    // Done before the test for an empty list, so mode 3 removes the given entity even when no
    // layer is named.
    if (mode == 3 && (given[0] == 0 || acedSSDel(given, set) != RTNORM)) {
        return RTERROR;
    }
    // Added to the caller's names, so the list is never empty in mode 4.
    if (mode == 4) {
        names.emplace_back(u"POLYLINE");
        names.emplace_back(u"LWPOLYLINE");
    }
    SetRegisteredApp(u"");
    if (names.empty()) {
        return RTNORM;
    }
    // Modes 1 and 3 compare the layer, 2 and 4 the type.
    const bool byLayer = mode == 1 || mode == 3;
    removeFromSet(set, 0, [&] {
        if (byLayer) {
            // Both sides are in capitals, because layer names do not differ by case in the host.
            return isListed(names, UpperAscii(GetLayerName()));
        }
        return isListed(names, GetText(0)) && (mode != 4 || kindBetween(low, high));
    });
    return RTNORM;
}

// (qvke set block names x y distance low high closedOnly mode): the reverse of qvee, removing what
// the filter does not keep. Mode 1 keeps inserts of the block, 2 the listed types, 3 texts near x
// y, 4 terrain faces and meshes, 5 polylines by kind. Mode 2 without names is refused, as it would
// empty the set.
int qvke() {
    acedRetNil();
    ArgumentReader args;
    SdkName set = {0, 0};
    std::u16string blockName;
    KeepFilter filter;
    std::int16_t low = 0;
    std::int16_t high = 0;
    std::int16_t closedOnly = 0;
    std::int16_t mode = 0;
    if (!args.selectionSet(set) || !args.text(blockName) || !args.textListOrNil(filter.names) ||
        !args.real(filter.x) || !args.real(filter.y) || !args.real(filter.distance) ||
        !args.integer(low) || !args.integer(high) || !args.integer(closedOnly) ||
        !args.integer(mode) || mode < 1 || mode > 5 || (mode == 2 && filter.names.empty())) {
        return RTERROR;
    }
    filter.low = low;
    filter.high = high;
    filter.closedOnly = closedOnly;
    SetBlockNameFilter(blockName, kFilterBlockTolerance);
    SetRegisteredApp(siblingApplication);
    removeFromSet(set, mode == 4 ? 1 : 0, [&] { return !filter.keeps(mode); });
    return RTNORM;
}

} // namespace sorvan::plugin
