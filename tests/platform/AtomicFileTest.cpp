#include "AtomicFile.h"
#include "BackgroundDataSync.h"
#include "OtherUser.h"
#include "TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

using namespace platform;

namespace {

std::size_t entriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Plants what the hook does between the check of a save's target and its
// opening, for the life of the object.
struct PlantAfterCheck {
    explicit PlantAfterCheck(std::function<void(const std::filesystem::path&)> plant) {
        setSaveTargetCheckedHook(std::move(plant));
    }
    ~PlantAfterCheck() { setSaveTargetCheckedHook(nullptr); }
};

// For the life of the object no thread can be started to force a file to
// the disk; `tried` runs at every try.
struct NoThreadToStart {
    explicit NoThreadToStart(std::function<void()> tried) {
        setBackgroundSyncStartHook([tried = std::move(tried)] {
            tried();
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        });
    }
    ~NoThreadToStart() { setBackgroundSyncStartHook(nullptr); }
};

// The id of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

// Acts as another user: its own ctest entry (test_platform_other_user).
TEST(AtomicFileOtherUser, LinkOfAnotherUserIsFollowedOnlyWhereOthersCannotWrite) {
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

// A file that root makes anew in a folder of another user's is that user's,
// with the mode it would have had, where only that user may write the
// folder; in a folder others may write too, or in root's own, it stays
// root's. A file that stands keeps its owner whoever replaces it.
TEST(AtomicFileOtherUser, ANewFileRootMakesInAUsersOwnFolderIsThatUsers) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    constexpr uid_t folderUser = 4242;
    const struct {
        const char* name;
        uid_t folderOwner;
        unsigned folderMode;
        uid_t fileOwner;
    } cases[] = {
        {"a folder only its owner writes", folderUser, 0755, folderUser},
        {"a folder only its owner may enter", folderUser, 0700, folderUser},
        {"a folder its group writes", folderUser, 0775, 0},
        {"a folder all may write", folderUser, 0777, 0},
        {"a folder of root's", 0, 0755, 0},
    };
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_EQ(::chown(folder.path().c_str(), c.folderOwner, c.folderOwner), 0);
        std::filesystem::permissions(folder.path(), std::filesystem::perms(c.folderMode));
        const auto target = folder / "Sorvan.cfg";
        ASSERT_TRUE(replaceFileContent(target, "new", 0664));
        struct stat made {};
        ASSERT_EQ(::lstat(target.c_str(), &made), 0);
        EXPECT_EQ(made.st_uid, c.fileOwner);
        EXPECT_EQ(made.st_gid, gid_t(c.fileOwner));
        EXPECT_EQ(made.st_mode & 07777, 0664u & ~mask);
        EXPECT_EQ(readBytes(target), "new");
        EXPECT_EQ(entriesIn(folder.path()), 1u) << "no temporary file is left";

        ASSERT_EQ(::chown(target.c_str(), 4243, 4243), 0);
        ASSERT_TRUE(replaceFileContent(target, "newer"));
        ASSERT_EQ(::lstat(target.c_str(), &made), 0);
        EXPECT_EQ(made.st_uid, 4243u);
    }
}

// A folder the user may write but not list takes a new file all the same.
TEST(AtomicFile, AFolderTheUserMayWriteButNotListTakesANewFile) {
    TempFolder folder;
    if (const auto other = otherUserIds(); other && otherUserUnavailable().empty()) {
        ASSERT_EQ(::chown(folder.path().c_str(), other->uid, other->gid), 0);
    }
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0300));
    const auto target = folder / "Sorvan.cfg";
    EXPECT_TRUE(runUnprivileged([&] { return replaceFileContent(target, "new"); }));
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0700));
    EXPECT_EQ(readBytes(target), "new");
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

// Content larger than the parts handed to and forced to the disk ahead of the
// commit, in pieces of odd sizes, and a second file by the same writer, arrive
// whole; the same content discarded leaves the file it was to replace.
TEST(AtomicFile, LargeContentWrittenAheadOfTheCommitArrivesWhole) {
    TempFolder folder;
    const std::size_t size = std::size_t(67) << 20;
    std::string content;
    content.reserve(size + 2000);
    for (std::size_t k = 0; content.size() < size; ++k)
        content += std::string(1000 + k % 977, char('a' + k % 26));
    AtomicFileWriter writer;
    const auto writeContent = [&](const std::filesystem::path& target) {
        std::ofstream(target) << "old";
        ASSERT_TRUE(writer.open(target));
        for (std::size_t at = 0; at < content.size(); at += 65'537)
            ASSERT_TRUE(writer.write(std::string_view(content).substr(at, 65'537)));
        EXPECT_EQ(readBytes(target), "old");
    };
    for (const char* name : {"large.bin", "again.bin"}) {
        writeContent(folder / name);
        ASSERT_TRUE(writer.commit());
        EXPECT_TRUE(readBytes(folder / name) == content) << name;
    }
    writeContent(folder / "kept.bin");
    writer.discard();
    EXPECT_EQ(readBytes(folder / "kept.bin"), "old");
    EXPECT_EQ(entriesIn(folder.path()), 3u);
}

// Where no thread can be started to force a large file ahead of the commit,
// the commit forces all of it: the file is replaced whole, no temporary file
// is left.
TEST(AtomicFile, LargeContentWithoutAThreadToForceItIsForcedAtTheCommit) {
    TempFolder folder;
    const auto target = folder / "large.bin";
    std::ofstream(target) << "old";
    int starts = 0;
    const std::string piece(std::size_t(1) << 20, 'x');
    AtomicFileWriter writer;
    bool written = writer.open(target);
    {
        const NoThreadToStart noThread([&starts] { ++starts; });
        for (int k = 0; k < 130 && written; ++k)
            written = writer.write(piece);
    }
    ASSERT_TRUE(written);
    EXPECT_EQ(starts, 2) << "a try at every 64 MiB";
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(std::filesystem::file_size(target), 130 * piece.size());
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(AtomicFile, LinkPlantedBetweenCheckAndOpenLendsTheSaveNoModeOrOwner) {
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const auto target = folder / "drawing.dwg";
    const auto planted = folder / "planted.dwg";
    std::ofstream(target) << "old";
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    std::ofstream(planted) << "theirs";
    std::filesystem::permissions(planted, std::filesystem::perms(0666));
    // With another user at hand the planted file is theirs, as an attacker's would be.
    if (const auto other = otherUserIds(); other && otherUserUnavailable().empty()) {
        ASSERT_EQ(::chown(planted.c_str(), other->uid, other->gid), 0);
    }
    bool planting = false;
    {
        PlantAfterCheck plant([&](const std::filesystem::path& checked) {
            planting = checked == target;
            std::filesystem::remove(target);
            std::filesystem::create_symlink(planted, target);
        });
        AtomicFileWriter writer;
        EXPECT_FALSE(writer.open(target) && writer.write("new") && writer.commit());
    }
    EXPECT_TRUE(planting);
    struct stat saved {};
    ASSERT_EQ(::lstat(target.c_str(), &saved), 0);
    EXPECT_TRUE(S_ISLNK(saved.st_mode))
        << "mode " << std::oct << (saved.st_mode & 07777) << ", owner " << std::dec << saved.st_uid;
    EXPECT_EQ(readBytes(planted), "theirs");
    EXPECT_EQ(entriesIn(folder.path()), 2u) << "no temporary file is left";
}

TEST(AtomicFile, PreCreatedTemporaryNamesDoNotBlockTheSave) {
    TempFolder folder;
    const auto target = folder / "target.txt";
    std::ofstream(target) << "old";
    // Every name of the form NAME.PID-N.tmp that a counter would give next.
    const std::string prefix = "target.txt." + std::to_string(::getpid()) + "-";
    for (int n = 0; n < 1000; ++n)
        std::ofstream(folder / (prefix + std::to_string(n) + ".tmp")) << "blocker";
    EXPECT_TRUE(replaceFileContent(target, "new"));
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(entriesIn(folder.path()), 1001u) << "the blockers stay, no temporary file is left";
}

TEST(AtomicFile, StaleTemporariesOfEndedWritersAreRemovedAtTheNextSave) {
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const auto target = folder / "t.txt";
    std::ofstream(target) << "old";
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getpid());
    enum Kind { File, Folder, Link, OtherUsersFile };
    const struct {
        std::string name;
        Kind kind;
        bool removed;
    } cases[] = {
        {"t.txt." + ended + "-0.tmp", File, true},
        {"t.txt." + ended + "-9f3ac01b77e2.tmp", File, true},
        {"t.txt." + running + "-1.tmp", File, false},
        {"t.txt." + ended + "-0.tmp.bak", File, false},
        {"t.txt." + ended + "-.tmp", File, false},
        {"t.txt.-0.tmp", File, false},
        {"t.txt.0-0.tmp", File, false},
        {"t.txt.x" + ended + "-0.tmp", File, false},
        {"other.txt." + ended + "-0.tmp", File, false},
        {"t.txt." + ended + "-2.tmp", Folder, false},
        {"t.txt." + ended + "-3.tmp", Link, false},
        {"t.txt." + ended + "-4.tmp", OtherUsersFile, false},
    };
    const bool otherUser = otherUserUnavailable().empty();
    std::set<std::string> expected = {"t.txt"};
    for (const auto& c : cases) {
        const auto path = folder / c.name;
        switch (c.kind) {
        case File:
            std::ofstream(path) << "partial";
            break;
        case Folder:
            std::filesystem::create_directory(path);
            break;
        case Link:
            std::filesystem::create_symlink("t.txt", path);
            break;
        case OtherUsersFile:
            if (!otherUser)
                continue;
            ASSERT_TRUE(runAsOtherUser([&] { return bool(std::ofstream(path) << "theirs"); }));
            break;
        }
        if (!c.removed)
            expected.insert(c.name);
    }
    ASSERT_TRUE(replaceFileContent(target, "new"));
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(namesIn(folder.path()), expected);
}
