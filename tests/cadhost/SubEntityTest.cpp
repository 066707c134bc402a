/*
 * Checks entities that own a sequence of others: a polyline with its vertices and an insert with
 * its attributes. Such a sequence is opened by its main entity, stays pending while members are
 * added, and enters the drawing as a whole when SEQEND closes it. The fixture builds a line, a
 * polyline with two vertices and an insert with three attributes, in that order. The tests then
 * walk, erase, restore and modify them, and their counts rest on exactly that content.
 */
#include "DrawingTestSupport.h"

namespace cadhost::test {
namespace {

// The name must refer to an existing object, since the lookup result is used without a check.
std::string typeOf(const Drawing& drawing, EntityName name) {
    return std::string(drawing.object(name)->type());
}

class SubEntityEntities : public ::testing::Test {
protected:
    void SetUp() override {
        makeLine(drawing, 0, 0, 1, 1);
        ASSERT_EQ(drawing.make({text(0, "POLYLINE"), integer(66, 1), integer(70, 8)}).status,
                  MakeStatus::Pending);
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(drawing.make({text(0, "VERTEX"), point(10, i, i, i), integer(70, 32)}).status,
                      MakeStatus::Pending);
        // The line is the only entity in the drawing order so far, so the first one is also the
        // last.
        EXPECT_EQ(drawing.last(), EntityName(drawing.drawingOrder().front()))
            << "a pending polyline is not in the drawing yet";
        const MakeResult done = drawing.make({text(0, "SEQEND")});
        ASSERT_EQ(done.status, MakeStatus::Created);
        // Closing the sequence returns the name of the main entity, not that of the SEQEND. The
        // insert below relies on the same rule.
        polyline = done.name;
        // The insert refers to PCT, so the block is defined first. It may be empty.
        ASSERT_EQ(drawing.make({text(0, "BLOCK"), text(2, "PCT"), point(10, 0, 0)}).status,
                  MakeStatus::Pending);
        ASSERT_EQ(drawing.make({text(0, "ENDBLK")}).status, MakeStatus::BlockDefined);
        ASSERT_EQ(
            drawing.make({text(0, "INSERT"), text(2, "PCT"), integer(66, 1), point(10, 10, 20)})
                .status,
            MakeStatus::Pending);
        for (const char* tag : {"NAME", "Z", "CODE"})
            ASSERT_TRUE(drawing
                            .make({text(0, "ATTRIB"), point(10, 11, 20), real(40, 1.5),
                                   text(1, std::string("v") + tag), text(2, tag)})
                            .ok());
        insert = drawing.make({text(0, "SEQEND")}).name;
        ASSERT_TRUE(insert);
    }

    Drawing drawing;
    EntityName polyline, insert;
};

TEST_F(SubEntityEntities, NextWalksVerticesAndAttributesUpToTheirSeqend) {
    std::vector<std::string> walk;
    // Called without a name, next gives the first entity; after the last it gives a null name,
    // which ends the loop.
    for (EntityName e = drawing.next(); e; e = drawing.next(e))
        walk.push_back(typeOf(drawing, e));
    EXPECT_EQ(walk, (std::vector<std::string>{"LINE", "POLYLINE", "VERTEX", "VERTEX", "SEQEND",
                                              "INSERT", "ATTRIB", "ATTRIB", "ATTRIB", "SEQEND"}));
    // Three steps from the polyline pass its two vertices and arrive at its SEQEND.
    const auto seqend = drawing.get(drawing.next(drawing.next(drawing.next(polyline))));
    EXPECT_EQ(findGroup(*seqend, -2)->value, Value{polyline}) << "SEQEND names its main entity";
    EXPECT_EQ(findInteger(*drawing.get(insert), 66), 1);
    EXPECT_EQ(drawing.last(), insert) << "the last main entity, not its SEQEND";
}

TEST_F(SubEntityEntities, EraseTakesSubEntitiesAlongAndUndeletes) {
    const EntityName vertex = drawing.next(polyline);
    EXPECT_NE(drawing.erase(vertex), "") << "a vertex alone cannot be erased";
    ASSERT_EQ(drawing.erase(insert), "");
    // Erasing the insert leaves the vertices of the other sequence alone.
    EXPECT_TRUE(drawing.isErased(drawing.next(polyline)) == false);
    EXPECT_EQ(drawing.last(), polyline);
    std::size_t walked = 0;
    for (EntityName e = drawing.next(); e; e = drawing.next(e))
        ++walked;
    // Of the ten entities, the insert, its three attributes and its SEQEND are gone, leaving the
    // line and the polyline's four.
    EXPECT_EQ(walked, 5u);
    const std::string handle = *findString(*drawing.get(polyline), 5);
    EXPECT_EQ(drawing.fromHandle(handle), polyline);
    ASSERT_EQ(drawing.erase(insert), "") << "erasing again restores";
    EXPECT_EQ(drawing.last(), insert);
    // The first attribute can be read again, so restoring the insert brought its sub-entities back
    // too.
    EXPECT_TRUE(drawing.get(drawing.next(insert)));
}

TEST_F(SubEntityEntities, ModifyingAnAttributeKeepsItsPlace) {
    const EntityName second = drawing.next(drawing.next(insert));
    ASSERT_EQ(drawing.modify({name(-1, second), text(1, "123.45")}), "");
    EXPECT_EQ(*findString(*drawing.get(second), 1), "123.45");
    // The walk still meets the same name in second place, so the change was made in place and not
    // by appending a new attribute.
    EXPECT_EQ(drawing.next(drawing.next(insert)), second);
}

// A refused entity leaves the sequence open, which is why the empty list further down still has
// something to cancel. After that a vertex has no polyline to join and is refused. Nothing from
// the whole attempt reaches the drawing.
TEST_F(SubEntityEntities, SequencesRefuseWhatDoesNotBelong) {
    ASSERT_EQ(drawing.make({text(0, "POLYLINE")}).status, MakeStatus::Pending);
    EXPECT_FALSE(
        drawing.make({text(0, "ATTRIB"), point(10, 0, 0), real(40, 1), text(1, "a"), text(2, "T")})
            .ok());
    EXPECT_FALSE(drawing.make({text(0, "LINE"), point(10, 0, 0), point(11, 1, 1)}).ok());
    EXPECT_FALSE(drawing.make({text(0, "SEQEND")}).ok()) << "no vertex yet";
    EXPECT_EQ(drawing.make({}).status, MakeStatus::Cancelled);
    EXPECT_FALSE(drawing.make({text(0, "VERTEX"), point(10, 0, 0)}).ok());
    EXPECT_EQ(drawing.last(), insert);
}

} // namespace
} // namespace cadhost::test
