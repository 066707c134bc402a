// The packed storage of a drawing: groups read back exactly as stored, views
// that stay valid as the arena grows and in a copied drawing, and the handle
// index.
#include "StoredGroups.h"
#include "DrawingTestSupport.h"
#include "HandleIndex.h"

#include <cmath>
#include <limits>
#include <memory>

namespace cadhost::test {
namespace {

GroupList everyValueKind(int variant) {
    const std::string longText(300 + variant, 'x'); // a length of two bytes
    return {{-3, std::monostate{}},
            {70, std::int16_t{-32768}},
            {71, std::int16_t{32767}},
            {90, std::numeric_limits<std::int32_t>::min()},
            {40, 0.1 * variant},
            {41, -0.0},
            {42, std::numeric_limits<double>::denorm_min()},
            {43, std::numeric_limits<double>::max()},
            {1, std::string()},
            {3, longText},
            {7, std::string("\xC3\xA9t\xC3\xA9\0x", 7)},
            {10, Point2{1.0 / 3, -2e300}},
            {11, Point3{double(variant), 5e-324, -1.5}},
            {340, EntityName(0xFFFFFFFFu - static_cast<std::uint32_t>(variant))},
            {1071, variant}};
}

TEST(StoredGroups, EveryValueKindReadsBackExactlyWhileTheArenaGrows) {
    GroupArena arena;
    std::vector<StoredGroups> stored;
    for (int i = 0; i < 20000; ++i)
        stored.push_back(arena.store(everyValueKind(i)));
    GroupList huge(200000, Group(40, 2.5)); // a run longer than any block
    const StoredGroups hugeStored = arena.store(huge);
    EXPECT_EQ(hugeStored.list(), huge);
    EXPECT_TRUE(arena.store({}).empty());

    for (int i = 0; i < 20000; i += 997) {
        const StoredGroups& g = stored[std::size_t(i)];
        const GroupList expected = everyValueKind(i);
        ASSERT_EQ(g.size(), expected.size());
        EXPECT_EQ(GroupList(g), expected) << "record " << i;
        EXPECT_TRUE(std::signbit(*findReal(g, 41)));
        EXPECT_EQ(findString(g, 7), std::string_view("\xC3\xA9t\xC3\xA9\0x", 7));
        EXPECT_EQ(findString(g, 3)->size(), std::size_t(300 + i));
        EXPECT_EQ(findString(g, 40), std::nullopt) << "a real is no text";
        EXPECT_EQ(findInteger(g, 70), -32768);
        EXPECT_EQ(findReal(g, 1071), double(i)) << "an integer reads as a real";
        EXPECT_EQ(findPoint(g, 10), (Point3{1.0 / 3, -2e300, 0})) << "2-D reads as 3-D";
        EXPECT_EQ(findGroup(g, 999), std::nullopt);
    }
}

TEST(StoredGroups, ACopiedDrawingKeepsItsEntitiesWhenTheOriginalGoes) {
    auto original = std::make_unique<Drawing>();
    const EntityName line = makeLine(*original, 0, 0, 1, 1, "A");
    Drawing copy = *original;
    makeLine(*original, 2, 2, 3, 3, "B"); // written after the copy, into the shared block
    const GroupList before = *copy.get(line);
    original.reset();

    EXPECT_EQ(*copy.get(line), before);
    EXPECT_EQ(*findString(copy.object(line)->body.groups, 8), "A");
    const EntityName added = makeLine(copy, 4, 4, 5, 5, "C");
    EXPECT_EQ(copy.modify({name(-1, line), text(8, "D")}), "");
    EXPECT_EQ(*findString(copy.object(line)->body.groups, 8), "D");
    EXPECT_EQ(*findPoint(copy.object(added)->body.groups, 11), (Point3{5, 5, 0}));
    EXPECT_EQ(copy.next(line), added);
}

TEST(HandleIndex, FindsHandlesOfAnySpacingAndTheLatestObjectOfAHandle) {
    // Handles a large power of two apart would share their low bits; the
    // index must spread them (a pile-up would take minutes here). Added in
    // ascending order, as a file mostly gives them, and in descending order.
    constexpr std::size_t Count = 100000;
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        HandleIndex::Objects objects(Count + 1);
        HandleIndex index;
        for (std::size_t n = 0; n < Count; ++n) {
            const std::size_t i = ascending ? n : Count - 1 - n;
            objects[i].handle = (Handle(i) + 1) << 32 | (i % 3);
            EXPECT_TRUE(
                index.insertNew(objects[i].handle, EntityName(std::uint32_t(i + 1)), objects));
        }
        EXPECT_FALSE(
            index.insertNew(objects[7].handle, EntityName(std::uint32_t(Count + 1)), objects));
        objects[Count].handle = objects[5].handle;
        index.insert(objects[Count].handle, EntityName(std::uint32_t(Count + 1)), objects);

        EXPECT_EQ(index.size(), Count);
        for (std::size_t i = 1; i < Count; i += 331) {
            EXPECT_EQ(index.find(objects[i].handle, objects), EntityName(std::uint32_t(i + 1)));
        }
        EXPECT_EQ(index.find(objects[5].handle, objects), EntityName(std::uint32_t(Count + 1)));
        EXPECT_EQ(index.find(objects[7].handle, objects), EntityName(8));
        EXPECT_FALSE(index.contains(Handle(Count + 5) << 32, objects));
        EXPECT_FALSE(index.contains(Handle(5) << 32 | 2, objects));
        EXPECT_FALSE(HandleIndex().contains(1, objects));
    }
}

} // namespace
} // namespace cadhost::test
