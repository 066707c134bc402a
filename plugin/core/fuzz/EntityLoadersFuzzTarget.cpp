// Hostile drawings against the plug-in's entity loaders, under libFuzzer: the
// input is a DXF text; when the host reads it, the drawing is opened, the
// survey points are loaded from the inserts of the block PCT (all of them,
// then through a code filter, and selected by box and by code), and each of
// the drawing's first entities is loaded as a 2-D polyline and as an
// alignment matched with those points, and measured as the alignment queries
// measure it. Aborts when a loader's result disagrees with what it loaded or
// a point list holds more points than the drawing has inserts.
#include "DxfReader.h"
#include "EntityLoaders.h"
#include "PluginState.h"
#include "SdkHost.h"
#include "SurveyPoints.h"

#include <Alignment.h>
#include <Polyline2d.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace sorvan::plugin;

// The entities loaded per drawing.
constexpr std::int32_t kMostLoaded = 32;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

std::int32_t insertCount() {
    GroupList filter;
    filter.text(0, u"INSERT");
    SdkName set = {0, 0};
    if (acedSSGet(u"X", nullptr, nullptr, filter.get(), set) != RTNORM) {
        return 0;
    }
    std::int32_t length = 0;
    acedSSLength(set, &length);
    acedSSFree(set);
    return length;
}

void loadSurveyPoints() {
    const std::size_t inserts = std::size_t(insertCount());
    SetBlockNameFilter(u"PCT", 0.05);
    LoadAllPointsFromInserts();
    check(pluginState().PointList.size() <= inserts);
    ResetCodeFilter();
    AddFilterCode(u"KERB");
    SetCodePrefix(u"#");
    LoadPointsFromInserts(1);
    const PluginState& state = pluginState();
    check(state.PointList.size() <= inserts);
    CollectPointsInBox(-1e6, -1e6, 1e6, 1e6, 1);
    check(state.BoxList.size() <= state.PointList.size());
    CollectCodedPoints();
    check(state.CodedPointList.size() <= state.PointList.size());
    CollectPointsByCode();
    check(state.BoxList.size() <= state.PointList.size());
}

// What qvpr, qvto and qvtp ask of a loaded alignment.
void measure(CAlignment& alignment) {
    Point3D midpoint;
    alignment.ChordMidpoint(midpoint);
    alignment.ChordAngle();
    alignment.Length2D();
    alignment.Length3D();
    alignment.ChordLength3D();
    alignment.SectionAngleAt(0);
    alignment.SectionAngleAt(alignment.VertexCount() - 1);
    Point2D first;
    Point2D last;
    const Point2D origin;
    alignment.ProjectAlongAngle(first, origin, 0.5, 0);
    alignment.ProjectAlongAngle(last, origin, 0.5, alignment.LastVertexIndex());
    Point2D from;
    Point2D to;
    alignment.CheckMonotonic(first, 0.5, from, to);
}

void loadEntity(const SdkName entity, std::int32_t index) {
    CPolyline2d polyline;
    const int flat = LoadPolyline2dFromEntity(entity, polyline);
    check(flat == (polyline.vertices.size() > 1 ? 1 : 0));

    CAlignment alignment;
    alignment.Reset(1);
    const int loaded =
        LoadAlignmentFromEntity(entity, 1, index & 1, 1, (index >> 1) & 1, alignment);
    check(loaded == (alignment.VertexCount() > 1 ? 1 : 0));
    check(pluginState().RegisteredApp == u"SORVAN");
    if (loaded == 1) {
        alignment.closed = 0;
        measure(alignment);
    }
}

} // namespace

int FuzzPluginEntities(const std::uint8_t* data, std::size_t size) {
    cadhost::DxfReadResult read =
        cadhost::readDxf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok()) {
        return 0;
    }
    cadhost::sdk::Host& host = cadhost::sdk::Host::instance();
    cadhost::lisp::CadSession& document = host.openDocument(std::move(*read.drawing));
    resetPluginState();
    loadSurveyPoints();
    SdkName set = {0, 0};
    if (acedSSGet(u"X", nullptr, nullptr, nullptr, set) == RTNORM) {
        std::int32_t length = 0;
        acedSSLength(set, &length);
        for (std::int32_t index = 0; index < length && index < kMostLoaded; ++index) {
            SdkName entity = {0, 0};
            if (acedSSName(set, index, entity) == RTNORM) {
                loadEntity(entity, index);
            }
        }
        acedSSFree(set);
    }
    destroyPluginState();
    host.closeDocument(document);
    return 0;
}
