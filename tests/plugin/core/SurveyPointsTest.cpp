// The survey points of fixture drawings: inserts of a point block with name,
// elevation and code attributes, loaded with and without the code filter,
// paired by position, and selected from the point list.
#include "CoreTestDrawing.h"

#include "PluginState.h"
#include "SurveyPoints.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace sorvan::plugin;
using sorvan::plugin::CPointRecord;

// Makes inserts of a point block through LISP entmake, loads them into PointList and checks what
// the selection functions copy from there into BoxList or CodedPointList. Block filter, code
// filter, prefix and tolerance are shared state that later calls read, so each test sets what it
// needs before loading or collecting. Tests about selection alone skip the drawing and fill the
// lists directly.
class SurveyPointsDrawing : public CoreTestDrawing {
protected:
    void SetUp() override {
        CoreTestDrawing::SetUp();
        // The block has to be defined before an INSERT can refer to it. The filter below gives its
        // name in small letters, so names must match regardless of case.
        make("(0 . \"BLOCK\") (2 . \"PCT\") (10 0.0 0.0 0.0) (70 . 2)");
        make("(0 . \"ENDBLK\")");
        SetBlockNameFilter(u"pct", 0.001);
    }

    static void make(const std::string& groups) {
        // entmake returns nil when it refuses the groups. The assertion leaves only this function;
        // the calling test runs on.
        ASSERT_NE(eval("(entmake '(" + groups + "))"), "nil") << groups;
    }

    static std::string real(double value) {
        std::ostringstream text;
        text.precision(17);
        // showpoint keeps the decimal point on whole numbers, so LISP reads 5 as a real and not an
        // integer. With 17 digits a double comes back unchanged, which close pairs such as 7.0 and
        // 7.0000001 need.
        text << std::showpoint << value;
        return text.str();
    }

    static std::string attribute(const std::string& tag, const std::string& value) {
        return "(0 . \"ATTRIB\") (10 0.0 0.0 0.0) (40 . 1.0) (1 . \"" + value + "\") (2 . \"" +
               tag + "\")";
    }

    // An insert of the point block at (x, y, z) with its three attributes.
    static void point(const std::string& name, double x, double y, double z,
                      const std::string& zText, const std::string& code) {
        // Group 66 announces attributes, so the ATTRIB entities and the closing SEQEND must follow
        // in this order.
        make("(0 . \"INSERT\") (2 . \"PCT\") (66 . 1) (10 " + real(x) + " " + real(y) + " " +
             real(z) + ")");
        make(attribute("NAME", name));
        make(attribute("Z", zText));
        make(attribute("CODE", code));
        make("(0 . \"SEQEND\")");
    }

    static void point(const std::string& name, double x, double y, double z,
                      const std::string& code) {
        point(name, x, y, z, real(z), code);
    }

    // Returns the first record of that name, or null. The pointer leads into the list itself and
    // must not be used after the list is loaded again.
    static const CPointRecord* find(const std::vector<CPointRecord>& list,
                                    std::u16string_view name) {
        for (const CPointRecord& record : list) {
            if (record.name == name) {
                return &record;
            }
        }
        return nullptr;
    }

    static std::u16string names(const std::vector<CPointRecord>& list) {
        std::u16string text;
        for (const CPointRecord& record : list) {
            text += record.name + u" ";
        }
        return text;
    }

    static std::vector<CPointRecord>& points() { return pluginState().PointList; }
    static std::vector<CPointRecord>& box() { return pluginState().BoxList; }
};

TEST_F(SurveyPointsDrawing, ListedCodesLeaveTheListAndTheBoxButMakeTheCodeSelection) {
    point("P1", 1, 1, 10, "FENCE");
    point("P2", 2, 2, 11, "TREE");
    point("P3", 3, 3, 12, "ROAD-TREE");
    make("(0 . \"BLOCK\") (2 . \"OTHER\") (10 0.0 0.0 0.0)");
    make("(0 . \"ENDBLK\")");
    // Lies inside the box used below, so only its block name can keep it out.
    make("(0 . \"INSERT\") (2 . \"OTHER\") (10 4.0 4.0 0.0)");

    ResetCodeFilter();
    AddFilterCode(u"TREE");
    LoadPointsFromInserts(1);
    // P3 is left out too: a listed code also matches as one part of ROAD-TREE.
    EXPECT_EQ(names(points()), u"P1 ");
    LoadAllPointsFromInserts();
    EXPECT_EQ(names(points()), u"P1 P2 P3 ");
    const CPointRecord& p2 = *find(points(), u"P2");
    EXPECT_EQ(p2.code, u"TREE");
    EXPECT_EQ(p2.Z, 11.0);

    // PointList holds all three points here, so the last argument makes the box apply the filter
    // itself.
    CollectPointsInBox(0, 0, 5, 5, 1);
    EXPECT_EQ(names(box()), u"P1 ");
    CollectPointsInBox(0, 0, 5, 5, 0);
    EXPECT_EQ(names(box()), u"P1 P2 P3 ");
    CollectPointsByCode();
    EXPECT_EQ(names(box()), u"P2 P3 ");

    ClearCodeFilter();
    LoadPointsFromInserts(1);
    EXPECT_EQ(names(points()), u"P1 P2 P3 ") << "an inactive filter loads every point";
    CollectPointsInBox(0, 0, 5, 5, 1);
    EXPECT_EQ(names(box()), u"P1 P2 P3 ");
    CollectPointsByCode();
    // Without a filter, selecting by code finds nothing, whereas loading and boxing take all three
    // points.
    EXPECT_TRUE(box().empty());
}

TEST_F(SurveyPointsDrawing, PrefixPointsAtOnePositionMarkTheLowerOne) {
    point("HIGH", 5, 5, 10.5, "K1-EDGE");
    point("LOW", 5, 5, 10.0, "K1-EDGE");
    point("NEAR1", 20, 20, 7.0, "K2");
    point("NEAR2", 20.0005, 20, 7.0000001, "K2");
    point("ALONE", 40, 40, 3.0, "K3");
    point("PLAIN", 50, 50, 1.0, "EDGE");
    ResetCodeFilter();
    SetCodePrefix(u"K");

    LoadAllPointsFromInserts();
    EXPECT_EQ(names(points()), u"HIGH LOW NEAR1 NEAR2 ALONE PLAIN ");
    // Of two prefixed points at one position, the lower gets a dot before its code. NEAR1 and
    // NEAR2 differ by only 0.0000001 in height and stay unmarked.
    EXPECT_EQ(find(points(), u"LOW")->code, u".K1-EDGE");
    EXPECT_EQ(find(points(), u"HIGH")->code, u"K1-EDGE");
    EXPECT_EQ(find(points(), u"NEAR1")->code, u"K2") << "equal heights are no pair";
    EXPECT_EQ(find(points(), u"NEAR2")->code, u"K2");
    EXPECT_EQ(find(points(), u"ALONE")->code, u"K3");

    LoadPointsFromInserts(1);
    // The dot means LOW's code no longer starts with the prefix, and it is the only prefixed point
    // to survive the filter. It comes after PLAIN although it was drawn first.
    EXPECT_EQ(names(points()), u"PLAIN LOW ");
    EXPECT_EQ(find(points(), u"LOW")->code, u".K1-EDGE");
}

TEST_F(SurveyPointsDrawing, AttributesAreReadOnlyFromTheInsertsOwnAttribs) {
    point("COMMA", 1, 2, 3, "12,5", "X");
    point("OVER", 4, 5, 6, "7.25", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // An insert without attributes: its elevation has to come from its own z of 1.5.
    make("(0 . \"INSERT\") (2 . \"PCT\") (10 8.0 9.0 1.5)");
    make("(0 . \"TEXT\") (10 0.0 0.0 0.0) (40 . 1.0) (1 . \"stray\")");
    LoadAllPointsFromInserts();
    ASSERT_EQ(points().size(), 3u);
    // The text 12,5 is rejected and the insert's z stays. In the next check a readable 7.25
    // replaces the insert's 6.
    EXPECT_EQ(points()[0].Z, 3.0) << "a decimal comma is no number";
    EXPECT_EQ(points()[1].Z, 7.25);
    // Cut to twenty characters.
    EXPECT_EQ(points()[1].code, u"ABCDEFGHIJKLMNOPQRST");
    const CPointRecord& bare = points()[2];
    EXPECT_EQ(bare.name, u"") << "the TEXT after it is not an attribute";
    EXPECT_EQ(bare.code, u"");
    EXPECT_EQ(bare.Z, 1.5);
    EXPECT_EQ(pluginState().CodePageFlag, 0);

    // The UTF-8 bytes of one Cyrillic letter, U+0416.
    point("\xD0\x96", 0, 0, 0, "A");
    LoadAllPointsFromInserts();
    EXPECT_EQ(pluginState().CodePageFlag, 1) << "a name above 255";
}

TEST_F(SurveyPointsDrawing, BoxIncludesItsWidenedBorder) {
    // With a tolerance of 0.5 the box reaches from -0.5 to 10.5, and points exactly on that border
    // belong to it.
    points() = {{u"IN", u"", u"", 10.5, 5, 0},
                {u"OUT", u"", u"", 10.5000001, 5, 0},
                {u"LOW", u"", u"", 3, -0.5, 0}};
    pluginState().PointTolerance = 0.5;
    CollectPointsInBox(0, 0, 10, 10, 0);
    EXPECT_EQ(names(box()), u"IN LOW ");
    pluginState().PointTolerance = 0.0;
    CollectPointsInBox(0, 0, 10, 10, 0);
    // A tolerance of zero is replaced by 0.001 in the shared state, and the box is then too small
    // for all three points.
    EXPECT_EQ(pluginState().PointTolerance, 0.001);
    EXPECT_TRUE(box().empty());
}

TEST_F(SurveyPointsDrawing, SnapTakesTheNearestWithinTheToleranceElseTheFirst) {
    pluginState().PointTolerance = 1.0;
    // Both are 1.27 from the origin, more than the tolerance of 1, but within 1 on each axis, and
    // that is enough to be accepted.
    box() = {{u"A", u"CA", u"", 0.9, 0.9, 1}, {u"B", u"CB", u"", -0.9, -0.9, 2}};
    double x = 0, y = 0, z = -1;
    std::u16string name, code;
    ASSERT_EQ(SnapToNearestPoint(x, y, z, name, code), 1);
    EXPECT_EQ(name, u"A") << "both beyond the tolerance: the first";
    EXPECT_EQ(code, u"CA");
    EXPECT_EQ(x, 0.9);
    EXPECT_EQ(z, 1);

    x = -0.5, y = -0.5;
    ASSERT_EQ(SnapToNearestPoint(x, y, z, name, code), 1);
    EXPECT_EQ(name, u"B");

    x = 5, y = 5, z = -1;
    EXPECT_EQ(SnapToNearestPoint(x, y, z, name, code), 0);
    // A miss leaves the coordinates as they were passed in.
    EXPECT_EQ(x, 5);
    EXPECT_EQ(z, -1);
}

TEST_F(SurveyPointsDrawing, CodedPointsCarryTheValueAfterThePrefix) {
    ResetCodeFilter();
    SetCodePrefix(u"H");
    points() = {{u"A", u"H12-EDGE", u"", 0, 0, 5},
                {u"B", u"EDGE", u"", 1, 0, 6},
                {u"C", u"H" + std::u16string(30, u'9'), u"", 3, 0, 7}};
    CollectCodedPoints();
    ASSERT_EQ(pluginState().CodedPointList.size(), 2u);
    // The value runs from the prefix to the dash and is stored in the PointList record. B has no
    // prefix and is not collected.
    EXPECT_EQ(points()[0].description, u"12");
    EXPECT_EQ(points()[2].description, std::u16string(22, u'9')) << "cut to the description";

    int found = 0;
    std::u16string description;
    double z = 0;
    // C at x = 3 is 0.6 away and inside the limit of 1; A is 2.4 away.
    FindNearestCodedPoint(2.4, 0, 1, found, description, z);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(z, 7);
    FindNearestCodedPoint(1.5, 0, 1.5, found, description, z);
    EXPECT_EQ(found, 0) << "1.5 from both: not closer than the limit";
    EXPECT_EQ(description, u"");
    EXPECT_EQ(z, 0.0);

    ClearCodeFilter();
    CollectCodedPoints();
    // Clearing the filter also drops the prefix, so collecting again empties the list.
    EXPECT_TRUE(pluginState().CodedPointList.empty());
}

TEST_F(SurveyPointsDrawing, PointsOnAnArcWithoutItsEnds) {
    pluginState().PointTolerance = 0.01;
    // For the half circle of radius 10, END sits on the arc's start and is left out, OFF misses
    // the radius by 1, and BACK lies on the other half.
    box() = {{u"END", u"", u"", 10, 0, 0},
             {u"MID", u"", u"", 0, 10, 0},
             {u"OFF", u"", u"", 0, 11, 0},
             {u"BACK", u"", u"", 0, -10, 0}};
    // The entry already present must be gone afterwards: results replace the list's content.
    std::vector<sorvan::plugin::Point2D> found = {{1, 1}};
    EXPECT_EQ(CollectPointsOnArc(0, 0, 0, sorvan::plugin::kPi, 10, found), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].y, 10);
    box().clear();
    EXPECT_EQ(CollectPointsOnArc(0, 0, 0, sorvan::plugin::kPi, 10, found), 0);
    EXPECT_TRUE(found.empty());
}

} // namespace
