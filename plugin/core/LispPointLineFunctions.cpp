// Polylines through survey points: along a strip about a segment, along a
// chain of points of one code, and across an alignment at each of its
// vertices. An entity the host refuses answers T, which tells the command
// layer to stop.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityBuilders.h"
#include "EntityLoaders.h"
#include "LispHandlers.h"
#include "PluginState.h"
#include "PointChains.h"
#include "SharedSelection.h"
#include "SurveyPoints.h"

#include <Alignment.h>
#include <PlaneAngles.h>

#include <algorithm>
#include <cmath>

namespace sorvan::plugin {

namespace {

// Widths up to this count as none.
constexpr double kNoWidth = 1e-8;

// The answer to a drawn polyline (1), a refused entity (-1) or too few
// points (0).
void returnDrawn(int drawn) {
    SdkName last = {0, 0};
    if (drawn == 1 && acdbEntLast(last) == RTNORM) {
        acedRetName(last, RTENAME);
    } else if (drawn == -1) {
        acedRetT();
    }
}

// BoxList: the survey points in the box of the two points widened by w.
void collectAround(const Point3D& a, const Point3D& b, double w) {
    CollectPointsInBox(std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::max(a.x, b.x) + w,
                       std::max(a.y, b.y) + w, 0);
}

} // namespace

// (qvfl x1 y1 x2 y2 layer halfWidth as3D): a polyline through the survey
// points within halfWidth of the segment.
int qvfl() {
    acedRetNil();
    ArgumentReader args;
    Point3D start;
    Point3D end;
    std::u16string layer;
    double halfWidth = 0.0;
    bool as3D = false;
    if (!args.real(start.x) || !args.real(start.y) || !args.real(end.x) || !args.real(end.y) ||
        !args.textOrNil(layer) || !args.real(halfWidth) || !args.switchValue(as3D)) {
        return RTERROR;
    }
    collectAround(start, end, halfWidth);
    Point3D unused;
    int index = -1;
    double toStart = 0.0;
    double toEnd = 0.0;
    returnDrawn(DrawPointsAlongSegment(start, end, halfWidth, layer, as3D ? 1 : 0, 0, unused, index,
                                       toStart, toEnd));
    ClearBoxPoints();
    return RTNORM;
}

// (qvap code x1 y1 x2 y2 distance sectorGrads block tolerance layer linetype
// as3D): the chain of points of the code from the first point on through the
// second.
int qvap() {
    acedRetNil();
    ArgumentReader args;
    std::u16string code;
    Point3D first;
    Point3D second;
    double distance = 0.0;
    double sector = 0.0;
    std::u16string blockName;
    double tolerance = 0.0;
    std::u16string layer;
    std::u16string linetype;
    bool as3D = false;
    if (!args.text(code) || !args.real(first.x) || !args.real(first.y) || !args.real(second.x) ||
        !args.real(second.y) || !args.real(distance) || !args.real(sector) ||
        !args.text(blockName) || !args.real(tolerance) || !args.textOrNil(layer) ||
        !args.text(linetype) || !args.switchValue(as3D)) {
        return RTERROR;
    }
    const double window = NormalizeAngle(kPi * sector / 200.0);
    ResetCodeFilter();
    AddFilterCode(code);
    SetBlockNameFilter(blockName, tolerance);
    pluginState().AlignmentMatchTolerance = tolerance;
    LoadAllPointsFromInserts();
    CollectPointsByCode();
    returnDrawn(
        ChainPointsToPolyline(first, second, distance, window, layer, linetype, as3D ? 1 : 0));
    ClearBoxPoints();
    ClearPointList();
    ClearCodeFilter();
    return RTNORM;
}

// (qvat alignment alongChord left right halfWidth startChainage slopeLengths
// as3D layer scale): at every vertex a polyline through the survey points on
// the section across the alignment, gathered in the shared selection set.
// Answers (set alignment (index chainage x y z direction toStart toEnd) ...),
// nil when no section was drawn, T when the host refused an entity.
int qvat() {
    acedRetNil();
    ArgumentReader args;
    SdkName entity = {0, 0};
    bool alongChord = false;
    double left = 0.0;
    double right = 0.0;
    double halfWidth = 0.0;
    double startChainage = 0.0;
    bool slopeLengths = false;
    bool as3D = false;
    std::u16string layer;
    double scale = 1.0;
    if (!args.entity(entity) || !args.switchValue(alongChord) || !args.real(left) ||
        !args.real(right) || !args.real(halfWidth) || !args.real(startChainage) ||
        !args.switchValue(slopeLengths) || !args.switchValue(as3D) || !args.textOrNil(layer) ||
        !args.real(scale)) {
        return RTERROR;
    }
    if ((std::fabs(left) <= kNoWidth && std::fabs(right) <= kNoWidth) || halfWidth == 0.0) {
        return RTERROR;
    }
    CAlignment alignment;
    alignment.Reset(scale);
    SdkName& shared = pluginState().SharedSelectionSet;
    if (!RenewSharedSelectionSet()) {
        return RTERROR;
    }
    if (LoadAlignmentFromEntity(entity, 0, 1, 0, 0, alignment) != 1) {
        return RTNORM;
    }
    const int m = alignment.VertexCount() - (alignment.closed ? 1 : 0);
    if (m < 2) {
        return RTNORM;
    }
    ProgressStart(u"", m, 1);
    GroupList list;
    list.name(RTPICKS, shared).name(RTENAME, entity);
    for (int i = 0; i < m; ++i) {
        ProgressStep();
        const double direction = alignment.SectionAngleAt(i);
        Point3D vertex = alignment.vertices[std::size_t(i)].point();
        const Point3D leftEnd{PolarOffsetX(vertex.x, direction + kPi, left),
                              PolarOffsetY(vertex.y, direction + kPi, left), 0.0};
        const Point3D rightEnd{PolarOffsetX(vertex.x, direction, right),
                               PolarOffsetY(vertex.y, direction, right), 0.0};
        collectAround(leftEnd, rightEnd, halfWidth);
        int index = -1;
        double toStart = 0.0;
        double toEnd = 0.0;
        const int drawn = DrawPointsAlongSegment(leftEnd, rightEnd, halfWidth, layer, as3D ? 1 : 0,
                                                 1, vertex, index, toStart, toEnd);
        if (drawn == 1) {
            SdkName section = {0, 0};
            SdkName added = {0, 0};
            if (acdbEntLast(section) != RTNORM || acedSSAdd(section, shared, added) != RTNORM) {
                ProgressEnd();
                return RTERROR;
            }
            const double chainage = (slopeLengths ? alignment.SlopeLengthToVertex(i, alongChord)
                                                  : alignment.LengthToVertex(i, alongChord)) +
                                    startChainage;
            list.bare(RTLB).shortInt(RTSHORT, index);
            for (const double value :
                 {chainage, vertex.x, vertex.y, vertex.z, direction, toStart, toEnd}) {
                list.real(RTREAL, value);
            }
            list.bare(RTLE);
        }
        // A refused entity ends the sections at once.
        if (drawn == -1 || GetBuildError() == 1) {
            alignment.Clear();
            ProgressEnd();
            ClearBoxPoints();
            acedRetT();
            return RTNORM;
        }
        ClearBoxPoints();
    }
    ProgressEnd();
    if (SelectionSetLength(shared) > 0) {
        acedRetList(list.get());
    }
    return RTNORM;
}

} // namespace sorvan::plugin
