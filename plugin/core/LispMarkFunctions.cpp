// The product's marks along an alignment: its start and end marks with the
// tagged line between them, and a station mark. Each answers the handles of
// the inserts it drew, "" for one not drawn.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "HostEntityBuilder.h"
#include "LispHandlers.h"
#include "PluginState.h"

#include <PlaneAngles.h>
#include <PlaneDistances.h>
#include <StationMarks.h>

namespace sorvan::plugin {

namespace {

// Points closer than this in plan give the marks no direction.
constexpr double kSamePlace = 1e-8;

bool readFlag(ArgumentReader& args, int& out) {
    bool value = false;
    if (!args.switchValue(value)) {
        return false;
    }
    out = value ? 1 : 0;
    return true;
}

bool readInteger(ArgumentReader& args, int& out) {
    std::int16_t value = 0;
    if (!args.integer(value)) {
        return false;
    }
    out = value;
    return true;
}

bool readText(ArgumentReader& args, MarkText& text) {
    return args.text(text.style) && args.real(text.height) && args.real(text.widthFactor);
}

bool readFormat(ArgumentReader& args, ChainageFormat& format) {
    return args.real(format.unitLength) && readInteger(args, format.decimals) &&
           readInteger(args, format.width) && args.text(format.prefix) && args.text(format.suffix);
}

// x, y and z; z counts only in space.
bool readPoint(ArgumentReader& args, bool inSpace, Point3D& point) {
    if (!args.real(point.x) || !args.real(point.y) || !args.real(point.z)) {
        return false;
    }
    if (!inSpace) {
        point.z = 0.0;
    }
    return true;
}

} // namespace

// (qvdm 3D handle drawLine drawMarks linetype style H W startName endName
// unitLength decimals width prefix suffix L startChainage endChainage x1 y1 z1
// x2 y2 z2 startRotation endRotation layer colour startNameStyled
// endNameStyled nameStyle): (startMark endMark line) as handles.
int qvdm() {
    acedRetNil();
    ArgumentReader args;
    bool inSpace = false;
    StartEndMarks marks;
    int drawLine = 0;
    std::u16string linetype;
    std::int16_t colour = 0;
    if (!args.switchValue(inSpace) || !args.text(marks.handle) || !readFlag(args, drawLine) ||
        !readFlag(args, marks.drawFlag) || !args.text(linetype) || !readText(args, marks.text) ||
        !args.text(marks.startName) || !args.text(marks.endName) ||
        !readFormat(args, marks.format) || !args.real(marks.markLength) ||
        !args.real(marks.startChainage) || !args.real(marks.endChainage) ||
        !readPoint(args, inSpace, marks.start) || !readPoint(args, inSpace, marks.end) ||
        !args.real(marks.startRotation) || !args.real(marks.endRotation) ||
        !args.textOrNil(marks.layer) || !args.integer(colour) ||
        !readFlag(args, marks.startNameStyleFlag) || !readFlag(args, marks.endNameStyleFlag) ||
        !args.text(marks.nameStyle)) {
        return RTERROR;
    }
    marks.colour = colour;
    // Marks along the line turn to its direction.
    if (drawLine == 1 && PlanDistance3D(marks.start, marks.end) > kSamePlace) {
        const double across = PlanAngle3D(marks.start, marks.end) - kPi / 2.0;
        marks.startRotation = across;
        marks.endRotation = across;
    }
    marks.startRotation -= 3.0 * kPi / 2.0;
    marks.endRotation -= 3.0 * kPi / 2.0;
    HostEntityBuilder builder;
    const MarkHandles handles = DrawStartEndMarks(builder, marks);
    const std::u16string line = DrawTaggedLine(builder, drawLine, linetype, marks.layer,
                                               marks.colour, marks.start, marks.end, marks.handle);
    GroupList list;
    list.text(RTSTR, handles.start).text(RTSTR, handles.end).text(RTSTR, line);
    acedRetList(list.get());
    return RTNORM;
}

// (qvdb 3D handle label style H W label2 tickLinetype unitLength decimals
// width prefix suffix chainage name x y z rotation left right layer): the
// station mark's handle.
int qvdb() {
    acedRetNil();
    ArgumentReader args;
    bool inSpace = false;
    StationMark mark;
    if (!args.switchValue(inSpace) || !args.text(mark.handle) || !readFlag(args, mark.labelFlag) ||
        !readText(args, mark.text) || !readFlag(args, mark.labelFlag2) ||
        !args.text(mark.tickLinetype) || !readFormat(args, mark.format) ||
        !args.real(mark.chainage) || !args.text(mark.name) || !readPoint(args, inSpace, mark.at) ||
        !args.real(mark.rotation) || !args.real(mark.leftLength) || !args.real(mark.rightLength) ||
        !args.textOrNil(mark.layer)) {
        return RTERROR;
    }
    HostEntityBuilder builder;
    const std::u16string handle = DrawStationMark(builder, mark);
    acedRetStr(handle.c_str());
    return RTNORM;
}

} // namespace sorvan::plugin
