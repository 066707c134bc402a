/*
 * Checks the texts and shapes drawn for chainage labels, station marks, start and end marks and
 * tagged lines. A recording builder stands in for the drawing: it gathers entities into a block,
 * and closing the block turns them into an insert with a handle. The helpers fill complete mark
 * descriptions, which the tests change where needed before drawing. Entities are then read by
 * index, so the drawing order is checked too. Text widths follow a simple rule in the recorder,
 * which makes the expected positions computable by hand.
 */
#include "StationMarks.h"

#include "NullOutputs.h"
#include "WideFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sorvan::plugin {
namespace {

// Cuts each character down to one char, which is enough for the ASCII texts used here.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// Keeps the entities of the marks' blocks and their inserts. Texts measure
// 0.8 height per character (twice that in the style "WIDE"); numbers are
// written as printf's "%.*f". The entity numbered refuseAt (from 1) is refused
// and sets the error flag until the next block begins.
class MarkRecorder : public NullEntityBuilder {
public:
    // One record for all kinds: fields a kind does not use keep their zero or empty value.
    struct Entity {
        std::string kind;
        double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
        double radius = 0, height = 0, rotation = 0;
        int horizontal = 0, vertical = 0, colour = 0;
        std::string style, text, layer, linetype;
        std::vector<Point2D> vertices;
    };
    struct Insert {
        Point3D at;
        double rotation = 0;
        std::string layer, application, handle;
        std::vector<Entity> entities;
    };

    std::vector<Insert> inserts;
    int refuseAt = 0;

    static Entity At(const char* kind, double x, double y) {
        Entity entity;
        entity.kind = kind;
        entity.x1 = x;
        entity.y1 = y;
        return entity;
    }

    void MakeLine(double x1, double y1, double z1, double x2, double y2, double z2, int colour,
                  const std::u16string& layer, const std::u16string& linetype) override {
        Entity line = At("LINE", x1, y1);
        line.z1 = z1;
        line.x2 = x2;
        line.y2 = y2;
        line.z2 = z2;
        line.colour = colour;
        line.layer = Narrow(layer);
        line.linetype = Narrow(linetype);
        make(line);
    }
    void MakeCircle(double x, double y, double, double radius, int colour,
                    const std::u16string& layer, const std::u16string& linetype) override {
        Entity circle = At("CIRCLE", x, y);
        circle.radius = radius;
        circle.colour = colour;
        circle.layer = Narrow(layer);
        circle.linetype = Narrow(linetype);
        make(circle);
    }
    void MakeText(const std::u16string& style, int colour, int horizontal, int vertical, double x,
                  double y, double, double height, double rotation, double,
                  const std::u16string& text, const std::u16string& layer) override {
        // An empty text is neither recorded nor counted towards refuseAt, so the entity indices
        // close up behind it.
        if (text.empty())
            return;
        Entity made = At("TEXT", x, y);
        made.style = Narrow(style);
        made.colour = colour;
        made.horizontal = horizontal;
        made.vertical = vertical;
        made.height = height;
        made.rotation = rotation;
        made.text = Narrow(text);
        made.layer = Narrow(layer);
        make(made);
    }
    void BeginLwPolyline(int, const std::u16string& layer, const std::u16string& linetype, double,
                         int colour, double, double, double, int, int) override {
        // Held back until the polyline ends, so that it counts as one entity however many vertices
        // it has.
        pending = At("LWPOLYLINE", 0, 0);
        pending.layer = Narrow(layer);
        pending.linetype = Narrow(linetype);
        pending.colour = colour;
    }
    void AddLwPolylineVertex(double x, double y, double, double) override {
        pending.vertices.push_back({x, y});
    }
    void EndLwPolyline() override { make(pending); }
    void BeginAnonymousBlock() override {
        // Clears the error and the entities but not the count of made ones, so refuseAt strikes
        // once over the recorder's whole life and not once per block.
        error = 0;
        block.clear();
    }
    void EndBlockAndInsert(double x, double y, double z, double rotation,
                           const std::u16string& layer, int, const std::u16string& application,
                           const std::u16string& handle) override {
        // After a refusal nothing is inserted and the last handle stays as it was, so a drawing
        // function has to ask for the build error before it uses that handle.
        if (error != 0)
            return;
        inserts.push_back(
            {{x, y, z}, rotation, Narrow(layer), Narrow(application), Narrow(handle), block});
        // The number of inserts becomes the last digit, so the first handle is 1A1 and the second
        // 1A2. This holds for up to nine inserts.
        last = u"1A" + std::u16string(1, static_cast<char16_t>(u'0' + inserts.size()));
    }
    int GetBuildError() const override { return error; }
    std::u16string GetLastEntityHandle() override { return last; }
    double GetTextWidth(const std::u16string& text, double height, double widthFactor,
                        const std::u16string& style) override {
        return static_cast<double>(text.size()) * 0.8 * height * widthFactor *
               (style == u"WIDE" ? 2.0 : 1.0);
    }
    std::u16string RealToString(double value, int decimals) override {
        return WideFixed(value, 0, decimals);
    }

private:
    std::vector<Entity> block;
    Entity pending;
    int error = 0;
    int made = 0;
    // A handle from before any insert. If a refused mark passed it on, the tests that expect an
    // empty handle would fail.
    std::u16string last = u"FF";

    void make(const Entity& entity) {
        if (error != 0)
            return;
        // The count starts at 1, so the default refuseAt of 0 never matches. Later entities of a
        // refused block return above and are not counted.
        if (++made == refuseAt) {
            error = 1;
            return;
        }
        block.push_back(entity);
    }
};

// Splits at 1000 with two decimals. The width applies to the part after the sign: 5.5 becomes
// 005.50 at width 6 and 5.50 at width 0.
ChainageFormat Kilometres(int width = 6) {
    return {1000.0, 2, width, u"km", u""};
}

TEST(StationMarksLabelsAndMarksChainage, FormatChainageLabel) {
    struct Case {
        const char* name;
        double chainage;
        ChainageFormat format;
        const char* expected;
    };
    // The sign takes the place of the plus, and the padding counts the digits behind it: -12.5
    // gives 0-012.50. Rounding comes before the split, so 999.999 becomes 1000.00 and then
    // 1+000.00, not 0+1000.00. The half in 12.25 goes up to 12.3. A unit length of 0 leaves the
    // whole value behind the plus.
    const Case cases[] = {
        {"plain", 12345.5, Kilometres(), "[km12+345.50]"},
        {"negative", -1234.5, Kilometres(), "[km-1-234.50]"},
        {"width 0 pads nothing", 12005.5, Kilometres(0), "[km12+5.50]"},
        {"a whole unit", 1000, Kilometres(), "[km1+000.00]"},
        {"rounded before the units are split", 999.999, Kilometres(), "[km1+000.00]"},
        {"below one unit, negative", -12.5, Kilometres(), "[km0-012.50]"},
        {"suffix and metres", 12.25, {100.0, 1, 4, u"", u" m"}, "[0+12.3 m]"},
        {"no unit length keeps it all", 1234.5, {0.0, 1, 0, u"", u""}, "[0+1234.5]"},
        {"a long prefix is kept whole",
         12345.5,
         {1000.0, 2, 6, std::u16string(100, u'p'), u""},
         nullptr},
    };
    MarkRecorder builder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string label = Narrow(FormatChainageLabel(builder, c.chainage, c.format));
        // A null expectation marks the row whose text is built here instead, because its prefix
        // has 100 characters.
        if (c.expected != nullptr)
            EXPECT_EQ(label, c.expected);
        else
            EXPECT_EQ(label, "[" + std::string(100, 'p') + "12+345.50]");
    }
}

// Both label flags are on and the text height H is 2, from which the circle and the gaps below are
// worked out. The side lengths differ, 3 and 4, so that swapped sides would show.
StationMark Station(const std::u16string& name) {
    StationMark mark;
    mark.labelFlag = 1;
    mark.labelFlag2 = 1;
    mark.text = {u"STD", 2.0, 1.0};
    mark.tickLinetype = u"DASHED";
    mark.format = Kilometres();
    mark.chainage = 12345.5;
    mark.name = name;
    mark.at = {100, 200, 5};
    mark.rotation = 0.5;
    mark.leftLength = 3.0;
    mark.rightLength = 4.0;
    mark.layer = u"MARKS";
    mark.handle = u"2B";
    return mark;
}

TEST(StationMarksLabelsAndMarksStation, TickCircledNameAndChainage) {
    MarkRecorder builder;
    EXPECT_EQ(Narrow(DrawStationMark(builder, Station(u"P1"))), "1A1");
    ASSERT_EQ(builder.inserts.size(), 1U);
    const MarkRecorder::Insert& insert = builder.inserts[0];
    EXPECT_EQ(insert.layer, "MARKS");
    EXPECT_EQ(insert.application, "SORVAN");
    EXPECT_EQ(insert.handle, "2B");
    // Place and rotation belong to the insert; the entities are drawn about the block's own
    // origin, which is why the tick's coordinates below do not contain 100 or 200.
    EXPECT_EQ(insert.rotation, 0.5);
    EXPECT_EQ(insert.at.z, 5.0);
    ASSERT_EQ(insert.entities.size(), 4U);
    const auto& tick = insert.entities[0];
    EXPECT_EQ(tick.kind, "LINE");
    // The tick reaches 4 beyond each side length: -3 - 4 = -7 on the left and 4 + 4 = 8 on the
    // right.
    EXPECT_EQ(tick.x1, -7.0);
    EXPECT_EQ(tick.x2, 8.0);
    EXPECT_EQ(tick.linetype, "DASHED");
    EXPECT_EQ(tick.layer, "0");
    // The name "P1" is 3.2 wide, less than 2H: the radius is H + H/3.
    const double radius = 2.0 + 2.0 / 3.0;
    const auto& circle = insert.entities[1];
    EXPECT_NEAR(circle.radius, radius, 1e-12);
    // The circle touches the tick's left end: its centre lies one radius, about 2.67, further left
    // at about -9.67.
    EXPECT_NEAR(circle.x1, -7.0 - radius, 1e-12);
    EXPECT_EQ(circle.linetype, "BYLAYER");
    const auto& name = insert.entities[2];
    EXPECT_EQ(name.text, "P1");
    EXPECT_NEAR(name.rotation, kPi / 2.0, 1e-15);
    EXPECT_EQ(name.horizontal, 1);
    EXPECT_EQ(name.vertical, 2);
    const auto& chainage = insert.entities[3];
    EXPECT_EQ(chainage.text, "[km12+345.50]");
    // Past the circle and a gap of H/3: -7 - 5.33 - 0.67 = -13. The half turn makes the label run
    // on away from the tick.
    EXPECT_NEAR(chainage.x1, -7.0 - 2.0 * radius - 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(chainage.rotation, kPi, 1e-15);
    EXPECT_EQ(chainage.horizontal, 0);
}

TEST(StationMarksLabelsAndMarksStation, WideNameWidensTheCircleAndOneLabelFlagHidesTheChainage) {
    MarkRecorder builder;
    StationMark mark = Station(u"STATION7");
    // The other flag stays at 1, so this shows that one flag at 0 is enough to hide the chainage.
    // Tick, circle and name remain.
    mark.labelFlag2 = 0;
    DrawStationMark(builder, mark);
    ASSERT_EQ(builder.inserts.size(), 1U);
    const auto& entities = builder.inserts[0].entities;
    ASSERT_EQ(entities.size(), 3U);
    // 8 characters at 1.6 each: half the width is 6.4.
    EXPECT_NEAR(entities[1].radius, 6.4 + 2.0 / 3.0, 1e-12);
}

TEST(StationMarksLabelsAndMarksStation, EmptyNameLeavesTheCircleEmpty) {
    MarkRecorder builder;
    DrawStationMark(builder, Station(u""));
    ASSERT_EQ(builder.inserts.size(), 1U);
    const auto& entities = builder.inserts[0].entities;
    // No empty text is recorded, so the chainage moves up to index 2, where the name would have
    // been.
    ASSERT_EQ(entities.size(), 3U);
    EXPECT_EQ(entities[1].kind, "CIRCLE");
    EXPECT_EQ(entities[2].text, "[km12+345.50]");
}

// The text height is 3. Only the start name takes the wide style, so the two name flags can be
// told apart, and the different rotations show which insert belongs to which end.
StartEndMarks Ends(const std::u16string& startName, const std::u16string& endName) {
    StartEndMarks marks;
    marks.drawFlag = 1;
    marks.text = {u"STD", 3.0, 1.0};
    marks.startName = startName;
    marks.endName = endName;
    marks.format = Kilometres();
    marks.startChainage = 0.0;
    marks.endChainage = 1520.25;
    marks.markLength = 10.0;
    marks.start = {0, 0, 0};
    marks.end = {1500, 200, 0};
    marks.startRotation = 1.0;
    marks.endRotation = 2.0;
    marks.layer = u"ENDS";
    marks.colour = 3;
    marks.startNameStyleFlag = 1;
    marks.endNameStyleFlag = 0;
    marks.nameStyle = u"WIDE";
    marks.handle = u"3C";
    return marks;
}

TEST(StationMarksLabelsAndMarksStartEnd, FlagAndBowTieWithNamesAndChainages) {
    MarkRecorder builder;
    const MarkHandles handles = DrawStartEndMarks(builder, Ends(u"AXIS-NORTH", u"END"));
    // The start mark is inserted first and the end mark second, so the handles also give the order
    // of drawing.
    EXPECT_EQ(Narrow(handles.start), "1A1");
    EXPECT_EQ(Narrow(handles.end), "1A2");
    ASSERT_EQ(builder.inserts.size(), 2U);
    // The widest text: the start name in the wide style, 10 * 0.8 * 3 * 2 = 48.
    const double h = 3.0;
    // One width serves both marks. The label of 12 characters measures 12 * 0.8 * 3 = 28.8 and END
    // only 7.2, so the start name's 48 also sets how far the end mark reaches.
    const double widest = 48.0;
    // Gives -42, with the names centred on half the widest text.
    const double textLine = -10.0 - 8.0 - widest / 2.0;
    const auto& start = builder.inserts[0];
    EXPECT_EQ(start.rotation, 1.0);
    ASSERT_EQ(start.entities.size(), 3U);
    EXPECT_EQ(start.entities[0].text, "AXIS-NORTH");
    EXPECT_EQ(start.entities[0].style, "WIDE");
    EXPECT_EQ(start.entities[0].colour, 3);
    EXPECT_NEAR(start.entities[0].x1, 5.0 - 1.0, 1e-12);
    EXPECT_NEAR(start.entities[0].y1, textLine, 1e-12);
    EXPECT_EQ(start.entities[1].text, "[km0+000.00]");
    EXPECT_EQ(start.entities[1].style, "STD");
    EXPECT_NEAR(start.entities[1].x1, 4.0 + 5.0, 1e-12);
    const auto& flag = start.entities[2].vertices;
    ASSERT_EQ(flag.size(), 6U);
    // Gives -10 - 5 - 48 - 12 = -75, the depth of the flag.
    const double b = -10.0 - 5.0 - widest - 4.0 * h;
    EXPECT_NEAR(flag[3].y, b, 1e-12);
    EXPECT_NEAR(flag[4].x, 5.0 + h, 1e-12);
    EXPECT_EQ(start.entities[2].linetype, "BYLAYER");

    const auto& end = builder.inserts[1];
    ASSERT_EQ(end.entities.size(), 3U);
    EXPECT_EQ(end.entities[0].text, "END");
    EXPECT_EQ(end.entities[0].style, "STD") << "the end name's style flag is 0";
    // On the other side of the axis from the start name: -6 here against 4 there.
    EXPECT_NEAR(end.entities[0].x1, -5.0 - 1.0, 1e-12);
    EXPECT_EQ(end.entities[1].text, "[km1+520.25]");
    const auto& bowTie = end.entities[2].vertices;
    ASSERT_EQ(bowTie.size(), 9U);
    // Gives -69. The vertex checked below lies 2H deeper, at -75, so the bow tie reaches the same
    // depth as the flag.
    const double g = -10.0 - 5.0 - widest - 2.0 * h;
    EXPECT_NEAR(bowTie[5].y, g - 2.0 * h, 1e-12);
    EXPECT_NEAR(bowTie[5].x, -5.0 - 0.75, 1e-12);
}

TEST(StationMarksLabelsAndMarksStartEnd, EmptyStartNamePutsTheLabelInItsPlace) {
    MarkRecorder builder;
    DrawStartEndMarks(builder, Ends(u"", u""));
    ASSERT_EQ(builder.inserts.size(), 2U);
    const auto& start = builder.inserts[0].entities;
    ASSERT_EQ(start.size(), 2U);
    EXPECT_EQ(start[0].text, "[km0+000.00]");
    EXPECT_EQ(start[0].style, "STD");
    // The label takes the name's place at x = 4 instead of its usual 9, so no gap stays where the
    // name would be. It also keeps the plain style, although the start name's style flag is set.
    EXPECT_NEAR(start[0].x1, 4.0, 1e-12);
    EXPECT_EQ(start[1].kind, "LWPOLYLINE");
    EXPECT_EQ(builder.inserts[1].entities.size(), 2U);

    MarkRecorder off;
    StartEndMarks marks = Ends(u"A", u"B");
    marks.drawFlag = 0;
    const MarkHandles handles = DrawStartEndMarks(off, marks);
    // With the draw flag off both handles are empty and no block is inserted.
    EXPECT_TRUE(handles.start.empty());
    EXPECT_TRUE(handles.end.empty());
    EXPECT_TRUE(off.inserts.empty());
}

TEST(StationMarksLabelsAndMarksTaggedLine, LineAboutItsMidpoint) {
    MarkRecorder builder;
    EXPECT_EQ(Narrow(DrawTaggedLine(builder, 1, u"DOT", u"LINES", 5, {0, 0, 0}, {4, 2, 6}, u"4D")),
              "1A1");
    ASSERT_EQ(builder.inserts.size(), 1U);
    const auto& insert = builder.inserts[0];
    // The insert sits at the midpoint (2, 1, 3) and the line is stored relative to it, so the
    // start's x is 0 - 2 = -2 and the end's z is 6 - 3 = 3.
    EXPECT_EQ(insert.at.x, 2.0);
    EXPECT_EQ(insert.at.z, 3.0);
    EXPECT_EQ(insert.rotation, 0.0);
    ASSERT_EQ(insert.entities.size(), 1U);
    EXPECT_EQ(insert.entities[0].x1, -2.0);
    EXPECT_EQ(insert.entities[0].z2, 3.0);
    EXPECT_EQ(insert.entities[0].linetype, "DOT");
    EXPECT_EQ(insert.entities[0].colour, 5);

    // The ends differ only in height. In plan the line has no length, so nothing is drawn and no
    // handle is given.
    EXPECT_TRUE(
        DrawTaggedLine(builder, 1, u"DOT", u"LINES", 5, {1, 1, 0}, {1, 1, 9}, u"4D").empty());
    EXPECT_TRUE(
        DrawTaggedLine(builder, 0, u"DOT", u"LINES", 5, {0, 0, 0}, {4, 2, 6}, u"4D").empty());
    EXPECT_EQ(builder.inserts.size(), 1U);
}

// A refused entity skips the rest of its block and its insert: the mark has
// no handle then, rather than that of whatever was drawn last.
TEST(StationMarksLabelsAndMarksRefusal, RefusedEntityGivesNoHandle) {
    MarkRecorder station;
    // The second entity is the circle: the tick drawn before it is lost with the block.
    station.refuseAt = 2;
    EXPECT_TRUE(DrawStationMark(station, Station(u"P1")).empty());
    EXPECT_TRUE(station.inserts.empty());

    MarkRecorder ends;
    // The third entity is the flag, the last one in the start block. The count then moves past 3,
    // so the end block is complete and, as the first insert, gets 1A1.
    ends.refuseAt = 3;
    const MarkHandles handles = DrawStartEndMarks(ends, Ends(u"AXIS", u"END"));
    EXPECT_TRUE(handles.start.empty());
    EXPECT_EQ(Narrow(handles.end), "1A1") << "the end block starts afresh";

    MarkRecorder line;
    line.refuseAt = 1;
    EXPECT_TRUE(DrawTaggedLine(line, 1, u"", u"LINES", 5, {0, 0, 0}, {4, 2, 6}, u"4D").empty());
}

} // namespace
} // namespace sorvan::plugin
