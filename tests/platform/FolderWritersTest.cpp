#include "FolderWriters.h"
#include "FileSystemHooks.h"
#include "FolderWritersHooks.h"
#include "OtherUser.h"
#include "TempFolder.h"

#include <sys/acl.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// A folder of the test's own, with its mode and access list set per case.
class FolderWritersTest : public ::testing::Test {
protected:
    FolderWritersTest() : folder_(root_ / "folder") {
        std::filesystem::create_directory(folder_);
        ::chmod(root_.path().c_str(), 0755);
    }

    FolderWriters writersOf(const std::filesystem::path& path) const {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << path;
        const FolderWriters writers = folderWriters(fd);
        ::close(fd);
        return writers;
    }
    std::optional<std::filesystem::path> openOnTheWay(const std::filesystem::path& path) const {
        const int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << path;
        std::optional<std::filesystem::path> open = folderOpenToOthersOnTheWay(fd);
        ::close(fd);
        return open;
    }
    // Sets the folder's access list from its text form; false where the file
    // system keeps none.
    bool setList(const std::string& text) const {
        const acl_t list = ::acl_from_text(text.c_str());
        EXPECT_NE(list, nullptr) << text;
        const bool set = ::acl_set_file(folder_.c_str(), ACL_TYPE_ACCESS, list) == 0;
        ::acl_free(list);
        return set;
    }
    // A user other than the caller and root: nobody, or daemon when the
    // tests run as nobody.
    static UserIds anotherUser() {
        const passwd* user = ::getpwnam(::geteuid() == 65534 ? "daemon" : "nobody");
        return user ? UserIds{user->pw_uid, user->pw_gid} : UserIds{65534, 65534};
    }

    TempFolder root_;
    std::filesystem::path folder_;
};

using FolderWritersOtherUserTest = FolderWritersTest;

} // namespace

// The mode alone: the user's own folder is private whatever its group bits
// say about a group that holds no one else (the user's, as the tests run);
// others' bits count, and the sticky bit keeps only the user's entries.
TEST_F(FolderWritersTest, TheModeTellsWhetherAllOthersMayWrite) {
    const struct {
        mode_t mode;
        bool mayWrite;
        bool mayRename;
    } cases[] = {
        {0700, false, false}, {0755, false, false}, {0777, true, true},
        {0733, true, true},   {01777, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod(folder_.c_str(), c.mode), 0);
        const FolderWriters writers = writersOf(folder_);
        EXPECT_EQ(writers.othersMayWrite, c.mayWrite);
        EXPECT_EQ(writers.othersMayRenameOwn, c.mayRename);
    }
}

// A named entry of the access list that grants writing to another user, or
// to a group that holds one, opens the folder, the mode's group bits being
// the list's mask; the mask takes the writing away again, and an entry that
// names the user changes nothing.
TEST_F(FolderWritersTest, NamedEntriesOfTheAccessListAreWriters) {
    ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
    const std::string other = std::to_string(anotherUser().uid);
    const std::string self = std::to_string(::geteuid());
    const struct {
        const char* name;
        std::string list;
        bool mayWrite;
    } cases[] = {
        {"another user", "u::rwx,u:" + other + ":rwx,g::---,m::rwx,o::---", true},
        {"another user, the mask without writing",
         "u::rwx,u:" + other + ":rwx,g::---,m::r-x,o::---", false},
        {"another user reading", "u::rwx,u:" + other + ":r-x,g::---,m::rwx,o::---", false},
        {"a group whose primary member is another user",
         "u::rwx,g:" + std::to_string(anotherUser().gid) + ":rwx,g::---,m::rwx,o::---", true},
        {"the user", "u::rwx,u:" + self + ":rwx,g::---,m::rwx,o::---", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!setList(c.list))
            GTEST_SKIP() << "the file system of " << folder_ << " keeps no access lists";
        const FolderWriters writers = writersOf(folder_);
        EXPECT_EQ(writers.othersMayWrite, c.mayWrite);
        EXPECT_EQ(writers.othersMayRenameOwn, c.mayWrite);
    }
}

// Where the file system keeps no access list (reading one fails with
// EOPNOTSUPP), the mode bits are the whole answer: a private folder is the
// user's alone. Any other failure to read it counts as others may.
TEST_F(FolderWritersTest, WithoutAccessListsTheModeIsTheWholeAnswer) {
    const struct {
        int error;
        mode_t mode;
        bool mayWrite;
    } cases[] = {
        {EOPNOTSUPP, 0755, false}, {EOPNOTSUPP, 0700, false}, {EOPNOTSUPP, 0757, true},
        {ENOTSUP, 0755, false},    {EIO, 0755, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.error) + " " + std::to_string(c.mode));
        ASSERT_EQ(::chmod(folder_.c_str(), c.mode), 0);
        const ScopedAccessListError failing(c.error);
        const bool mayWrite = writersOf(folder_).othersMayWrite;
        const int fd = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const bool alone = callerAloneMayChange(fd);
        ::close(fd);
        EXPECT_EQ(mayWrite, c.mayWrite);
        EXPECT_EQ(alone, !c.mayWrite);
    }
}

// A group-writable folder counts as the user's alone only where its group
// is the user's own private group: the user's primary group, named like
// the user, with no listed member. Any other group may hold others a
// directory service does not list (a group only such a service knows, its
// members not enumerable), or that have it as their primary group; one that
// cannot be looked up counts as others too. Groups are looked up through
// the rule's seam, as the directory service would answer.
TEST_F(FolderWritersTest, OnlyTheUsersPrivateGroupIsTheUsers) {
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    static std::string userName;
    userName = user->pw_name;
    ASSERT_EQ(::chown(folder_.c_str(), ::geteuid(), user->pw_gid), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0770), 0);
    using Lookup = std::optional<GroupEntry> (*)(gid_t);
    const struct {
        const char* name;
        Lookup lookup;
        bool mayWrite;
    } cases[] = {
        {"the user's private group",
         [](gid_t) {
             return std::optional<GroupEntry>(GroupEntry{userName, {}});
         },
         false},
        {"a group only a directory service knows, its members not listed",
         [](gid_t) {
             return std::optional<GroupEntry>(GroupEntry{"staff", {}});
         },
         true},
        {"named like the user, with the user listed",
         [](gid_t) {
             return std::optional<GroupEntry>(GroupEntry{userName, {userName}});
         },
         true},
        {"named like the user, with another listed",
         [](gid_t) {
             return std::optional<GroupEntry>(GroupEntry{userName, {"bob"}});
         },
         true},
        {"unknown", [](gid_t) { return std::optional<GroupEntry>(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedGroupLookup directory(c.lookup);
        EXPECT_EQ(writersOf(folder_).othersMayWrite, c.mayWrite);
    }
    // Not the user's primary group, whatever its name.
    const ScopedGroupLookup directory([](gid_t) {
        return std::optional<GroupEntry>(GroupEntry{userName, {}});
    });
    if (::chown(folder_.c_str(), ::geteuid(), user->pw_gid + 1) != 0)
        GTEST_SKIP() << "only root may give the folder a group the user does not have";
    EXPECT_TRUE(writersOf(folder_).othersMayWrite) << "a group the user does not have first";
}

// A folder above that others may rename in lets them swap the folder: found,
// unless its sticky bit keeps the user's entries; the folder itself counts
// with others' writing whatever its sticky bit. With /proc or without.
TEST_F(FolderWritersTest, AFolderAboveOthersMayRenameInIsFound) {
    const struct {
        mode_t above;
        mode_t folder;
        std::optional<std::filesystem::path> found;
    } cases[] = {
        {0755, 0755, std::nullopt},
        {0777, 0755, root_.path()},
        {01777, 0755, std::nullopt},
        {0755, 01777, folder_},
    };
    // The same without /proc: every folder is read and named all the same.
    for (const bool withProc : {true, false}) {
        std::optional<ScopedWithoutProc> noProc;
        if (!withProc)
            noProc.emplace();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.above) + " " + std::to_string(c.folder) +
                         (withProc ? "" : " without /proc"));
            ASSERT_EQ(::chmod(root_.path().c_str(), c.above), 0);
            ASSERT_EQ(::chmod(folder_.c_str(), c.folder), 0);
            EXPECT_EQ(openOnTheWay(folder_), c.found);
        }
    }
}

// Run as root: a folder another user owns (who may rename every entry, the
// sticky bit or not), and one of a group that holds another user only as
// the primary group of the password database (no member listed).
TEST_F(FolderWritersOtherUserTest, AnotherOwnerAndAGroupOfAnotherUserAreWriters) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const UserIds other = *otherUserIds();
    ASSERT_EQ(::chown(folder_.c_str(), other.uid, other.gid), 0);
    for (const mode_t mode : {0755, 01777}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(folder_.c_str(), mode), 0);
        const FolderWriters writers = writersOf(folder_);
        EXPECT_TRUE(writers.othersMayWrite);
        EXPECT_TRUE(writers.othersMayRenameOwn);
    }
    ASSERT_EQ(::chown(folder_.c_str(), ::geteuid(), other.gid), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0770), 0);
    EXPECT_TRUE(writersOf(folder_).othersMayWrite) << "the other user's primary group";
    ASSERT_EQ(::chmod(folder_.c_str(), 0750), 0);
    EXPECT_FALSE(writersOf(folder_).othersMayWrite) << "the group only reads";
}

// The caller's own writing: a folder it may not write (a mode without
// writing; as root, whom no mode stops, a read-only mount of the folder in a
// child of its own mount namespace) is told apart.
TEST_F(FolderWritersTest, TheCallersWritingIsTold) {
    EXPECT_TRUE(callerMayWriteFolder(folder_));
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
        EXPECT_FALSE(callerMayWriteFolder(folder_));
        ::chmod(folder_.c_str(), 0755);
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const char* path = folder_.c_str();
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(path, path, nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            ::_exit(2);
        ::_exit(callerMayWriteFolder(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no mount namespace of its own for a read-only mount";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a read-only mount";
}
