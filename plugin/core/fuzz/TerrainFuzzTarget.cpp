// Hostile drawings against the terrain surface functions, under libFuzzer:
// the input is a DXF text; when the host reads it, the drawing is opened, the
// surface is built from all its entities as qvlf builds it, and each of its
// first entities is draped on the surface as qvpe drapes it (with the
// progress meter, without deleting). Aborts when the build reports a usable
// surface that is not, or a face names a point that does not exist.
#include "DxfReader.h"
#include "EntityBuilders.h"
#include "PluginState.h"
#include "SdkHost.h"
#include "TerrainFunctions.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace sorvan::plugin;

// The entities draped per drawing.
constexpr std::int32_t kMostDraped = 16;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void checkSurface(int built) {
    const CSurface& surface = pluginState().Surface;
    check(built != RTNORM || (surface.PointCount() > 0 && surface.FaceCount() > 0));
    for (const SurfaceFace& face : surface.Faces()) {
        for (const std::int32_t corner : {face.a, face.b, face.c, face.d}) {
            check(corner >= 0 && corner < surface.PointCount());
        }
    }
}

} // namespace

int FuzzPluginTerrain(const std::uint8_t* data, std::size_t size) {
    cadhost::DxfReadResult read =
        cadhost::readDxf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok()) {
        return 0;
    }
    cadhost::sdk::Host& host = cadhost::sdk::Host::instance();
    cadhost::lisp::CadSession& document = host.openDocument(std::move(*read.drawing));
    resetPluginState();
    SdkName set = {0, 0};
    if (acedSSGet(u"X", nullptr, nullptr, nullptr, set) == RTNORM) {
        checkSurface(BuildSurfaceFromSelection(set));
        std::int32_t length = 0;
        acedSSLength(set, &length);
        DrapeOptions options;
        options.progress = true;
        for (std::int32_t index = 0; index < length && index < kMostDraped; ++index) {
            SdkName entity = {0, 0};
            SdkName section = {0, 0};
            if (acedSSName(set, index, entity) == RTNORM) {
                // Each drape is a LISP call of its own.
                SetBuildError(0);
                DrapeEntityOnSurface(entity, options, section);
            }
        }
        acedSSFree(set);
    }
    destroyPluginState();
    host.closeDocument(document);
    return 0;
}
