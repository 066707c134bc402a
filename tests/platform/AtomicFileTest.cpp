#include "AtomicFile.h"
#include "OtherUser.h"
#include "TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace platform;

namespace {

std::size_t entriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

} // namespace

TEST(AtomicFile, LinkOfAnotherUserIsFollowedOnlyWhereOthersCannotWrite) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const struct {
        const char* name;
        std::filesystem::perms folderAfterPlanting;
        bool followed;
    } cases[] = {
        {"folder all may write", std::filesystem::perms::all, false},
        {"folder of a group", std::filesystem::perms(0775), false},
        {"folder only its owner writes", std::filesystem::perms(0755), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto target = folder / "target.txt";
        std::ofstream(target) << "old";
        const auto link = folder / "link.txt";
        std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
        ASSERT_TRUE(runAsOtherUser([&] {
            std::error_code error;
            std::filesystem::create_symlink(target, link, error);
            return !error;
        }));
        std::filesystem::permissions(folder.path(), c.folderAfterPlanting);

        EXPECT_EQ(replaceFileContent(link, "new"), c.followed);
        EXPECT_EQ(readBytes(target), c.followed ? "new" : "old");
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(entriesIn(folder.path()), 2u);
    }
}

TEST(AtomicFile, OwnLinksAreFollowedToTheEndOfTheChain) {
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::create_directory(folder / "sub");
    std::ofstream(folder / "sub" / "target.txt") << "old";
    std::filesystem::create_symlink("sub/target.txt", folder / "first.txt");
    std::filesystem::create_symlink("first.txt", folder / "second.txt");
    ASSERT_TRUE(replaceFileContent(folder / "second.txt", "new"));
    EXPECT_EQ(readBytes(folder / "sub" / "target.txt"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "second.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "first.txt"));

    // A loop of links is no file to save.
    std::filesystem::create_symlink("loop-b", folder / "loop-a");
    std::filesystem::create_symlink("loop-a", folder / "loop-b");
    EXPECT_FALSE(replaceFileContent(folder / "loop-a", "new"));
}

TEST(AtomicFile, ContentMadeInPiecesReplacesTheFileOnlyWhenEveryPieceIsWritten) {
    const struct {
        const char* name;
        bool givesUp;
        const char* expected;
    } cases[] = {
        {"all pieces written", false, "first,second"},
        {"the producer gives up after a piece", true, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto target = folder / "target.txt";
        std::ofstream(target) << "old";
        const bool replaced = replaceFileContent(target, [&](const ContentSink& sink) {
            return sink("first,") && !c.givesUp && sink("second");
        });
        EXPECT_EQ(replaced, !c.givesUp);
        EXPECT_EQ(readBytes(target), c.expected);
        EXPECT_EQ(entriesIn(folder.path()), 1u) << "no temporary file is left";
    }
}

TEST(AtomicFile, WriterReplacesTheFileOnlyOnCommit) {
    const struct {
        const char* name;
        bool commits;
        const char* expected;
    } cases[] = {
        {"committed", true, "first,second"},
        {"destroyed without commit", false, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto target = folder / "target.txt";
        std::ofstream(target) << "old";
        {
            AtomicFileWriter writer;
            ASSERT_TRUE(writer.open(target));
            EXPECT_TRUE(writer.write("first,") && writer.write("second"));
            EXPECT_EQ(readBytes(target), "old") << "nothing replaced before the commit";
            if (c.commits) {
                EXPECT_TRUE(writer.commit());
            }
            EXPECT_EQ(writer.isOpen(), !c.commits);
        }
        EXPECT_EQ(readBytes(target), c.expected);
        EXPECT_EQ(entriesIn(folder.path()), 1u) << "no temporary file is left";
    }
    // Nothing opened: nothing to commit.
    AtomicFileWriter unopened;
    EXPECT_FALSE(unopened.write("x"));
    EXPECT_FALSE(unopened.commit());
}
