/*
 * Checks how entities are picked out of a drawing: by wildcard text, by a filter over their
 * groups, by a rectangle or polygon, and how the resulting set behaves. The fixture lays its
 * entities out along the x axis, far enough apart that a small area can meet a single one. Filters
 * are parsed from group lists first and then handed to the select functions, which return sets
 * whose names are compared in the order the entities were made. Expected results therefore depend
 * on both the coordinates and the creation order in the fixture.
 */
#include "Selection.h"
#include "DrawingTestSupport.h"
#include "Wildcard.h"

#include <numbers>

namespace cadhost::test {
namespace {

// A parse failure is recorded with the parser's own message and a default filter is returned, so
// the caller goes on and its comparison still runs. ASSERT_TRUE cannot be used in a function that
// returns a value.
SelectionFilter filter(const GroupList& list) {
    std::string error;
    const auto parsed = SelectionFilter::parse(list, &error);
    EXPECT_TRUE(parsed) << error;
    return parsed.value_or(SelectionFilter{});
}

TEST(SelectionWildcards, FollowTheHostsPatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // A leading ~ negates the pattern, @ takes a letter, # a digit, and a dot a character that is
    // neither, so "a.b" takes "a-b" but not "axb". The backquote makes the comma literal, where it
    // would otherwise separate alternatives. "ăx" shows that ? takes a whole character and not one
    // byte of its UTF-8 form. The last case has many stars and no possible match, which makes a
    // matcher that retries every split very slow.
    const Case cases[] = {
        {"MTEXT", "*TEXT", true},
        {"TEXT", "*TEXT", true},
        {"LINE", "LINE,ARC", true},
        {"ARC", "LINE,ARC", true},
        {"CIRCLE", "LINE,ARC", false},
        {"PCT", "~PCT", false},
        {"PCT2", "~PCT", true},
        {"A7", "@#", true},
        {"77", "@#", false},
        {"a-b", "a.b", true},
        {"axb", "a.b", false},
        {"L3", "L[1-4]", true},
        {"L5", "L[~1-4]", true},
        {"a,b", "a`,b", true},
        {"ăx", "?x", true},
        {"layer", "LAYER", true},
        {"", "*", true},
        {"abc", "", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.text, c.pattern, true), c.match) << c.text << " " << c.pattern;
    // The third argument turns case folding on; the table above runs with it set.
    EXPECT_FALSE(wildcardMatch("layer", "LAYER", false));
}

class SelectionSelecting : public ::testing::Test {
protected:
    // The order of creation is the order the tests expect. Along the x axis lie the line from 0 to
    // 10, the circle around 20, the quarter arc around 40, the text at 60 and the insert at 80.
    void SetUp() override {
        ASSERT_EQ(drawing.registerApplication("KESTRA"), RegisterStatus::Registered);
        line = makeLine(drawing, 0, 0, 10, 0, "AXES");
        circle = makeEntity(drawing, {text(0, "CIRCLE"), text(8, "PTS"), point(10, 20, 0),
                                      real(40, 2), integer(62, 1)});
        arc = makeEntity(drawing, {text(0, "ARC"), point(10, 40, 0), real(40, 5), real(50, 0),
                                   real(51, std::numbers::pi / 2)});
        label = makeEntity(drawing, {text(0, "TEXT"), text(8, "PTS"), point(10, 60, 0), real(40, 2),
                                     text(1, "P1")});
        // Between BLOCK and ENDBLK the circle goes into the definition of PCT, not into the
        // drawing, so it never appears among the selected names.
        ASSERT_TRUE(drawing.make({text(0, "BLOCK"), text(2, "PCT"), point(10, 0, 0)}).ok());
        ASSERT_TRUE(drawing.make({text(0, "CIRCLE"), point(10, 0, 0), real(40, 1)}).ok());
        ASSERT_TRUE(drawing.make({text(0, "ENDBLK")}).ok());
        insert = makeEntity(drawing,
                            {text(0, "INSERT"), text(2, "PCT"), point(10, 80, 0), real(41, 3),
                             real(42, 3), integer(-3, 0), text(1001, "KESTRA"), integer(1070, 10)});
        LayerInfo hidden;
        hidden.name = "HIDDEN";
        hidden.on = false;
        ASSERT_EQ(drawing.setLayer(hidden), "");
        // Lies wholly inside small windows near the origin, so only the state of its layer can
        // keep it out of them.
        offLayerLine = makeLine(drawing, 1, 1, 2, 2, "HIDDEN");
    }

    Drawing drawing;
    EntityName line, circle, arc, label, insert, offLayerLine;
};

TEST_F(SelectionSelecting, AllWithFiltersOnTypeLayerBlockColourAndApplication) {
    const std::vector<EntityName> names = {line, circle, arc, label, insert, offLayerLine};
    // An entity on a layer that is off is still found here, unlike in the area selections. Layer
    // names match without regard to case. Colour 256 finds no circle, because the drawn one has
    // colour 1 and the one without a colour belongs to the block.
    const std::vector<std::pair<GroupList, std::vector<EntityName>>> cases = {
        {{}, names},
        {{text(0, "LINE,ARC")}, {line, arc, offLayerLine}},
        {{text(0, "*TEXT")}, {label}},
        {{text(8, "pts")}, {circle, label}},
        {{text(0, "INSERT"), text(2, "PCT")}, {insert}},
        {{integer(62, 1)}, {circle}},
        {{integer(62, 256), text(0, "CIRCLE")}, {}},
        {{text(0, "INSERT"), integer(-3, 0), text(1001, "KESTRA")}, {insert}},
        {{integer(-3, 0), text(1001, "SORVAN")}, {}},
    };
    for (const auto& [list, expected] : cases)
        EXPECT_EQ(selectAll(drawing, filter(list)).names(), expected);
    EXPECT_FALSE(SelectionFilter::parse({text(-4, "<OR")}));
}

TEST_F(SelectionSelecting, WindowNeedsAllCrossingAnyPart) {
    // The window holds the circle and half of the line.
    EXPECT_EQ(selectWindow(drawing, {5, -3}, {23, 3}).names(), std::vector<EntityName>{circle});
    // The corners are swapped compared with the window above; either order describes the same
    // rectangle.
    EXPECT_EQ(selectCrossing(drawing, {23, 3}, {5, -3}).names(),
              (std::vector<EntityName>{line, circle}));
    // Inside the arc's circle but off its quarter: nothing crosses.
    EXPECT_TRUE(selectCrossing(drawing, {36, -3}, {38, -1}).names().empty());
    // The arc passes through about (43.5, 3.5), the middle of its quarter, which is inside this
    // box.
    EXPECT_EQ(selectCrossing(drawing, {42, 2}, {46, 6}).names(), std::vector<EntityName>{arc});
    // The insert covers its block's circle scaled by 3 around (80, 0).
    EXPECT_EQ(selectCrossing(drawing, {82.9, -0.1}, {83.1, 0.1}).names(),
              std::vector<EntityName>{insert});
    // The scaled circle reaches from 77 to 83, so a window from 78 to 82 cuts it and one from 76
    // to 84 holds it.
    EXPECT_TRUE(selectWindow(drawing, {78, -2}, {82, 2}).names().empty());
    EXPECT_EQ(selectWindow(drawing, {76, -4}, {84, 4}).names(), std::vector<EntityName>{insert});
    // The text box of "P1" at height 2 starts at (60, 0).
    EXPECT_EQ(selectCrossing(drawing, {60.5, 0.5}, {61, 1}).names(),
              std::vector<EntityName>{label});
    EXPECT_TRUE(selectWindow(drawing, {0, 0}, {3, 3}, filter({text(8, "HIDDEN")})).names().empty())
        << "layers that are off are not selectable by area";
    // The entities were all made in model space, so with a layout current even a box around
    // everything finds nothing.
    ASSERT_EQ(drawing.setVar("CTAB", std::string("Layout1")), SetVarStatus::Ok);
    EXPECT_TRUE(selectCrossing(drawing, {-100, -100}, {100, 100}).names().empty())
        << "only the current space";
}

TEST_F(SelectionSelecting, PolygonModesFollowTheOutline) {
    // A concave polygon around the line whose notch cuts the line's middle.
    const std::vector<Point2> notched = {{-1, -1},  {11, -1}, {11, 1}, {6, 1},
                                         {5, -0.5}, {4, 1},   {-1, 1}};
    EXPECT_TRUE(selectWindowPolygon(drawing, notched).names().empty());
    EXPECT_EQ(selectCrossingPolygon(drawing, notched).names(), std::vector<EntityName>{line});
    const std::vector<Point2> around = {{-1, -1}, {11, -1}, {11, 1}, {-1, 1}};
    EXPECT_EQ(selectWindowPolygon(drawing, around).names(), std::vector<EntityName>{line});
}

TEST(SelectionSets, AddDeleteLengthAndNth) {
    SelectionSet set;
    EXPECT_TRUE(set.add(EntityName(3)));
    EXPECT_TRUE(set.add(EntityName(1)));
    EXPECT_FALSE(set.add(EntityName(3))) << "each entity once";
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.at(1), EntityName(1));
    // An index past the end gives an empty result.
    EXPECT_FALSE(set.at(2));
    EXPECT_TRUE(set.remove(EntityName(3)));
    EXPECT_FALSE(set.remove(EntityName(3)));
    // Removal closes the gap: entity 1 moves from index 1 to index 0, and the order of adding is
    // otherwise kept.
    EXPECT_EQ(set.at(0), EntityName(1));
    EXPECT_TRUE(set.contains(EntityName(1)));
}

} // namespace
} // namespace cadhost::test
