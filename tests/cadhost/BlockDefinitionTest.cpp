/*
 * Checks how a drawing takes a block definition as a run of separate make calls: BLOCK opens it,
 * entities join it, and ENDBLK closes it and reports the name. The open definition lives in the
 * drawing between calls, so the order of the calls is part of what is tested. Lookups by name
 * ignore case, a second definition of a name replaces the first, and an empty list gives up an
 * open one.
 */
#include "DrawingTestSupport.h"

namespace cadhost::test {
namespace {

// Defines an anonymous block holding one line, as the LISP texts do.
std::string makeAnonymousBlock(Drawing& drawing) {
    EXPECT_EQ(
        drawing
            .make({text(0, "BLOCK"), text(2, "*U"), text(8, "0"), point(10, 0, 0), integer(70, 1)})
            .status,
        MakeStatus::Pending);
    EXPECT_EQ(drawing.make({text(0, "LINE"), point(10, 0, 0), point(11, 5, 5)}).status,
              MakeStatus::Pending);
    // The final name is known just here; the "*U" given to BLOCK asks for the next free one.
    const MakeResult end = drawing.make({text(0, "ENDBLK")});
    // EXPECT rather than ASSERT, because a fatal assertion can stand only in a function that
    // returns void.
    EXPECT_EQ(end.status, MakeStatus::BlockDefined) << end.error;
    return end.blockName;
}

TEST(BlockDefinition, AnonymousBlocksGetNewNamesOnEndblk) {
    Drawing drawing;
    const EntityName before = drawing.last();
    EXPECT_EQ(makeAnonymousBlock(drawing), "*U1");
    EXPECT_EQ(makeAnonymousBlock(drawing), "*U2");
    EXPECT_EQ(drawing.last(), before) << "block contents are not drawing entities";
    const auto found = drawing.tableSearch("block", "*u2");
    ASSERT_TRUE(found);
    EXPECT_EQ(*findString(*found, 2), "*U2");
    // Group -2 of the table record names the first entity of the block, from which next walks the
    // rest.
    const auto first = findGroup(*found, -2);
    ASSERT_TRUE(first);
    const EntityName line = *nameValue(first->value);
    EXPECT_EQ(drawing.object(line)->type(), "LINE");
    EXPECT_FALSE(drawing.next(line)) << "the block holds one entity";
    EXPECT_EQ(drawing.next(drawing.tableObject("BLOCK", "*U2")), line);
    // erase answers with an error text, and an empty one means that the entity was erased.
    EXPECT_NE(drawing.erase(line), "") << "block contents are not erased by entdel";
    // The insert of the last anonymous block with extended data.
    ASSERT_EQ(drawing.registerApplication("KESTRA"), RegisterStatus::Registered);
    makeEntity(drawing, {text(0, "INSERT"), text(2, "*U2"), point(10, 1, 2), integer(-3, 0),
                         text(1001, "KESTRA"), integer(1070, 12)});
}

TEST(BlockDefinition, NamedBlocksAreRedefinedAndCannotContainThemselves) {
    Drawing drawing;
    // Two rounds under one name, with radius 1 and then 2: a single circle of radius 2 must
    // remain, neither the old one nor both.
    for (double size : {1.0, 2.0}) {
        ASSERT_TRUE(drawing.make({text(0, "BLOCK"), text(2, "Frame"), point(10, 0, 0)}).ok());
        ASSERT_TRUE(drawing.make({text(0, "CIRCLE"), point(10, 0, 0), real(40, size)}).ok());
        ASSERT_EQ(drawing.make({text(0, "ENDBLK")}).blockName, "Frame");
    }
    const BlockDefinition* frame = drawing.block("FRAME");
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->entities.size(), 1u);
    EXPECT_EQ(findReal(drawing.object(frame->entities[0])->body.groups, 40), 2.0);

    // This definition stays open for the next three calls. Both refusals depend on that, and they
    // must leave it open for the empty list to cancel.
    ASSERT_TRUE(drawing.make({text(0, "BLOCK"), text(2, "FRAME"), point(10, 0, 0)}).ok());
    EXPECT_FALSE(drawing.make({text(0, "INSERT"), text(2, "frame"), point(10, 0, 0)}).ok());
    EXPECT_FALSE(drawing.make({text(0, "BLOCK"), text(2, "Other")}).ok()) << "no nesting";
    EXPECT_EQ(drawing.make({}).status, MakeStatus::Cancelled);
    EXPECT_EQ(drawing.block("Frame")->entities.size(), 1u) << "the cancelled definition is gone";
    EXPECT_FALSE(drawing.make({text(0, "BLOCK"), text(2, "a<b")}).ok());
}

} // namespace
} // namespace cadhost::test
