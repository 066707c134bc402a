// Readers of entity lists by group code, on any list and on the held one.
#include "CoordinateSystems.h"
#include "EntityAccess.h"
#include "GroupKinds.h"
#include "PluginState.h"

#include <cmath>
#include <cstdlib>

namespace sorvan::plugin {

// The search starts at the given node, so passing a found node's next continues to a repeated
// code.
const ResultBuffer* FindGroup(const ResultBuffer* list, int code) {
    for (; list; list = list->next) {
        if (list->type == code) {
            return list;
        }
    }
    return nullptr;
}

// The kind is checked before the search because the node's value is a union: a code that does not
// hold a point gives (0, 0, 0) instead of misread bytes. The readers below follow the same rule.
Point3D GetListPoint(const ResultBuffer* list, int code) {
    const ResultBuffer* node =
        groupKind(code) == GroupKind::Point ? FindGroup(list, code) : nullptr;
    return node ? Point3D{node->value.point[0], node->value.point[1], node->value.point[2]}
                : Point3D{};
}

double GetListReal(const ResultBuffer* list, int code) {
    const ResultBuffer* node = groupKind(code) == GroupKind::Real ? FindGroup(list, code) : nullptr;
    return node ? node->value.real : 0.0;
}

std::int16_t GetListInt(const ResultBuffer* list, int code) {
    const GroupKind kind = groupKind(code);
    const ResultBuffer* node =
        kind == GroupKind::Short || kind == GroupKind::Long ? FindGroup(list, code) : nullptr;
    if (!node) {
        return 0;
    }
    // A long keeps only its low 16 bits, read as signed: 70000 gives 4464 and 40000 gives -25536.
    return kind == GroupKind::Short
               ? node->value.shortInt
               : std::int16_t(std::uint16_t(std::uint32_t(node->value.longInt) & 0xFFFF));
}

std::u16string GetListText(const ResultBuffer* list, int code) {
    const ResultBuffer* node = groupKind(code) == GroupKind::Text ? FindGroup(list, code) : nullptr;
    return node && node->value.text ? std::u16string(node->value.text) : std::u16string();
}

std::u16string GetListLayer(const ResultBuffer* list) {
    return list ? GetListText(list, 8) : u"0";
}

int GetListColour(const ResultBuffer* list, int resolveByLayer) {
    if (!list) {
        return 256;
    }
    // A missing group is treated like 0, and both end up like 256 below; any other number,
    // negative ones included, is returned unchanged.
    const int colour = FindGroup(list, 62) ? GetListInt(list, 62) : 0;
    if (colour != 0 && colour != 256) {
        return colour;
    }
    return resolveByLayer ? LayerColour(GetListLayer(list)) : 256;
}

// For ( a ( b c ) d ) the count is 3: a, the inner bracket and d. The inner RTLE only lowers
// depth, and the outer one, met at depth 0, ends the loop.
int CountListItems(const ResultBuffer* list) {
    const ResultBuffer* node = FindGroup(list, RTLB);
    int count = 0;
    int depth = 0;
    for (node = node ? node->next : nullptr; node; node = node->next) {
        if (node->type == RTLE) {
            if (depth == 0) {
                break;
            }
            // A closing bracket is never counted, as its opening one was.
            --depth;
        } else if (depth == 0 && node->type != RTDOTE) {
            ++count;
        }
        // Raised after the count, so that a nested bracket itself counts at the outer depth while
        // its contents do not. The dot of a pair is no item: ( a . b ) gives 2.
        if (node->type == RTLB) {
            ++depth;
        }
    }
    return count;
}

Point3D GetPointFromList(const ResultBuffer* list, int code, int useOcs) {
    const Point3D p = GetListPoint(list, code);
    Point3D x, y, z;
    // The axes come from this list alone, not from the held entity's state, so any list can be
    // converted without making its entity current.
    if (useOcs && FindGroup(list, 210) && OcsAxesFromNormal(GetListPoint(list, 210), x, y, z)) {
        return MultiplyAxes(x, y, z, p);
    }
    return p;
}

Point3D GetPointRaw(int code) {
    return GetListPoint(CurrentEntityList(), code);
}

// Relies on the OcsActive set when the current entity was read.
Point3D GetPointWcs(int code) {
    const PluginState& state = pluginState();
    const Point3D p = GetPointRaw(code);
    return state.OcsActive ? OcsToWcs(p) : p;
}

double GetReal(int code) {
    return GetListReal(CurrentEntityList(), code);
}

std::int16_t GetInt(int code) {
    return GetListInt(CurrentEntityList(), code);
}

std::u16string GetText(int code) {
    return GetListText(CurrentEntityList(), code);
}

std::u16string GetLayerName() {
    return GetListLayer(CurrentEntityList());
}

int GetEntityColour(int resolveByLayer) {
    return GetListColour(CurrentEntityList(), resolveByLayer);
}

// The entity's own group 62 plays no part; without a held list the layer is "0".
int GetEntityLayerColour() {
    return LayerColour(GetLayerName());
}

} // namespace sorvan::plugin
