/*
 * Writes chainage labels and draws alignment marks as anonymous blocks. Each drawing function
 * measures and places its entities around the block's own origin, then InsertBlock closes the
 * block, puts it at the mark's point and rotation, and turns a build error into an empty handle.
 * The builder holds the open block, so one mark has to be inserted before the next is begun.
 */
#include "StationMarks.h"

#include "EntityBuilder.h"
#include "PlaneDistances.h"
#include "PlaneScalars.h"
#include "WideFormat.h"

#include <cmath>
#include <initializer_list>

namespace sorvan::plugin {

namespace {

// Entities on layer "0" inside a block take the layer of the insert, so the caller's layer governs
// the whole mark.
const std::u16string kBlockLayer = u"0";
const std::u16string kByLayer = u"BYLAYER";
const std::u16string kApplication = u"SORVAN";
constexpr int kColourByLayer = 256;
constexpr int kWithData = 1;
// Whole multiples of the unit length that rounding left just below count as
// that multiple.
constexpr double kWholeUnitNudge = 1e-12;
// Beyond this many decimals a double has nothing left to round.
constexpr int kMostRoundedDecimals = 15;
constexpr double kSamePlanPoint = 1e-8;

// Two sets in one: left and centre are horizontal, baseline and middle vertical, so the shared 0
// is no clash.
enum Justify { kLeft = 0, kCentre = 1, kBaseline = 0, kMiddle = 2 };

double RoundedToDecimals(double value, int decimals) {
    if (decimals < 0 || decimals > kMostRoundedDecimals)
        return value;
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    // Scaling can overflow: 1e300 with 10 decimals becomes infinite, and the value is then
    // returned unrounded.
    return std::isfinite(rounded) ? rounded : value;
}

// Ends the open block, inserts it and gives the insert's handle, "" when the
// host refused an entity of the block or the insert.
std::u16string InsertBlock(EntityBuilder& builder, const Point3D& at, double rotation,
                           const std::u16string& layer, const std::u16string& handle) {
    builder.EndBlockAndInsert(at.x, at.y, at.z, rotation, layer, kWithData, kApplication, handle);
    if (builder.GetBuildError() != 0)
        return {};
    return builder.GetLastEntityHandle();
}

double TextWidth(EntityBuilder& builder, const std::u16string& text, const MarkText& style,
                 const std::u16string& font) {
    return builder.GetTextWidth(text, style.height, style.widthFactor, font);
}

} // namespace

std::u16string FormatChainageLabel(EntityBuilder& builder, double chainage,
                                   const ChainageFormat& format) {
    // Rounding comes first so that it can carry into the units: 1999.999 with 2 decimals and a
    // unit of 1000 gives 2 units and 0, not 1 unit and 1000.00.
    const double magnitude = RoundedToDecimals(std::fabs(chainage), format.decimals);
    const double unit = format.unitLength;
    double units = 0.0;
    // The nudge matters for quotients such as 0.3 / 0.1, which comes out just below 3 and would be
    // floored to 2.
    if (unit > 0.0 && std::isfinite(unit))
        units = std::floor(magnitude / unit + kWholeUnitNudge);
    std::u16string remainder = builder.RealToString(magnitude - units * unit, format.decimals);
    // The width counts the decimal point too: at width 6, "45.50" becomes "045.50". A longer
    // remainder is not cut.
    if (format.width > 0 && remainder.size() < static_cast<std::size_t>(format.width))
        remainder.insert(0, static_cast<std::size_t>(format.width) - remainder.size(), u'0');
    const bool negative = chainage < 0.0;
    std::u16string label = u"[" + format.prefix;
    // The sign between units and remainder already shows a negative chainage; a leading one is
    // added when there are whole units: -12345.5 gives "[-12-345.50]" and -345.5 gives
    // "[0-345.50]".
    if (negative && units > 0.0)
        label += u'-';
    label += WideFixed(units, 0, 0);
    label += negative ? u'-' : u'+';
    label += remainder + format.suffix + u"]";
    return label;
}

std::u16string DrawStationMark(EntityBuilder& builder, const StationMark& mark) {
    const MarkText& text = mark.text;
    const double height = text.height;
    // The tick runs two text heights beyond the given length on both sides.
    const double left = -mark.leftLength - 2.0 * height;
    builder.BeginAnonymousBlock();
    builder.MakeLine(left, 0.0, 0.0, 2.0 * height + mark.rightLength, 0.0, 0.0, kColourByLayer,
                     kBlockLayer, mark.tickLinetype);
    // The circle holds the name with a third of the height to spare and touches the tick's end.
    // With height 3, left length 10 and a name 10 wide, left is -16, the radius 5 + 1 = 6 and the
    // centre -22.
    const double radius =
        LargerOf(height, TextWidth(builder, mark.name, text, text.style) / 2.0) + height / 3.0;
    builder.MakeCircle(left - radius, 0.0, 0.0, radius, kColourByLayer, kBlockLayer, kByLayer);
    builder.MakeText(text.style, kColourByLayer, kCentre, kMiddle, left - radius, 0.0, 0.0, height,
                     kPi / 2.0, text.widthFactor, mark.name, kBlockLayer);
    // Turned by half a turn, the left-justified label starts just beyond the circle and runs away
    // from it; in the example above it starts at -29.
    if (mark.labelFlag == 1 && mark.labelFlag2 == 1)
        builder.MakeText(text.style, kColourByLayer, kLeft, kMiddle,
                         left - 2.0 * radius - height / 3.0, 0.0, 0.0, height, kPi,
                         text.widthFactor, FormatChainageLabel(builder, mark.chainage, mark.format),
                         kBlockLayer);
    return InsertBlock(builder, mark.at, mark.rotation, mark.layer, mark.handle);
}

MarkHandles DrawStartEndMarks(EntityBuilder& builder, const StartEndMarks& marks) {
    if (marks.drawFlag != 1)
        return {};
    const MarkText& text = marks.text;
    const double h = text.height;
    const double l = marks.markLength;
    const std::u16string startLabel =
        FormatChainageLabel(builder, marks.startChainage, marks.format);
    const std::u16string endLabel = FormatChainageLabel(builder, marks.endChainage, marks.format);
    // Each name is measured below in the style it is drawn in, otherwise the room kept for it
    // would not fit.
    const std::u16string& startNameStyle =
        marks.startNameStyleFlag == 1 ? marks.nameStyle : text.style;
    const std::u16string& endNameStyle = marks.endNameStyleFlag == 1 ? marks.nameStyle : text.style;
    double widest = LargerOf(TextWidth(builder, startLabel, text, text.style),
                             TextWidth(builder, endLabel, text, text.style));
    if (!marks.startName.empty())
        widest = LargerOf(widest, TextWidth(builder, marks.startName, text, startNameStyle));
    if (!marks.endName.empty())
        widest = LargerOf(widest, TextWidth(builder, marks.endName, text, endNameStyle));
    // Both marks centre their texts on this line. With h = 3, l = 10 and widest = 20 it is -28, so
    // the widest text spans -18 to -38, starting one height past the bend at -15.
    const double textLine = -l - 8.0 * h / 3.0 - widest / 2.0;
    const auto upright = [&](const std::u16string& style, double x, const std::u16string& value) {
        builder.MakeText(style, marks.colour, kCentre, kBaseline, x, textLine, 0.0, h, kPi / 2.0,
                         text.widthFactor, value, kBlockLayer);
    };
    const auto outline = [&](std::initializer_list<Point2D> corners) {
        builder.BeginLwPolyline(static_cast<int>(corners.size()), kBlockLayer, kByLayer, 1.0,
                                marks.colour, 0.0, 0.0, 0.0, 0, 0);
        for (const Point2D& p : corners)
            builder.AddLwPolylineVertex(p.x, p.y, 0.0, 0.0);
        builder.EndLwPolyline();
    };

    MarkHandles handles;
    // The pointer bends sideways by e. Upright letters extend from their baseline towards smaller
    // x, so a baseline at e - h/3 puts the text on one side of the line and one at e + 4h/3 on the
    // other, each a third of the height clear.
    const double e = 5.0 * h / 3.0;
    const bool startNamed = !marks.startName.empty();
    builder.BeginAnonymousBlock();
    // Without a name the label moves into the name's place.
    upright(startNamed ? startNameStyle : text.style, e - h / 3.0,
            startNamed ? marks.startName : startLabel);
    if (startNamed)
        upright(text.style, 4.0 * h / 3.0 + e, startLabel);
    // Leaves a gap of one height after the widest text, then two heights for the flag: in the
    // example b is -47 and the flag begins at -41.
    const double b = -l - e - widest - 4.0 * h;
    outline({{0, 0}, {0, -l}, {e, -l - e}, {e, b}, {e + h, b + h}, {e, b + 2.0 * h}});
    handles.start =
        InsertBlock(builder, marks.start, marks.startRotation, marks.layer, marks.handle);

    // The end mark bends to the other side; its label keeps its place whether or not there is a
    // name.
    const double j = -5.0 * h / 3.0;
    builder.BeginAnonymousBlock();
    if (!marks.endName.empty())
        upright(endNameStyle, j - h / 3.0, marks.endName);
    upright(text.style, 4.0 * h / 3.0 + j, endLabel);
    // The bow-tie starts at g and is two heights long, so it ends at the same depth as the start
    // mark's flag, -47 in the example.
    const double g = -l + j - widest - 2.0 * h;
    const double q = h / 4.0;
    // One open polyline draws shaft and bow-tie: the two diagonals cross at (j, g - h), and the
    // last point returns to the shaft.
    outline({{0, 0},
             {0, -l},
             {j, -l + j},
             {j, g},
             {j + q, g},
             {j - q, g - 2.0 * h},
             {j + q, g - 2.0 * h},
             {j - q, g},
             {j, g}});
    handles.end = InsertBlock(builder, marks.end, marks.endRotation, marks.layer, marks.handle);
    return handles;
}

std::u16string DrawTaggedLine(EntityBuilder& builder, int drawFlag, const std::u16string& linetype,
                              const std::u16string& layer, int colour, const Point3D& p1,
                              const Point3D& p2, const std::u16string& handle) {
    // Heights are not compared, so a vertical line draws nothing. Leaving before the block is
    // begun keeps none open.
    if (drawFlag != 1 || SamePoint2D(p1.plan(), p2.plan(), kSamePlanPoint))
        return {};
    // The ends are stored relative to the midpoint and the insert is not turned, which puts them
    // back in place: (0,0,0) and (10,4,2) become -(5,2,1) and +(5,2,1) around (5,2,1).
    const Point3D middle{MeanOf(p1.x, p2.x), MeanOf(p1.y, p2.y), MeanOf(p1.z, p2.z)};
    builder.BeginAnonymousBlock();
    builder.MakeLine(p1.x - middle.x, p1.y - middle.y, p1.z - middle.z, p2.x - middle.x,
                     p2.y - middle.y, p2.z - middle.z, colour, kBlockLayer, linetype);
    return InsertBlock(builder, middle, 0.0, layer, handle);
}

} // namespace sorvan::plugin
