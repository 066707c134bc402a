#include "FileLocks.h"
#include "FakeClock.h"
#include "FakeFileLocks.h"
#include "FileSystem.h"
#include "FileSystemHooks.h"
#include "LockFileHooks.h"
#include "LockStress.h"
#include "OpenFileLock.h"
#include "OtherUser.h"
#include "TempFolder.h"
#include "UserChild.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace platform;

namespace {

class FileLocksTest : public ::testing::Test {
protected:
    FileLocksTest() { std::ofstream(file_) << "[General setting]\r\n"; }

    // A lock file the next taking replaces (a second name makes it
    // untrusted), and a file of the user's of `mode` at the name of its
    // replacing lock, which is returned.
    std::string plantReplacement(unsigned mode) const {
        const auto lockFile = lockFilePath(file_);
        std::ofstream(lockFile) << "";
        std::filesystem::create_hard_link(lockFile, folder_ / "second name");
        const std::string replacing = lockFile.filename().string() + ".replacing";
        std::ofstream(folder_ / replacing) << "";
        std::filesystem::permissions(folder_ / replacing, std::filesystem::perms(mode));
        return replacing;
    }

    TempFolder folder_;
    std::filesystem::path file_ = folder_ / "Sorvan.ini";
    LockFileLocks locks_;
};

} // namespace

TEST_F(FileLocksTest, HoldersBlockTheWaysWindowsSharingWouldBlock) {
    const struct {
        LockWay held;
        LockWay tested;
        bool locked;
    } cases[] = {
        {LockWay::ReadWriteExclusive, LockWay::WriteExclusive, true},
        {LockWay::ReadWriteExclusive, LockWay::ReadWriteExclusive, true},
        {LockWay::ReadWriteExclusive, LockWay::ReadShared, true},
        {LockWay::WriteExclusive, LockWay::ReadShared, true},
        {LockWay::ReadShared, LockWay::WriteExclusive, true},
        {LockWay::ReadShared, LockWay::ReadShared, false},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(locks_.isLocked(file_, c.tested));
        {
            const auto held = HeldFileLock::acquire(file_, c.held);
            ASSERT_TRUE(held);
            EXPECT_EQ(locks_.isLocked(file_, c.tested), c.locked)
                << int(c.held) << " " << int(c.tested);
            EXPECT_EQ(HeldFileLock::acquire(file_, c.tested) != nullptr, !c.locked);
        }
        EXPECT_FALSE(locks_.isLocked(file_, c.tested));
    }
}

TEST_F(FileLocksTest, MissingFileIsNeverLocked) {
    EXPECT_FALSE(locks_.isLocked(folder_ / "missing.ini", LockWay::ReadWriteExclusive));
    // A file about to be created can be held; the lock file stays once let go.
    const auto newFile = folder_ / "new.ini";
    {
        const auto held = HeldFileLock::acquire(newFile, LockWay::ReadWriteExclusive);
        ASSERT_TRUE(held);
        EXPECT_TRUE(std::filesystem::exists(lockFilePath(newFile)));
    }
    EXPECT_TRUE(std::filesystem::exists(lockFilePath(newFile)));
    EXPECT_FALSE(locks_.isLocked(newFile, LockWay::ReadWriteExclusive));
}

TEST_F(FileLocksTest, ReadOnlyModeBitsLockTheWriteWays) {
    std::filesystem::permissions(file_, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
    EXPECT_TRUE(locks_.isLocked(file_, LockWay::WriteExclusive));
    EXPECT_TRUE(locks_.isLocked(file_, LockWay::ReadWriteExclusive));
    EXPECT_FALSE(locks_.isLocked(file_, LockWay::ReadShared));
    EXPECT_FALSE(HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive));
}

TEST_F(FileLocksTest, FileReplacedByRenameStaysGuarded) {
    const auto held = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive);
    ASSERT_TRUE(held);
    const auto replacement = folder_ / "Sorvan.ini.new";
    std::ofstream(replacement) << "[Other]\r\n";
    std::filesystem::rename(replacement, file_);
    EXPECT_TRUE(locks_.isLocked(file_, LockWay::WriteExclusive));
}

// Acts as another user: its own ctest entry (test_platform_other_user).
using FileLocksOtherUserTest = FileLocksTest;

TEST_F(FileLocksOtherUserTest, LinkPlantedByAnotherUserIsNeverFollowed) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    // A folder every user may write, and a file of the user running the program.
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::all);
    const auto secret = folder_ / "secret";
    std::ofstream(secret) << "mine";
    std::filesystem::permissions(secret, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write);
    const auto lockFile = lockFilePath(file_);
    ASSERT_TRUE(runAsOtherUser([&] {
        std::error_code error;
        std::filesystem::create_symlink(secret, lockFile, error);
        return !error;
    }));

    EXPECT_FALSE(HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive));
    struct stat status {};
    ASSERT_EQ(::stat(secret.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_TRUE(std::filesystem::is_symlink(lockFile));
}

// The folder of the settings file is opened once, and a link on its way
// crossed only where no other user may have placed it: another user's link
// in a folder open to all, leading to a folder of the caller's, takes no
// lock and makes nothing there; the caller's own link there is crossed.
TEST_F(FileLocksOtherUserTest, AnotherUsersLinkToTheFolderIsNotCrossed) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    std::filesystem::permissions(folder_.path(), std::filesystem::perms(01777));
    const auto callers = folder_ / "caller's";
    std::filesystem::create_directory(callers);
    std::ofstream(callers / "Sorvan.ini") << "";
    const auto othersLink = folder_ / "program";
    ASSERT_TRUE(runAsOtherUser([&] {
        std::error_code error;
        std::filesystem::create_symlink(callers, othersLink, error);
        return !error;
    }));
    LockFileTaking outcome;
    EXPECT_FALSE(
        HeldFileLock::acquire(othersLink / "Sorvan.ini", LockWay::ReadWriteExclusive, &outcome));
    EXPECT_EQ(outcome.error, EACCES);
    EXPECT_FALSE(entryStatus(lockFilePath(callers / "Sorvan.ini")))
        << "a lock file made through another user's link";
    const auto ownLink = folder_ / "own";
    std::filesystem::create_symlink(callers, ownLink);
    EXPECT_TRUE(HeldFileLock::acquire(ownLink / "Sorvan.ini", LockWay::ReadWriteExclusive));
}

// A lock file opens only to those who may write the file it guards, whatever
// the umask; one of the user's found open wider (left by an earlier version)
// is replaced by a fresh one while held, the old file itself unchanged.
TEST_F(FileLocksTest, ALockFileOpensOnlyToThoseWhoMayWriteTheFile) {
    const auto lockFile = lockFilePath(file_);
    const struct {
        unsigned guarded;
        unsigned lock;
    } cases[] = {{0600, 0600}, {0644, 0600}, {0664, 0660}, {0666, 0666}};
    const mode_t umaskBefore = ::umask(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guarded);
        std::filesystem::remove(lockFile);
        std::filesystem::permissions(file_, std::filesystem::perms(c.guarded));
        const auto held = HeldFileLock::acquire(file_, LockWay::ReadShared);
        ASSERT_TRUE(held);
        EXPECT_EQ(std::filesystem::status(lockFile).permissions(), std::filesystem::perms(c.lock));
    }
    ::umask(umaskBefore);
    std::filesystem::permissions(file_, std::filesystem::perms(0644));
    std::filesystem::remove(lockFile);
    std::ofstream(lockFile) << "";
    std::filesystem::permissions(lockFile, std::filesystem::perms(0666));
    const int wide = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(wide, 0);
    {
        const auto held = HeldFileLock::acquire(file_, LockWay::ReadShared);
        ASSERT_TRUE(held);
        struct stat old {};
        ASSERT_EQ(::fstat(wide, &old), 0);
        const auto named = entryStatus(lockFile);
        ASSERT_TRUE(named);
        EXPECT_FALSE(sameFile(old, *named)) << "the lock file open to all was kept";
        EXPECT_EQ(old.st_mode & 07777, 0666u) << "the old file was changed";
        ::close(wide);
        EXPECT_EQ(std::filesystem::status(lockFile).permissions(), std::filesystem::perms(0600));
    }
}

// Anything at the lock file's name that is no regular file (a folder, a
// link, a pipe) refuses the lock, named with its owner, and stays as it is;
// no wait is spent on it. A hard link of the user's planted there is
// replaced while held: the file it links keeps its mode and content.
TEST_F(FileLocksTest, WhatIsNoLockFileRefusesTheLockAndStays) {
    const auto lockFile = lockFilePath(file_);
    const auto target = folder_ / "program";
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* entry;
    } cases[] = {
        {"a folder", [&] { std::filesystem::create_directory(lockFile); }, "a folder of user "},
        {"a symbolic link", [&] { std::filesystem::create_symlink(target, lockFile); },
         "a symbolic link of user "},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0); }, "a pipe of user "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(target) << "program";
        c.plant();
        const auto before = entryStatus(lockFile);
        ASSERT_TRUE(before);
        LockFileTaking outcome;
        EXPECT_FALSE(HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive, &outcome));
        EXPECT_EQ(outcome.state, LockFileState::Refused);
        EXPECT_EQ(outcome.entry.rfind(c.entry, 0), 0u) << outcome.entry;
        FakeClock clock;
        EXPECT_TRUE(waitWhileFileLocked(locks_, file_, 20, clock));
        EXPECT_TRUE(clock.sleeps().empty());
        const auto after = entryStatus(lockFile);
        ASSERT_TRUE(after);
        EXPECT_TRUE(sameFile(*before, *after)) << "the entry was removed";
        std::filesystem::remove(lockFile);
    }
    // A hard link to the user's program, which may run.
    std::filesystem::permissions(target, std::filesystem::perms(0755));
    std::filesystem::create_hard_link(target, lockFile);
    {
        const auto held = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive);
        ASSERT_TRUE(held);
    }
    const auto program = entryStatus(target);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->st_mode & 07777, 0755u) << "the linked file lost its mode";
    EXPECT_EQ(program->st_nlink, 1u);
    std::ifstream content(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(content), {}), "program");
}

// The fixed interleaving: B opens the lock file A holds, A lets go, C takes
// the lock, then B goes on: B finds it held, and so does a fourth taker
// while C holds it. B's open file was never removed or replaced.
TEST_F(FileLocksTest, OneHolderWhateverTheInterleaving) {
    auto a = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive);
    ASSERT_TRUE(a);
    std::unique_ptr<HeldFileLock> c;
    bool once = false;
    setLockFileOpenedHook([&](int, const std::string&) {
        if (std::exchange(once, true))
            return;
        a.reset();
        c = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive);
    });
    LockFileTaking b;
    const auto bHeld = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive, &b);
    setLockFileOpenedHook(nullptr);
    ASSERT_TRUE(c) << "C could not take the lock A let go";
    EXPECT_FALSE(bHeld) << "two holders";
    EXPECT_EQ(b.state, LockFileState::Held);
    LockFileTaking d;
    EXPECT_FALSE(HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive, &d));
    EXPECT_EQ(d.state, LockFileState::Held);
    EXPECT_EQ(locks_.state(file_, LockWay::ReadShared), LockState::Held);
    c.reset();
    EXPECT_TRUE(HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive));
}

// Four processes take the lock and let it go for two seconds: never two
// holders at once, and every try either takes the lock or finds it held.
// A lock file to be replaced (a second name makes it untrusted) while a
// replacement ends: its holder removes the replacing lock's file between
// this taker's open of it and its look at it. The file removed is a lock to
// take again: the lock file is replaced and taken, and nothing of the
// replacement stays.
TEST_F(FileLocksTest, AReplacingLockRemovedByItsHolderIsTakenAgain) {
    const auto lockFile = lockFilePath(file_);
    const std::string replacing = plantReplacement(0600);
    const auto replacingFile = folder_ / replacing;
    int removals = 0;
    setLockFileOpenedHook([&](int folder, const std::string& name) {
        if (name == replacing && removals++ == 0)
            ::unlinkat(folder, name.c_str(), 0);
    });
    LockFileTaking outcome;
    const auto held = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive, &outcome);
    setLockFileOpenedHook(nullptr);
    EXPECT_TRUE(held) << int(outcome.state) << " " << outcome.entry;
    EXPECT_EQ(removals, 2);
    EXPECT_FALSE(entryStatus(replacingFile));
    EXPECT_EQ(entryStatus(lockFile)->st_nlink, 1u) << "the untrusted lock file stayed";
}

// What stands at "NAME.replacing" and is no replacing lock is cleared by
// exchanging a fresh one with it; when, between the look at it and the
// exchange, it gave way to a replacing lock another replacement holds, that
// one is put back at once and waited for: the lock file is not replaced
// while the other holds the replacing lock, and nothing of the clearing
// stays. Once the other let go, the lock file is replaced and taken.
TEST_F(FileLocksTest, ClearingNeverDisplacesAHeldReplacingLock) {
    const auto lockFile = lockFilePath(file_);
    const std::string replacing = plantReplacement(0644);
    const auto replacingFile = folder_ / replacing;
    Descriptor other;
    setLockFileMadeHook([&](int folder, const std::string& name) {
        if (name != replacing || other.valid())
            return;
        ::unlinkat(folder, name.c_str(), 0);
        other = Descriptor(::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600));
        ASSERT_EQ(lockWholeFile(other.get(), F_WRLCK), WholeFileLock::Taken);
    });
    LockFileTaking outcome;
    EXPECT_FALSE(HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive, &outcome));
    setLockFileMadeHook(nullptr);
    EXPECT_EQ(outcome.state, LockFileState::Held) << outcome.entry;
    ASSERT_TRUE(other.valid());
    struct stat held {};
    ASSERT_EQ(::fstat(other.get(), &held), 0);
    const auto named = entryStatus(replacingFile);
    ASSERT_TRUE(named);
    EXPECT_TRUE(sameFile(*named, held)) << "the held replacing lock was displaced";
    EXPECT_EQ(entryStatus(lockFile)->st_nlink, 2u) << "replaced while another replaced it";
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
        entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"Sorvan.ini", "Sorvan.ini.lock",
                                                 "Sorvan.ini.lock.replacing", "second name"}));
    ::unlink(replacingFile.c_str());
    other = Descriptor();
    EXPECT_TRUE(HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive));
    EXPECT_EQ(entryStatus(lockFile)->st_nlink, 1u);
}

// What a replacement killed while it held the replacing lock left (a file
// of the user's alone at "NAME.replacing") is removed by the next taking of
// the lock file, once locked and checked; one another process holds, and
// anything the replacing lock would not be, stays.
TEST_F(FileLocksTest, WhatAKilledReplacementLeftIsRemovedByTheNextTaking) {
    const auto replacingFile = folder_ / (lockFilePath(file_).filename().string() + ".replacing");
    const struct {
        const char* name;
        unsigned mode;
        bool held;
        bool removed;
    } cases[] = {
        {"left by a killed replacement", 0600, false, true},
        {"held by a replacement at work", 0600, true, false},
        {"open to others: no replacing lock", 0644, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(replacingFile) << "";
        std::filesystem::permissions(replacingFile, std::filesystem::perms(c.mode));
        const Descriptor holder(c.held ? ::open(replacingFile.c_str(), O_RDWR | O_CLOEXEC) : -1);
        if (c.held) {
            ASSERT_EQ(lockWholeFile(holder.get(), F_WRLCK), WholeFileLock::Taken);
        }
        for (const LockWay way : {LockWay::ReadShared, LockWay::ReadWriteExclusive}) {
            const auto held = HeldFileLock::acquire(file_, way);
            EXPECT_TRUE(held);
        }
        EXPECT_EQ(!entryStatus(replacingFile), c.removed);
        std::filesystem::remove(replacingFile);
    }
}

TEST_F(FileLocksTest, FourProcessesNeverHoldTheLockTogether) {
    ExpectOneHolderAtATime(runLockStress(4, std::chrono::milliseconds(2000), folder_ / "holder",
                                         file_.string(), "FileLocksStressChild.TakesAndLetsGo"));
}

// One of the processes above, in a run of its own.
TEST(FileLocksStressChild, TakesAndLetsGo) {
    const std::optional<std::string> target = lockStressTarget();
    if (!target)
        GTEST_SKIP() << "a process of FourProcessesNeverHoldTheLockTogether";
    runLockStressChild([file = std::filesystem::path(*target)](const auto& whileHeld) {
        LockFileTaking outcome;
        const auto held = HeldFileLock::acquire(file, LockWay::ReadWriteExclusive, &outcome);
        if (!held)
            return outcome.state == LockFileState::Held ? LockTry::Held : LockTry::Failed;
        whileHeld();
        return LockTry::Taken;
    });
}

// Where the lock file is made under a temporary name (no unnamed files), a
// temporary that a process killed meanwhile left is removed by the next
// maker; one a maker still holds stays.
TEST_F(FileLocksTest, ATemporaryAKilledMakerLeftIsRemoved) {
    const auto left = folder_ / "Sorvan.ini.lock.Ab12Cd";
    const auto making = folder_ / "Sorvan.ini.lock.Zz99Yy";
    std::ofstream(left) << "";
    std::ofstream(making) << "";
    const int maker = ::open(making.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(maker, 0);
    ASSERT_TRUE(setWholeFileLock(maker, F_WRLCK));
    setLockFileWaysLeftOutForTest(1);
    const auto held = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive);
    setLockFileWaysLeftOutForTest(0);
    ::close(maker);
    ASSERT_TRUE(held);
    EXPECT_FALSE(entryStatus(left)) << "left by a killed maker";
    EXPECT_TRUE(entryStatus(making)) << "a maker's at work";
}

TEST_F(FileLocksTest, WaitTriesEvery250MillisecondsUpToTheLimit) {
    FakeClock clock;
    {
        const auto held = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive);
        EXPECT_FALSE(waitWhileFileLocked(locks_, file_, 20, clock));
        EXPECT_EQ(clock.sleeps().size(), 20u);
        EXPECT_EQ(clock.sleeps().front(), std::chrono::milliseconds(250));
    }
    // Released during the third wait: three waits, then free.
    FakeClock released;
    auto held = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive);
    released.onSleep([&](int count) {
        if (count == 3)
            held.reset();
    });
    EXPECT_TRUE(waitWhileFileLocked(locks_, file_, 10, released));
    EXPECT_EQ(released.sleeps().size(), 3u);
}

// Only another holder is waited for: a refusal that no wait cures ends the
// wait at once.
TEST_F(FileLocksTest, OnlyAnotherHolderIsWaitedFor) {
    using SetUp = std::function<std::unique_ptr<HeldFileLock>(const std::filesystem::path&)>;
    const struct {
        const char* name;
        SetUp setUp;
        LockState state;
        std::size_t sleeps;
    } cases[] = {
        {"free", [](const auto&) { return nullptr; }, LockState::Free, 0},
        {"held by another holder",
         [](const auto& file) { return HeldFileLock::acquire(file, LockWay::ReadWriteExclusive); },
         LockState::Held, 20},
        {"read-only",
         [](const auto& file) {
             std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
             return nullptr;
         },
         LockState::Denied, 0},
        {"a folder in the lock file's place",
         [](const auto& file) {
             std::filesystem::create_directory(lockFilePath(file));
             return nullptr;
         },
         LockState::Free, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder_ / (std::string(c.name) + ".ini");
        std::ofstream(file) << "[General setting]\r\n";
        const auto held = c.setUp(file);
        EXPECT_EQ(locks_.state(file, LockWay::WriteExclusive), c.state);
        FakeClock clock;
        EXPECT_EQ(waitWhileFileLocked(locks_, file, 20, clock), c.state == LockState::Free);
        EXPECT_EQ(clock.sleeps().size(), c.sleeps);
    }
}

// Another user's check while this process makes the lock file never finds
// it with other rights than its own (the umask taking nothing away, giving
// nothing more), whichever way the file system (or a system without /proc)
// lets it be made; nothing but the lock file is left beside the settings file.
TEST_F(FileLocksTest, LockFileHasItsModeFromTheMomentItHasAName) {
    const struct {
        const char* name;
        int waysLeftOut;
        bool withoutProc;
    } cases[] = {{"unnamed, then linked", 0, false},
                 {"under a temporary name, then linked", 1, false},
                 {"made in place", 2, false},
                 {"without /proc, under a temporary name", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ScopedWithoutProc> noProc;
        if (c.withoutProc)
            noProc.emplace();
        std::vector<unsigned> seenModes;
        int madeFiles = 0;
        setLockFileMadeHook([&](int folder, const std::string& name) {
            ++madeFiles;
            struct stat status {};
            if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
                seenModes.push_back(status.st_mode & 07777);
        });
        setLockFileWaysLeftOutForTest(c.waysLeftOut);
        const mode_t umaskBefore = ::umask(0);
        auto held = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive);
        ::umask(umaskBefore);
        setLockFileWaysLeftOutForTest(0);
        setLockFileMadeHook(nullptr);
        ASSERT_TRUE(held);
        EXPECT_EQ(madeFiles, 1);
        for (const unsigned mode : seenModes)
            EXPECT_EQ(mode, 0600u);
        const auto status = entryStatus(lockFilePath(file_));
        ASSERT_TRUE(status);
        EXPECT_EQ(status->st_mode & 07777, 0600u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                                std::filesystem::directory_iterator()),
                  2);
        held.reset();
        EXPECT_TRUE(entryStatus(lockFilePath(file_))) << "a lock file let go stays";
        std::filesystem::remove(lockFilePath(file_));
    }
}

// A lock file put in place that another process's file displaced before
// the name was checked is not taken: the taking starts again and holds
// what stands at the name, so a second taker finds it held. Whichever way
// the lock file was put there: made anew, or over an untrusted one.
TEST_F(FileLocksTest, ALockFileDisplacedOnceInPlaceIsNotTaken) {
    const auto lockFile = lockFilePath(file_);
    const struct {
        const char* name;
        int waysLeftOut;
        bool untrustedThere;
    } cases[] = {{"unnamed, then linked", 0, false},
                 {"under a temporary name, then renamed", 1, false},
                 {"made in place", 2, false},
                 {"renamed over a lock file open to all", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(lockFile);
        if (c.untrustedThere) {
            std::ofstream(lockFile) << "";
            std::filesystem::permissions(lockFile, std::filesystem::perms(0666));
        }
        bool displaced = false;
        setLockFilePlacedHook([&](int, const std::string&) {
            if (std::exchange(displaced, true))
                return;
            const auto other = folder_ / "other";
            std::ofstream(other) << "";
            std::filesystem::permissions(other, std::filesystem::perms(0600));
            std::filesystem::rename(other, lockFile);
        });
        setLockFileWaysLeftOutForTest(c.waysLeftOut);
        const auto held = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive);
        setLockFileWaysLeftOutForTest(0);
        setLockFilePlacedHook(nullptr);
        ASSERT_TRUE(displaced);
        ASSERT_TRUE(held);
        LockFileTaking second;
        EXPECT_FALSE(HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive, &second))
            << "two holders";
        EXPECT_EQ(second.state, LockFileState::Held);
    }
}

// A file system without these locks (ENOLCK, or EINVAL for a lock type it
// does not know) has no holder to wait for: the file is free at once.
TEST_F(FileLocksTest, FileSystemWithoutLocksIsNeverWaitedFor) {
    for (const int error : {ENOLCK, EINVAL}) {
        SCOPED_TRACE(error);
        setLockErrorForTest(error);
        const LockState state = locks_.state(file_, LockWay::ReadWriteExclusive);
        FakeClock clock;
        const bool free = waitWhileFileLocked(locks_, file_, 20, clock);
        LockFileTaking outcome;
        const bool acquired =
            HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive, &outcome) != nullptr;
        setLockErrorForTest(0);
        EXPECT_EQ(state, LockState::Free);
        EXPECT_TRUE(free);
        EXPECT_TRUE(clock.sleeps().empty());
        EXPECT_FALSE(acquired);
        EXPECT_EQ(outcome.state, LockFileState::Failed);
        EXPECT_EQ(outcome.error, error);
    }
}

// A lock file left with fewer rights by another user (killed while making it,
// or by an older version) keeps no one from a settings file they may write.
TEST_F(FileLocksOtherUserTest, UnopenableLockFileLeavesAWritableFileFree) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::all);
    std::filesystem::permissions(file_, std::filesystem::perms(0666));
    std::ofstream(lockFilePath(file_)) << "";
    std::filesystem::permissions(lockFilePath(file_), std::filesystem::perms(0644));
    const auto file = file_;
    EXPECT_TRUE(runAsOtherUser([file] {
        const LockFileLocks locks;
        FakeClock clock;
        return locks.state(file, LockWay::ReadWriteExclusive) == LockState::Free &&
               locks.state(file, LockWay::ReadShared) == LockState::Free &&
               waitWhileFileLocked(locks, file, 20, clock) && clock.sleeps().empty();
    }));
}

// Run as root: another user, who may read but not write the settings file,
// cannot open its lock file; and a lock file of the owner's left open to
// all by an earlier version, which that user opened and holds, keeps the
// owner neither waiting nor from the file's lock for good: it refuses the
// lock at once, named, and stays, since replacing it would need its lock.
// A lock file of that user's, even one the settings file's group would let
// that user write, is never waited for either.
TEST_F(FileLocksOtherUserTest, AnotherUserWhoMayNotWriteTheFileHoldsNoLock) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    std::filesystem::permissions(folder_.path(), std::filesystem::perms(0755));
    std::filesystem::permissions(file_, std::filesystem::perms(0644));
    const auto lockFile = lockFilePath(file_);
    {
        const auto held = HeldFileLock::acquire(file_, LockWay::ReadShared);
        ASSERT_TRUE(held);
        EXPECT_TRUE(runAsOtherUser([&] {
            return ::open(lockFile.c_str(), O_RDONLY) < 0 && errno == EACCES;
        })) << "another user opened the lock file";
    }
    std::filesystem::remove(lockFile);
    std::ofstream(lockFile) << "";
    std::filesystem::permissions(lockFile, std::filesystem::perms(0666));
    const auto otherUser = otherUserIds();
    ASSERT_TRUE(otherUser);
    // The hold is neither waited for nor lets the lock be taken: refused at
    // once, as a file others may hold.
    const auto expectRefusedAtOnce = [&] {
        FakeClock clock;
        EXPECT_TRUE(waitWhileFileLocked(locks_, file_, 20, clock));
        EXPECT_TRUE(clock.sleeps().empty()) << "waited for another user's hold";
        LockFileTaking outcome;
        EXPECT_FALSE(HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive, &outcome));
        EXPECT_EQ(outcome.state, LockFileState::Refused);
        EXPECT_TRUE(outcome.inUse) << outcome.entry;
    };
    const auto before = entryStatus(lockFile);
    {
        const StayingAsUser holder(*otherUser, [&] {
            return setWholeFileLock(::open(lockFile.c_str(), O_RDONLY), F_RDLCK);
        });
        ASSERT_TRUE(holder.ok());
        expectRefusedAtOnce();
        const auto after = entryStatus(lockFile);
        ASSERT_TRUE(after);
        EXPECT_TRUE(sameFile(*before, *after));
        EXPECT_EQ(after->st_mode & 07777, 0666u);
    }
    // Let go, it is replaced by one of the owner's alone.
    {
        const auto held = HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive);
        ASSERT_TRUE(held);
        EXPECT_EQ(entryStatus(lockFile)->st_mode & 07777, 0600u);
    }

    // A group-writable settings file in a folder open to all (setgid): the
    // other user's lock file in the file's group, held, holds the owner
    // back from nothing.
    std::filesystem::remove(lockFile);
    std::filesystem::permissions(folder_.path(), std::filesystem::perms(02777));
    ASSERT_EQ(::chown(file_.c_str(), 0, otherUser->gid), 0);
    std::filesystem::permissions(file_, std::filesystem::perms(0664));
    const StayingAsUser holder(*otherUser, [&] {
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL, 0660);
        return fd >= 0 && ::fchown(fd, otherUser->uid, otherUser->gid) == 0 &&
               setWholeFileLock(fd, F_WRLCK);
    });
    ASSERT_TRUE(holder.ok());
    expectRefusedAtOnce();
}

namespace {

// Throwaway users with no account: the owner of the settings folder and
// another user, each acting in a child of its own (runUserChild).
constexpr uid_t folderOwner = 4242;
constexpr uid_t anotherUser = 4243;

// What a child of FileLocksOtherUserChild.TakesTheLock is to find:
// "STATE|FILE|TEXT", TEXT a part of the refusal's entry (or empty).
std::string childTake(LockFileState expected, const std::filesystem::path& file,
                      const std::string& entryPart = {}) {
    return std::to_string(int(expected)) + '|' + file.string() + '|' + entryPart;
}

bool takeAsUser(uid_t user, const std::string& what) {
    return runUserChild(user, user, "FileLocksOtherUserChild.TakesTheLock", what);
}

// A settings file of the folder's owner in a folder of that owner's, inside
// a folder everyone may pass through.
class FileLocksOwnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string reason = otherUserUnavailable(); !reason.empty())
            GTEST_SKIP() << reason;
        std::filesystem::permissions(outer_.path(), std::filesystem::perms(0755));
        std::filesystem::create_directory(folder_);
        ASSERT_EQ(::chown(folder_.c_str(), folderOwner, folderOwner), 0);
        std::filesystem::permissions(folder_, std::filesystem::perms(0755));
        std::ofstream(file_) << "[General setting]\r\n";
        ASSERT_EQ(::chown(file_.c_str(), folderOwner, folderOwner), 0);
        std::filesystem::permissions(file_, std::filesystem::perms(0644));
    }

    // A lock file of `owner` with `mode` at the lock's name.
    void plantLockFile(uid_t owner, unsigned mode) const {
        std::ofstream(lockFile_) << "";
        ASSERT_EQ(::chown(lockFile_.c_str(), owner, owner), 0);
        std::filesystem::permissions(lockFile_, std::filesystem::perms(mode));
    }
    // The entries of the folder that are not the owner's.
    std::vector<std::string> othersEntries() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            const auto status = entryStatus(entry.path());
            if (!status || status->st_uid != folderOwner)
                found.push_back(entry.path().filename().string());
        }
        return found;
    }

    TempFolder outer_;
    std::filesystem::path folder_ = outer_ / "owner";
    std::filesystem::path file_ = folder_ / "Sorvan.ini";
    std::filesystem::path lockFile_ = lockFilePath(file_);
};

using FileLocksOwnerOtherUserTest = FileLocksOwnerTest;

} // namespace

// Root runs in the owner's folder and makes, replaces and gives away
// nothing there, whatever stands at the lock's name: it takes only a lock
// file of the owner's it may rely on, and says whose the folder is. The
// owner then takes the lock, replacing a lock file of root's that an
// earlier version left, which the owner cannot open.
TEST_F(FileLocksOwnerOtherUserTest, ARunOfRootInTheOwnersFolderMakesAndReplacesNothing) {
    const struct {
        const char* name;
        std::optional<std::pair<uid_t, unsigned>> planted;
        LockFileState roots;
    } cases[] = {
        {"no lock file", std::nullopt, LockFileState::NotOwner},
        {"the owner's", std::pair<uid_t, unsigned>(folderOwner, 0600), LockFileState::Taken},
        {"root's, open to all", std::pair<uid_t, unsigned>(0, 0666), LockFileState::NotOwner},
        {"root's of an earlier version", std::pair<uid_t, unsigned>(0, 0600),
         LockFileState::NotOwner},
    };
    for (const LockWay way : {LockWay::ReadShared, LockWay::ReadWriteExclusive}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", way " << int(way));
            std::filesystem::permissions(file_, std::filesystem::perms(0666));
            std::filesystem::remove(lockFile_);
            if (c.planted)
                plantLockFile(c.planted->first, c.planted->second);
            const auto before = entryStatus(lockFile_);
            {
                LockFileTaking outcome;
                const auto held = HeldFileLock::acquire(file_, way, &outcome);
                EXPECT_EQ(outcome.state, c.roots) << outcome.entry;
                EXPECT_EQ(held != nullptr, c.roots == LockFileState::Taken);
                if (c.roots == LockFileState::NotOwner) {
                    EXPECT_NE(outcome.entry.find("4242"), std::string::npos) << outcome.entry;
                }
                const auto after = entryStatus(lockFile_);
                EXPECT_EQ(after.has_value(), before.has_value());
                if (before && after) {
                    EXPECT_TRUE(sameFile(*before, *after)) << "root replaced the lock file";
                }
            }
            EXPECT_TRUE(takeAsUser(folderOwner, childTake(LockFileState::Taken, file_)));
            EXPECT_EQ(othersEntries(), std::vector<std::string>());
        }
    }
}

// Another user's lock file in a folder open to all: the settings file's
// owner replaces it by a rename where the folder is its own; in a folder
// of another owner's it replaces nothing and the refusal names that owner.
// A user who may write the settings file but owns it not makes no lock
// file; it takes the one the owner made.
TEST_F(FileLocksOwnerOtherUserTest, AnotherUsersLockFileInAFolderOpenToAll) {
    const struct {
        const char* name;
        unsigned folderMode;
        uid_t folderUser;
        LockFileState owners;
        const char* entryPart;
    } cases[] = {
        {"open to all", 0777, folderOwner, LockFileState::Taken, ""},
        {"open to all, sticky, the owner's", 01777, folderOwner, LockFileState::Taken, ""},
        {"open to all, sticky, root's", 01777, 0, LockFileState::NotOwner, "root"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(lockFile_);
        ASSERT_EQ(::chown(folder_.c_str(), c.folderUser, c.folderUser), 0);
        std::filesystem::permissions(folder_, std::filesystem::perms(c.folderMode));
        plantLockFile(anotherUser, 0600);
        EXPECT_TRUE(takeAsUser(folderOwner, childTake(c.owners, file_, c.entryPart)));
        const auto lock = entryStatus(lockFile_);
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->st_uid, c.owners == LockFileState::Taken ? folderOwner : anotherUser);
    }
    ASSERT_EQ(::chown(folder_.c_str(), folderOwner, folderOwner), 0);
    std::filesystem::permissions(folder_, std::filesystem::perms(0777));
    std::filesystem::permissions(file_, std::filesystem::perms(0666));
    std::filesystem::remove(lockFile_);
    EXPECT_TRUE(takeAsUser(anotherUser, childTake(LockFileState::NotOwner, file_, "4242")));
    EXPECT_FALSE(entryStatus(lockFile_));
    EXPECT_TRUE(takeAsUser(folderOwner, childTake(LockFileState::Taken, file_)));
    EXPECT_EQ(entryStatus(lockFile_)->st_mode & 07777, 0666u);
    EXPECT_TRUE(takeAsUser(anotherUser, childTake(LockFileState::Taken, file_)));
}

// Another user who may open the owner's folder holds the folder's own
// lock and a lock on every file of it that it can open, while the owner's
// lock file needs replacing (one of root's of an earlier version that the
// owner cannot open, or the owner's own made open to all readers): the
// owner still replaces it and takes its lock. Before any settings file
// stands there, root makes no lock file for the owner.
TEST_F(FileLocksOwnerOtherUserTest, AnotherUsersHoldOnTheFolderKeepsTheOwnerFromNothing) {
    const UserIds other{anotherUser, anotherUser};
    const std::string folder = folder_.string();
    const std::string lockFile = lockFile_.string();
    const struct {
        const char* name;
        uid_t owner;
        unsigned mode;
    } planted[] = {{"root's of an earlier version", 0, 0600},
                   {"the owner's, open to all readers", folderOwner, 0644}};
    for (const auto& c : planted) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(lockFile_);
        plantLockFile(c.owner, c.mode);
        const StayingAsUser holder(other, [&] {
            const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            const int lock = ::open(lockFile.c_str(), O_RDONLY);
            return opened >= 0 && ::flock(opened, LOCK_EX | LOCK_NB) == 0 &&
                   (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) == 0);
        });
        ASSERT_TRUE(holder.ok());
        EXPECT_TRUE(takeAsUser(folderOwner, childTake(LockFileState::Taken, file_)));
        const auto lock = entryStatus(lockFile_);
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->st_uid, folderOwner);
        EXPECT_EQ(lock->st_mode & 07777, 0600u);
    }
    std::filesystem::remove(file_);
    std::filesystem::remove(lockFile_);
    LockFileTaking outcome;
    EXPECT_FALSE(HeldFileLock::acquire(file_, LockWay::ReadWriteExclusive, &outcome));
    EXPECT_EQ(outcome.state, LockFileState::NotOwner);
    EXPECT_FALSE(entryStatus(lockFile_)) << "root made a lock file in the owner's folder";
}

// Two replacements of a lock file the owner cannot open meet: while one has
// made its fresh lock file, before it renames it over the old one, the
// other finds the replacement held and waits; the first then holds the one
// lock, a later taker finds it held, and nothing but the lock file is left.
TEST_F(FileLocksOwnerOtherUserTest, TwoReplacementsOfALockFileTakeTurns) {
    plantLockFile(0, 0600);
    EXPECT_TRUE(runUserChild(folderOwner, folderOwner,
                             "FileLocksOtherUserChild.ReplacesWhileAnotherReplaces",
                             file_.string()));
    const auto lock = entryStatus(lockFile_);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->st_uid, folderOwner);
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"Sorvan.ini", "Sorvan.ini.lock"}))
        << "the replacement left something behind";
}

// Another user leaves, unheld, its own file at the lock file's name and
// anything at "NAME.replacing", in a folder of the owner's open to all: the
// owner clears them and takes the lock, at once and again, and nothing of
// the other user's or of the clearing stays.
TEST_F(FileLocksOwnerOtherUserTest, AnotherUsersEntriesAtTheLockNamesKeepTheOwnerOutOfNothing) {
    const auto replacing = folder_ / (lockFile_.filename().string() + ".replacing");
    const struct {
        const char* name;
        std::function<void()> plant;
    } replacingPlants[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(replacing.c_str(), 0666), 0); }},
        {"a file open to all readers", [&] { std::ofstream(replacing) << ""; }},
        {"a file of its alone",
         [&] {
             std::ofstream(replacing) << "";
             std::filesystem::permissions(replacing, std::filesystem::perms(0600));
         }},
        {"a link to the settings file", [&] { std::filesystem::create_symlink(file_, replacing); }},
        {"a folder", [&] { std::filesystem::create_directory(replacing); }},
    };
    for (const unsigned folderMode : {01777u, 0777u}) {
        for (const unsigned lockMode : {0644u, 0666u}) {
            for (const auto& plant : replacingPlants) {
                SCOPED_TRACE(testing::Message() << plant.name << ", lock file " << std::oct
                                                << lockMode << ", folder " << folderMode);
                std::filesystem::permissions(folder_, std::filesystem::perms(folderMode));
                std::filesystem::remove(lockFile_);
                plantLockFile(anotherUser, lockMode);
                plant.plant();
                ASSERT_EQ(::lchown(replacing.c_str(), anotherUser, anotherUser), 0);
                EXPECT_TRUE(takeAsUser(folderOwner, childTake(LockFileState::Taken, file_)));
                EXPECT_TRUE(takeAsUser(folderOwner, childTake(LockFileState::Taken, file_)));
                EXPECT_EQ(othersEntries(), std::vector<std::string>());
                std::vector<std::string> entries;
                for (const auto& entry : std::filesystem::directory_iterator(folder_))
                    entries.push_back(entry.path().filename().string());
                std::sort(entries.begin(), entries.end());
                EXPECT_EQ(entries, (std::vector<std::string>{"Sorvan.ini", "Sorvan.ini.lock"}));
                std::filesystem::remove(replacing);
            }
        }
    }
}

// A child of the tests above, in a run of its own as the user it is given.
TEST(FileLocksOtherUserChild, TakesTheLock) {
    const std::optional<std::string> what = userChildArgument();
    if (!what)
        GTEST_SKIP() << "a user's part of the tests of the owner's folder";
    std::istringstream fields(*what);
    std::string expected;
    std::string file;
    std::string entryPart;
    std::getline(fields, expected, '|');
    std::getline(fields, file, '|');
    std::getline(fields, entryPart);
    LockFileTaking outcome;
    const auto held = HeldFileLock::acquire(file, LockWay::ReadWriteExclusive, &outcome);
    EXPECT_EQ(int(outcome.state), std::stoi(expected)) << outcome.entry << " " << outcome.error;
    EXPECT_NE(outcome.entry.find(entryPart), std::string::npos) << outcome.entry;
    // Whoever takes it, the lock file is the settings file's owner's, or,
    // where none stands yet, the taker's: the folder's owner here.
    if (held) {
        const auto lock = entryStatus(lockFilePath(file));
        const auto settings = entryStatus(file);
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->st_uid, settings ? settings->st_uid : ::geteuid());
    }
}

// A child of TwoReplacementsOfALockFileTakeTurns, as the folder's owner.
TEST(FileLocksOtherUserChild, ReplacesWhileAnotherReplaces) {
    const std::optional<std::string> file = userChildArgument();
    if (!file)
        GTEST_SKIP() << "the owner's part of TwoReplacementsOfALockFileTakeTurns";
    std::optional<LockFileTaking> meanwhile;
    setLockFileMadeHook([&](int, const std::string&) {
        if (meanwhile)
            return;
        meanwhile.emplace();
        EXPECT_FALSE(HeldFileLock::acquire(*file, LockWay::ReadWriteExclusive, &*meanwhile));
    });
    LockFileTaking first;
    const auto held = HeldFileLock::acquire(*file, LockWay::ReadWriteExclusive, &first);
    setLockFileMadeHook(nullptr);
    ASSERT_TRUE(held) << int(first.state) << " " << first.error << " " << first.entry;
    ASSERT_TRUE(meanwhile);
    EXPECT_EQ(meanwhile->state, LockFileState::Held) << meanwhile->entry;
    LockFileTaking later;
    EXPECT_FALSE(HeldFileLock::acquire(*file, LockWay::ReadWriteExclusive, &later));
    EXPECT_EQ(later.state, LockFileState::Held);
}

TEST(FileLocksFake, SharedHolderBlocksOnlyExclusiveWays) {
    FakeFileLocks locks;
    FakeClock clock;
    locks.hold("a.ini", LockWay::ReadShared);
    EXPECT_TRUE(locks.isLocked("a.ini", LockWay::WriteExclusive));
    EXPECT_FALSE(locks.isLocked("a.ini", LockWay::ReadShared));
    EXPECT_FALSE(locks.isLocked("b.ini", LockWay::WriteExclusive));
    EXPECT_TRUE(waitWhileFileLocked(locks, "b.ini", 20, clock));
    EXPECT_TRUE(clock.sleeps().empty());
}
