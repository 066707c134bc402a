#include "FileSystem.h"
#include "FileSystemHooks.h"
#include "InstallTestSupport.h"
#include "LockFileHooks.h"
#include "LockStress.h"
#include "OpenFileLock.h"
#include "OtherUser.h"
#include "QtText.h"
#include "RuntimeFolder.h"
#include "TempProgramFolder.h"
#include "UpdateTestServer.h"

#include <update/FisZip.h>
#include <update/InstallJournal.h>
#include <update/InstallLock.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The new version installed, the old program kept as its backup.
const FolderContent NewVersion = {{QStringLiteral("Sorvan"), "new program"},
                                  {QStringLiteral("Sorvan.bak"), "old program"},
                                  {QStringLiteral("Sorvan.lsp"), "new lisp"}};

// A program folder (inside `parent`) with a program and its LISP file, a
// patch for both, and runtime folders of the test's own: the one of
// $XDG_RUNTIME_DIR and the two that stand for the session's and the
// program's own in /tmp.
class InstallLockTest : public ::testing::Test {
protected:
    explicit InstallLockTest(const QString& parent = QDir::tempPath()) : folder(parent) {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            savedRuntime_ = old;
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()).constData(), 1);
        platform::setFixedRuntimeFoldersForTest(
            {platform::toPath(session.path()), platform::toPath(tempRuntime.path())});
        reinstallOldVersion();
        ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
        zip = downloads.filePath(QStringLiteral("patch_64.zip"));
        QFile file(zip);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(MakeZip({{QStringLiteral("Sorvan"), "new program"},
                            {QStringLiteral("Sorvan.lsp"), "new lisp"}}));
    }
    ~InstallLockTest() override {
        platform::setFixedRuntimeFoldersForTest({});
        ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
        if (savedRuntime_)
            ::setenv("XDG_RUNTIME_DIR", savedRuntime_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    void reinstallOldVersion() {
        QFile::remove(folder.filePath(QStringLiteral("Sorvan.bak")));
        folder.writeFile(QStringLiteral("Sorvan"), "old program");
        ::chmod(QFile::encodeName(folder.filePath(QStringLiteral("Sorvan"))).constData(), 0755);
        folder.writeFile(QStringLiteral("Sorvan.lsp"), "old lisp");
    }
    TInstallRequest request() const {
        TInstallRequest r;
        r.zipFileName = zip;
        r.destFolder = folder.path();
        r.exeName = QStringLiteral("Sorvan");
        return r;
    }
    FolderContent content() const { return FolderContentOf(folder.path()); }

    // A start between two moves of an installation, `before` done first and
    // `after` once it returned, finds the lock held and touches nothing; the
    // installation ends with the new version.
    void expectAStartDuringAMoveLeavesItAlone(
        const std::function<void()>& before, const std::function<void()>& after = [] {}) {
        std::optional<bool> startRecovered;
        FolderContent duringStart;
        FolderContent afterStart;
        TInstallRequest r = request();
        r.onStep = [&](const char* step) {
            if (QByteArray(step) != "move" || startRecovered)
                return;
            before();
            duringStart = content();
            startRecovered = RecoverInterruptedInstallations(folder.path());
            afterStart = content();
            after();
        };
        const TInstallResult result = InstallUpdate(r);
        ASSERT_TRUE(startRecovered);
        EXPECT_FALSE(*startRecovered) << "the lock was free to the start";
        EXPECT_EQ(afterStart, duringStart) << "the start touched the running installation";
        EXPECT_TRUE(result.ok) << result.failure.toStdString();
        EXPECT_EQ(content(), NewVersion);
    }
    // The folder's lock file.
    QString lockPath() const { return folder.filePath(QString::fromLatin1(InstallLockName)); }
    // The name an earlier version's installer gave the folder's lock in a
    // runtime folder.
    QString earlierLockName() const {
        const std::optional<struct stat> status =
            platform::targetStatus(platform::toPath(folder.path()));
        EXPECT_TRUE(status);
        return QStringLiteral("update-%1-%2.lock")
            .arg(quint64(status->st_dev))
            .arg(quint64(status->st_ino));
    }
    void setRuntime(const std::optional<QString>& path) const {
        if (path)
            ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(*path).constData(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    QTemporaryDir runtime;
    QTemporaryDir session;
    QTemporaryDir tempRuntime;
    TempProgramFolder folder;
    QTemporaryDir downloads;
    QString zip;

private:
    std::optional<std::string> savedRuntime_;
};

// The program folder in a folder of the test's own, whose mode a test may
// change (never the system's temporary folder itself).
class InstallLockOwnParentTest : public InstallLockTest {
protected:
    InstallLockOwnParentTest() : InstallLockTest(parentFolder().path()) {}
    static QTemporaryDir& parentFolder() {
        static QTemporaryDir parent;
        return parent;
    }
};

// Cases that act as another user of the machine, who is let into the
// parent folder.
using InstallLockOtherUserTest = InstallLockOwnParentTest;

} // namespace

// The folder opened to others while an installation runs (a chmod between
// two of its moves) changes nothing about the lock: a start then finds it
// held and leaves the installation alone, which ends with the new version.
TEST_F(InstallLockTest, AChmodDuringAnInstallationNeverLetsAStartRollItBack) {
    expectAStartDuringAMoveLeavesItAlone(
        [&] { ::chmod(QFile::encodeName(folder.path()).constData(), 0777); });
}

// What is no lock file at the lock's name (a folder with a file, a link to
// a file of the user's, a pipe) refuses the start's recovery and the
// installation, named with its owner, and stays as it is. A file of the
// user's that is no private lock file (open to all, or a hard link to the
// user's program) is replaced while held: the program keeps its execute
// bits, and the lock the installation made is the user's alone, whatever
// the umask, and stays once let go.
TEST_F(InstallLockTest, OnlyALockFileOfTheUsersIsUsedAtTheLocksName) {
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim"));
    const QByteArray lock = QFile::encodeName(lockPath());
    const QByteArray program = QFile::encodeName(folder.filePath(QStringLiteral("Sorvan")));
    const struct {
        const char* name;
        std::function<bool()> plant;
        const char* entry;
    } refused[] = {
        {"a folder with a file",
         [&] {
             return QDir().mkpath(lockPath()) &&
                    QFile(lockPath() + QStringLiteral("/x")).open(QIODevice::WriteOnly);
         },
         "a folder of user "},
        {"a link to a file", [&] { return QFile::link(victim, lockPath()); },
         "a symbolic link of user "},
        {"a pipe", [&] { return ::mkfifo(lock.constData(), 0600) == 0; }, "a pipe of user "},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        QFile victimFile(victim);
        ASSERT_TRUE(victimFile.open(QIODevice::WriteOnly));
        victimFile.write("victim");
        victimFile.close();
        ASSERT_TRUE(c.plant());
        const std::optional<struct stat> planted = platform::entryStatus(lock.toStdString());
        ASSERT_TRUE(planted);
        const FolderContent before = content();
        QString why;
        EXPECT_FALSE(RecoverInterruptedInstallations(folder.path(), &why));
        EXPECT_TRUE(why.contains(QString::fromLatin1(c.entry))) << why.toStdString();
        const TInstallResult result = InstallUpdate(request());
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.failure.contains(QString::fromLatin1(c.entry)))
            << result.failure.toStdString();
        EXPECT_EQ(content(), before);
        const std::optional<struct stat> after = platform::entryStatus(lock.toStdString());
        ASSERT_TRUE(after);
        EXPECT_TRUE(platform::sameFile(*planted, *after)) << "the entry was removed";
        QFile victimAfter(victim);
        ASSERT_TRUE(victimAfter.open(QIODevice::ReadOnly));
        EXPECT_EQ(victimAfter.readAll(), "victim");
        QDir(lockPath()).removeRecursively();
        ::unlink(lock.constData());
    }

    const struct {
        const char* name;
        std::function<bool()> plant;
    } replaced[] = {
        {"a lock file open to all",
         [&] {
             const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
             return fd >= 0 && ::fchmod(fd, 0666) == 0 && ::close(fd) == 0;
         }},
        {"a hard link to the program",
         [&] { return ::link(program.constData(), lock.constData()) == 0; }},
    };
    const mode_t umask = ::umask(0);
    for (const auto& c : replaced) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.plant());
        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
        EXPECT_EQ(::access(program.constData(), X_OK), 0) << "the program lost its execute bits";
        TInstallRequest r = request();
        r.onStep = [&](const char*) {
            struct stat status {};
            if (::lstat(lock.constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
                (status.st_mode & 07777) != 0600 || status.st_uid != ::geteuid() ||
                status.st_nlink != 1)
                ADD_FAILURE() << "the lock file is not the user's alone";
        };
        EXPECT_TRUE(InstallUpdate(r).ok);
        EXPECT_EQ(content(), NewVersion);
        EXPECT_TRUE(platform::entryStatus(lock.toStdString())) << "a lock let go stays";
        ::unlink(lock.constData());
        reinstallOldVersion();
    }
    ::umask(umask);
}

// The refusal's text by what stands at the lock's name and who holds it: a
// file another process holds is in use, to wait for; only what is no lock
// file, or a file nobody holds, is to be removed (and a file of the user's
// that nobody holds is replaced, so it refuses nothing).
TEST_F(InstallLockTest, TheRefusalSaysToWaitForAHeldFileAndToRemoveOnlyWhatNobodyHolds) {
    const QByteArray lock = QFile::encodeName(lockPath());
    const QByteArray program = QFile::encodeName(folder.filePath(QStringLiteral("Sorvan")));
    const auto fileOpenToOthers = [&] {
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
        return fd >= 0 && ::fchmod(fd, 0644) == 0 && ::close(fd) == 0;
    };
    const struct {
        const char* name;
        std::function<bool()> plant;
        bool held;
        const char* says;
    } cases[] = {
        {"a folder, nobody's", [&] { return QDir().mkpath(lockPath()); }, false, "remove it"},
        {"a link, nobody's", [&] { return QFile::link(program, lockPath()); }, false, "remove it"},
        {"a pipe, nobody's", [&] { return ::mkfifo(lock.constData(), 0600) == 0; }, false,
         "remove it"},
        {"a file of the user's open to others, held by another process", fileOpenToOthers, true,
         "in use; wait"},
        {"a hard link of the user's, held by another process",
         [&] { return ::link(program.constData(), lock.constData()) == 0; }, true, "in use; wait"},
        {"a file of the user's open to others, nobody's", fileOpenToOthers, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.plant());
        const platform::Descriptor holder(c.held ? ::open(lock.constData(), O_RDONLY | O_CLOEXEC)
                                                 : -1);
        if (c.held) {
            ASSERT_TRUE(platform::setWholeFileLock(holder.get(), F_RDLCK));
        }
        TInstallLock::Refusal refusal = TInstallLock::Refusal::None;
        int error = 0;
        QString entry;
        const std::unique_ptr<TInstallLock> taken =
            TInstallLock::Take(folder.path(), &refusal, &error, &entry);
        const QString text = InstallLockRefusalText(refusal, error, entry);
        if (c.says == nullptr) {
            EXPECT_TRUE(taken) << text.toStdString();
        } else {
            EXPECT_FALSE(taken);
            EXPECT_TRUE(text.contains(QString::fromLatin1(c.says))) << text.toStdString();
            EXPECT_EQ(text.contains(QStringLiteral("remove")), !c.held) << text.toStdString();
            QString why;
            EXPECT_FALSE(RecoverInterruptedInstallations(folder.path(), &why));
            EXPECT_TRUE(why.contains(QString::fromLatin1(c.says))) << why.toStdString();
        }
        QDir(lockPath()).removeRecursively();
        ::unlink(lock.constData());
    }
}

// The fixed interleaving: B opens the lock file A holds, A lets go, C takes
// the lock, then B goes on: B finds it held, and a start while C holds it
// cannot take it either. Taken on the program folder's descriptor.
TEST_F(InstallLockTest, OneHolderWhateverTheInterleaving) {
    const platform::Descriptor program(
        ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(program.valid());
    std::unique_ptr<TInstallLock> a = TInstallLock::Take(program.get());
    ASSERT_TRUE(a);
    std::unique_ptr<TInstallLock> c;
    bool once = false;
    platform::setLockFileOpenedHook([&](int, const std::string& name) {
        if (name != InstallLockName || std::exchange(once, true))
            return;
        a.reset();
        c = TInstallLock::Take(program.get());
    });
    TInstallLock::Refusal refusal = TInstallLock::Refusal::None;
    const std::unique_ptr<TInstallLock> b = TInstallLock::Take(program.get(), &refusal);
    platform::setLockFileOpenedHook(nullptr);
    ASSERT_TRUE(c) << "C could not take the lock A let go";
    EXPECT_FALSE(b) << "two holders";
    EXPECT_EQ(refusal, TInstallLock::Refusal::Held);
    EXPECT_FALSE(RecoverInterruptedInstallations(folder.path(), nullptr, &refusal));
    EXPECT_EQ(refusal, TInstallLock::Refusal::Held);
    c.reset();
    EXPECT_TRUE(TInstallLock::Take(program.get()));
}

// Four processes take the lock and let it go for two seconds: never two
// holders at once, and every try either takes the lock or finds it held.
TEST_F(InstallLockTest, FourProcessesNeverHoldTheLockTogether) {
    const std::string mark =
        QFile::encodeName(QDir(downloads.path()).filePath("holder")).toStdString();
    ExpectOneHolderAtATime(runLockStress(4, std::chrono::milliseconds(2000), mark,
                                         QFile::encodeName(folder.path()).toStdString(),
                                         "InstallLockStressChild.TakesAndLetsGo"));
}

// One of the processes above, in a run of its own.
TEST(InstallLockStressChild, TakesAndLetsGo) {
    const std::optional<std::string> target = lockStressTarget();
    if (!target)
        GTEST_SKIP() << "a process of FourProcessesNeverHoldTheLockTogether";
    runLockStressChild([path = QFile::decodeName(target->c_str())](const auto& whileHeld) {
        TInstallLock::Refusal refusal = TInstallLock::Refusal::None;
        const std::unique_ptr<TInstallLock> lock = TInstallLock::Take(path, &refusal);
        if (!lock)
            return refusal == TInstallLock::Refusal::Held ? LockTry::Held : LockTry::Failed;
        whileHeld();
        return LockTry::Taken;
    });
}

// A start with or without $XDG_RUNTIME_DIR, or with another one, while an
// installation runs takes the same lock: it finds it held and leaves the
// installation alone, which ends with the new version.
TEST_F(InstallLockTest, EveryEnvironmentTakesTheSameLock) {
    const std::optional<QString> environments[] = {std::nullopt, session.path()};
    for (const std::optional<QString>& environment : environments) {
        SCOPED_TRACE(environment.value_or(QStringLiteral("no $XDG_RUNTIME_DIR")).toStdString());
        expectAStartDuringAMoveLeavesItAlone([&] { setRuntime(environment); },
                                             [&] { setRuntime(runtime.path()); });
        reinstallOldVersion();
    }
}

// The lock an earlier version's installer holds in any of the user's
// runtime folders ($XDG_RUNTIME_DIR, the session's, the program's own in
// /tmp), whatever this start's environment, keeps the start from
// recovering; let go, the start recovers and leaves it in place.
TEST_F(InstallLockTest, AnEarlierVersionsHeldLockKeepsTheStartAway) {
    const struct {
        const char* name;
        QString lockFolder;
        std::optional<QString> environment;
    } cases[] = {
        {"taken with $XDG_RUNTIME_DIR, a start without", session.path(), std::nullopt},
        {"taken without, a start with", tempRuntime.path(), runtime.path()},
        {"both with", runtime.path(), runtime.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray earlier =
            QFile::encodeName(QDir(c.lockFolder).filePath(earlierLockName()));
        const int holder = ::open(earlier.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(holder, 0);
        ASSERT_TRUE(platform::setWholeFileLock(holder, F_WRLCK));
        setRuntime(c.environment);
        const FolderContent before = content();
        TInstallLock::Refusal refusal = TInstallLock::Refusal::None;
        EXPECT_FALSE(RecoverInterruptedInstallations(folder.path(), nullptr, &refusal));
        EXPECT_EQ(refusal, TInstallLock::Refusal::Held);
        EXPECT_EQ(content(), before);
        ::close(holder);
        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path(), nullptr, &refusal));
        EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(earlier)));
        ::unlink(earlier.constData());
        setRuntime(runtime.path());
    }
}

// A lock file that cannot be locked (a file system without such locks) is
// told as that error, not as held by another installation.
TEST_F(InstallLockTest, ALockErrorIsToldAsThatError) {
    platform::setLockErrorForTest(ENOLCK);
    TInstallLock::Refusal refusal = TInstallLock::Refusal::None;
    int error = 0;
    EXPECT_FALSE(TInstallLock::Take(folder.path(), &refusal, &error));
    platform::setLockErrorForTest(0);
    EXPECT_EQ(refusal, TInstallLock::Refusal::Failed);
    EXPECT_EQ(error, ENOLCK);
    EXPECT_TRUE(InstallLockRefusalText(refusal, error)
                    .contains(QString::fromLocal8Bit(std::strerror(ENOLCK))));
}

// A program folder the user may not write is refused as that, not as held
// by another installation; it is left as it is.
TEST_F(InstallLockTest, AFolderTheUserMayNotWriteIsRefusedAsThat) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write every folder: InstallLockOtherUserTest runs it as "
                        "another user";
    const FolderContent before = content();
    ::chmod(QFile::encodeName(folder.path()).constData(), 0555);
    const TInstallResult result = InstallUpdate(request());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.refusal, TInstallRefusal::NotWritable);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("may not write the program folder")))
        << result.failure.toStdString();
    EXPECT_EQ(content(), before);
}

// A folder above the program folder in which others may rename (writable by
// all without the sticky bit) lets them swap the program folder: refused,
// naming that folder.
using InstallLockParentTest = InstallLockOwnParentTest;

TEST_F(InstallLockParentTest, AFolderAboveOthersMayRenameInIsRefused) {
    const QString parent = QDir(parentFolder().path()).canonicalPath();
    const FolderContent before = content();
    // The same on a system without /proc: every folder is judged and named
    // all the same, and the installation runs.
    for (const bool withProc : {true, false}) {
        std::optional<platform::ScopedWithoutProc> noProc;
        if (!withProc)
            noProc.emplace();
        for (const mode_t mode : {01777, 0777}) {
            SCOPED_TRACE(std::to_string(mode) + (withProc ? "" : " without /proc"));
            ::chmod(QFile::encodeName(parent).constData(), mode);
            const TInstallResult result = InstallUpdate(request());
            ::chmod(QFile::encodeName(parent).constData(), 0700);
            if (mode & S_ISVTX) {
                EXPECT_TRUE(result.ok)
                    << "the sticky bit keeps the user's folder: " << result.failure.toStdString();
                EXPECT_EQ(content(), NewVersion);
                EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
                reinstallOldVersion();
                continue;
            }
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.refusal, TInstallRefusal::OpenToOthers);
            EXPECT_EQ(result.refusalFolder, parent) << "the folder that is the reason";
            EXPECT_TRUE(result.failure.contains(parent)) << result.failure.toStdString();
            EXPECT_EQ(content(), before);
        }
    }
}

// Run as root: as another user, root's program folder (mode 0755) is refused
// as one the user may not write, and cannot open the lock file; a runtime
// folder of another user's, with a lock of that user's held at the earlier
// lock's name, or a file in a runtime folder's place keeps no start from
// recovering and no installation from running.
TEST_F(InstallLockOtherUserTest, AnotherUsersFolderOrLockFileIsToldApart) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const UserIds other = *otherUserIds();
    for (const QString& path :
         {folder.path(), QFileInfo(folder.path()).absolutePath(), downloads.path()})
        ::chmod(QFile::encodeName(path).constData(), 0755);
    ::chmod(QFile::encodeName(zip).constData(), 0644);
    const FolderContent before = content();
    const TInstallRequest r = request();
    EXPECT_TRUE(runAsOtherUser([&] {
        const TInstallResult result = InstallUpdate(r);
        return !result.ok && result.refusal == TInstallRefusal::NotOwner &&
               result.failure.contains(QStringLiteral("belongs to user root (0)")) &&
               !result.failure.contains(QStringLiteral("another installation"));
    }));
    EXPECT_EQ(content(), before);

    // The user's lock file cannot be opened by another user.
    {
        const std::unique_ptr<TInstallLock> lock = TInstallLock::Take(folder.path());
        ASSERT_TRUE(lock);
        const QByteArray name = QFile::encodeName(lockPath());
        EXPECT_TRUE(runAsOtherUser([&] {
            return ::open(name.constData(), O_RDONLY) < 0 && errno == EACCES;
        })) << "another user opened the lock file";
    }

    // Another user's folder at a runtime folder's place, holding a file of
    // that user's at the earlier lock's name which that user holds, and a
    // file at the other's place, change nothing.
    const QByteArray foreign = QFile::encodeName(session.path());
    ASSERT_EQ(::chown(foreign.constData(), other.uid, other.gid), 0);
    ::chmod(foreign.constData(), 0777);
    const QByteArray planted = QFile::encodeName(session.filePath(earlierLockName()));
    const StayingAsUser holder(other, [&] {
        const int fd = ::open(planted.constData(), O_RDWR | O_CREAT | O_EXCL, 0666);
        return fd >= 0 && platform::setWholeFileLock(fd, F_WRLCK);
    });
    ASSERT_TRUE(holder.ok());
    ASSERT_TRUE(QDir(tempRuntime.path()).removeRecursively());
    QFile file(tempRuntime.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const std::optional<QString>& environment :
         {std::optional<QString>(), std::optional<QString>(session.path())}) {
        setRuntime(environment);
        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
    }
    setRuntime(runtime.path());
    EXPECT_TRUE(InstallUpdate(r).ok);
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(planted))) << "another user's file is left";
    QFile::remove(tempRuntime.path());
}
