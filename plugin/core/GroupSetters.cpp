/*
 * Overwrites values inside existing result-buffer nodes; no setter adds a node. Each list setter
 * finds its node through node(), which checks the code's kind first, and the versions without a
 * list apply the same setters to the current entity's held list.
 */
#include "GroupSetters.h"

#include "CoordinateSystems.h"
#include "EntityAccess.h"
#include "GroupKinds.h"
#include "PluginState.h"

#include <utility>

namespace sorvan::plugin {

namespace {

// The first node of code when the code holds a value of kind.
ResultBuffer* node(ResultBuffer* list, int code, GroupKind kind) {
    // Refusing a wrong kind here keeps a setter from writing a member of the value that the node
    // does not use.
    if (groupKind(code) != kind) {
        return nullptr;
    }
    return const_cast<ResultBuffer*>(FindGroup(list, code));
}

// The plug-in state keeps ownership; callers only borrow the pointer.
ResultBuffer* heldList() {
    return pluginState().CurrentEntityData.get();
}

} // namespace

int SetListInt(ResultBuffer* list, int code, std::int32_t value) {
    if (ResultBuffer* item = node(list, code, GroupKind::Short)) {
        // A Short node keeps 16 bits, so the value should lie within -32768 to 32767.
        item->value.shortInt = std::int16_t(value);
        return 1;
    }
    if (ResultBuffer* item = node(list, code, GroupKind::Long)) {
        item->value.longInt = value;
        return 1;
    }
    return 0;
}

int SetListReal(ResultBuffer* list, int code, double value) {
    ResultBuffer* item = node(list, code, GroupKind::Real);
    if (!item) {
        return 0;
    }
    item->value.real = value;
    return 1;
}

int SetListText(ResultBuffer* list, int code, std::u16string_view value) {
    ResultBuffer* item = node(list, code, GroupKind::Text);
    if (!item) {
        return 0;
    }
    // The host makes a node of the same code holding the copy; the old text
    // leaves with it, freed as the host frees that code's value.
    const std::u16string copy(value);
    // A plain 0 would end acutBuildList's arguments, so code 0 goes in as RTDXF0.
    const ResultList spare(acutBuildList(code == 0 ? int(RTDXF0) : code, copy.c_str(), 0));
    if (!spare || spare->type != item->type) {
        return 0;
    }
    // Only the values change places; the node keeps its position and its link to the next one.
    std::swap(item->value, spare->value);
    return 1;
}

int SetListPoint(ResultBuffer* list, int code, const Point3D& point, int useOcs) {
    ResultBuffer* item = node(list, code, GroupKind::Point);
    if (!item) {
        return 0;
    }
    // Without a group 210 in the list the point is stored as given, even with useOcs 1.
    const Point3D stored =
        useOcs && FindGroup(list, 210) ? WcsToOcsByNormal(point, GetListPoint(list, 210)) : point;
    item->value.point[0] = stored.x;
    item->value.point[1] = stored.y;
    item->value.point[2] = stored.z;
    return 1;
}

int SetInt(int code, std::int32_t value) {
    return SetListInt(heldList(), code, value);
}

int SetReal(int code, double value) {
    return SetListReal(heldList(), code, value);
}

int SetText(int code, std::u16string_view value) {
    return SetListText(heldList(), code, value);
}

int SetPointWcs(int code, const Point3D& point) {
    // The point is already converted here when OcsActive is set; passing 0 prevents a second
    // conversion.
    return SetListPoint(heldList(), code, pluginState().OcsActive ? WcsToOcs(point) : point, 0);
}

} // namespace sorvan::plugin
