// Sections of the terrain surface: a line of the drawing draped on it (qvpe)
// and cross sections at the stations of an alignment (qvgp).
//
// Neither loses an entity to a refusal of the host: qvpe deletes its source
// only when every section was drawn, and qvgp draws the alignment with its new
// station vertices before it deletes the old entity.
#include "Alignment.h"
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
#include "PlaneAngles.h"
#include "PluginState.h"
#include "PolylineVertexWalks.h"
#include "SectionBatch.h"
#include "SharedSelection.h"
#include "TerrainFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace sorvan::plugin {

namespace {

// Widths at most this are none.
constexpr double kNoWidth = 1e-8;
// A section's level at the station equal to the station's own within this.
constexpr double kSameLevel = 1e-6;

// A string argument, or nil for none (unlike an empty string).
bool textOrAbsent(ArgumentReader& args, std::optional<std::u16string>& out) {
    const bool absent = args.rest() && args.rest()->type == RTNIL;
    std::u16string text;
    if (!args.textOrNil(text)) {
        return false;
    }
    if (!absent) {
        out = std::move(text);
    }
    return true;
}

bool finiteReal(ArgumentReader& args, double& out) {
    return args.real(out) && std::isfinite(out);
}

// The vertices of the held POLYLINE in its own coordinates: a 2-D one at its
// elevation, the fitted points of a spline-fit one, every vertex of a 3-D one.
void readPolylineVertices(const SdkName entity, CPolyline3d& line) {
    const int kind = PolylineKind(GetInt(70));
    const bool flat = kind == kPlainPolylineKind || kind == kCurveFitPolylineKind;
    const bool fitted = kind == kSplineFitPolylineKind || kind == kSplineFit3dPolylineKind;
    const double elevation = GetPointRaw(10).z;
    SetIterationEntity(entity);
    for (NextEntity(); IsCurrentType(u"VERTEX"); NextEntity()) {
        if (!TakesPolylineVertex(kind, GetInt(70))) {
            continue;
        }
        const Point3D p = fitted ? GetPointWcs(10) : GetPointRaw(10);
        line.AddVertex(p.x, p.y, flat ? elevation : p.z, GetReal(42));
    }
}

// Fills the surface's cut line from the entity; false for an entity that is
// no LINE, LWPOLYLINE or POLYLINE.
bool fillCutLine(const SdkName entity, const DrapeOptions& options, CPolyline3d& line) {
    SetRegisteredApp(productApplication);
    SetCurrentEntity(entity, 0);
    const bool ocs = IsOcsActive() == 1;
    Point3D axisX, axisY, axisZ;
    GetOcsAxes(axisX, axisY, axisZ);
    const bool isLine = IsCurrentType(u"LINE") == 1;
    const bool isPolyline = IsCurrentType(u"POLYLINE") == 1;
    const bool isLwPolyline = IsCurrentType(u"LWPOLYLINE") == 1;
    line.Clear();
    if (!isLine && !isPolyline && !isLwPolyline) {
        return false;
    }
    LineEntityProperties properties = ReadLineEntityProperties(isLine);
    line.closed = isLine ? 0 : IsClosedFlag(GetInt(70));
    line.layer = options.layer && !options.layer->empty() ? *options.layer : properties.layer;
    line.linetype = options.linetype ? *options.linetype : properties.linetype;
    line.linetypeScale = properties.linetypeScale;
    line.plinegen = properties.plinegen;
    line.colour = properties.colour;
    if (isLine) {
        for (const int code : {10, 11}) {
            const Point3D p = GetPointRaw(code);
            line.AddVertex(p.x, p.y, p.z, 0.0);
        }
        return true;
    }
    if (isPolyline) {
        readPolylineVertices(entity, line);
    } else {
        const double elevation = GetReal(38);
        WalkLwPolylineVertices(
            [&](double x, double y, double bulge) { line.AddVertex(x, y, elevation, bulge); });
    }
    if (ocs) {
        LineToWorld(line, axisX, axisY, axisZ);
    }
    return true;
}

// The stations of the mode: 1 the vertices, 2 at an interval, 3 a number of
// equal parts, 4 each segment divided; 1 when stations were made.
int makeStations(CAlignment& alignment, int mode, double interval, int count, int divisions) {
    switch (mode) {
    case 1:
        return alignment.CollectVertexStations();
    case 2:
        return alignment.MeasureAtInterval(interval);
    case 3:
        return alignment.DivideByCount(count);
    case 4:
        return alignment.DivideSegments(divisions);
    default:
        return 0;
    }
}

// Puts the alignment with its inserted station vertices in place of its
// entity: the new entity is drawn first and the old one deleted only then.
// It is drawn as a 3-D polyline, but a plan alignment with arcs stays a plan
// polyline, the only one that keeps them. False, with the drawing as it was,
// when either step fails.
bool replaceAlignmentEntity(CAlignment& alignment, SdkName entity) {
    SdkName before = {0, 0};
    acdbEntLast(before);
    alignment.flat = alignment.flat == 1 && alignment.hasArcs == 1 ? 1 : 0;
    HostEntityBuilder builder;
    SdkName drawn = {0, 0};
    if (alignment.Draw(builder) != 1 || GetBuildError() != 0 || acdbEntLast(drawn) != RTNORM ||
        drawn[0] == before[0]) {
        return false;
    }
    if (acdbEntDel(entity) != RTNORM) {
        acdbEntDel(drawn);
        return false;
    }
    entity[0] = drawn[0];
    entity[1] = drawn[1];
    return LoadAlignmentFromEntity(entity, 0, 0, 0, 0, alignment) == 1;
}

struct CrossSectionRequest {
    bool alongChord = false;
    double leftWidth = 0.0;
    double rightWidth = 0.0;
    double startChainage = 0.0;
    bool slopeLength = false;
    std::u16string layer;
};

// The cut line across the station: the left point, the station, the right
// point (each side only with a width), all at the station's level.
void setCrossCutLine(const CStationPoint& station, double direction,
                     const CrossSectionRequest& request, CPolyline3d& line) {
    line.Clear();
    line.closed = 0;
    line.layer = request.layer;
    line.linetype.clear();
    line.linetypeScale = 1.0;
    line.colour = 256;
    const auto add = [&](double angle, double distance) {
        line.AddVertex(PolarOffsetX(station.x, angle, distance),
                       PolarOffsetY(station.y, angle, distance), station.z, 0.0);
    };
    if (request.leftWidth != 0.0) {
        add(direction + kPi, request.leftWidth);
    }
    line.AddVertex(station.x, station.y, station.z, 0.0);
    if (request.rightWidth != 0.0) {
        add(direction, request.rightWidth);
    }
}

enum class StationsOutcome { Done, BuildError, Break, Failed };

// Stations cut at once by each thread before they are drawn.
constexpr std::size_t kSectionsPerThread = 8;

// Cuts and draws the section at every station, adding each to the shared set
// and its record to the result. The sections of a batch of stations are cut
// by every core at once, then drawn in order as one by one, with the progress
// and a break seen at each station; the surface's cut line is left as the
// last station drawn left it.
StationsOutcome cutAtStations(CAlignment& alignment, const CrossSectionRequest& request,
                              GroupList& result) {
    PluginState& state = pluginState();
    CSurface& surface = state.Surface;
    HostEntityBuilder builder;
    SectionBatchCutter cutter(surface);
    const std::vector<CStationPoint>& stations = alignment.stations;
    const std::size_t batchSize = cutter.Threads() * kSectionsPerThread;
    std::vector<BatchSection> batch;
    for (std::size_t first = 0; first < stations.size(); first += batchSize) {
        batch.resize(std::min(batchSize, stations.size() - first));
        for (std::size_t b = 0; b < batch.size(); ++b) {
            const CStationPoint& station = stations[first + b];
            BatchSection& section = batch[b];
            // What the one cut line kept from before stays as it was.
            section.cutLine = surface.cutLine;
            setCrossCutLine(station, alignment.SectionAngleAt(station.vertexIndex), request,
                            section.cutLine);
            section.location = {
                {station.x, station.y, station.z}, -1, request.leftWidth, request.rightWidth};
        }
        cutter.Cut(batch, 1);
        for (std::size_t b = 0; b < batch.size(); ++b) {
            ProgressStep();
            const CStationPoint& station = stations[first + b];
            BatchSection& section = batch[b];
            const int k = station.vertexIndex;
            const double direction = alignment.SectionAngleAt(k);
            surface.cutLine = std::move(section.cutLine);
            for (const CPolyline3d& chain : section.chains) {
                chain.Draw(builder);
            }
            const Point3D& point = section.location.point;
            SdkName drawn = {0, 0};
            if (!section.chains.empty() && GetBuildError() == 0 && acdbEntLast(drawn) == RTNORM) {
                SdkName added = {0, 0};
                if (acedSSAdd(drawn, state.SharedSelectionSet, added) != RTNORM) {
                    return StationsOutcome::Failed;
                }
                const double chainage =
                    request.startChainage +
                    (request.slopeLength
                         ? alignment.SlopeLengthToVertex(k, request.alongChord ? 1 : 0)
                         : alignment.LengthToVertex(k, request.alongChord ? 1 : 0));
                const int reported =
                    std::abs(point.z - station.z) <= kSameLevel ? section.location.index : -1;
                result.bare(RTLB)
                    .longInt(RTLONG, reported)
                    .real(RTREAL, chainage)
                    .real(RTREAL, point.x)
                    .real(RTREAL, point.y)
                    .real(RTREAL, point.z)
                    .real(RTREAL, direction)
                    .real(RTREAL, section.location.toStart)
                    .real(RTREAL, section.location.toEnd)
                    .bare(RTLE);
            }
            if (GetBuildError() != 0) {
                return StationsOutcome::BuildError;
            }
            if (UserBreakThrottled()) {
                return StationsOutcome::Break;
            }
        }
    }
    return StationsOutcome::Done;
}

} // namespace

int DrapeEntityOnSurface(const SdkName entity, const DrapeOptions& options, SdkName lastSection) {
    lastSection[0] = 0;
    lastSection[1] = 0;
    CSurface& surface = pluginState().Surface;
    if (!surfaceUsable(surface)) {
        return RTERROR;
    }
    const bool filled = fillCutLine(entity, options, surface.cutLine);
    ReleaseCurrentEntity();
    if (!filled || surface.cutLine.count < 2) {
        return RTNORM;
    }
    HostEntityBuilder builder;
    Point3D located;
    int index = -1;
    double toStart = 0.0;
    double toEnd = 0.0;
    if (surface.MakeSection(builder, options.progress ? 1 : 0, 0, located, index, toStart, toEnd) !=
            1 ||
        GetBuildError() != 0 || acdbEntLast(lastSection) != RTNORM) {
        lastSection[0] = 0;
        lastSection[1] = 0;
        return RTNORM;
    }
    if (options.deleteSource) {
        acdbEntDel(entity);
    }
    return RTNORM;
}

int qvpe() {
    acedRetNil();
    ArgumentReader args;
    DrapeOptions options;
    SdkName entity = {0, 0};
    if (!args.switchValue(options.progress) || !args.entity(entity) ||
        !args.switchValue(options.deleteSource) || !textOrAbsent(args, options.layer) ||
        !textOrAbsent(args, options.linetype)) {
        return RTERROR;
    }
    SdkName last = {0, 0};
    const int result = DrapeEntityOnSurface(entity, options, last);
    if (last[0] != 0) {
        acedRetName(last, RTENAME);
    }
    return result;
}

int qvgp() {
    acedRetNil();
    ArgumentReader args;
    SdkName axis = {0, 0};
    CrossSectionRequest request;
    std::int16_t mode = 0;
    double interval = 0.0;
    std::int16_t count = 0;
    std::int16_t divisions = 0;
    double lengthScale = 1.0;
    if (!args.entity(axis) || !args.switchValue(request.alongChord) || !args.integer(mode) ||
        !finiteReal(args, interval) || !args.integer(count) || !args.integer(divisions) ||
        !finiteReal(args, request.leftWidth) || !finiteReal(args, request.rightWidth) ||
        !finiteReal(args, request.startChainage) || !args.switchValue(request.slopeLength) ||
        !args.textOrNil(request.layer) || !finiteReal(args, lengthScale)) {
        return RTERROR;
    }
    PluginState& state = pluginState();
    if ((std::abs(request.leftWidth) <= kNoWidth && std::abs(request.rightWidth) <= kNoWidth) ||
        !surfaceUsable(state.Surface)) {
        return RTERROR;
    }
    CAlignment alignment;
    alignment.Reset(lengthScale);
    if (!RenewSharedSelectionSet() || LoadAlignmentFromEntity(axis, 0, 0, 1, 0, alignment) != 1) {
        return RTERROR;
    }
    if (makeStations(alignment, mode, interval, count, divisions) == 1 &&
        alignment.InsertFlaggedStations() == 1 && !replaceAlignmentEntity(alignment, axis)) {
        return RTERROR;
    }
    MainProgramSession& session = mainProgramSession();
    session.BreakCounter = 0;
    session.BreakLimit = kBreakInterval;
    ProgressStart(u"", static_cast<int>(alignment.stations.size()), 1);
    GroupList result;
    result.name(RTPICKS, state.SharedSelectionSet).name(RTENAME, axis);
    const StationsOutcome outcome = cutAtStations(alignment, request, result);
    ProgressEnd();
    switch (outcome) {
    case StationsOutcome::BuildError:
        alignment.Clear();
        acedRetT();
        return RTNORM;
    case StationsOutcome::Break:
        return RTNORM;
    case StationsOutcome::Failed:
        return RTERROR;
    case StationsOutcome::Done:
        break;
    }
    if (SelectionSetLength(state.SharedSelectionSet) > 0) {
        acedRetList(result.get());
    }
    return RTNORM;
}

} // namespace sorvan::plugin
