/*
 * Builds one sample Drawing by passing it by reference through four steps. Their order matters:
 * tables come first because later entities name the linetype, text style and application, and
 * blocks come before the inserts that refer to them. Blocks, old-style polylines and the insert
 * with attributes are sent as runs of records, opened by a header and closed by ENDBLK or SEQEND.
 */
#include "EveryKindDrawing.h"

#include "DrawingTestSupport.h"

#include <numbers>

namespace cadhost::test {

namespace {

// EXPECT does not stop the build, so a refused record is reported with its error in the calling
// test and the steps after it still run.
void make(Drawing& drawing, const GroupList& list) {
    const MakeResult result = drawing.make(list);
    EXPECT_TRUE(result.ok()) << result.error;
}

void makeTables(Drawing& drawing) {
    LayerInfo axes;
    axes.name = "AXES";
    axes.colour = 3;
    axes.lineweight = 35;
    EXPECT_EQ(drawing.setLayer(axes), "");
    LayerInfo off;
    off.name = "OFF";
    off.colour = 5;
    off.on = false;
    off.plottable = false;
    EXPECT_EQ(drawing.setLayer(off), "");
    LayerInfo frozen;
    frozen.name = "FROZEN";
    frozen.colour = 6;
    frozen.frozen = true;
    frozen.locked = true;
    frozen.trueColour = 0x1E90FF;
    EXPECT_EQ(drawing.setLayer(frozen), "");
    // Group 40 is the pattern length, the sum of its parts: a dash of 0.5 and a gap of 0.25,
    // written as -0.25, make 0.75.
    make(drawing, {text(0, "LTYPE"), text(2, "DASHED"), text(3, "__ __ __"), integer(72, 65),
                   real(40, 0.75), real(49, 0.5), integer(74, 0), real(49, -0.25), integer(74, 0)});
    make(drawing, {text(0, "STYLE"), text(2, "ROMANS"), text(3, "romans.shx"), real(41, 0.8)});
    EXPECT_EQ(drawing.registerApplication("KESTRA"), RegisterStatus::Registered);
}

void makeBlocks(Drawing& drawing) {
    make(drawing, {text(0, "BLOCK"), text(2, "PCT"), integer(70, 2), point(10, 1, 1)});
    make(drawing, {text(0, "CIRCLE"), text(8, "0"), point(10, 1, 1), real(40, 0.5)});
    make(drawing, {text(0, "ATTDEF"), text(8, "0"), point(10, 2.4, 1), real(40, 1.5), text(1, ""),
                   text(3, "Point name"), text(2, "NAME")});
    EXPECT_EQ(drawing.make({text(0, "ENDBLK")}).blockName, "PCT");
    make(drawing, {text(0, "BLOCK"), text(2, "*U"), integer(70, 1), point(10, 0, 0)});
    make(drawing, {text(0, "LINE"), point(10, 0, 0), point(11, 1, 1)});
    // The name *U asks for a generated one. makeTexts inserts *U1 by that literal name, so the
    // number given here and the one used there must agree.
    EXPECT_EQ(drawing.make({text(0, "ENDBLK")}).blockName, "*U1");
}

void makeCurves(Drawing& drawing) {
    make(drawing, {text(0, "LINE"), text(8, "AXES"), text(6, "DASHED"), integer(62, 1),
                   point(10, 0, 0, 0), point(11, 10, 5.5, 1)});
    make(drawing, {text(0, "POINT"), point(10, 3, 4, 5)});
    make(drawing, {text(0, "CIRCLE"), point(10, 1, 2), real(40, 3.5)});
    // Angles are in radians: the arc runs from 30 to 120 degrees.
    make(drawing, {text(0, "ARC"), text(8, "OFF"), point(10, 5, 5), real(40, 2),
                   real(50, std::numbers::pi / 6), real(51, 2 * std::numbers::pi / 3)});
    // Widths and bulge follow the point they belong to, here the first vertex only. The groups
    // after -3 are extended data, so they stay last, with their braces paired. 100000 is typed as
    // 32 bits because it would not fit in 16.
    make(drawing, {text(0, "LWPOLYLINE"), integer(70, 1), real(43, 0), point(10, 0, 0),
                   real(40, 0.5), real(41, 0.5), real(42, 0.41421356237309), point(10, 10, 0),
                   point(10, 10, 5), integer(-3, 0), text(1001, "KESTRA"), integer(1070, 7),
                   text(1002, "{"), text(1000, "note ăș"), text(1002, "}"), text(1005, "1A"),
                   real(1040, 2.5), point(1010, 1, 2, 3), Group{1071, std::int32_t{100000}}});
    make(drawing, {text(0, "POLYLINE"), text(8, "AXES"), integer(66, 1), integer(70, 0)});
    make(drawing, {text(0, "VERTEX"), point(10, 0, 0), real(42, 0.5)});
    make(drawing, {text(0, "VERTEX"), point(10, 5, 0)});
    make(drawing, {text(0, "VERTEX"), point(10, 5, 5)});
    make(drawing, {text(0, "SEQEND")});
    make(drawing, {text(0, "POLYLINE"), integer(70, 8)});
    for (int i = 0; i < 3; ++i)
        make(drawing, {text(0, "VERTEX"), point(10, i * 2.0, i * 1.0, i + 1.0), integer(70, 32)});
    make(drawing, {text(0, "SEQEND")});
    // A polyface of four corners and one face. Corners carry 192, which is 128 + 64, and the face
    // record only 128; its groups 71 to 74 name the corners by position, counted from 1.
    make(drawing, {text(0, "POLYLINE"), integer(70, 64), integer(71, 4), integer(72, 1)});
    for (const Point3& p : {Point3{0, 0, 0}, Point3{1, 0, 0}, Point3{1, 1, 0}, Point3{0, 1, 1}})
        make(drawing, {text(0, "VERTEX"), Group{10, p}, integer(70, 192)});
    make(drawing, {text(0, "VERTEX"), point(10, 0, 0), integer(70, 128), integer(71, 1),
                   integer(72, 2), integer(73, 3), integer(74, 4)});
    make(drawing, {text(0, "SEQEND")});
    // A mesh of 2 by 2, so exactly four vertices follow.
    make(drawing, {text(0, "POLYLINE"), integer(70, 16), integer(71, 2), integer(72, 2)});
    for (const Point3& p : {Point3{0, 0, 0}, Point3{0, 1, 0}, Point3{1, 0, 0}, Point3{1, 1, 1}})
        make(drawing, {text(0, "VERTEX"), Group{10, p}, integer(70, 64)});
    make(drawing, {text(0, "SEQEND")});
    make(drawing, {text(0, "3DFACE"), point(10, 0, 0, 0), point(11, 4, 0, 0), point(12, 4, 3, 1),
                   point(13, 0, 3, 1)});
    // The knot count is control points plus degree plus one: 4 + 3 + 1 = 8. Each end value stands
    // four times, so the curve starts and ends on its outer control points.
    GroupList spline = {text(0, "SPLINE"), integer(70, 8), integer(71, 3)};
    for (double knot : {0, 0, 0, 0, 1, 1, 1, 1})
        spline.push_back(real(40, knot));
    for (const Point3& p : {Point3{0, 0, 0}, Point3{2, 3, 0}, Point3{5, 1, 0}, Point3{8, 4, 0}})
        spline.push_back({10, p});
    make(drawing, spline);
}

void makeTexts(Drawing& drawing) {
    make(drawing,
         {text(0, "TEXT"), point(10, 100, 50), real(40, 2.5), text(1, "KM 0+100 \xC3\xA4\xC8\x99"),
          real(50, std::numbers::pi / 2), text(7, "ROMANS")});
    std::string contents = "Line one\\PLine two \xC8\x9B ";
    // The opening is 22 bytes and each turn adds 15, so the loop stops after 39 turns at 607
    // bytes. Cut into pieces of 250 bytes, the text would break inside a three-byte character at
    // byte 500.
    while (contents.size() < 600)
        contents += "more words \xE2\x82\xAC ";
    make(drawing,
         {text(0, "MTEXT"), point(10, 1, 1), real(40, 1.5), real(41, 20), text(1, contents)});
    // Group 66 announces attributes, so this insert stays open for ATTRIB until SEQEND; the insert
    // of *U1 below has none and needs no SEQEND.
    make(drawing, {text(0, "INSERT"), text(2, "PCT"), integer(66, 1), point(10, 20, 30),
                   real(41, 2), real(42, 2), real(50, std::numbers::pi / 12)});
    make(drawing, {text(0, "ATTRIB"), text(8, "0"), point(10, 22.4, 30), real(40, 1.5),
                   text(1, "P1"), text(2, "NAME")});
    make(drawing, {text(0, "SEQEND")});
    make(drawing, {text(0, "INSERT"), text(2, "*U1"), point(10, 50, 50)});
}

} // namespace

Drawing drawingWithEveryKind() {
    Drawing drawing;
    makeTables(drawing);
    makeBlocks(drawing);
    makeCurves(drawing);
    makeTexts(drawing);
    return drawing;
}

} // namespace cadhost::test
