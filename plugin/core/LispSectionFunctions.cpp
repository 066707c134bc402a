// The product's cross sections of an axis: ordered by the axis vertex they
// cross, and their points of equal code linked, section by section, into
// longitudinal polylines on each side of the axis.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityAccess.h"
#include "EntityBuilders.h"
#include "EntityLoaders.h"
#include "ExtendedData.h"
#include "HostEntityBuilder.h"
#include "HostServices.h"
#include "LispHandlers.h"
#include "MainProgramSession.h"
#include "PluginState.h"
#include "SectionLinks.h"
#include "SharedSelection.h"

#include <Alignment.h>
#include <CodeFilter.h>
#include <FlaggedPointList.h>
#include <IndexPairList.h>
#include <WideSplit.h>

#include <array>

namespace sorvan::plugin {

namespace {

// How many same-coded points on each side of a section are linked.
constexpr std::size_t kLinkedPerSide = 8;

// The entity's handle (group 5).
std::u16string handleOf(const SdkName entity) {
    SetCurrentEntity(entity, 0);
    std::u16string handle = GetText(5);
    ReleaseCurrentEntity();
    return handle;
}

// The loaded axis and its handle; false when it does not load.
bool loadAxis(const SdkName entity, int matchPoints, int onlyWhenFlat, CAlignment& axis,
              std::u16string& handle) {
    axis.Reset(1.0);
    if (LoadAlignmentFromEntity(entity, matchPoints, onlyWhenFlat, 0, 0, axis) != 1) {
        return false;
    }
    handle = handleOf(entity);
    return true;
}

// One code to link and the layer its polylines go on.
struct LinkedCode {
    std::u16string code;
    std::u16string layer;
};

// The points of one code on each side of every section, by axis vertex:
// list n of a side holds the n-th point of the code counted from the axis.
class SideLists {
public:
    void prepare(int axisVertices) {
        for (CFlaggedPointList* list : all()) {
            list->Clear();
            for (int i = 0; i < axisVertices; ++i) {
                list->AddEmpty();
            }
        }
    }

    // The section's points matching the filter, outwards from its vertex k,
    // at record g of the lists.
    void collect(const CAlignment& section, int k, int g, CCodeFilter& filter) {
        std::size_t n = 0;
        for (int i = k - 1; i >= 0 && n < kLinkedPerSide; --i) {
            n += flag(before_[n], section, i, g, filter);
        }
        n = 0;
        for (int i = k + 1; i < section.VertexCount() && n < kLinkedPerSide; ++i) {
            n += flag(after_[n], section, i, g, filter);
        }
    }

    // Every run of linked points as a polyline; false when the host refused
    // an entity.
    bool draw(int is3D, const std::u16string& layer) {
        HostEntityBuilder builder;
        for (std::size_t n = 0; n < kLinkedPerSide; ++n) {
            for (const CFlaggedPointList* list : {&before_[n], &after_[n]}) {
                list->DrawFlaggedRuns(is3D, layer, builder);
                if (GetBuildError() == 1) {
                    return false;
                }
            }
        }
        return true;
    }

    void clear() {
        for (CFlaggedPointList* list : all()) {
            list->Clear();
        }
    }

private:
    static std::size_t flag(CFlaggedPointList& list, const CAlignment& section, int i, int g,
                            CCodeFilter& filter) {
        const auto& vertex = section.vertices[std::size_t(i)];
        if (!filter.Matches(vertex.pointCode)) {
            return 0;
        }
        list.SetFlag(g, vertex.point(), 1);
        return 1;
    }

    std::array<CFlaggedPointList*, 2 * kLinkedPerSide> all() {
        std::array<CFlaggedPointList*, 2 * kLinkedPerSide> lists{};
        for (std::size_t n = 0; n < kLinkedPerSide; ++n) {
            lists[n] = &before_[n];
            lists[kLinkedPerSide + n] = &after_[n];
        }
        return lists;
    }

    std::array<CFlaggedPointList, kLinkedPerSide> before_;
    std::array<CFlaggedPointList, kLinkedPerSide> after_;
};

// Links the points of one code over the sections of the set; false on a
// user's break or a refused entity.
bool linkCode(const LinkedCode& linked, const SdkName set, std::int32_t length,
              const CAlignment& axis, std::u16string_view axisHandle, int is3D, SideLists& lists) {
    CCodeFilter filter;
    filter.AddCode(linked.code);
    lists.prepare(axis.VertexCount());
    for (std::int32_t index = 0; index < length; ++index) {
        ProgressStep();
        SdkName entity = {0, 0};
        ProductObjectRecord record;
        CAlignment section;
        if (acedSSName(set, index, entity) == RTNORM &&
            ReadConnectedSection(entity, axisHandle, record) &&
            LoadAlignmentFromEntity(entity, 1, 0, 0, 0, section) == 1) {
            section.closed = 0;
            int k = record.integers[3];
            if (record.integers[4] == 1) {
                section.Reverse();
                k = section.VertexCount() - k - 1;
            }
            const int g = k >= 0 && k < section.VertexCount()
                              ? axis.FindVertex(section.vertices[std::size_t(k)].point())
                              : -1;
            if (g >= 0) {
                lists.collect(section, k, g, filter);
            }
        }
        if (UserBreakThrottled()) {
            return false;
        }
    }
    return lists.draw(is3D, linked.layer);
}

} // namespace

// (qvop axis set): the shared selection set holding the axis's cross sections
// of the set in the order of the axis vertices they cross, or nil.
int qvop() {
    acedRetNil();
    ArgumentReader args;
    SdkName axisEntity = {0, 0};
    SdkName set = {0, 0};
    std::int32_t length = 0;
    if (!args.entity(axisEntity) || !args.selectionSet(set) ||
        acedSSLength(set, &length) != RTNORM) {
        return RTERROR;
    }
    SetRegisteredApp(productApplication);
    CIndexPairList pairs;
    CAlignment axis;
    std::u16string handle;
    if (length == 0 || !loadAxis(axisEntity, 0, 1, axis, handle)) {
        return RTNORM;
    }
    for (std::int32_t index = 0; index < length; ++index) {
        SdkName entity = {0, 0};
        ProductObjectRecord record;
        if (acedSSName(set, index, entity) != RTNORM ||
            !ReadConnectedSection(entity, handle, record)) {
            continue;
        }
        // A section that crosses the axis off its vertices has no place.
        const int vertex = AxisVertexOfSection(entity, record.integers[3], axis);
        if (vertex >= 0) {
            pairs.Add(index, vertex);
        }
    }
    if (pairs.count == 0) {
        return RTNORM;
    }
    if (!RenewSharedSelectionSet()) {
        return RTERROR;
    }
    pairs.SortBySecond();
    SdkName& shared = pluginState().SharedSelectionSet;
    for (const auto& pair : pairs.pairs) {
        SdkName entity = {0, 0};
        SdkName added = {0, 0};
        if (acedSSName(set, pair.first, entity) != RTNORM ||
            acedSSAdd(entity, shared, added) != RTNORM) {
            return RTERROR;
        }
    }
    acedRetName(shared, RTPICKS);
    return RTNORM;
}

// (qvjc axis set is3D '("CODE;LAYER" ...)): for each code, the first point
// of that code on each side of every section forms one polyline along the
// axis, the second another, up to eight on each side; a section without the
// point ends a run. Nil; the polylines drawn before a break stay.
int qvjc() {
    acedRetNil();
    ArgumentReader args;
    SdkName axisEntity = {0, 0};
    SdkName set = {0, 0};
    bool is3D = false;
    std::vector<std::u16string> texts;
    std::int32_t length = 0;
    if (!args.entity(axisEntity) || !args.selectionSet(set) || !args.switchValue(is3D) ||
        !args.textListOrNil(texts) || acedSSLength(set, &length) != RTNORM || length == 0) {
        return RTERROR;
    }
    std::vector<LinkedCode> codes;
    for (const std::u16string& text : texts) {
        LinkedCode linked;
        WideSplit2(text, u';', linked.code, linked.layer);
        if (!linked.code.empty()) {
            codes.push_back(std::move(linked));
        }
    }
    if (codes.empty()) {
        return RTERROR;
    }
    ResetUserBreakTest(kBreakInterval);
    SetRegisteredApp(productApplication);
    CAlignment axis;
    std::u16string handle;
    if (!loadAxis(axisEntity, 1, 0, axis, handle)) {
        return RTNORM;
    }
    ProgressStart(u"", static_cast<int>(codes.size()) * length, 1);
    SideLists lists;
    for (const LinkedCode& linked : codes) {
        if (!linkCode(linked, set, length, axis, handle, is3D ? 1 : 0, lists)) {
            ProgressEnd();
            lists.clear();
            return RTERROR;
        }
    }
    ProgressEnd();
    return RTNORM;
}

} // namespace sorvan::plugin
