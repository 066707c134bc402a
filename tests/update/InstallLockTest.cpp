#include "FileSystem.h"
#include "InstallTestSupport.h"
#include "OtherUser.h"
#include "QtText.h"
#include "TempProgramFolder.h"
#include "UpdateTestServer.h"

#include <update/FisZip.h>
#include <update/InstallJournal.h>
#include <update/InstallLock.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program folder (inside `parent`) with a program and its LISP file, a
// patch for both, and a runtime folder of the test's own.
class InstallLockTest : public ::testing::Test {
protected:
    explicit InstallLockTest(const QString& parent = QDir::tempPath()) : folder(parent) {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            savedRuntime_ = old;
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()).constData(), 1);
        reinstallOldVersion();
        ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
        zip = downloads.filePath(QStringLiteral("patch_64.zip"));
        QFile file(zip);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(MakeZip({{QStringLiteral("Sorvan"), "new program"},
                            {QStringLiteral("Sorvan.lsp"), "new lisp"}}));
    }
    ~InstallLockTest() override {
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
    // The name the folder's lock has in the runtime folder.
    QString lockPath() const {
        const std::optional<struct stat> status =
            platform::targetStatus(platform::toPath(folder.path()));
        EXPECT_TRUE(status);
        return runtime.filePath(QStringLiteral("update-%1-%2.lock")
                                    .arg(quint64(status->st_dev))
                                    .arg(quint64(status->st_ino)));
    }

    QTemporaryDir runtime;
    TempProgramFolder folder;
    QTemporaryDir downloads;
    QString zip;

private:
    std::optional<std::string> savedRuntime_;
};

using InstallLockOtherUserTest = InstallLockTest;

// The new version installed, the old program kept as its backup.
const FolderContent NewVersion = {{QStringLiteral("Sorvan"), "new program"},
                                  {QStringLiteral("Sorvan.bak"), "old program"},
                                  {QStringLiteral("Sorvan.lsp"), "new lisp"}};

} // namespace

// The folder opened to others while an installation runs (a chmod between
// two of its moves) changes nothing about the lock: a start then finds it
// held and leaves the installation alone, which ends with the new version.
TEST_F(InstallLockTest, AChmodDuringAnInstallationNeverLetsAStartRollItBack) {
    {
        std::optional<bool> startRecovered;
        FolderContent duringStart;
        FolderContent afterStart;
        TInstallRequest r = request();
        r.onStep = [&](const char* step) {
            if (QByteArray(step) != "move" || startRecovered)
                return;
            ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
            duringStart = content();
            startRecovered = RecoverInterruptedInstallations(folder.path());
            afterStart = content();
        };
        const TInstallResult result = InstallUpdate(r);
        ASSERT_TRUE(startRecovered);
        EXPECT_FALSE(*startRecovered) << "the lock was free to the start";
        EXPECT_EQ(afterStart, duringStart) << "the start touched the running installation";
        EXPECT_TRUE(result.ok) << result.failure.toStdString();
        EXPECT_EQ(content(), NewVersion);
    }
}

// What the user left at the lock's name in the runtime folder (a folder with
// a file, a link to a file of the user's, a pipe) is cleared: the start
// recovers and the installation runs, and the link's target stays.
TEST_F(InstallLockTest, NothingAtTheLocksNameKeepsTheStartFromRecovering) {
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim"));
    const QByteArray lock = QFile::encodeName(lockPath());
    const struct {
        const char* name;
        std::function<bool()> plant;
    } cases[] = {
        {"a folder with a file",
         [&] {
             return QDir().mkpath(lockPath()) &&
                    QFile(lockPath() + QStringLiteral("/x")).open(QIODevice::WriteOnly);
         }},
        {"a link to a file", [&] { return QFile::link(victim, lockPath()); }},
        {"a pipe", [&] { return ::mkfifo(lock.constData(), 0600) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile victimFile(victim);
        ASSERT_TRUE(victimFile.open(QIODevice::WriteOnly));
        victimFile.write("victim");
        victimFile.close();
        ASSERT_TRUE(c.plant());
        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
        EXPECT_TRUE(InstallUpdate(request()).ok);
        EXPECT_EQ(content(), NewVersion);
        QFile victimAfter(victim);
        ASSERT_TRUE(victimAfter.open(QIODevice::ReadOnly));
        EXPECT_EQ(victimAfter.readAll(), "victim");
        QDir(lockPath()).removeRecursively();
        QFile::remove(lockPath());
        reinstallOldVersion();
    }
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
    EXPECT_TRUE(result.failure.contains(QStringLiteral("may not write the program folder")))
        << result.failure.toStdString();
    EXPECT_EQ(content(), before);
}

// A folder above the program folder in which others may rename (writable by
// all without the sticky bit) lets them swap the program folder: refused,
// naming that folder.
class InstallLockParentTest : public InstallLockTest {
protected:
    InstallLockParentTest() : InstallLockTest(parentFolder().path()) {}
    static QTemporaryDir& parentFolder() {
        static QTemporaryDir parent;
        return parent;
    }
};

TEST_F(InstallLockParentTest, AFolderAboveOthersMayRenameInIsRefused) {
    const QString parent = QDir(parentFolder().path()).canonicalPath();
    const FolderContent before = content();
    for (const mode_t mode : {01777, 0777}) {
        SCOPED_TRACE(mode);
        ::chmod(QFile::encodeName(parent).constData(), mode);
        const TInstallResult result = InstallUpdate(request());
        ::chmod(QFile::encodeName(parent).constData(), 0700);
        if (mode & S_ISVTX) {
            EXPECT_TRUE(result.ok) << "the sticky bit keeps the user's folder";
            reinstallOldVersion();
            continue;
        }
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.folderOpenToOthers);
        EXPECT_TRUE(result.failure.contains(parent)) << result.failure.toStdString();
        EXPECT_EQ(content(), before);
    }
}

// Run as root: as another user, root's program folder (mode 0755) is refused
// as one the user may not write; a file of another user's at the lock's name
// in a runtime folder others may write keeps no start from recovering a
// folder (that runtime folder is not used).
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
        return !result.ok &&
               result.failure.contains(QStringLiteral("may not write the program folder")) &&
               !result.failure.contains(QStringLiteral("another installation"));
    }));
    EXPECT_EQ(content(), before);

    const QByteArray lock = QFile::encodeName(lockPath());
    const int planted = ::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(planted, 0);
    ::close(planted);
    ASSERT_EQ(::chown(lock.constData(), other.uid, other.gid), 0);
    ::chmod(QFile::encodeName(runtime.path()).constData(), 01777);
    EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    EXPECT_TRUE(QFileInfo::exists(lockPath())) << "another user's file is left";
}
