/*
 * Checks how a named mutex shows itself to other instances and which folder serves as the runtime
 * folder. The mutex keeps its lock file there, so the fixture points XDG_RUNTIME_DIR at a folder
 * of the test's own and restores it afterwards, even when the test body has changed it again. The
 * variable belongs to the whole process, so these tests must not run in parallel threads of one
 * process.
 */
#include "NamedMutex.h"
#include "OtherUser.h"
#include "RuntimeFolder.h"
#include "TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using namespace platform;

namespace {

// Points the runtime folder at a folder of the test's own.
class RuntimeFolderTest : public ::testing::Test {
protected:
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // gave.
    RuntimeFolderTest() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            saved_ = old;
        ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
    }
    // A variable that was not set is unset again rather than left empty. This body runs before
    // folder_ is destroyed, so the variable stops naming that folder first.
    ~RuntimeFolderTest() override {
        if (saved_)
            ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    TempFolder folder_;
    std::optional<std::string> saved_;
};

using RuntimeFolderOtherUserTest = RuntimeFolderTest;

} // namespace

TEST_F(RuntimeFolderTest, SeveralInstancesHoldTheMutexAtOnce) {
    EXPECT_FALSE(NamedMutex::exists("SorvanAppMutex"));
    auto first = NamedMutex::create("SorvanAppMutex");
    ASSERT_TRUE(first);
    // The exists() call above must not count as a holder, or create() would report an earlier
    // mutex here.
    EXPECT_FALSE(first->alreadyExisted());
    EXPECT_TRUE(std::filesystem::exists(folder_ / "SorvanAppMutex.lock"));
    auto second = NamedMutex::create("SorvanAppMutex");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->alreadyExisted());
    EXPECT_TRUE(NamedMutex::exists("SorvanAppMutex"));
    first.reset();
    // The name lives as long as some holder does, even after the one that created it has gone.
    EXPECT_TRUE(NamedMutex::exists("SorvanAppMutex"));
    second.reset();
    EXPECT_FALSE(NamedMutex::exists("SorvanAppMutex"));
}

TEST_F(RuntimeFolderTest, NamesThatAreNoPlainFileNameAreRefused) {
    for (const char* name : {"", "..", "a/b"})
        EXPECT_FALSE(NamedMutex::create(name)) << name;
}

TEST_F(RuntimeFolderTest, PrivateFolderIsMadeWithMode0700AndCheckedOnReuse) {
    const auto made = privateFolder(folder_.path(), "own");
    ASSERT_TRUE(made);
    struct stat status {};
    ASSERT_EQ(::stat(made->c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(privateFolder(folder_.path(), "own"));

    ::chmod(made->c_str(), 0755); // open to others: refused
    EXPECT_FALSE(privateFolder(folder_.path(), "own"));
    std::filesystem::create_directory_symlink(*made, folder_ / "link");
    ::chmod(made->c_str(), 0700);
    // The mode is back at 0700 by now, so only the link can be the reason for the refusal.
    EXPECT_FALSE(privateFolder(folder_.path(), "link"));

    ::unsetenv("XDG_RUNTIME_DIR");
    const auto fallback = runtimeFolder();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->parent_path(), "/tmp");
}

// $XDG_RUNTIME_DIR is used only when it is the user's own private folder:
// missing, open to others or a link, the checked fallback serves instead.
TEST_F(RuntimeFolderTest, AnUnusableRuntimeFolderGivesWayToTheFallback) {
    EXPECT_EQ(runtimeFolder(), folder_.path());
    // The link leads to the folder just accepted, so being a link is all that can rule it out.
    std::filesystem::create_directory_symlink(folder_.path(), folder_ / "link");
    std::filesystem::create_directory(folder_ / "open");
    ::chmod((folder_ / "open").c_str(), 0755);
    for (const std::string& given : {std::string("relative"), (folder_ / "missing").string(),
                                     (folder_ / "open").string(), (folder_ / "link").string()}) {
        SCOPED_TRACE(given);
        ::setenv("XDG_RUNTIME_DIR", given.c_str(), 1);
        const auto used = runtimeFolder();
        ASSERT_TRUE(used);
        EXPECT_EQ(used->parent_path(), "/tmp");
    }
}

// Run as root: another user's private folder is not the user's runtime folder.
TEST_F(RuntimeFolderOtherUserTest, AnotherUsersRuntimeFolderIsNotUsed) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const UserIds other = *otherUserIds();
    // The folder's mode stays as it was, so its owner alone decides.
    ASSERT_EQ(::chown(folder_.path().c_str(), other.uid, other.gid), 0);
    const auto used = runtimeFolder();
    ASSERT_TRUE(used);
    EXPECT_EQ(used->parent_path(), "/tmp");
}
