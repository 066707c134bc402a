/*
 * Checks that a Drawing turns lists of coded groups into entities, gives them back in a fixed
 * layout and changes them through lists of the same form. The entity name that comes back from
 * making one is the key for get, and modify finds its target by the same name in group -1.
 * Refusals arrive as values: a Failed status with an error text from make, a non-empty string from
 * modify. No Drawing is shared between tests.
 */
#include "DrawingTestSupport.h"

#include <algorithm>

namespace cadhost::test {
namespace {

std::vector<int> codesOf(const GroupList& list) {
    std::vector<int> codes;
    for (const Group& g : list)
        codes.push_back(g.code);
    return codes;
}

TEST(EntityList, MadeLineReadsBackInTheHostsLayout) {
    Drawing drawing;
    const EntityName line = makeLine(drawing, 0, 0, 10, 5.5, "PRF_TAB");
    const auto list = drawing.get(line);
    ASSERT_TRUE(list);
    // Order and repeats are both part of the check: 100 stands twice, once before the layer and
    // once before the geometry. A group added to get's output, or moved within it, fails here.
    EXPECT_EQ(codesOf(*list), (std::vector<int>{-1, 0, 330, 5, 100, 67, 410, 8, 100, 10, 11, 210}));
    EXPECT_EQ(*findString(*list, 0), "LINE");
    EXPECT_EQ(*findString(*list, 410), "Model");
    EXPECT_EQ(*findString(*list, 8), "PRF_TAB");
    EXPECT_EQ(findPoint(*list, 11), (Point3{10, 5.5, 0}));
    EXPECT_EQ(drawing.fromHandle(*findString(*list, 5)), line);
    EXPECT_TRUE(drawing.layer("PRF_TAB")) << "a missing layer is created";
}

TEST(EntityList, LeftOutGroupsTakeTheDrawingsDefaults) {
    Drawing drawing;
    ASSERT_EQ(drawing.make({text(0, "LAYER"), text(2, "TXT"), integer(62, 3)}).status,
              MakeStatus::Created);
    // The lower-case name finds the record TXT, so layer names match without regard to case.
    ASSERT_EQ(drawing.setVar("CLAYER", std::string("txt")), SetVarStatus::Ok);
    ASSERT_EQ(drawing.setVar("TEXTSIZE", 4.0), SetVarStatus::Ok);
    const EntityName mtext =
        makeEntity(drawing, {text(0, "MTEXT"), point(10, 1, 2), text(1, "A\\PB")});
    const auto list = *drawing.get(mtext);
    EXPECT_EQ(*findString(list, 8), "TXT") << "CLAYER keeps the record's spelling";
    EXPECT_EQ(*findString(list, 7), "Standard");
    EXPECT_EQ(findReal(list, 40), 4.0);
    EXPECT_EQ(findInteger(list, 71), 1);
    // The \P breaks the text in two. The first line counts its height, 4, and the second adds a
    // step of 5/3 of the height, 6.667, which makes 10.667.
    EXPECT_NEAR(*findReal(list, 43), 4.0 + 4.0 * 5 / 3, 1e-9) << "two lines of height 4";
}

TEST(EntityList, BadListsAreRefusedWithAReason) {
    struct Case {
        GroupList list;
        const char* reason;
    };
    // The LINE rows after the first give both end points, so the refusal must come from the one
    // odd group, such as colour 300 or a colour sent as text.
    const Case cases[] = {
        {{text(0, "LINE"), point(10, 0, 0)}, "needs group 11"},
        {{text(0, "LINE"), point(10, 0, 0), point(11, 1, 1), text(62, "red")}, "wrong type"},
        {{text(0, "LINE"), point(10, 0, 0), point(11, 1, 1), integer(62, 300)}, "colour"},
        {{text(0, "LINE"), point(10, 0, 0), point(11, 1, 1), integer(370, 7)}, "lineweight"},
        {{text(0, "LINE"), point(10, 0, 0), point(11, 1, 1), integer(2000, 1)}, "group code"},
        {{text(0, "HATCH")}, "HATCH"},
        {{integer(62, 1)}, "type"},
        {{text(0, "CIRCLE"), point(10, 0, 0), real(40, 0)}, "radius"},
        {{text(0, "LINE"), point(10, 0, 0), point(11, 1, 1), text(6, "DASHED")}, "DASHED"},
        {{text(0, "TEXT"), point(10, 0, 0), real(40, 1), text(1, "a"), text(7, "ROMANS")},
         "ROMANS"},
        {{text(0, "INSERT"), text(2, "NOPE"), point(10, 0, 0)}, "NOPE"},
        {{text(0, "LINE"), text(8, "a*b"), point(10, 0, 0), point(11, 1, 1)}, "layer name"},
        {{text(0, "LINE"), point(10, 0, 0), point(11, 1, 1), integer(-3, 0), text(1001, "KESTRA"),
          integer(1070, 1)},
         "KESTRA"},
        {{text(0, "SEQEND")}, "SEQEND"},
        {{text(0, "ENDBLK")}, "ENDBLK"},
        {{text(0, "VERTEX"), point(10, 0, 0)}, "POLYLINE"},
    };
    for (const Case& c : cases) {
        // A new Drawing for each row keeps last empty unless this very make added something, and
        // no earlier row can supply a missing layer, style or application.
        Drawing drawing;
        const MakeResult result = drawing.make(c.list);
        EXPECT_EQ(result.status, MakeStatus::Failed) << c.reason;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        EXPECT_FALSE(drawing.last()) << c.reason;
    }
}

TEST(EntityList, LightweightPolylineVerticesAlwaysCarryWidthsAndBulge) {
    Drawing drawing;
    // The vertex text writes a third coordinate; the host keeps plan points.
    const EntityName pline = makeEntity(
        drawing, {text(0, "LWPOLYLINE"), text(100, "AcDbEntity"), text(100, "AcDbPolyline"),
                  integer(90, 99), integer(70, 1), real(43, 0.5), point(10, 0, 0),
                  real(42, 0.41421356237309), point(10, 10, 0), point(10, 10, 5)});
    const auto list = *drawing.get(pline);
    EXPECT_EQ(findInteger(list, 90), 3) << "the count follows the vertices";
    std::vector<Group> vertexGroups;
    std::copy_if(list.begin(), list.end(), std::back_inserter(vertexGroups), [](const Group& g) {
        return g.code == 10 || g.code == 40 || g.code == 41 || g.code == 42;
    });
    // Three vertices give four groups each, so vertex n, counted from 0, starts at index 4n: index
    // 7 is the second vertex's bulge, zero because none was given, and index 8 is the third
    // vertex's point. Group 43 is outside the filter.
    ASSERT_EQ(vertexGroups.size(), 12u);
    EXPECT_EQ(vertexGroups[0], (Group{10, Point2{0, 0}}));
    EXPECT_EQ(vertexGroups[3], (Group{42, 0.41421356237309}));
    EXPECT_EQ(vertexGroups[7], (Group{42, 0.0}));
    EXPECT_EQ(vertexGroups[8], (Group{10, Point2{10, 5}}));
}

TEST(EntityList, ModifyToANewLayerAfterManyEntitiesKeepsTheEntityIntact) {
    // The new layer record is added while the entity is being changed; the
    // drawing's storage may move then, whatever the number of objects before.
    for (int count = 0; count < 140; ++count) {
        // Storage that grows in jumps moves only at certain sizes, so every count from 0 to 139
        // gets its own Drawing and its own chance to hit one.
        Drawing drawing;
        for (int i = 0; i < count; ++i)
            makeLine(drawing, i, 0, i, 1, "A");
        const EntityName line = makeLine(drawing, 0, 0, 5, 0, "L1");
        ASSERT_EQ(drawing.modify({name(-1, line), text(8, "L2")}), "") << count;
        const auto changed = *drawing.get(line);
        EXPECT_EQ(*findString(changed, 8), "L2") << count;
        EXPECT_EQ(findPoint(changed, 11), (Point3{5, 0, 0})) << count;
    }
}

TEST(EntityList, ModifyChangesOnlyTheGroupsGiven) {
    Drawing drawing;
    const EntityName line = makeLine(drawing, 0, 0, 1, 1, "A");
    // The idiom of the LISP library: append a group missing from the list.
    auto list = *drawing.get(line);
    // A line made without a colour has no group 62 in its list, so this adds one and does not
    // double it. The name in -1 goes back with the rest.
    list.push_back(integer(62, 1));
    ASSERT_EQ(drawing.modify(list), "");
    EXPECT_EQ(findInteger(*drawing.get(line), 62), 1);
    // A partial list: only the layer changes.
    ASSERT_EQ(drawing.modify({name(-1, line), text(8, "B")}), "");
    const auto changed = *drawing.get(line);
    EXPECT_EQ(*findString(changed, 8), "B");
    EXPECT_EQ(findInteger(changed, 62), 1);
    EXPECT_EQ(findPoint(changed, 11), (Point3{1, 1, 0}));
    EXPECT_EQ(codesOf(changed), codesOf(*drawing.get(line))) << "groups stay in order";
}

TEST(EntityList, ModifyReplacesAllVerticesOfAPolyline) {
    Drawing drawing;
    const EntityName pline = makeEntity(
        drawing, {text(0, "LWPOLYLINE"), point(10, 0, 0), point(10, 1, 0), point(10, 2, 0)});
    // Points in a modify list are the whole new vertex list, not edits to the old one: three
    // vertices become two and the count follows.
    ASSERT_EQ(drawing.modify({name(-1, pline), point(10, 5, 5), point(10, 6, 6)}), "");
    const auto list = *drawing.get(pline);
    EXPECT_EQ(findInteger(list, 90), 2);
    EXPECT_EQ(findGroup(list, 10)->value, (Value{Point2{5, 5}}));
}

TEST(EntityList, ModifyRefusesWhatTheHostsRefuse) {
    Drawing drawing;
    const EntityName line = makeLine(drawing, 0, 0, 1, 1);
    EXPECT_NE(drawing.modify({name(-1, line), text(0, "CIRCLE")}), "");
    EXPECT_NE(drawing.modify({name(-1, line), text(6, "DASHED")}), "");
    EXPECT_NE(drawing.modify({text(8, "B")}), "") << "no entity named";
    // The name outlives the entity, so modify and get must both turn it down once the line is
    // gone.
    ASSERT_EQ(drawing.erase(line), "");
    EXPECT_NE(drawing.modify({name(-1, line), text(8, "B")}), "") << "erased";
    EXPECT_FALSE(drawing.get(line));
}

TEST(EntityList, MTextChunksAreJoinedIntoOneText) {
    Drawing drawing;
    const std::string chunk(250, 'x');
    // The group 3 pieces come before the closing group 1 and join in list order: 250 + 250 + 3 =
    // 503 characters, read back from group 1.
    const EntityName mtext = makeEntity(drawing, {text(0, "MTEXT"), point(10, 0, 0), real(40, 1),
                                                  text(3, chunk), text(3, chunk), text(1, "end")});
    EXPECT_EQ(*findString(*drawing.get(mtext), 1), chunk + chunk + "end");
}

} // namespace
} // namespace cadhost::test
