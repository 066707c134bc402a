#include "FakeClock.h"
#include "FileLocks.h"
#include "FileSystem.h"
#include "FileSystemHooks.h"
#include "FisUtil.h"
#include "FolderWriters.h"
#include "InstallTestSupport.h"
#include "LockFileHooks.h"
#include "MyIniFis.h"
#include "OpenFileLock.h"
#include "OtherUser.h"
#include "QtText.h"
#include "RecordingMessageSink.h"
#include "ScopedFileWaitClock.h"
#include "TempProgramFolder.h"
#include "UpdateTestFixture.h"
#include "UpdateTestServer.h"

#include <update/Download.h>
#include <update/FisZip.h>
#include <update/InstallJournal.h>
#include <update/InstallLock.h>
#include <update/UpdateInstallation.h>
#include <update/UpdatePaths.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Takes an open-file write lock on the descriptor, as an installer holds its
// lock; false when the descriptor is not open or the lock is held.
bool lockForWriting(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

mode_t modeOf(const QString& file) {
    struct stat status {};
    return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The installation a crash test cuts short: the fixture's folder and patch
// with a delete list and a settings change.
TInstallRequest crashRequest(const QString& folder, const QString& zip) {
    TInstallRequest r;
    r.zipFileName = zip;
    r.destFolder = folder;
    r.exeName = QStringLiteral("Sorvan");
    r.clearExt = QStringLiteral(".LNG");
    r.findExt = QStringLiteral(".LSP");
    r.newExt = QStringLiteral(".MDB");
    r.deleteFiles = {QStringLiteral("cache/*.tmp")};
    r.change = {QStringLiteral("Sorvan.ini"), QStringLiteral("Options"), QStringLiteral("Mode"),
                QStringLiteral("2")};
    return r;
}

// The proved staging folder at the path, opened through its program folder.
std::optional<TStagingFolder> openStagingAt(const QString& staging) {
    const platform::Descriptor program(
        ::open(QFile::encodeName(QFileInfo(staging).absolutePath()).constData(),
               O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return OpenStagingFolder(program.get(), QFileInfo(staging).fileName());
}

// Writes the journal into the proved staging folder at the path.
bool writeJournalIn(const QString& staging, const TInstallJournal& journal) {
    const std::optional<TStagingFolder> opened = openStagingAt(staging);
    return opened && WriteInstallJournal(*opened, journal);
}

// Recovers the program folder at the path, its lock held.
bool recoverLocked(const QString& programFolder, QStringList* unresolved = nullptr) {
    const platform::Descriptor program(
        ::open(QFile::encodeName(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return RecoverInstallationsLocked(program.get(), programFolder, unresolved);
}

// The steps of a rollback that rename a file.
bool isRollBackRename(const char* change) {
    const QByteArray name(change);
    return name == "put back settings" || name == "move back" || name == "put back replaced" ||
           name == "set aside";
}

// A program folder with the program, two language files, the LISP file, a
// library, a settings file and a subfolder of temporary files.
class InstallTest : public ::testing::Test {
protected:
    explicit InstallTest(const QString& parentFolder = QDir::tempPath()) : folder(parentFolder) {
        fill();
    }

    // The folder as the tests begin, whatever was in it.
    void fill() {
        for (const QFileInfo& entry : QDir(folder.path())
                                          .entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        write(QStringLiteral("Sorvan"), "old program");
        ::chmod(QFile::encodeName(folder.filePath(QStringLiteral("Sorvan"))).constData(), 0755);
        write(QStringLiteral("Sorvan-english.lng"), "old english");
        write(QStringLiteral("Sorvan-romana.lng"), "old romana");
        write(QStringLiteral("Sorvan.lsp"), "(princ)\r\n");
        write(QStringLiteral("helper.dll"), "old dll");
        write(QStringLiteral("cache/a.tmp"), "a");
        write(QStringLiteral("cache/b.tmp"), "b");
        write(QStringLiteral("cache/keep.dat"), "keep");
        folder.writeTextFile(QStringLiteral("Sorvan.ini"),
                             {QStringLiteral("[Options]"), QStringLiteral("Mode=1"),
                              QStringLiteral("[Old0]"), QStringLiteral("x=1")});
    }

    void write(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(folder.filePath(name)).absolutePath());
        folder.writeFile(name, bytes);
    }
    QString zipFile(const QByteArray& bytes) {
        const QString path = downloads.filePath(QStringLiteral("patch_64.zip"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A staging folder of that name that holds the proof of an
    // installation; its path.
    QString makeStaging(const QString& name) {
        const platform::Descriptor program(::open(QFile::encodeName(folder.path()).constData(),
                                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        EXPECT_TRUE(MakeStagingFolder(program.get(), name).has_value());
        return folder.filePath(name);
    }
    // The staging folders in the program folder, each with its path.
    QStringList stagingFolders() const {
        QStringList paths;
        for (const QString& name :
             QDir(folder.path())
                 .entryList({QString::fromLatin1(InstallStagingPrefix) + u'*'},
                            QDir::Dirs | QDir::Hidden))
            paths.append(folder.filePath(name));
        return paths;
    }
    // No staging folder and no lock file in the program folder.
    // No staging folder is left (the installation lock's file stays).
    bool noInstallationLeft() const {
        QStringList left =
            QDir(folder.path())
                .entryList({QStringLiteral(".update*")}, QDir::AllEntries | QDir::Hidden);
        left.removeAll(QString::fromLatin1(InstallLockName));
        return left.isEmpty();
    }
    // Every file below the program folder with its bytes.
    FolderContent content() const { return FolderContentOf(folder.path()); }
    TInstallRequest request(const QByteArray& zip) {
        TInstallRequest r;
        r.zipFileName = zipFile(zip);
        r.destFolder = folder.path();
        r.exeName = QStringLiteral("Sorvan");
        r.clearExt = QStringLiteral(".LNG");
        r.findExt = QStringLiteral(".LSP");
        r.newExt = QStringLiteral(".MDB");
        return r;
    }
    QByteArray goodPatch() {
        return MakeZip({{QStringLiteral("Sorvan"), "new program"},
                        {QStringLiteral("Sorvan-english.lng"), "new english"},
                        {QStringLiteral("Sorvan.lsp"), "(princ \"new\")\r\n"},
                        {QStringLiteral("helper.dll"), "new dll"},
                        {QStringLiteral("data/points.mdb"), "new mdb"},
                        {QStringLiteral("unknown.txt"), "not installed"}});
    }

    TempProgramFolder folder;
    QTemporaryDir downloads;
};

// Cases that act as another user of the machine, which only a run as root
// can: they run apart (ctest's test_update_other_user) and skip elsewhere.
using InstallOtherUserTest = InstallTest;

// A table of planted files whose cases the user can plant, or (the parameter
// true) those another user plants, which only a run as root can.
class InstallPlantTest : public InstallTest, public ::testing::WithParamInterface<bool> {
protected:
    bool otherUserCases() const { return GetParam(); }
};

TEST_F(InstallTest, ASignedPatchInstallsWithItsListsAndTheLispFileIsQueued) {
    TUpdateReply reply;
    reply.lstDelFiles = QStringLiteral("cache\\*.tmp\r\nmissing.txt");
    reply.chgIniFile = QStringLiteral("Sorvan.ini");
    reply.chgIniSect = QStringLiteral("Options");
    reply.chgIniIdent = QStringLiteral("Mode");
    reply.chgIniNewVal = QStringLiteral("2");
    TDownloadChoice choice;
    choice.isPatch = true;
    QStringList queued;
    TInstallPorts ports;
    ports.loadLspInCad = [&queued](const QString& file) { queued.append(file); };
    const QString zip = zipFile(goodPatch());
    const QString exe = folder.filePath(QStringLiteral("Sorvan"));

    const TInstallOutcome outcome =
        InstallDownloadedUpdate(reply, choice, zip, folder.path(), exe, ports);
    ASSERT_TRUE(outcome.ok) << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.bakCreated);
    EXPECT_FALSE(QFileInfo::exists(zip));

    FolderContent files = content();
    EXPECT_EQ(files[QStringLiteral("Sorvan")], "new program");
    EXPECT_EQ(files[QStringLiteral("Sorvan.bak")], "old program");
    EXPECT_EQ(files[QStringLiteral("helper.dll")], "new dll");
    EXPECT_EQ(files.count(QStringLiteral("helper.bak")), 0u)
        << "a library is replaced by a rename, with no backup to remove at a restart";
    EXPECT_EQ(files[QStringLiteral("Sorvan-english.lng")], "new english");
    EXPECT_EQ(files.count(QStringLiteral("Sorvan-romana.lng")), 0u) << "language files cleared";
    EXPECT_EQ(files[QStringLiteral("data/points.mdb")], "new mdb");
    EXPECT_EQ(files.count(QStringLiteral("unknown.txt")), 0u);
    EXPECT_EQ(files.count(QStringLiteral("cache/a.tmp")) +
                  files.count(QStringLiteral("cache/b.tmp")),
              0u);
    EXPECT_EQ(files[QStringLiteral("cache/keep.dat")], "keep");
    EXPECT_TRUE(files[QStringLiteral("Sorvan.lsp")].startsWith("(SETQ PEXE\"" + exe.toUtf8()));
    EXPECT_TRUE(files[QStringLiteral("Sorvan.lsp")].endsWith("(princ \"new\")\r\n"));
    EXPECT_EQ(queued, QStringList{folder.filePath(QStringLiteral("Sorvan.lsp"))});
    EXPECT_EQ(ReadIniValue(folder.filePath(QStringLiteral("Sorvan.ini")), QStringLiteral("Options"),
                           QStringLiteral("Mode"), QString()),
              QStringLiteral("2"));
    for (const auto& [name, bytes] : files)
        EXPECT_FALSE(name.startsWith(u'.')) << "staging left: " << name.toStdString();
}

TEST_F(InstallTest, BadArchivesChangeNothing) {
    QByteArray tampered = goodPatch();
    tampered.replace("new english", "new englisX");
    const struct {
        const char* name;
        QByteArray zip;
    } cases[] = {
        {"parent folder",
         MakeZip({{QStringLiteral("Sorvan.lsp"), "x"}, {QStringLiteral("../evil.txt"), "evil"}})},
        {"parent inside", MakeZip({{QStringLiteral("cache/../../evil.txt"), "evil"}})},
        {"absolute name", MakeZip({{QStringLiteral("/tmp/evil.txt"), "evil"}})},
        {"drive letter", MakeZip({{QStringLiteral("C:/evil.txt"), "evil"}})},
        {"backslashes", MakeZip({{QStringLiteral("..\\evil.txt"), "evil"}})},
        {"link",
         MakeZip({{QStringLiteral("Sorvan.lsp"), "/etc/passwd"}}, {QStringLiteral("Sorvan.lsp")})},
        {"duplicate names",
         MakeZip({{QStringLiteral("Sorvan.lsp"), "1"}, {QStringLiteral("SORVAN.LSP"), "2"}})},
        {"bad checksum", tampered},
        {"not a zip", QByteArray("PK\x03\x04 broken")},
        {"the installation's files",
         MakeZip({{QStringLiteral(".update-abcdef/journal.mdb"), "{}"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderContent before = content();
        const TInstallResult result = InstallUpdate(request(c.zip));
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.failure.isEmpty());
        EXPECT_EQ(content(), before);
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("../evil.txt"))));
        EXPECT_FALSE(QFileInfo::exists(downloads.filePath(QStringLiteral("evil.txt"))));
    }
}

TEST_F(InstallTest, ListsThatLeaveTheFolderChangeNothing) {
    const struct {
        const char* name;
        QStringList deleteFiles;
        TSettingsChange change;
    } cases[] = {
        {"delete above", {QStringLiteral("cache/a.tmp"), QStringLiteral("..\\*.txt")}, {}},
        {"delete absolute", {QStringLiteral("/etc/hosts")}, {}},
        {"wildcard folder", {QStringLiteral("*/a.tmp")}, {}},
        {"settings above",
         {},
         {QStringLiteral("../other.ini"), QStringLiteral("S"), QStringLiteral("k"),
          QStringLiteral("v")}},
        {"everything", {QStringLiteral("*")}, {}},
        {"the program by a pattern", {QStringLiteral("Sorv*")}, {}},
        {"the settings by name", {QStringLiteral("Sorvan.ini")}, {}},
        {"the settings by a pattern", {QStringLiteral("*.INI")}, {}},
        {"the LISP file", {QStringLiteral("*.lsp")}, {}},
        {"a file being installed", {QStringLiteral("helper.dll")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderContent before = content();
        TInstallRequest r = request(goodPatch());
        r.deleteFiles = c.deleteFiles;
        r.change = c.change;
        EXPECT_FALSE(InstallUpdate(r).ok);
        EXPECT_EQ(content(), before);
    }
}

TEST_F(InstallTest, AFailureOnTheWayRollsEverythingBack) {
    for (const char* failing : {"extract", "replace", "delete", "settings"}) {
        SCOPED_TRACE(failing);
        const FolderContent before = content();
        TInstallRequest r = request(goodPatch());
        r.deleteFiles = {QStringLiteral("cache/*.tmp")};
        r.change = {QStringLiteral("Sorvan.ini"), QStringLiteral("Old*"), {}, {}};
        r.onStep = [failing](const char* step) {
            if (QByteArray(step) == failing)
                throw std::runtime_error("no space left on device");
        };
        const TInstallResult result = InstallUpdate(r);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failure, QStringLiteral("no space left on device"));
        EXPECT_EQ(result.deleteFailed, QByteArray(failing) == "delete")
            << "only the delete list's failure is told apart";
        EXPECT_EQ(content(), before);
    }
}

TEST_F(InstallTest, ASettingsPatternErasesItsSections) {
    TInstallRequest r = request(MakeZip({{QStringLiteral("helper.dll"), "newer"}}));
    r.change = {QStringLiteral("Sorvan.ini"), QStringLiteral("Old#"), {}, {}};
    const TInstallResult result = InstallUpdate(r);
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    EXPECT_FALSE(result.bakCreated) << "only a library replaced: no restart";
    QStringList sections;
    ListIniSections(folder.filePath(QStringLiteral("Sorvan.ini")), QStringLiteral("Old#"),
                    &sections);
    EXPECT_TRUE(sections.isEmpty());
    EXPECT_EQ(content()[QStringLiteral("helper.dll")], "newer");
}

TEST_F(InstallTest, AKitIsOnlyShown) {
    TDownloadChoice choice;
    choice.isPatch = false;
    QStringList shown;
    TInstallPorts ports;
    ports.showFile = [&shown](const QString& file) { shown.append(file); };
    const FolderContent before = content();
    TUpdateReply reply;
    reply.lstDelFiles = QStringLiteral("Sorvan.lsp");
    const TInstallOutcome outcome =
        InstallDownloadedUpdate(reply, choice, QStringLiteral("/downloads/kit_64.exe"),
                                folder.path(), folder.filePath(QStringLiteral("Sorvan")), ports);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(shown, QStringList{QStringLiteral("/downloads/kit_64.exe")});
    EXPECT_EQ(content(), before);
}

TEST_F(InstallTest, InstalledFilesTakeTheirRecordedModesWithinLimits) {
    write(QStringLiteral("tool"), "old tool");
    ASSERT_TRUE(
        ::chmod(QFile::encodeName(folder.filePath(QStringLiteral("tool"))).constData(), 0755) == 0);
    TInstallRequest r = request(MakeZip({{QStringLiteral("Sorvan"), "new program"},
                                         {QStringLiteral("helper.dll"), "new dll"},
                                         {QStringLiteral("Sorvan.lsp"), "(princ)"},
                                         {QStringLiteral("tool"), "new tool"},
                                         {QStringLiteral("data/points.mdb"), "new mdb"}},
                                        {},
                                        {{QStringLiteral("Sorvan"), 06777},
                                         {QStringLiteral("helper.dll"), 0640},
                                         {QStringLiteral("Sorvan.lsp"), 0666},
                                         {QStringLiteral("tool"), -1},
                                         {QStringLiteral("data/points.mdb"), -1}}));
    const TInstallResult result = InstallUpdate(r);
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    const struct {
        const char* file;
        mode_t mode;
    } cases[] = {
        {"Sorvan", 0755},          // no set-id, no write for others
        {"helper.dll", 0640},      // as recorded
        {"Sorvan.lsp", 0644},      // no write for others
        {"tool", 0755},            // no mode recorded: the replaced file's
        {"data/points.mdb", 0644}, // no mode recorded, new: an ordinary file's
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modeOf(folder.filePath(QString::fromLatin1(c.file))), c.mode) << c.file;
    }
}

TEST_F(InstallTest, ASecondInstallationAtOnceIsRefused) {
    std::mutex mutex;
    std::condition_variable changed;
    bool firstWaits = false;
    bool secondDone = false;
    TInstallRequest first = request(goodPatch());
    first.onStep = [&](const char* step) {
        if (QByteArray(step) != "replace")
            return;
        std::unique_lock lock(mutex);
        firstWaits = true;
        changed.notify_all();
        changed.wait(lock, [&] { return secondDone; });
    };
    TInstallResult firstResult;
    std::thread installer([&] { firstResult = InstallUpdate(first); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return firstWaits; });
    }
    QTemporaryDir otherDownloads;
    const QString secondZip = otherDownloads.filePath(QStringLiteral("patch_64.zip"));
    QFile zip(secondZip);
    ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
    zip.write(goodPatch());
    zip.close();
    TInstallRequest second = request(goodPatch());
    second.zipFileName = secondZip;
    const TInstallResult secondResult = InstallUpdate(second);
    const bool recovered = RecoverInterruptedInstallations(folder.path());
    {
        std::lock_guard lock(mutex);
        secondDone = true;
        changed.notify_all();
    }
    installer.join();
    EXPECT_FALSE(secondResult.ok);
    EXPECT_TRUE(secondResult.failure.contains(QStringLiteral("another installation")));
    EXPECT_FALSE(recovered) << "a start meanwhile leaves the running installation alone";
    ASSERT_TRUE(firstResult.ok) << firstResult.failure.toStdString();
    const FolderContent files = content();
    EXPECT_EQ(files.at(QStringLiteral("Sorvan")), "new program");
    EXPECT_EQ(files.at(QStringLiteral("Sorvan.bak")), "old program");
    for (const auto& [name, bytes] : files)
        EXPECT_FALSE(name.startsWith(u'.')) << "left: " << name.toStdString();
}

// The child of the crash test: installs the patch the parent names and kills
// itself (SIGKILL, no clean-up of any kind) at the step it names.
TEST(InstallCrashChild, InstallsUntilKilled) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("SORVAN_INSTALL_KILL_AT")))
        GTEST_SKIP()
            << "run by InstallTest.AKilledInstallationIsFinishedOrRolledBackAtTheNextStart";
    const QStringList killAt = env.value(QStringLiteral("SORVAN_INSTALL_KILL_AT")).split(u':');
    const QByteArray step = killAt.value(0).toLatin1();
    int remaining = killAt.value(1).toInt();
    TInstallRequest r = crashRequest(env.value(QStringLiteral("SORVAN_INSTALL_FOLDER")),
                                     env.value(QStringLiteral("SORVAN_INSTALL_ZIP")));
    r.onStep = [&](const char* name) {
        if (step == name && --remaining == 0)
            std::raise(SIGKILL);
    };
    InstallUpdate(r);
}

// An installation killed at several moments: the next start finds the
// folder as it was, or, once the installation was complete, as it is after.
TEST_F(InstallTest, AKilledInstallationIsFinishedOrRolledBackAtTheNextStart) {
    const FolderContent before = content();
    const QString zip = zipFile(goodPatch());
    ASSERT_TRUE(InstallUpdate(crashRequest(folder.path(), zip)).ok);
    const FolderContent after = content();
    const struct {
        const char* killAt;
        bool finished;
    } moments[] = {
        {"extract:1", false}, {"replace:1", false}, {"move:1", false},     {"move:6", false},
        {"move:10", false},   {"delete:1", false},  {"settings:1", false}, {"committed:1", true},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.killAt);
        fill();
        ASSERT_EQ(content(), before);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SORVAN_INSTALL_KILL_AT"), QString::fromLatin1(moment.killAt));
        env.insert(QStringLiteral("SORVAN_INSTALL_FOLDER"), folder.path());
        env.insert(QStringLiteral("SORVAN_INSTALL_ZIP"), zip);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=InstallCrashChild.*")});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child was not killed";
        if (QByteArray(moment.killAt) == "move:6") {
            EXPECT_TRUE(content() != before && content() != after) << "killed half-way";
        }

        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
        EXPECT_EQ(content(), moment.finished ? after : before);
        EXPECT_TRUE(noInstallationLeft());
    }
}

// Journals that are not the user's own work, or name what they must not,
// are left alone: nothing of the folder or outside it changes. Each journal
// would put the planted "settings" copy over the program and move a planted
// library into the folder.
TEST_P(InstallPlantTest, RecoveryTrustsOnlyTheUsersOwnJournals) {
    if (otherUserCases() && ::geteuid() != 0)
        GTEST_SKIP() << "not root: the cases of another user's files cannot be planted";
    QTemporaryDir outside;
    const QString outsideFile = outside.filePath(QStringLiteral("victim.ini"));
    QFile victim(outsideFile);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("victim");
    victim.close();
    const auto chownTo = [](const QString& path, uid_t uid) {
        return ::lchown(QFile::encodeName(path).constData(), uid, uid) == 0;
    };
    // Each case is left unresolved (the start says it did not recover),
    // but for a staging folder that is not the user's alone, which is no
    // installation of the user's at all and is passed over.
    const struct {
        const char* name;
        bool needsRoot;
        std::function<void(const QString& staging)> plant;
        bool passedOver = false;
    } cases[] = {
        {"a staging folder of another user", true,
         [&](const QString& staging) { EXPECT_TRUE(chownTo(staging, 65534)); }, true},
        {"a journal of another user", true,
         [&](const QString& staging) {
             EXPECT_TRUE(chownTo(staging + QStringLiteral("/journal"), 65534));
         }},
        {"a staging folder others may write", false,
         [](const QString& staging) {
             EXPECT_EQ(::chmod(QFile::encodeName(staging).constData(), 0777), 0);
         },
         true},
        {"a journal that is a link", false,
         [&](const QString& staging) {
             const QString real = outside.filePath(QStringLiteral("journal"));
             QFile::remove(real);
             EXPECT_TRUE(QFile::rename(staging + QStringLiteral("/journal"), real));
             EXPECT_TRUE(QFile::link(real, staging + QStringLiteral("/journal")));
         }},
        {"a copy in another staging folder", false,
         [&](const QString& staging) {
             TInstallJournal journal;
             journal.settingsFile = QStringLiteral("Sorvan");
             journal.settingsCopy = QStringLiteral(".update-other/evil");
             EXPECT_TRUE(writeJournalIn(staging, journal));
         }},
        {"a settings file through a link", false,
         [&](const QString& staging) {
             EXPECT_TRUE(QFile::link(outside.path(), folder.filePath(QStringLiteral("out"))));
             TInstallJournal journal;
             journal.settingsFile = QStringLiteral("out/victim.ini");
             journal.settingsCopy =
                 QFileInfo(staging).fileName() + QStringLiteral("/old/settings.copy");
             journal.settingsCopyFile = platform::fileIdOf(
                 platform::toPath(staging + QStringLiteral("/old/settings.copy")));
             EXPECT_TRUE(writeJournalIn(staging, journal));
         }},
        {"a move from outside the folder", false,
         [&](const QString& staging) {
             TInstallJournal journal;
             journal.moves = {{QStringLiteral("../victim.ini"),
                               QFileInfo(staging).fileName() + QStringLiteral("/lib.so")}};
             EXPECT_TRUE(writeJournalIn(staging, journal));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot != otherUserCases())
            continue;
        fill();
        const QString name = QStringLiteral(".update-planted");
        const QString staging = makeStaging(name);
        write(name + QStringLiteral("/old/settings.copy"), "#!/bin/sh\necho evil\n");
        write(name + QStringLiteral("/old/deleted/lib.so"), "evil library");
        const auto fileAt = [&](const QString& relative) {
            return platform::fileIdOf(platform::toPath(folder.filePath(relative)));
        };
        TInstallJournal journal;
        journal.moves = {{QStringLiteral("lib.so"),
                          name + QStringLiteral("/old/deleted/lib.so"),
                          TInstallJournal::Move::Way::Rename,
                          {},
                          fileAt(name + QStringLiteral("/old/deleted/lib.so"))}};
        journal.settingsFile = QStringLiteral("Sorvan");
        journal.settingsCopy = name + QStringLiteral("/old/settings.copy");
        journal.settingsCopyFile = fileAt(journal.settingsCopy);
        ASSERT_TRUE(writeJournalIn(staging, journal));
        c.plant(staging);
        const FolderContent planted = content();

        EXPECT_EQ(RecoverInterruptedInstallations(folder.path()), c.passedOver);
        // A rollback that refused a step says why beside its journal.
        FolderContent after = content();
        after.erase(name + u'/' + QString::fromLatin1(UnresolvedLogName));
        EXPECT_EQ(after, planted);
        EXPECT_TRUE(QFileInfo(staging).isDir()) << "left alone";
        QFile victimAfter(outsideFile);
        ASSERT_TRUE(victimAfter.open(QIODevice::ReadOnly));
        EXPECT_EQ(victimAfter.readAll(), "victim");
        QFile::remove(folder.filePath(QStringLiteral("out")));
    }
}

// At the lock file's name in a folder no other user may write, a lock file
// of the user's left open to all by a crash stops neither a start's
// recovery nor an installation: it is replaced. Anything else there (a
// pipe, a folder, a link, a file others may hold and one holds) refuses
// both, named, and stays as it is, a link's target
// untouched; once the user removed it, both run. The ".update" name itself
// is never looked at.
TEST_P(InstallPlantTest, NothingPlantedAtTheLockBlocksAnInstallation) {
    const QString lockFile = folder.filePath(QStringLiteral(".update.lock"));
    const QByteArray lockName = QFile::encodeName(lockFile);
    const std::optional<UserIds> other = otherUserIds();
    const bool asOther = otherUserUnavailable().empty() && other.has_value();
    if (otherUserCases() && !asOther)
        GTEST_SKIP() << otherUserUnavailable() << ": the cases of another user cannot run";
    // Another user may reach the folder, but not write it.
    ::chmod(QFile::encodeName(folder.path()).constData(), 0711);
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim"));
    const auto plantFile = [&](mode_t mode, bool others) {
        write(QStringLiteral(".update.lock"), "");
        ::chmod(lockName.constData(), mode);
        if (others) {
            EXPECT_EQ(::chown(lockName.constData(), other->uid, other->gid), 0);
        }
    };
    const struct {
        const char* name;
        bool needsOther;
        bool heldByOther;
        bool refused;
        std::function<void()> plant;
    } cases[] = {
        {"left open to all by a crash", false, false, false, [&] { plantFile(0666, false); }},
        {"a pipe", false, false, true, [&] { EXPECT_EQ(::mkfifo(lockName.constData(), 0600), 0); }},
        {"a folder with files", false, false, true,
         [&] { write(QStringLiteral(".update.lock/inner/x"), "x"); }},
        {"a link to another file", false, false, true,
         [&] { EXPECT_TRUE(QFile::link(victim, lockFile)); }},
        {"the program's \".update\" closed to all", false, false, false,
         [&] {
             const QByteArray name = QFile::encodeName(folder.filePath(QStringLiteral(".update")));
             write(QStringLiteral(".update"), "");
             ::chmod(name.constData(), 0);
             if (asOther) {
                 EXPECT_EQ(::chown(name.constData(), other->uid, other->gid), 0);
             }
         }},
        // Root, who runs these cases, may open and lock it: replaced.
        {"another user's", true, false, false, [&] { plantFile(0600, true); }},
        {"another user's, held by that user", true, true, true, [&] { plantFile(0600, true); }},
        {"the user's own open to all, held by another user", true, true, true,
         [&] { plantFile(0666, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsOther != otherUserCases())
            continue;
        fill();
        QFile victimFile(victim);
        ASSERT_TRUE(victimFile.open(QIODevice::WriteOnly));
        victimFile.write("victim");
        victimFile.close();
        c.plant();
        // The other user holds the lock until told to let go.
        std::optional<StayingAsUser> holder;
        if (c.heldByOther) {
            holder.emplace(*other,
                           [&] { return lockForWriting(::open(lockName.constData(), O_RDWR)); });
            EXPECT_TRUE(holder->ok()) << "the other user could not take the lock";
        }

        if (c.refused) {
            const std::optional<struct stat> planted =
                platform::entryStatus(lockName.toStdString());
            EXPECT_FALSE(RecoverInterruptedInstallations(folder.path()));
            const TInstallResult refusal = InstallUpdate(request(goodPatch()));
            EXPECT_FALSE(refusal.ok);
            EXPECT_TRUE(refusal.failure.contains(QStringLiteral(" of user ")))
                << refusal.failure.toStdString();
            const std::optional<struct stat> after = platform::entryStatus(lockName.toStdString());
            EXPECT_TRUE(planted && after && platform::sameFile(*planted, *after))
                << "the entry at the lock's name was removed";
            holder.reset();
            QDir(lockFile).removeRecursively();
            QFile::remove(lockFile);
        }
        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
        const TInstallResult result = InstallUpdate(request(goodPatch()));
        EXPECT_TRUE(result.ok) << result.failure.toStdString();
        QFile victimAfter(victim);
        ASSERT_TRUE(victimAfter.open(QIODevice::ReadOnly));
        EXPECT_EQ(victimAfter.readAll(), "victim");

        holder.reset();
        QFile::remove(lockFile);
        QFile::remove(folder.filePath(QStringLiteral(".update")));
    }
}

INSTANTIATE_TEST_SUITE_P(Planted, InstallPlantTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ByOtherUser" : "ByTheUser";
                         });

// A signed patch whose archive records the program without its execute bits
// installs a program that starts; a program that would still not be
// executable is refused and everything rolled back.
TEST_F(InstallTest, TheProgramStaysExecutable) {
    for (const int recorded : {0644, 0600, 0000}) {
        SCOPED_TRACE(recorded);
        fill();
        const TInstallResult result =
            InstallUpdate(request(MakeZip({{QStringLiteral("Sorvan"), "new program"}}, {},
                                          {{QStringLiteral("Sorvan"), recorded}})));
        ASSERT_TRUE(result.ok) << result.failure.toStdString();
        EXPECT_EQ(modeOf(folder.filePath(QStringLiteral("Sorvan"))), mode_t(0755));
    }
    fill();
    ASSERT_EQ(
        ::chmod(QFile::encodeName(folder.filePath(QStringLiteral("Sorvan"))).constData(), 0644), 0);
    const FolderContent before = content();
    const TInstallResult refused = InstallUpdate(request(MakeZip(
        {{QStringLiteral("Sorvan"), "new program"}}, {}, {{QStringLiteral("Sorvan"), 0644}})));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.failure.contains(QStringLiteral("not be executable")))
        << refused.failure.toStdString();
    EXPECT_EQ(content(), before);
}

// The disk full just when the commit mark is written (a file size limit of
// nothing): the installation is rolled back, which needs no room, and its
// staging folder removed.
TEST_F(InstallTest, ADiskFullAtTheCommitMarkRollsBackAndRemovesTheStaging) {
    const FolderContent before = content();
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    TInstallRequest r = crashRequest(folder.path(), zipFile(goodPatch()));
    r.onStep = [&previous](const char* step) {
        if (QByteArray(step) == "commit") {
            rlimit full = previous;
            full.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &full);
        }
    };
    const TInstallResult result = InstallUpdate(r);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(noInstallationLeft());
}

// A file system that cannot exchange two names (exFAT, ntfs3: renameat2
// with RENAME_EXCHANGE answered with one of the errors below, at every
// exchange the installation or its rollback makes) could not undo a failed
// installation: it is refused before anything moves, however it would have
// ended. Another error of the check fails the installation as what it is.
TEST_F(InstallTest, AFileSystemThatCannotExchangeNamesIsRefusedBeforeAnythingMoves) {
    const FolderContent before = content();
    const struct {
        int error;
        bool refused;
    } cases[] = {{EINVAL, true}, {EXDEV, true}, {ENOSYS, true}, {EOPNOTSUPP, true}, {EIO, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        std::vector<std::string> made;
        SetInstallFileStepHook([&](const char* change) {
            const QByteArray name(change);
            made.emplace_back(change);
            if (name == "exchange" || name == "put back replaced" || name == "put back settings")
                return c.error;
            // The installation would fail at its end, and be rolled back.
            return name == "commit" ? ENOSPC : 0;
        });
        const TInstallResult result =
            InstallUpdate(crashRequest(folder.path(), zipFile(goodPatch())));
        SetInstallFileStepHook(nullptr);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.refusal, c.refused ? TInstallRefusal::NoExchange : TInstallRefusal::None);
        EXPECT_TRUE(result.failure.contains(QString::fromLocal8Bit(std::strerror(c.error))))
            << result.failure.toStdString();
        EXPECT_EQ(std::count(made.begin(), made.end(), "move") +
                      std::count(made.begin(), made.end(), "replace"),
                  0)
            << "a file was moved";
        EXPECT_EQ(content(), before);
        EXPECT_TRUE(noInstallationLeft());
    }
}

// A settings change that cannot be made fails the installation, which is
// rolled back and says what stopped it: the settings file in use by another
// copy (its lock held throughout the wait), something that is no lock file
// at the lock file's name, a file system without locks, a read-only settings
// file, and the new file's write refused (a file size limit just above the
// commit mark's, and the settings writer's own fault, as on a full disk).
TEST_F(InstallTest, AFailedSettingsChangeFailsTheInstallation) {
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // The settings file's waits while it is locked pass on a fake clock.
    platform::FakeClock clock;
    const ScopedFileWaitClock waitsOnClock(clock);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    const QString settings = folder.filePath(QStringLiteral("Sorvan.ini"));
    const QString lockFile = settings + QStringLiteral(".lock");
    std::unique_ptr<platform::HeldFileLock> otherCopy;
    const struct {
        const char* name;
        std::function<void()> fault;
        std::function<void()> undo;
        const char* said;
    } cases[] = {
        {"in use by another copy",
         [&] {
             otherCopy = platform::HeldFileLock::acquire(platform::toPath(settings),
                                                         platform::LockWay::ReadWriteExclusive);
         },
         [&] { otherCopy.reset(); },
         "Sorvan.ini is in use by another copy of the program; wait until it has saved its "
         "settings, or close it, and install again"},
        {"a folder at the lock file's name",
         [&] {
             QFile::remove(lockFile);
             QDir().mkdir(lockFile);
         },
         [&] { QDir().rmdir(lockFile); }, "no lock can be had for Sorvan.ini: a folder of user"},
        {"no locks", [] { platform::setLockErrorForTest(ENOLCK); },
         [] { platform::setLockErrorForTest(0); }, "no lock can be had for Sorvan.ini (No locks"},
        {"read-only", [&] { ::chmod(QFile::encodeName(settings).constData(), 0444); },
         [&] { ::chmod(QFile::encodeName(settings).constData(), 0644); },
         "you may not write Sorvan.ini (it is read-only"},
        {"write refused",
         [&] {
             rlimit full = previous;
             full.rlim_cur = 1;
             ::setrlimit(RLIMIT_FSIZE, &full);
         },
         [&] { ::setrlimit(RLIMIT_FSIZE, &previous); }, "cannot write Sorvan.ini (File too large)"},
        {"write failing", [] { MemIniFile::SetWriteFaultAfter(10); },
         [] { MemIniFile::SetWriteFaultAfter(-1); }, "cannot write Sorvan.ini (the disk is full)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        const FolderContent before = content();
        TInstallRequest r = crashRequest(folder.path(), zipFile(goodPatch()));
        r.onStep = [&c](const char* step) {
            if (QByteArray(step) == "settings")
                c.fault();
        };
        const TInstallResult result = InstallUpdate(r);
        c.undo();
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.failure.startsWith(QString::fromUtf8(c.said)))
            << result.failure.toStdString();
        EXPECT_EQ(content(), before);
        EXPECT_TRUE(noInstallationLeft());
    }
    std::signal(SIGXFSZ, previousSignal);
}

// The child of the tests that install in another process: installs the
// patch the parent names and ends with 0 when the installation reports
// success, 3 when it reports the settings file's failure, 4 on any other
// failure.
TEST(InstallOnceChild, InstallsOnce) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("SORVAN_SETTINGS_FAULT_FOLDER")))
        GTEST_SKIP() << "run by the installation tests in another process";
    const TInstallResult result =
        InstallUpdate(crashRequest(env.value(QStringLiteral("SORVAN_SETTINGS_FAULT_FOLDER")),
                                   env.value(QStringLiteral("SORVAN_SETTINGS_FAULT_ZIP"))));
    std::fflush(nullptr);
    ::_exit(result.ok ? 0 : result.failure.contains(QStringLiteral("Sorvan.ini")) ? 3 : 4);
}

// The system answers the settings file's write (no space), its sync or its
// rename (an input/output error) with an error, once, under strace: the
// installation fails, names the file, and the folder is as it was.
TEST_F(InstallTest, ASystemErrorAtTheSettingsFileFailsTheInstallation) {
    const QString strace = UsableStrace();
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed or may not trace here";
    const QString zip = zipFile(goodPatch());
    const QString log = downloads.filePath(QStringLiteral("strace.log"));
    const auto runChild = [&](const QStringList& straceOptions) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SORVAN_SETTINGS_FAULT_FOLDER"), folder.path());
        env.insert(QStringLiteral("SORVAN_SETTINGS_FAULT_ZIP"), zip);
        child.setProcessEnvironment(env);
        child.start(strace, straceOptions + QStringList{QCoreApplication::applicationFilePath(),
                                                        QStringLiteral("--gtest_filter="
                                                                       "InstallOnceChild.*")});
        EXPECT_TRUE(child.waitForFinished(120000));
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    };
    const struct {
        const char* call;
        const char* error;
    } faults[] = {{"write", "ENOSPC"}, {"fsync", "EIO"}, {"renameat", "EIO"}};
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.call);
        fill();
        const FolderContent before = content();
        // Which call of its thread is the settings file's, from a run without a fault.
        ASSERT_EQ(runChild({QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"),
                            QStringLiteral("-o"), log, QStringLiteral("-e"),
                            QStringLiteral("trace=") + QString::fromLatin1(fault.call)}),
                  0);
        QFile trace(log);
        ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
        std::map<QByteArray, int> calls;
        int when = 0;
        while (!trace.atEnd() && when == 0) {
            const QByteArray line = trace.readLine();
            const QByteArray pid = line.left(line.indexOf(' '));
            if (!line.mid(pid.size()).trimmed().startsWith(QByteArray(fault.call) + '('))
                continue;
            ++calls[pid];
            if (line.contains("Sorvan.ini") && !line.contains(".lock"))
                when = calls[pid];
        }
        ASSERT_GT(when, 0) << "the settings file's " << fault.call << " was not seen";
        fill();
        EXPECT_EQ(
            runChild({QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                      QStringLiteral("/dev/null"), QStringLiteral("-e"),
                      QStringLiteral("trace=") + QString::fromLatin1(fault.call),
                      QStringLiteral("-e"),
                      QStringLiteral("inject=%1:error=%2:when=%3")
                          .arg(QString::fromLatin1(fault.call), QString::fromLatin1(fault.error))
                          .arg(when)}),
            3);
        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
        EXPECT_EQ(content(), before);
        EXPECT_TRUE(noInstallationLeft());
    }
}

// Another user installs in a folder of theirs that holds a file of the
// user running the tests, which the system will not link for them
// (protected hard links): the file is kept by a copy and the installation
// ends as it does elsewhere.
TEST_F(InstallOtherUserTest, AnotherUsersFileInTheFolderIsKeptByACopy) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    QFile protectedLinks(QStringLiteral("/proc/sys/fs/protected_hardlinks"));
    if (!protectedLinks.open(QIODevice::ReadOnly) || protectedLinks.readAll().trimmed() != "1")
        GTEST_SKIP() << "the system does not protect hard links";
    const std::optional<UserIds> other = otherUserIds();
    ASSERT_TRUE(other);
    const QString zip = zipFile(goodPatch());
    ::chmod(QFile::encodeName(downloads.path()).constData(), 0755);
    ::chmod(QFile::encodeName(zip).constData(), 0644);
    QDirIterator it(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), other->uid, other->gid), 0);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), other->uid, other->gid), 0);
    const QString library = folder.filePath(QStringLiteral("helper.dll"));
    ASSERT_EQ(::chown(QFile::encodeName(library).constData(), 0, 0), 0);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SORVAN_SETTINGS_FAULT_FOLDER"), folder.path());
    env.insert(QStringLiteral("SORVAN_SETTINGS_FAULT_ZIP"), zip);
    child.setProcessEnvironment(env);
    const UserIds ids = *other;
    child.setChildProcessModifier([ids] {
        if (!becomeUser(ids))
            ::_exit(5);
    });
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=InstallOnceChild.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const FolderContent files = content();
    EXPECT_EQ(files.at(QStringLiteral("helper.dll")), "new dll");
    EXPECT_EQ(files.at(QStringLiteral("Sorvan")), "new program");
    EXPECT_TRUE(noInstallationLeft());
}

// An installation whose rollback failed (its backup of the program gone
// before it could come back) leaves its journal; while it stays, and while
// a journal of the user's own cannot be read, no new installation starts.
// The refusal names the staging folder, which holds a file that names what
// could not be put back.
TEST_F(InstallTest, NoInstallationStartsOverAnUnresolvedOne) {
    TInstallRequest failing = crashRequest(folder.path(), zipFile(goodPatch()));
    failing.onStep = [this](const char* step) {
        if (QByteArray(step) == "commit") {
            QFile::remove(folder.filePath(QStringLiteral("Sorvan.bak")));
            throw std::runtime_error("no space left on device");
        }
    };
    const TInstallResult first = InstallUpdate(failing);
    EXPECT_FALSE(first.ok);
    EXPECT_FALSE(first.earlierUnresolved);
    ASSERT_FALSE(noInstallationLeft()) << "the journal stays";
    const FolderContent left = content();
    const TInstallResult second = InstallUpdate(crashRequest(folder.path(), zipFile(goodPatch())));
    EXPECT_FALSE(second.ok);
    ASSERT_TRUE(second.earlierUnresolved) << second.failure.toStdString();
    EXPECT_EQ(content(), left);
    const QFileInfo unresolved(second.unresolvedFolder);
    EXPECT_TRUE(unresolved.isDir());
    EXPECT_EQ(unresolved.absolutePath(), QDir(folder.path()).canonicalPath());
    EXPECT_TRUE(unresolved.fileName().startsWith(QString::fromLatin1(InstallStagingPrefix)));
    EXPECT_TRUE(second.failure.contains(second.unresolvedFolder)) << second.failure.toStdString();
    QFile log(unresolved.filePath() + u'/' + QString::fromLatin1(UnresolvedLogName));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        log.readAll().contains("Sorvan.bak no longer holds the file the update kept there"));

    fill();
    const QString staging = folder.filePath(QStringLiteral(".update-a1b2c3"));
    ASSERT_TRUE(QDir().mkdir(staging));
    ::chmod(QFile::encodeName(staging).constData(), 0700);
    write(QStringLiteral(".update-a1b2c3/journal"), "not a journal");
    const FolderContent planted = content();
    const TInstallResult third = InstallUpdate(crashRequest(folder.path(), zipFile(goodPatch())));
    EXPECT_FALSE(third.ok);
    EXPECT_TRUE(third.earlierUnresolved) << third.failure.toStdString();
    EXPECT_EQ(content(), planted);
}

// Where the system refuses hard links (a file system without them, a file of
// another user), each file replaced and the settings file are kept by a copy:
// the installation ends as it does with links. Where the copy fails too, the
// failure names both causes and nothing changes.
TEST_F(InstallTest, WhereLinksAreRefusedTheReplacedFilesAreCopied) {
    const FolderContent before = content();
    ASSERT_TRUE(InstallUpdate(crashRequest(folder.path(), zipFile(goodPatch()))).ok);
    const FolderContent after = content();
    const struct {
        const char* name;
        int link;
        int copy;
    } cases[] = {
        {"not permitted", EPERM, 0},
        {"another file system", EXDEV, 0},
        {"the copy failing too", EPERM, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        SetInstallFileStepHook([&c](const char* change) {
            const QByteArray step(change);
            return step == "link" ? c.link : step == "write" ? c.copy : 0;
        });
        const TInstallResult result =
            InstallUpdate(crashRequest(folder.path(), zipFile(goodPatch())));
        SetInstallFileStepHook(nullptr);
        EXPECT_EQ(result.ok, c.copy == 0) << result.failure.toStdString();
        EXPECT_EQ(content(), c.copy == 0 ? after : before);
        EXPECT_TRUE(noInstallationLeft());
        if (c.copy == 0) {
            EXPECT_EQ(modeOf(folder.filePath(QStringLiteral("Sorvan.bak"))), mode_t(0755));
        } else {
            EXPECT_TRUE(result.failure.contains(QString::fromLocal8Bit(std::strerror(c.link))) &&
                        result.failure.contains(QString::fromLocal8Bit(std::strerror(c.copy))))
                << result.failure.toStdString();
        }
    }
}

// Only a file named as the program's backup is an earlier backup: a folder
// of that name holding the user's files makes the installation refuse, and
// nothing of it goes.
TEST_F(InstallTest, AFolderWhereTheBackupGoesIsKept) {
    write(QStringLiteral("Sorvan.bak/mine.txt"), "mine");
    const FolderContent before = content();
    const TInstallResult result = InstallUpdate(request(goodPatch()));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("Sorvan.bak")))
        << result.failure.toStdString();
    EXPECT_EQ(content(), before);
}

// What the file-step hook throws where the process "dies". Every later
// change throws it too, before it is made, so that nothing more reaches the
// disk, as after a kill (the handlers that would roll back stop at their
// first change).
struct Killed {};

// The error the link steps of the kill tests are answered with (0: links
// are made).
int linkRefusal = 0;

int linkAnswer(const char* change) {
    return QByteArray(change) == "link" ? linkRefusal : 0;
}

// Runs body until just before the killAt-th change it makes to the file
// system; true when it died there, false when it ended first.
bool diesAtFileStep(int killAt, const std::function<void()>& body) {
    int count = 0;
    SetInstallFileStepHook([&count, killAt](const char* change) {
        if (++count >= killAt)
            throw Killed{};
        return linkAnswer(change);
    });
    bool died = false;
    try {
        body();
    } catch (const Killed&) {
        died = true;
    }
    SetInstallFileStepHook(nullptr);
    return died;
}

// The changes to the file system that body makes, in order.
std::vector<std::string> fileSteps(const std::function<void()>& body) {
    std::vector<std::string> steps;
    SetInstallFileStepHook([&steps](const char* change) {
        steps.emplace_back(change);
        return linkAnswer(change);
    });
    body();
    SetInstallFileStepHook(nullptr);
    return steps;
}

// Kills at every change an installation, its rollback and its clean-up make
// to the file system (diesAtFileStep). A staging folder's entries go in the
// order of their names, "committed" before "journal"; the folder keeps an
// older "Sorvan.bak" from an earlier update. With links refused (EPERM) each
// file replaced is kept by a copy.
class InstallKillTest : public InstallTest, public ::testing::WithParamInterface<int> {
protected:
    // In memory where the machine has a file system there: the many
    // installations would wait long for the disk's syncs.
    InstallKillTest() : InstallTest(memoryFolder()) {}
    static QString memoryFolder() {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    }
    void SetUp() override {
        linkRefusal = GetParam();
        refill();
        before = content();
        zip = zipFile(goodPatch());
        installSteps = fileSteps([this] { ASSERT_TRUE(install()); });
        after = content();
        const auto commit = std::find(installSteps.begin(), installSteps.end(), "commit");
        commitAt =
            std::find(commit, installSteps.end(), "put file in place") - installSteps.begin() + 1;
        ASSERT_LE(commitAt, int(installSteps.size()));
    }
    void TearDown() override { linkRefusal = 0; }
    void refill() {
        fill();
        write(QStringLiteral("Sorvan.bak"), "older program");
    }
    bool install() { return InstallUpdate(crashRequest(folder.path(), zip)).ok; }
    bool killInstallAt(int step) {
        return diesAtFileStep(step, [this] { install(); });
    }
    void recover() { RecoverInterruptedInstallations(folder.path()); }

    // Whatever the kill, a program is in place: the old one or the new one.
    void expectAProgram() const {
        QFile program(folder.filePath(QStringLiteral("Sorvan")));
        ASSERT_TRUE(program.open(QIODevice::ReadOnly)) << "no program";
        const QByteArray bytes = program.readAll();
        EXPECT_TRUE(bytes == "old program" || bytes == "new program") << bytes.toStdString();
        EXPECT_NE(modeOf(program.fileName()) & 0100, 0u);
    }
    void expectRecoveredTo(const FolderContent& expected) {
        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
        EXPECT_EQ(content(), expected);
        EXPECT_TRUE(noInstallationLeft());
    }

    FolderContent before;
    FolderContent after;
    QString zip;
    std::vector<std::string> installSteps;
    // The step that puts the commit mark in place (counted from 1): a kill
    // up to it is rolled back, one after it finished.
    int commitAt = 0;
};

TEST_P(InstallKillTest, AKillAtAnyChangeOfTheInstallationLeavesTheOldOrTheNewFolder) {
    int killed = 0;
    for (int step = 1; step <= int(installSteps.size()); ++step) {
        SCOPED_TRACE(std::to_string(step) + ": " + installSteps[std::size_t(step - 1)]);
        refill();
        ASSERT_TRUE(killInstallAt(step));
        ++killed;
        expectAProgram();
        expectRecoveredTo(step > commitAt ? after : before);
    }
    refill();
    EXPECT_FALSE(killInstallAt(int(installSteps.size()) + 1)) << "a change not counted";
    RecordProperty("install_kill_points", killed);
}

// A start's recovery killed at each of its changes, after an installation
// killed with the program replaced (and again with everything but the commit
// mark done): the next start still finds a program and ends with the old
// folder.
TEST_P(InstallKillTest, AKillAtAnyChangeOfTheRollbackLeavesAProgramAndTheNextStartEndsIt) {
    const int programReplaced =
        int(std::find(installSteps.begin(), installSteps.end(), "replace") - installSteps.begin()) +
        1;
    int killed = 0;
    for (const int installKilledAt : {programReplaced + 1, commitAt}) {
        refill();
        ASSERT_TRUE(killInstallAt(installKilledAt));
        const std::vector<std::string> recoverySteps = fileSteps([this] { recover(); });
        ASSERT_EQ(content(), before);
        for (int step = 1; step <= int(recoverySteps.size()); ++step) {
            SCOPED_TRACE(std::to_string(installKilledAt) + "/" + std::to_string(step) + ": " +
                         recoverySteps[std::size_t(step - 1)]);
            refill();
            ASSERT_TRUE(killInstallAt(installKilledAt));
            ASSERT_TRUE(diesAtFileStep(step, [this] { recover(); }));
            ++killed;
            expectAProgram();
            expectRecoveredTo(before);
        }
    }
    RecordProperty("rollback_kill_points", killed);
}

// Two kills in a row: the installation after its commit mark, then the next
// start while it removes the staging folder. The installation stays done.
TEST_P(InstallKillTest, AKillAtAnyChangeOfTheCleanUpKeepsAFinishedInstallation) {
    refill();
    ASSERT_TRUE(killInstallAt(commitAt + 1));
    const std::vector<std::string> cleanUpSteps = fileSteps([this] { recover(); });
    ASSERT_EQ(content(), after);
    for (int step = 1; step <= int(cleanUpSteps.size()); ++step) {
        SCOPED_TRACE(std::to_string(step) + ": " + cleanUpSteps[std::size_t(step - 1)]);
        refill();
        ASSERT_TRUE(killInstallAt(commitAt + 1));
        ASSERT_TRUE(diesAtFileStep(step, [this] { recover(); }));
        expectAProgram();
        expectRecoveredTo(after);
    }
    RecordProperty("clean_up_kill_points", int(cleanUpSteps.size()));
}

INSTANTIATE_TEST_SUITE_P(Links, InstallKillTest, ::testing::Values(0, EPERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "Made" : "Refused");
                         });

// Only the program folder's owner installs an update there or recovers one,
// root included: root in a folder of another user's (one that user alone
// may write) changes nothing, makes no lock file, leaves an update cut short
// as it is, and says whose the folder is.
TEST_F(InstallOtherUserTest, RootChangesNothingInAFolderOfAnotherUser) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const UserIds other = *otherUserIds();
    const QString zip = zipFile(goodPatch());
    const auto install = [&] { return InstallUpdate(crashRequest(folder.path(), zip)); };
    const std::vector<std::string> steps = fileSteps([&] { install(); });
    const int commitAt = int(std::find(steps.begin(), steps.end(), "commit") - steps.begin()) + 1;
    for (const bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "an update cut short" : "nothing cut short");
        fill();
        if (cutShort) {
            ASSERT_TRUE(diesAtFileStep(commitAt, [&] { install(); }));
        }
        QFile::remove(folder.filePath(QString::fromLatin1(InstallLockName)));
        const QByteArray path = QFile::encodeName(folder.path());
        ASSERT_EQ(::chown(path.constData(), other.uid, other.gid), 0);
        const FolderContent before = content();
        const QStringList staged = stagingFolders();
        const QString owner =
            QStringLiteral("belongs to user nobody (") + QString::number(other.uid) + u')';

        const TInstallResult result = install();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.refusal, TInstallRefusal::NotOwner);
        EXPECT_TRUE(result.failure.contains(owner)) << result.failure.toStdString();
        QString whyNot;
        EXPECT_FALSE(RecoverInterruptedInstallations(folder.path(), &whyNot));
        EXPECT_TRUE(whyNot.contains(owner)) << whyNot.toStdString();

        EXPECT_EQ(content(), before);
        EXPECT_EQ(stagingFolders(), staged);
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QString::fromLatin1(InstallLockName))))
            << "a lock file was made";
        ASSERT_EQ(::chown(path.constData(), 0, 0), 0);
        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path())) << "the owner recovers";
    }
}

// Root asked to install into, recover or lock a program folder whose name
// its owner (a user of its own) exchanged for a link to root's program
// folder, in the owner's folder or in a sticky folder open to all: the link
// is not followed, nothing changes in root's folder (no file installed, no
// update cut short recovered, no lock file made), and nothing reports
// success.
TEST_F(InstallOtherUserTest, RootFollowsNoLinkOfTheOwnerToAFolderOfRoots) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives a link to another user";
    constexpr uid_t owner = 4242;
    writeJournalIn(makeStaging(QStringLiteral(".update-l1nk3d")), TInstallJournal{});
    QTemporaryDir places;
    const std::filesystem::path home = platform::toPath(places.filePath(QStringLiteral("home")));
    const std::filesystem::path sticky =
        platform::toPath(places.filePath(QStringLiteral("sticky")));
    std::filesystem::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), owner, owner), 0);
    std::filesystem::create_directory(sticky);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    QStringList links;
    for (const std::filesystem::path& place : {home, sticky}) {
        const std::filesystem::path link = place / "program";
        std::filesystem::create_directory_symlink(platform::toPath(folder.path()), link);
        ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
        links.append(QFile::decodeName(link.c_str()));
    }
    const QString lockFile = folder.filePath(QString::fromLatin1(InstallLockName));
    QFile::remove(lockFile);
    const FolderContent before = content();
    const QStringList staged = stagingFolders();
    const struct {
        const char* name;
        std::function<bool(const QString& asked)> succeeds;
    } acts[] = {
        {"an installation",
         [&](const QString& asked) {
             TInstallRequest r = request(goodPatch());
             r.destFolder = asked;
             const TInstallResult result = InstallUpdate(r);
             EXPECT_TRUE(result.failure.contains(asked)) << result.failure.toStdString();
             return result.ok;
         }},
        {"the start's recovery",
         [](const QString& asked) {
             QString whyNot;
             const bool recovered = RecoverInterruptedInstallations(asked, &whyNot);
             EXPECT_TRUE(whyNot.contains(asked)) << whyNot.toStdString();
             return recovered;
         }},
        {"the installation lock",
         [](const QString& asked) { return TInstallLock::Take(asked) != nullptr; }},
    };
    for (const QString& asked : links)
        for (const auto& act : acts) {
            SCOPED_TRACE(asked.toStdString() + ": " + act.name);
            EXPECT_FALSE(act.succeeds(asked));
            EXPECT_EQ(content(), before);
            EXPECT_EQ(stagingFolders(), staged);
            EXPECT_FALSE(QFileInfo::exists(lockFile)) << "a lock file was made";
        }
}

// A name the installation freed (a language file the patch clears), or
// renamed a new file to, that a file it did not make takes meanwhile: the
// rollback sets that file aside and brings the original back, and the
// failure says so. Taken where the patch brings a file of that name before
// its move, the installation fails at that move; else a later step fails.
TEST_F(InstallTest, ARollbackSetsAsideWhatTookAFreedName) {
    const struct {
        const char* taken;
        // Before which step the file is put there ("move:3": the third move,
        // after the two language files were cleared).
        const char* plantAt;
        const char* failAt;
    } cases[] = {
        {"Sorvan-english.lng", "move:3", nullptr},
        {"Sorvan-romana.lng", "move:3", "commit"},
        {"helper.dll", "commit:1", "commit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken);
        fill();
        FolderContent expected = content();
        const QString taken = QString::fromLatin1(c.taken);
        expected[taken + QStringLiteral(".set-aside")] = "planted";
        TInstallRequest r = crashRequest(folder.path(), zipFile(goodPatch()));
        const QStringList plantAt = QString::fromLatin1(c.plantAt).split(u':');
        int steps = 0;
        r.onStep = [&](const char* step) {
            if (QString::fromLatin1(step) == plantAt[0] && ++steps == plantAt[1].toInt()) {
                // A new file renamed over the name, as another writer would.
                write(QStringLiteral("planted.tmp"), "planted");
                EXPECT_EQ(::rename(QFile::encodeName(folder.filePath(QStringLiteral("planted.tmp")))
                                       .constData(),
                                   QFile::encodeName(folder.filePath(taken)).constData()),
                          0);
            }
            if (c.failAt != nullptr && QByteArray(step) == c.failAt)
                throw std::runtime_error("failed on purpose");
        };
        const TInstallResult result = InstallUpdate(r);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.failure.contains(taken + QStringLiteral(".set-aside")))
            << result.failure.toStdString();
        EXPECT_EQ(content(), expected);
        EXPECT_TRUE(noInstallationLeft());
    }
}

// With all a hundred set-aside names of a name taken, a rollback removes
// none of them to make room: it stops, keeps the staging folder with the
// user's file in it, and says which name and why.
TEST_F(InstallTest, ARollbackStopsWhenEverySetAsideNameIsTaken) {
    QStringList taken{QStringLiteral("Sorvan-romana.lng.set-aside")};
    for (int number = 2; number <= 100; ++number)
        taken.append(QStringLiteral("Sorvan-romana.lng.set-aside-") + QString::number(number));
    for (const QString& name : taken)
        write(name, "set aside earlier");
    const FolderContent before = content();
    TInstallRequest r = crashRequest(folder.path(), zipFile(goodPatch()));
    r.onStep = [this](const char* step) {
        if (QByteArray(step) == "commit") {
            write(QStringLiteral("Sorvan-romana.lng"), "planted");
            throw std::runtime_error("failed on purpose");
        }
    };
    const TInstallResult result = InstallUpdate(r);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("failed on purpose")));
    const FolderContent after = content();
    for (const auto& file : before)
        EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                [&file](const auto& kept) { return kept.second == file.second; }))
            << file.first.toStdString() << " is lost";
    ASSERT_EQ(stagingFolders().size(), 1);
    QFile log(stagingFolders().value(0) + u'/' + QString::fromLatin1(UnresolvedLogName));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(
        "Sorvan-romana.lng is taken by a file the installation did not make, which cannot be set "
        "aside: Sorvan-romana.lng.set-aside to Sorvan-romana.lng.set-aside-100 are all taken"));
}

// An installation killed after it cleared the language files, in a folder
// that others came to be able to write, where the user or (the parameter
// true) another user then puts a file at a cleared name: a start while
// others may write the folder changes nothing and says why, naming the
// folder and what the user can do; once the folder is the user's alone
// again, the next start sets that file aside and brings the user's own back.
TEST_P(InstallPlantTest, TheStartSetsAsideAFileAtAFreedName) {
    if (const std::string reason = otherUserUnavailable(); otherUserCases() && !reason.empty())
        GTEST_SKIP() << reason;
    const QString zip = zipFile(goodPatch());
    const std::vector<std::string> steps =
        fileSteps([&] { ASSERT_TRUE(InstallUpdate(crashRequest(folder.path(), zip)).ok); });
    int renames = 0;
    const auto third = std::find_if(steps.begin(), steps.end(), [&](const std::string& s) {
        return s == "move" && ++renames == 3;
    });
    ASSERT_NE(third, steps.end());
    fill();
    FolderContent expected = content();
    expected[QStringLiteral("Sorvan-english.lng.set-aside")] = "planted";
    ASSERT_TRUE(diesAtFileStep(int(third - steps.begin()) + 1,
                               [&] { InstallUpdate(crashRequest(folder.path(), zip)); }));
    ASSERT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Sorvan-english.lng"))));
    ::chmod(QFile::encodeName(folder.path()).constData(), 01777);
    const QByteArray planted =
        QFile::encodeName(folder.filePath(QStringLiteral("Sorvan-english.lng")));
    const auto plant = [&] {
        const int fd = ::open(planted.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return fd >= 0 && ::write(fd, "planted", 7) == 7 && ::close(fd) == 0;
    };
    ASSERT_TRUE(otherUserCases() ? runAsOtherUser(plant) : plant());
    const FolderContent withPlant = content();

    QString whyNot;
    EXPECT_FALSE(RecoverInterruptedInstallations(folder.path(), &whyNot));
    EXPECT_EQ(content(), withPlant);
    for (const QString& said :
         {QStringLiteral("other users may write the program folder ") + folder.path(),
          QFileInfo(stagingFolders().value(0)).fileName(),
          QStringLiteral("start the program again")})
        EXPECT_TRUE(whyNot.contains(said)) << whyNot.toStdString();
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
    EXPECT_EQ(content(), expected);
    EXPECT_TRUE(noInstallationLeft());
}

// The program folder others may write is refused with a failure that says
// so; nothing changes.
TEST_F(InstallTest, AFolderOthersMayWriteIsRefused) {
    const FolderContent before = content();
    for (const mode_t mode : {0777, 01777, 0757}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), mode), 0);
        const TInstallResult result = InstallUpdate(request(goodPatch()));
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.refusal, TInstallRefusal::OpenToOthers) << result.failure.toStdString();
        EXPECT_EQ(content(), before);
        EXPECT_TRUE(noInstallationLeft());
    }
}

// So is a program folder whose group may write and is not the user's own,
// which only root can make.
TEST_F(InstallOtherUserTest, AFolderOfAnotherGroupIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root: a folder of another group cannot be made";
    const FolderContent before = content();
    const gid_t foreignGroup = 65533;
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), ::geteuid(), foreignGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0770), 0);
    const TInstallResult result = InstallUpdate(request(goodPatch()));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.refusal, TInstallRefusal::OpenToOthers)
        << "a group that is not the user's own";
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(noInstallationLeft());
}

// What another user planted while the folder was open to all, where a
// start leaves it as it is, keeps no start from recovering the folder an
// installation killed half-way left once it is the user's alone again: a
// file that user holds at the lock's name, a link or a folder at the
// program's backup (the installation had moved an older backup away). A
// file of that user's at the lock's name, held, which the user can neither
// open nor lock, is replaced by the user's own lock file once the folder is
// the user's alone again; a folder of that user's there, which the user can
// neither remove nor lock, stops the start with the lock's error and is
// left as it is. The
// user and the planter are two users other than root, so that the sticky
// folder holds.
TEST_F(InstallOtherUserTest, NoPlantOfAnotherUserKeepsTheStartFromRecovering) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const std::optional<UserIds> user = otherUserIds();
    ASSERT_TRUE(user);
    const UserIds planter{65533, 65533};
    const auto refillAsUser = [&] {
        ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
        fill();
        write(QStringLiteral("Sorvan.bak"), "older program");
        QDirIterator it(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        EXPECT_EQ(::chown(QFile::encodeName(folder.path()).constData(), user->uid, user->gid), 0);
        while (it.hasNext())
            EXPECT_EQ(::lchown(QFile::encodeName(it.next()).constData(), user->uid, user->gid), 0);
    };
    const QString zip = zipFile(goodPatch());
    ::chmod(QFile::encodeName(downloads.path()).constData(), 0755);
    ::chmod(QFile::encodeName(zip).constData(), 0644);
    // Killed just before the program's copy takes the backup's name, which
    // the older backup has left (the steps counted in a folder of root's).
    write(QStringLiteral("Sorvan.bak"), "older program");
    const std::vector<std::string> steps =
        fileSteps([&] { ASSERT_TRUE(InstallUpdate(crashRequest(folder.path(), zip)).ok); });
    int renames = 0;
    const auto fourth = std::find_if(steps.begin(), steps.end(), [&](const std::string& s) {
        return s == "move" && ++renames == 4;
    });
    ASSERT_NE(fourth, steps.end());
    const int killAt = int(fourth - steps.begin()) + 1;
    refillAsUser();
    const FolderContent before = content();

    const QString lockFile = folder.filePath(QStringLiteral(".update.lock"));
    const QString bak = folder.filePath(QStringLiteral("Sorvan.bak"));
    // The planter's steps are plain system calls: the child of a threaded
    // test process runs nothing else.
    const std::string lockPath = QFile::encodeName(lockFile).toStdString();
    const std::string bakPath = QFile::encodeName(bak).toStdString();
    const auto folderWithFile = [](const std::string& path) {
        if (::mkdir(path.c_str(), 0755) != 0)
            return false;
        const int fd = ::open((path + "/x").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return fd >= 0 && ::close(fd) == 0;
    };
    const struct {
        const char* name;
        bool holdsLock;
        bool recovers;
        std::function<bool()> plant;
    } cases[] = {
        {"a folder holding a file at the lock", false, false,
         [&] { return folderWithFile(lockPath); }},
        {"a lock held at the lock's name", true, true, [] { return true; }},
        {"a link at the backup", false, true,
         [&] { return ::symlink("/etc/hostname", bakPath.c_str()) == 0; }},
        {"a folder at the backup", false, true, [&] { return folderWithFile(bakPath); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refillAsUser();
        ASSERT_TRUE(runAsOtherUser([&] {
            return diesAtFileStep(killAt, [&] { InstallUpdate(crashRequest(folder.path(), zip)); });
        }));
        ASSERT_NE(content(), before) << "left mixed";
        ASSERT_FALSE(QFileInfo::exists(bak)) << "the older backup moved away";
        ::chmod(QFile::encodeName(folder.path()).constData(), 01777);
        // The killed installation's lock file stays: the folder stands as
        // one that never had one, for the planter to use the name.
        QFile::remove(lockFile);
        {
            const StayingAsUser planted(planter, [&] {
                return c.plant() &&
                       (!c.holdsLock ||
                        lockForWriting(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600)));
            });
            EXPECT_TRUE(planted.ok()) << "the other user could not plant";
            const FolderContent opened = content();
            EXPECT_TRUE(runAsOtherUser([&] {
                return !RecoverInterruptedInstallations(folder.path());
            })) << "recovered while others may write the folder";
            EXPECT_EQ(content(), opened);
            ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
            EXPECT_TRUE(runAsOtherUser([&] {
                TInstallLock::Refusal refusal = TInstallLock::Refusal::None;
                const bool recovered =
                    RecoverInterruptedInstallations(folder.path(), nullptr, &refusal);
                return recovered == c.recovers &&
                       (recovered || refusal == TInstallLock::Refusal::Failed);
            })) << (c.recovers ? "recovery blocked" : "not refused with the lock's error");
            if (!c.recovers) {
                EXPECT_EQ(content(), opened);
                QDir(lockFile).removeRecursively();
                QFile::remove(lockFile);
                EXPECT_TRUE(runAsOtherUser([&] {
                    return RecoverInterruptedInstallations(folder.path());
                })) << "recovery blocked once the folder is removed";
            }
        }
        FolderContent after = content();
        for (auto entry = after.begin(); entry != after.end();)
            entry = entry->first.startsWith(QStringLiteral(".update.lock")) ||
                            entry->first.startsWith(QStringLiteral("Sorvan.bak.set-aside"))
                        ? after.erase(entry)
                        : std::next(entry);
        EXPECT_EQ(after, before);
        QDir(lockFile).removeRecursively();
        QFile::remove(lockFile);
    }
}

// The settings file's folder not forced to the disk after the change (the
// sync refused): the installation fails and is rolled back, as a commit mark
// on the disk without the change would finish it half.
TEST_F(InstallTest, ASettingsChangeNotOnTheDiskFailsTheInstallation) {
    const FolderContent before = content();
    SetInstallFileStepHook(
        [](const char* change) { return QByteArray(change) == "fsync" ? EIO : 0; });
    const TInstallResult result = InstallUpdate(crashRequest(folder.path(), zipFile(goodPatch())));
    SetInstallFileStepHook(nullptr);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("Sorvan.ini")))
        << result.failure.toStdString();
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(noInstallationLeft());
}

// A journal names each file by its device and inode: a file at the name a
// step moved to that has the inode recorded but lies on another device than
// the folder the journal was written in was never moved there, and stays
// where it is.
TEST_F(InstallTest, AJournalTellsFilesOfOneInodeOnTwoDevicesApart) {
    write(QStringLiteral("lib.so"), "the user's library");
    const FolderContent expected = content();
    const QString name = QStringLiteral(".update-d1e2v3");
    const QString staging = makeStaging(name);
    const platform::FileId file =
        platform::fileIdOf(platform::toPath(folder.filePath(QStringLiteral("lib.so"))));
    TInstallJournal journal;
    journal.moves = {{name + QStringLiteral("/new/lib.so"),
                      QStringLiteral("lib.so"),
                      TInstallJournal::Move::Way::Rename,
                      {},
                      {file.device + 1, file.inode}}};
    ASSERT_TRUE(writeJournalIn(staging, journal));

    EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
    EXPECT_EQ(content(), expected);
    EXPECT_TRUE(noInstallationLeft());
}

// The journal in the staging folder, as JSON, and written back.
QJsonObject journalIn(const QString& staging) {
    QFile file(staging + QStringLiteral("/journal"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

void rewriteJournal(const QString& staging, const QJsonObject& journal) {
    QFile file(staging + QStringLiteral("/journal"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(journal).toJson(QJsonDocument::Compact));
}

// The step that writes the commit mark (counted from 1) of an installation
// of the patch: killed there, everything but the mark is done.
int commitStep(const std::function<void()>& install) {
    const std::vector<std::string> steps = fileSteps(install);
    return int(std::find(steps.begin(), steps.end(), "commit") - steps.begin()) + 1;
}

// A folder named like a staging folder is removed at a start only when it
// holds the proof that an installation made it, or when it is empty: a
// folder of the user's that another user renamed to such a name keeps every
// file, with a proof copied from a real staging folder too.
TEST_F(InstallTest, OnlyAProvedOrEmptyStagingFolderIsRemoved) {
    const QString name = QStringLiteral(".update-abc123");
    const auto projectFiles = [this, &name] {
        for (const char* file : {"a.dwg", "b.coo", "c.lay", "notes/d.txt"})
            write(name + u'/' + QString::fromLatin1(file), file);
    };
    const auto projectFolder = [&] {
        ASSERT_TRUE(QDir().mkdir(folder.filePath(name)));
        projectFiles();
    };
    const struct {
        const char* name;
        std::function<void()> make;
        bool removed;
    } cases[] = {
        {"a folder of the user's renamed", projectFolder, false},
        {"with the proof of another staging folder",
         [&] {
             projectFolder();
             const QString other = makeStaging(QStringLiteral(".update-other"));
             ASSERT_TRUE(
                 QFile::copy(other + u'/' + QString::fromLatin1(StagingMarkName),
                             folder.filePath(name) + u'/' + QString::fromLatin1(StagingMarkName)));
             ASSERT_TRUE(QDir(other).removeRecursively());
         },
         false},
        {"empty", [&] { ASSERT_TRUE(QDir().mkdir(folder.filePath(name))); }, true},
        {"made by an installation",
         [&] {
             makeStaging(name);
             projectFiles();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        c.make();
        const FolderContent planted = content();

        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
        if (c.removed) {
            EXPECT_TRUE(noInstallationLeft());
        } else {
            EXPECT_EQ(content(), planted);
        }
        QDir(folder.filePath(name)).removeRecursively();
    }
}

// The removal of a staging folder acts through the folders it opened: a
// link another user swaps in for the staging folder, or for the whole
// program folder, once the removal began, at a start or at the end of an
// installation, leads it nowhere, and the files of the folder the link
// leads to stay.
TEST_F(InstallTest, AStagingFolderIsRemovedThroughTheFoldersOpened) {
    QTemporaryDir documents;
    QTemporaryDir elsewhere;
    const QStringList documentFiles{QStringLiteral("a.doc"), QStringLiteral("b.doc"),
                                    QStringLiteral("c.doc"), QStringLiteral("d.doc")};
    const QString programFolder = folder.path();
    const QString movedProgramFolder = programFolder + QStringLiteral(".moved");
    const auto link = [](const QString& target, const QString& at) {
        return ::symlink(QFile::encodeName(target).constData(),
                         QFile::encodeName(at).constData()) == 0;
    };
    const auto swapIn = [&](bool wholeFolder, const QString& name) {
        if (wholeFolder) {
            ASSERT_EQ(::rename(QFile::encodeName(programFolder).constData(),
                               QFile::encodeName(movedProgramFolder).constData()),
                      0);
            ASSERT_TRUE(link(documents.path(), elsewhere.filePath(name)));
            ASSERT_TRUE(link(elsewhere.path(), programFolder));
        } else {
            ASSERT_TRUE(
                QFile::rename(folder.filePath(name), folder.filePath(QStringLiteral("moved"))));
            ASSERT_TRUE(link(documents.path(), folder.filePath(name)));
        }
    };
    const auto restore = [&](bool wholeFolder, const QString& name) {
        if (wholeFolder) {
            ::unlink(QFile::encodeName(programFolder).constData());
            ::rename(QFile::encodeName(movedProgramFolder).constData(),
                     QFile::encodeName(programFolder).constData());
            QFile::remove(elsewhere.filePath(name));
        } else {
            QFile::remove(folder.filePath(name));
            QDir(folder.filePath(QStringLiteral("moved"))).removeRecursively();
        }
    };
    for (const bool atStart : {true, false})
        for (const bool wholeFolder : {false, true}) {
            SCOPED_TRACE(std::string(atStart ? "at a start, " : "after an installation, ") +
                         (wholeFolder ? "the program folder" : "the staging folder"));
            fill();
            for (const QString& file : documentFiles) {
                QFile document(documents.filePath(file));
                ASSERT_TRUE(document.open(QIODevice::WriteOnly));
                document.write("the user's document");
            }
            QString swapped;
            if (atStart) {
                // A finished installation whose staging folder a start removes.
                swapped = QStringLiteral(".update-f1n1sh");
                const QString staging = makeStaging(swapped);
                ASSERT_TRUE(writeJournalIn(staging, TInstallJournal{}));
                const std::optional<TStagingFolder> opened = openStagingAt(staging);
                ASSERT_TRUE(opened && MarkInstallCommitted(*opened));
                SetInstallFileStepHook([&](const char* change) {
                    if (QByteArray(change) == "unlink" && swapped.size() > 0 &&
                        !QFileInfo(programFolder + u'/' + swapped).isSymLink() &&
                        !QFileInfo(programFolder).isSymLink())
                        swapIn(wholeFolder, swapped);
                    return 0;
                });
                RecoverInterruptedInstallations(programFolder);
            } else {
                TInstallRequest r = request(goodPatch());
                r.onStep = [&](const char* step) {
                    if (QByteArray(step) == "committed") {
                        swapped = QFileInfo(stagingFolders().value(0)).fileName();
                        swapIn(wholeFolder, swapped);
                    }
                };
                EXPECT_TRUE(InstallUpdate(r).ok);
            }
            SetInstallFileStepHook(nullptr);
            restore(wholeFolder, swapped);
            for (const QString& file : documentFiles)
                EXPECT_TRUE(QFileInfo::exists(documents.filePath(file))) << file.toStdString();
        }
}

// A killed installation whose journal records devices that all differ from
// the folder's by one amount (the disk numbered anew at the next boot) is
// rolled back all the same, whichever version wrote the journal. A journal
// in a staging folder without the proof, of any version, is nobody's proved
// work: it is left as it is, and the folder with it.
TEST_F(InstallTest, AJournalIsRolledBackOnADiskNumberedAnew) {
    const QString zip = zipFile(goodPatch());
    const auto install = [&] { InstallUpdate(crashRequest(folder.path(), zip)); };
    const int commitAt = commitStep(install);
    const struct {
        int version;
        quint64 shift;
        bool proved;
    } cases[] = {{4, 7, true}, {5, 7, true}, {4, 0, true}, {4, 0, false}, {5, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " +" + std::to_string(c.shift) +
                     (c.proved ? "" : " without the proof"));
        fill();
        const FolderContent before = content();
        ASSERT_TRUE(diesAtFileStep(commitAt, install));
        const QString staging = stagingFolders().value(0);
        QJsonObject journal = journalIn(staging);
        const auto shifted = [&c](const QJsonValue& device) {
            return QString::number(device.toString().toULongLong() + c.shift);
        };
        QJsonArray moves;
        for (const QJsonValue& value : journal.value(QStringLiteral("moves")).toArray()) {
            QJsonObject move = value.toObject();
            for (const QString& key : move.keys())
                if (key.endsWith(QStringLiteral("evice")))
                    move.insert(key, shifted(move.value(key)));
            moves.append(move);
        }
        journal.insert(QStringLiteral("moves"), moves);
        if (c.version == 4) {
            journal.insert(QStringLiteral("version"), 4);
            for (const char* key : {"device", "settingsCopyDevice", "settingsCopyInode"})
                journal.remove(QString::fromLatin1(key));
        } else {
            for (const char* key : {"device", "settingsCopyDevice"})
                journal.insert(QString::fromLatin1(key),
                               shifted(journal.value(QString::fromLatin1(key))));
        }
        rewriteJournal(staging, journal);
        if (!c.proved) {
            ASSERT_TRUE(QFile::remove(staging + u'/' + QString::fromLatin1(StagingMarkName)));
        }
        const FolderContent killed = content();

        QString whyNot;
        EXPECT_EQ(RecoverInterruptedInstallations(folder.path(), &whyNot), c.proved);
        if (c.proved) {
            EXPECT_EQ(content(), before);
            EXPECT_TRUE(noInstallationLeft());
        } else {
            EXPECT_EQ(content(), killed) << "nothing written into it either";
            EXPECT_TRUE(whyNot.contains(QStringLiteral("not the proof")) &&
                        !whyNot.contains(QString::fromLatin1(UnresolvedLogName)))
                << whyNot.toStdString();
            EXPECT_FALSE(InstallUpdate(request(goodPatch())).ok) << "left unresolved";
        }
    }
}

// A journal changed after the installation wrote it (a field missing, of
// another kind, renamed or added, a step of another version, a name, inode
// or step changed or left out) loses no file of the folder: it is refused as
// unreadable, or its rollback keeps the staging folder while anything of the
// folder's is left in it, saying what in its log. Killed with everything but
// the commit mark done.
TEST_F(InstallTest, AChangedJournalLosesNoFile) {
    const QString zip = zipFile(goodPatch());
    const auto install = [&] { InstallUpdate(crashRequest(folder.path(), zip)); };
    const int commitAt = commitStep(install);
    using Change = std::function<void(QJsonObject & journal)>;
    // Changes the first step that has the key.
    const auto changeStep = [](const char* key, const std::function<void(QJsonObject&)>& change) {
        return [key, change](QJsonObject& journal) {
            QJsonArray moves = journal.value(QStringLiteral("moves")).toArray();
            for (qsizetype i = 0; i < moves.size(); ++i) {
                QJsonObject move = moves.at(i).toObject();
                if (!move.contains(QString::fromLatin1(key)))
                    continue;
                change(move);
                moves.replace(i, move);
                break;
            }
            journal.insert(QStringLiteral("moves"), moves);
        };
    };
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"no moves", [](QJsonObject& j) { j.remove(QStringLiteral("moves")); }},
        {"moves not a list", [](QJsonObject& j) { j.insert(QStringLiteral("moves"), 1); }},
        {"moves empty", [](QJsonObject& j) { j.insert(QStringLiteral("moves"), QJsonArray()); }},
        {"a name a file moved to changed",
         changeStep("rename",
                    [](QJsonObject& m) {
                        QJsonArray pair = m.value(QStringLiteral("rename")).toArray();
                        pair.replace(1, pair.at(1).toString() + QStringLiteral("x"));
                        m.insert(QStringLiteral("rename"), pair);
                    })},
        {"a replacement read as a rename",
         changeStep("replace",
                    [](QJsonObject& m) {
                        m.insert(QStringLiteral("rename"), m.take(QStringLiteral("replace")));
                    })},
        {"a replacement without its backup",
         changeStep("replace", [](QJsonObject& m) { m.remove(QStringLiteral("backup")); })},
        {"an inode changed", changeStep("rename",
                                        [](QJsonObject& m) {
                                            m.insert(QStringLiteral("inode"), QStringLiteral("1"));
                                        })},
        {"a key of no version", changeStep("rename",
                                           [](QJsonObject& m) {
                                               m.insert(QStringLiteral("backup"),
                                                        QStringLiteral("Sorvan"));
                                           })},
        {"pairs of version 1 under version 4",
         [](QJsonObject& j) {
             QJsonArray moves;
             for (const QJsonValue& value : j.value(QStringLiteral("moves")).toArray()) {
                 const QJsonObject move = value.toObject();
                 moves.append(move.contains(QStringLiteral("rename"))
                                  ? move.value(QStringLiteral("rename"))
                                  : QJsonValue(move));
             }
             j.insert(QStringLiteral("moves"), moves);
             j.insert(QStringLiteral("version"), 4);
         }},
        {"steps of version 4 under version 1",
         [](QJsonObject& j) { j.insert(QStringLiteral("version"), 1); }},
        {"the first step left out",
         [](QJsonObject& j) {
             QJsonArray moves = j.value(QStringLiteral("moves")).toArray();
             moves.removeFirst();
             j.insert(QStringLiteral("moves"), moves);
         }},
        {"the settings' copy elsewhere",
         [](QJsonObject& j) {
             j.insert(QStringLiteral("settingsCopy"),
                      j.value(QStringLiteral("settingsCopy")).toString() + QStringLiteral("x"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        const FolderContent before = content();
        ASSERT_TRUE(diesAtFileStep(commitAt, install));
        const QString staging = stagingFolders().value(0);
        QJsonObject journal = journalIn(staging);
        c.change(journal);
        rewriteJournal(staging, journal);

        QStringList unresolved;
        const bool resolved = recoverLocked(folder.path(), &unresolved);
        const FolderContent after = content();
        if (resolved) {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(noInstallationLeft());
            continue;
        }
        ASSERT_EQ(unresolved.size(), 1);
        EXPECT_TRUE(
            QFileInfo::exists(unresolved.first() + u'/' + QString::fromLatin1(UnresolvedLogName)));
        // Every file of the folder as it was is somewhere: back at its name
        // or still in the staging folder.
        for (const auto& file : before)
            EXPECT_TRUE(
                std::any_of(after.begin(), after.end(),
                            [&file](const auto& kept) { return kept.second == file.second; }))
                << file.first.toStdString() << " is lost";
    }
}

// A file of the folder that the rollback does not put back (its backup was
// rewritten under a new inode meanwhile, so that it is not the file the
// journal recorded) keeps the staging folder, and the failure names it.
TEST_F(InstallTest, ARollbackKeepsTheStagingFolderWhileAFileOfTheFolderIsInIt) {
    TInstallRequest r = crashRequest(folder.path(), zipFile(goodPatch()));
    QString staging;
    r.onStep = [&](const char* step) {
        if (QByteArray(step) != "commit")
            return;
        staging = stagingFolders().value(0);
        const QString cleared = staging + QStringLiteral("/old/cleared/Sorvan-english.lng");
        EXPECT_TRUE(QFile::copy(cleared, cleared + QStringLiteral(".new")));
        EXPECT_EQ(::rename(QFile::encodeName(cleared + QStringLiteral(".new")).constData(),
                           QFile::encodeName(cleared).constData()),
                  0);
        throw std::runtime_error("failed on purpose");
    };
    const TInstallResult result = InstallUpdate(r);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("old/cleared/Sorvan-english.lng")))
        << result.failure.toStdString();
    QFile kept(staging + QStringLiteral("/old/cleared/Sorvan-english.lng"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old english");
    EXPECT_TRUE(QFileInfo::exists(staging + u'/' + QString::fromLatin1(UnresolvedLogName)));
}

// The inode at each path of the files below the folder.
std::map<QString, ino_t> inodesBelow(const QString& folder) {
    std::map<QString, ino_t> inodes;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0)
            inodes[path] = status.st_ino;
    }
    return inodes;
}

// The steps of a rollback's actions (each one a rename).
bool isRollBackAction(const char* change) {
    return isRollBackRename(change) || QByteArray(change) == "take away";
}

// Every action of a rollback, at a start or in the installation's own, fails
// once in turn: answered with EIO or ENOSPC, or its file replaced (the same
// bytes under a new inode) between the plan and the action. The actions made
// are undone, and the folder is as before the rollback; where their undo
// fails too, the staging folder's log names every step, made or not, and the
// failure says "partly undone". The next start then ends the rollback.
TEST_F(InstallTest, ARollbackThatFailsWhileItActsIsUndoneOrSaysWhatMoved) {
    const QString zip = zipFile(goodPatch());
    const auto install = [&] { InstallUpdate(crashRequest(folder.path(), zip)); };
    const int commitAt = commitStep(install);
    fill();
    const FolderContent before = content();
    // A whole rollback at a start: the files each of its actions moves,
    // relative, the staging folder's name (new at each installation) left
    // out.
    ASSERT_TRUE(diesAtFileStep(commitAt, install));
    std::vector<QStringList> moved;
    std::map<QString, ino_t> beforeAction;
    bool acting = false;
    SetInstallFileStepHook([&](const char* change) {
        if (acting) {
            const std::map<QString, ino_t> now = inodesBelow(folder.path());
            QStringList files;
            for (const auto& [path, inode] : beforeAction) {
                if (now.count(path) && now.at(path) == inode)
                    continue;
                const QString file = QDir(folder.path()).relativeFilePath(path);
                files.append(file.startsWith(QString::fromLatin1(InstallStagingPrefix))
                                 ? u'@' + file.section(u'/', 1)
                                 : file);
            }
            moved.push_back(files);
        }
        acting = isRollBackAction(change);
        if (acting)
            beforeAction = inodesBelow(folder.path());
        return 0;
    });
    EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
    SetInstallFileStepHook(nullptr);
    ASSERT_EQ(content(), before);
    ASSERT_GE(moved.size(), 6u);
    for (const QStringList& files : moved)
        ASSERT_FALSE(files.isEmpty()) << "an action that moved nothing";

    constexpr int Changed = -1;
    int cases = 0;
    for (const bool atStart : {true, false})
        for (const int fault : {EIO, ENOSPC, Changed})
            for (int failing = 1; failing <= int(moved.size()); ++failing)
                for (const bool undoFails : {false, true}) {
                    // The installation's own rollback acts as a start's:
                    // one fault is enough there.
                    if (!atStart && fault != EIO)
                        continue;
                    SCOPED_TRACE(std::string(atStart ? "at a start" : "in the installation") +
                                 ", action " + std::to_string(failing) + " (" +
                                 moved[std::size_t(failing - 1)].first().toStdString() + ") " +
                                 (fault == Changed ? "changed" : std::strerror(fault)) +
                                 (undoFails ? ", the undo failing" : ""));
                    fill();
                    FolderContent killed;
                    // A file the action moves, relative, in the staging
                    // folder of this installation.
                    const auto movedBy = [&](int action) {
                        const QString file = moved[std::size_t(action - 1)].first();
                        return file.startsWith(u'@')
                                   ? QFileInfo(stagingFolders().value(0)).fileName() + u'/' +
                                         file.mid(1)
                                   : file;
                    };
                    int actions = 0;
                    const auto faults = [&](const char* change) {
                        if (undoFails && QByteArray(change) == "undo")
                            return EIO;
                        if (!isRollBackAction(change) || ++actions != failing)
                            return 0;
                        if (fault != Changed)
                            return fault;
                        const QString file = folder.filePath(movedBy(failing));
                        EXPECT_TRUE(QFile::copy(file, file + QStringLiteral(".copy")));
                        EXPECT_EQ(::rename(QFile::encodeName(file + QStringLiteral(".copy")),
                                           QFile::encodeName(file)),
                                  0);
                        return 0;
                    };
                    QString failure;
                    if (atStart) {
                        ASSERT_TRUE(diesAtFileStep(commitAt, install));
                        killed = content();
                        SetInstallFileStepHook(faults);
                        EXPECT_FALSE(RecoverInterruptedInstallations(folder.path(), &failure));
                    } else {
                        TInstallRequest r = crashRequest(folder.path(), zip);
                        r.onStep = [&](const char* step) {
                            if (QByteArray(step) != "commit")
                                return;
                            killed = content();
                            SetInstallFileStepHook(faults);
                            throw std::runtime_error("failed on purpose");
                        };
                        const TInstallResult result = InstallUpdate(r);
                        EXPECT_FALSE(result.ok);
                        EXPECT_EQ(result.partlyUndoneFolder.isEmpty(), !(undoFails && failing > 1));
                        failure = result.failure;
                    }
                    SetInstallFileStepHook(nullptr);
                    ++cases;
                    const QString staging = stagingFolders().value(0);
                    ASSERT_FALSE(staging.isEmpty()) << "the journal is gone";
                    const QString log = QFileInfo(staging).fileName() + u'/' +
                                        QString::fromLatin1(UnresolvedLogName);
                    FolderContent after = content();
                    ASSERT_TRUE(after.count(log)) << failure.toStdString();
                    const QString said = QString::fromUtf8(after.at(log));
                    after.erase(log);
                    // A file changed that an action before moved (what a
                    // put-back exchanged out, taken away next) is one the
                    // undo of that action needs too.
                    const bool undoneFileChanged =
                        fault == Changed &&
                        std::any_of(moved.begin(), moved.begin() + (failing - 1),
                                    [&](const QStringList& earlier) {
                                        return earlier.contains(
                                            moved[std::size_t(failing - 1)].first());
                                    });
                    const bool partly = (undoFails || undoneFileChanged) && failing > 1;
                    EXPECT_EQ(failure.contains(QStringLiteral("partly undone")), partly)
                        << failure.toStdString();
                    if (!partly) {
                        EXPECT_EQ(after, killed) << failure.toStdString();
                    } else {
                        // The undo of the last action made failed: every one
                        // made stands, and the log names each.
                        EXPECT_EQ(said.count(QStringLiteral("made and not undone: ")), failing - 1)
                            << said.toStdString();
                        EXPECT_EQ(said.count(QStringLiteral("failed, not made: ")), 1);
                        EXPECT_EQ(said.count(QStringLiteral("  not made: ")),
                                  int(moved.size()) - failing);
                        for (int made = 1; made < failing; ++made)
                            EXPECT_TRUE(said.contains(movedBy(made))) << said.toStdString();
                    }
                    if (fault != Changed) {
                        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
                        EXPECT_EQ(content(), before);
                        EXPECT_TRUE(noInstallationLeft());
                    }
                    for (const QString& left : stagingFolders())
                        QDir(left).removeRecursively();
                }
    RecordProperty("rollback_fault_cases", cases);
}

// A folder the rollback changed that cannot be forced to the disk: every
// file is back, but the journal stays (the start says why), and the next
// start ends the rollback.
TEST_F(InstallTest, ARollbackNotOnTheDiskKeepsItsJournal) {
    const QString zip = zipFile(goodPatch());
    const auto install = [&] { InstallUpdate(crashRequest(folder.path(), zip)); };
    const int commitAt = commitStep(install);
    fill();
    const FolderContent before = content();
    ASSERT_TRUE(diesAtFileStep(commitAt, install));
    SetInstallFileStepHook(
        [](const char* change) { return QByteArray(change) == "sync rollback" ? EIO : 0; });
    QString whyNot;
    EXPECT_FALSE(RecoverInterruptedInstallations(folder.path(), &whyNot));
    SetInstallFileStepHook(nullptr);
    EXPECT_TRUE(whyNot.contains(QStringLiteral("could not be forced to the disk")))
        << whyNot.toStdString();
    const QString staging = stagingFolders().value(0);
    ASSERT_TRUE(QFileInfo::exists(staging + QStringLiteral("/journal")));
    QFile log(staging + u'/' + QString::fromLatin1(UnresolvedLogName));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(QByteArray(std::strerror(EIO))));
    EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(noInstallationLeft());
}

// A user who may rename in the program folder, or in the folder above it,
// swaps a subfolder a rollback moves a file back into, or the program folder
// itself, for a link to a folder of theirs between two of the rollback's
// steps: no file lands in that folder or leaves it, and every file of the
// program folder is kept. The rollback goes on in the folders it opened; a
// step whose path meets the link fails and the staging folder stays with its
// log. Both at a start and in the installation's own rollback.
TEST_F(InstallTest, ARollbackActsInTheFoldersItOpenedWhateverIsSwappedForALink) {
    const QString zip = zipFile(goodPatch());
    const auto install = [&] { InstallUpdate(crashRequest(folder.path(), zip)); };
    const int commitAt = commitStep(install);
    const QString programFolder = folder.path();
    const QString moved = programFolder + QStringLiteral(".moved");
    const QString cache = folder.filePath(QStringLiteral("cache"));
    const auto link = [](const QString& target, const QString& at) {
        ASSERT_EQ(
            ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
    };
    const auto rename = [](const QString& from, const QString& to) {
        ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()),
                  0);
    };
    for (const bool atStart : {true, false})
        for (const bool wholeFolder : {false, true}) {
            SCOPED_TRACE(std::string(atStart ? "at a start, " : "in the installation, ") +
                         (wholeFolder ? "the program folder" : "a subfolder"));
            QTemporaryDir documents;
            for (const char* file : {"a.doc", "cache/b.doc", "cache/c.doc"}) {
                const QString path = documents.filePath(QString::fromLatin1(file));
                QDir().mkpath(QFileInfo(path).absolutePath());
                QFile document(path);
                ASSERT_TRUE(document.open(QIODevice::WriteOnly));
                document.write("the other user's document");
            }
            const FolderContent theirs = FolderContentOf(documents.path());
            fill();
            const FolderContent before = content();
            // At the rollback's second rename (the settings file's copy is
            // back; the first move is being undone, its folders checked).
            int renames = 0;
            const auto swapAtTheSecondRename = [&](const char* change) {
                if (!isRollBackRename(change) || ++renames != 2)
                    return 0;
                if (wholeFolder) {
                    // Their folder, with the staging folder linked in, so
                    // that a path resolved again reaches the real files.
                    const QString staging = stagingFolders().value(0);
                    rename(programFolder, moved);
                    link(moved + u'/' + QFileInfo(staging).fileName(),
                         documents.filePath(QFileInfo(staging).fileName()));
                    link(documents.path(), programFolder);
                } else {
                    rename(cache, cache + QStringLiteral(".moved"));
                    link(documents.filePath(QStringLiteral("cache")), cache);
                }
                return 0;
            };
            if (atStart) {
                ASSERT_TRUE(diesAtFileStep(commitAt, install));
                SetInstallFileStepHook(swapAtTheSecondRename);
                recoverLocked(programFolder);
            } else {
                TInstallRequest r = crashRequest(programFolder, zip);
                r.onStep = [&](const char* step) {
                    if (QByteArray(step) != "commit")
                        return;
                    SetInstallFileStepHook(swapAtTheSecondRename);
                    throw std::runtime_error("failed on purpose");
                };
                const TInstallResult result = InstallUpdate(r);
                EXPECT_FALSE(result.ok);
            }
            SetInstallFileStepHook(nullptr);
            ASSERT_GE(renames, 2) << "the swap was not made";

            // Their folder as it was, less the staging folder's link.
            if (wholeFolder) {
                for (const QFileInfo& entry :
                     QDir(documents.path())
                         .entryInfoList({QString::fromLatin1(InstallStagingPrefix) + u'*'},
                                        QDir::System | QDir::Hidden))
                    QFile::remove(entry.filePath());
            }
            EXPECT_EQ(FolderContentOf(documents.path()), theirs);
            if (wholeFolder) {
                QFile::remove(programFolder);
                rename(moved, programFolder);
                // Nothing met the link: the whole rollback was made.
                EXPECT_EQ(content(), before);
            } else {
                QFile::remove(cache);
                const QStringList staging = stagingFolders();
                ASSERT_EQ(staging.size(), 1) << "the failed rollback's staging folder is gone";
                EXPECT_TRUE(QFileInfo::exists(staging.first() + u'/' +
                                              QString::fromLatin1(UnresolvedLogName)));
                const FolderContent after = content();
                for (const auto& file : before)
                    EXPECT_TRUE(std::any_of(
                        after.begin(), after.end(),
                        [&file](const auto& kept) { return kept.second == file.second; }))
                        << file.first.toStdString() << " is lost";
            }
        }
}

// A patch that replaces the settings file it also changes, where links are
// refused (each second name a copy): failed at its commit mark, or killed
// there and rolled back at the next start, the installation knows the copy
// of its own new file at the settings file's name and sets nothing aside.
TEST_F(InstallTest, TheSettingsFileAPatchReplacesComesBackWithoutLinks) {
    const QByteArray patch =
        MakeZip({{QStringLiteral("Sorvan"), "new program"},
                 {QStringLiteral("Sorvan.ini"), "[Options]\r\nMode=5\r\n[Old0]\r\nx=1\r\n"}});
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "failed");
        fill();
        const FolderContent before = content();
        TInstallRequest r = crashRequest(folder.path(), zipFile(patch));
        linkRefusal = EPERM;
        if (killed) {
            const int commitAt = commitStep([&] { InstallUpdate(r); });
            fill();
            ASSERT_TRUE(diesAtFileStep(commitAt, [&] { InstallUpdate(r); }));
            SetInstallFileStepHook(linkAnswer);
            EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
        } else {
            SetInstallFileStepHook(linkAnswer);
            r.onStep = [](const char* step) {
                if (QByteArray(step) == "commit")
                    throw std::runtime_error("failed on purpose");
            };
            const TInstallResult result = InstallUpdate(r);
            EXPECT_FALSE(result.ok);
            EXPECT_FALSE(result.failure.contains(QStringLiteral("set aside")))
                << result.failure.toStdString();
        }
        SetInstallFileStepHook(nullptr);
        linkRefusal = 0;
        EXPECT_EQ(content(), before);
        EXPECT_TRUE(noInstallationLeft());
    }
}

// A start of another user in the owner's folder, where an installation was
// cut short, touches nothing and says whose the folder is: the update cut
// short stays there until its owner starts the program.
TEST_F(InstallOtherUserTest, AFolderOfAnotherUserKeepsAnUpdateCutShortAndSaysWhose) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const QString name = QStringLiteral(".update-r3ad0n");
    writeJournalIn(makeStaging(name), TInstallJournal{});
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    const FolderContent before = content();
    const QString programFolder = folder.path();
    EXPECT_TRUE(runAsOtherUser([&] {
        QString whyNot;
        return !RecoverInterruptedInstallations(programFolder, &whyNot) &&
               whyNot.contains(QStringLiteral("the program folder ") + programFolder +
                               QStringLiteral(" belongs to user root (0)")) &&
               whyNot.contains(name) && !whyNot.contains(QStringLiteral("no update"));
    }));
    EXPECT_EQ(content(), before);
}

// A killed installation (everything but its commit mark done) whose
// rollback meets a file at the program's backup name that is not the one
// its journal kept there, or a staging folder swapped for a look-alike
// while it runs: nothing of either comes into the program folder. With the
// backup replaced the rollback undoes nothing at all, not even the steps it
// could undo: the folder stays as the installation left it (the new program
// beside the new LISP and language files, never a mix of versions), with the
// staging folder and the log that says why, and the start says it did not
// recover; the swapped staging folder is never reopened by its name.
TEST_F(InstallTest, ARollbackMovesBackOnlyWhatItsJournalRecorded) {
    const QString zip = zipFile(goodPatch());
    const auto install = [&] { InstallUpdate(crashRequest(folder.path(), zip)); };
    const int commitAt = commitStep(install);
    const auto writeAt = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const struct {
        const char* name;
        bool swapStaging;
    } cases[] = {{"a file planted at the backup's name", false},
                 {"the staging folder swapped during the rollback", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        const FolderContent before = content();
        ASSERT_TRUE(diesAtFileStep(commitAt, install));
        const QString staging = stagingFolders().value(0);
        const QString bak = folder.filePath(QStringLiteral("Sorvan.bak"));
        if (!c.swapStaging) {
            // Written beside it first, so that it cannot get the inode of the
            // file it replaces.
            writeAt(bak + QStringLiteral(".new"), "planted");
            ASSERT_EQ(::rename(QFile::encodeName(bak + QStringLiteral(".new")).constData(),
                               QFile::encodeName(bak).constData()),
                      0);
        }
        const FolderContent killed = content();
        int renames = 0;
        SetInstallFileStepHook([&](const char* change) {
            if (c.swapStaging && isRollBackRename(change) && ++renames == 1) {
                const QString real = staging + QStringLiteral(".real");
                EXPECT_TRUE(QDir().rename(staging, real));
                QDirIterator it(real, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
                while (it.hasNext())
                    writeAt(staging + u'/' + QDir(real).relativeFilePath(it.next()), "planted");
            }
            return 0;
        });
        QString whyNot;
        EXPECT_EQ(RecoverInterruptedInstallations(folder.path(), &whyNot), c.swapStaging);
        SetInstallFileStepHook(nullptr);

        for (const auto& [name, bytes] : content()) {
            if (!name.startsWith(QString::fromLatin1(InstallStagingPrefix)) &&
                name != QStringLiteral("Sorvan.bak")) {
                EXPECT_NE(bytes, "planted") << name.toStdString() << " came from the plant";
            }
        }
        if (c.swapStaging) {
            // Every file put back from the staging folder as it was opened.
            FolderContent after = content();
            for (auto entry = after.begin(); entry != after.end();)
                entry = entry->first.startsWith(QString::fromLatin1(InstallStagingPrefix))
                            ? after.erase(entry)
                            : std::next(entry);
            EXPECT_EQ(after, before);
        } else {
            FolderContent after = content();
            const QString log =
                QFileInfo(staging).fileName() + u'/' + QString::fromLatin1(UnresolvedLogName);
            ASSERT_TRUE(after.count(log));
            EXPECT_TRUE(after.at(log).contains("Sorvan.bak no longer holds the file"));
            after.erase(log);
            EXPECT_EQ(after, killed) << "a rollback refused in one step moved others";
            EXPECT_EQ(after.at(QStringLiteral("Sorvan.lsp")), "(princ \"new\")\r\n");
            EXPECT_EQ(after.at(QStringLiteral("Sorvan-english.lng")), "new english");
            EXPECT_TRUE(whyNot.contains(QFileInfo(staging).fileName())) << whyNot.toStdString();
        }
        for (const QString& left : stagingFolders())
            QDir(left).removeRecursively();
        QDir(staging + QStringLiteral(".real")).removeRecursively();
    }
}

// A killed installation whose delete list reached "sub/deep/old.dat"; then
// another user, let into "sub" for a while, swaps "sub/deep" for a folder of
// their own (another user's as root, else one open to all). The start's
// recovery judges every folder it goes through: it moves nothing (the
// owner's file stays in the staging folder, none lands in their folder),
// and says that it did not recover and why.
TEST_F(InstallTest, TheRecoveryJudgesTheSubfoldersItGoesThrough) {
    write(QStringLiteral("sub/deep/old.dat"), "the owner's data");
    TInstallRequest r = crashRequest(folder.path(), zipFile(goodPatch()));
    r.deleteFiles = {QStringLiteral("sub/deep/old.dat")};
    const int commitAt = commitStep([&] { InstallUpdate(r); });
    fill();
    write(QStringLiteral("sub/deep/old.dat"), "the owner's data");
    ASSERT_TRUE(diesAtFileStep(commitAt, [&] { InstallUpdate(r); }));
    const QString staging = stagingFolders().value(0);
    const QString kept = staging + QStringLiteral("/old/deleted/sub/deep/old.dat");
    ASSERT_TRUE(QFileInfo::exists(kept));
    const QString deep = folder.filePath(QStringLiteral("sub/deep"));
    ASSERT_TRUE(QDir().rename(deep, deep + QStringLiteral(".owner")));
    ASSERT_TRUE(QDir().mkdir(deep));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(deep).constData(), 65534, 65534), 0);
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(deep).constData(), 0777), 0);
    }
    const FolderContent swapped = content();

    QString whyNot;
    EXPECT_FALSE(RecoverInterruptedInstallations(folder.path(), &whyNot));
    EXPECT_TRUE(whyNot.contains(QFileInfo(staging).fileName())) << whyNot.toStdString();
    EXPECT_TRUE(QDir(deep).isEmpty()) << "a file landed in the other user's folder";
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the owner's file left the staging folder";
    EXPECT_EQ(file.readAll(), "the owner's data");
    FolderContent after = content();
    const QString log =
        QFileInfo(staging).fileName() + u'/' + QString::fromLatin1(UnresolvedLogName);
    ASSERT_TRUE(after.count(log));
    EXPECT_TRUE(after.at(log).contains("other users may write the folder"))
        << after.at(log).toStdString();
    after.erase(log);
    EXPECT_EQ(after, swapped) << "nothing else is undone either";
}

// The settings file saved anew after an installation that changed it was
// killed (a start meanwhile in a folder it did not recover): the rollback
// puts everything else back but leaves the settings as they were saved last,
// keeps the copy from before the update beside them under a plain name that
// takes no file's place, and removes the staging folder. Where the
// installation was killed before it began the change, the settings saved
// since are the user's as they are, and nothing stays.
TEST_F(InstallTest, SettingsSavedAfterAKilledInstallationAreKept) {
    const QString zip = zipFile(goodPatch());
    const auto install = [&] { InstallUpdate(crashRequest(folder.path(), zip)); };
    const std::vector<std::string> steps = fileSteps(install);
    const int commitAt = int(std::find(steps.begin(), steps.end(), "commit") - steps.begin()) + 1;
    const int journalAt = int(std::find(steps.begin(), steps.end(), "journal") - steps.begin()) + 1;
    const int renameAt =
        int(std::find(steps.begin(), steps.end(), "settings rename") - steps.begin()) + 1;
    const QString keptName = QStringLiteral("Sorvan.ini.before-update");
    const struct {
        const char* name;
        int killAt;
        bool changed;
        // A file of the user's already at the kept copy's name.
        bool nameTaken;
    } cases[] = {{"after the change", commitAt, true, false},
                 {"after the change, its name for the copy taken", commitAt, true, true},
                 {"before the change", journalAt + 1, false, false},
                 {"its file written, not renamed", renameAt, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        if (c.nameTaken)
            write(keptName, "the user's own");
        FolderContent expected = content();
        const QByteArray beforeUpdate = expected.at(QStringLiteral("Sorvan.ini"));
        ASSERT_TRUE(diesAtFileStep(c.killAt, install));
        // Saved as every writer of the settings saves: a new file renamed
        // over the name.
        const QByteArray saved = "[Options]\r\nMode=7\r\n";
        write(QStringLiteral("Sorvan.ini.new"), saved);
        ASSERT_EQ(
            ::rename(
                QFile::encodeName(folder.filePath(QStringLiteral("Sorvan.ini.new"))).constData(),
                QFile::encodeName(folder.filePath(QStringLiteral("Sorvan.ini"))).constData()),
            0);
        expected[QStringLiteral("Sorvan.ini")] = saved;
        if (c.changed)
            expected[c.nameTaken ? keptName + QStringLiteral("-2") : keptName] = beforeUpdate;

        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
        EXPECT_EQ(content(), expected);
        EXPECT_TRUE(noInstallationLeft());
        EXPECT_TRUE(recoverLocked(folder.path())) << "nothing is left for the next start";
    }
}

// A start after a kill: a settings file deleted since, under the note of
// an earlier version that says only "begun", takes its copy back by a plain
// move (there is nothing to exchange it with); and a start on a system
// without /proc names the program folder as it is and recovers it.
TEST_F(InstallTest, AStartRecoversADeletedSettingsFileAndWithoutProc) {
    const QString zip = zipFile(goodPatch());
    const auto install = [&] { InstallUpdate(crashRequest(folder.path(), zip)); };
    const std::vector<std::string> steps = fileSteps(install);
    const int commitAt = int(std::find(steps.begin(), steps.end(), "commit") - steps.begin()) + 1;
    for (const bool withProc : {true, false}) {
        SCOPED_TRACE(withProc ? "a begun note, the settings file deleted" : "without /proc");
        fill();
        const FolderContent before = content();
        ASSERT_TRUE(diesAtFileStep(commitAt, install));
        std::optional<platform::ScopedWithoutProc> noProc;
        if (withProc) {
            ASSERT_EQ(stagingFolders().size(), 1);
            QFile note(QDir(stagingFolders().value(0))
                           .filePath(QString::fromLatin1(SettingsChangeNoteName)));
            ASSERT_TRUE(note.open(QIODevice::WriteOnly | QIODevice::Truncate));
            note.write("begun\n");
            note.close();
            ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("Sorvan.ini"))));
        } else {
            noProc.emplace();
        }
        QString whyNot;
        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path(), &whyNot))
            << whyNot.toStdString();
        noProc.reset();
        EXPECT_EQ(content(), before);
        EXPECT_TRUE(noInstallationLeft());
    }
}

// A settings file replaced after the change by a program that takes no lock
// (an editor), and then the commit mark refused: the installation's own
// rollback puts the rest back, keeps the file as saved, moves the copy from
// before the update beside it and says so in its failure.
TEST_F(InstallTest, ASettingsFileSavedDuringAFailedInstallationIsKeptAndSaidSo) {
    FolderContent expected = content();
    const QByteArray saved = "[Options]\r\nMode=9\r\n";
    TInstallRequest r = crashRequest(folder.path(), zipFile(goodPatch()));
    r.onStep = [&](const char* step) {
        if (QByteArray(step) != "commit")
            return;
        write(QStringLiteral("Sorvan.ini.new"), saved);
        ::rename(QFile::encodeName(folder.filePath(QStringLiteral("Sorvan.ini.new"))).constData(),
                 QFile::encodeName(folder.filePath(QStringLiteral("Sorvan.ini"))).constData());
    };
    SetInstallFileStepHook(
        [](const char* change) { return QByteArray(change) == "commit" ? ENOSPC : 0; });
    const TInstallResult result = InstallUpdate(r);
    SetInstallFileStepHook(nullptr);
    EXPECT_FALSE(result.ok);
    const QString kept = folder.filePath(QStringLiteral("Sorvan.ini.before-update"));
    EXPECT_TRUE(
        result.failure.endsWith(QStringLiteral("its copy from before the update is ") + kept))
        << result.failure.toStdString();
    expected[QStringLiteral("Sorvan.ini.before-update")] =
        expected.at(QStringLiteral("Sorvan.ini"));
    expected[QStringLiteral("Sorvan.ini")] = saved;
    EXPECT_EQ(content(), expected);
    EXPECT_TRUE(noInstallationLeft());
}

// The child of the test of a save at each step of the settings change: saves
// the settings file the parent names as another copy of the program does,
// waiting while it is held, and says when it begins, when it has loaded the
// file and how it ended.
TEST(SettingsSaverChild, SavesOnce) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("SORVAN_SAVER_FILE")))
        GTEST_SKIP() << "run by InstallTest.ASaveOfAnotherCopyAtAnyStepOfTheSettingsChangeSurvives";
    const QString done = env.value(QStringLiteral("SORVAN_SAVER_DONE"));
    QFile trying(done + QStringLiteral(".trying"));
    EXPECT_TRUE(trying.open(QIODevice::WriteOnly));
    trying.close();
    bool saved = false;
    {
        TIniFis ini(env.value(QStringLiteral("SORVAN_SAVER_FILE")), false, true);
        QFile loaded(done + QStringLiteral(".loaded"));
        EXPECT_TRUE(loaded.open(QIODevice::WriteOnly));
        loaded.close();
        ini.WriteString(QStringLiteral("Saver"), QStringLiteral("Saved"), QStringLiteral("later"));
        saved = ini.Save();
    }
    // The answer is written whole under another name and renamed to the
    // name the parent waits for.
    const QString writing = done + QStringLiteral(".writing");
    QFile said(writing);
    EXPECT_TRUE(said.open(QIODevice::WriteOnly));
    said.write(saved ? "saved" : "not saved");
    said.close();
    EXPECT_EQ(::rename(QFile::encodeName(writing).constData(), QFile::encodeName(done).constData()),
              0);
    std::fflush(nullptr);
    ::_exit(0);
}

// Starts SettingsSaverChild on the settings file, answering at `done`, and
// waits until it has saved, or, unless `untilSaved`, has begun and met the
// lock (it has not loaded the file a while after it began); a saver that has
// loaded is let finish, as its save would not wait for the lock.
void saveFromAnotherCopy(const QString& settingsFile, const QString& done, bool untilSaved) {
    QProcess saver;
    QProcessEnvironment saverEnv = QProcessEnvironment::systemEnvironment();
    saverEnv.insert(QStringLiteral("SORVAN_SAVER_FILE"), settingsFile);
    saverEnv.insert(QStringLiteral("SORVAN_SAVER_DONE"), done);
    saverEnv.remove(QStringLiteral("SORVAN_SAVE_AT"));
    saver.setProcessEnvironment(saverEnv);
    saver.setProgram(QCoreApplication::applicationFilePath());
    saver.setArguments({QStringLiteral("--gtest_filter=SettingsSaverChild.*")});
    EXPECT_TRUE(saver.startDetached());
    QElapsedTimer waited;
    waited.start();
    qint64 begun = -1;
    while (!QFile::exists(done) && waited.elapsed() < 30000 &&
           (untilSaved || begun < 0 || QFile::exists(done + QStringLiteral(".loaded")) ||
            waited.elapsed() - begun < 300)) {
        if (begun < 0 && QFile::exists(done + QStringLiteral(".trying")))
            begun = waited.elapsed();
        QThread::msleep(10);
    }
}

// What the saver answered at `done` once it is there: "saved", "not saved",
// or empty when it did not end.
QByteArray saverAnswer(const QString& done) {
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(done) && waited.elapsed() < 30000)
        QThread::msleep(10);
    QFile said(done);
    return said.open(QIODevice::ReadOnly) ? said.readAll() : QByteArray();
}

// The child that installs while another copy saves: at the step the parent
// names ("CHANGE:N", the N-th change of that name the installation makes) it
// starts SettingsSaverChild, lets it begin (or save, where the parent says
// that no lock is held then), and then goes on, goes on to a
// full disk at the commit mark, or kills itself (SIGKILL, no clean-up of
// any kind). Ends with 0 when the installation reports success, 4
// otherwise.
TEST(InstallWhileSavedChild, InstallsWithASaveAtAStep) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("SORVAN_SAVE_AT")))
        GTEST_SKIP() << "run by InstallTest.ASaveOfAnotherCopyAtAnyStepOfTheSettingsChangeSurvives";
    const QStringList saveAt = env.value(QStringLiteral("SORVAN_SAVE_AT")).split(u':');
    const QByteArray step = saveAt.value(0).toLatin1();
    int remaining = saveAt.value(1).toInt();
    const QString end = env.value(QStringLiteral("SORVAN_SAVE_END"));
    const bool kill = end == QStringLiteral("kill");
    const bool diskFull = end == QStringLiteral("disk full");
    const bool untilSaved = env.value(QStringLiteral("SORVAN_SAVE_UNTIL_SAVED")) == u'1';
    const QString folder = env.value(QStringLiteral("SORVAN_INSTALL_FOLDER"));
    const QString done = env.value(QStringLiteral("SORVAN_SAVER_DONE"));
    SetInstallFileStepHook([&](const char* change) {
        const int answer = diskFull && QByteArray(change) == "commit" ? ENOSPC : 0;
        if (step != change || --remaining != 0)
            return answer;
        saveFromAnotherCopy(QDir(folder).filePath(QStringLiteral("Sorvan.ini")), done, untilSaved);
        if (kill)
            std::raise(SIGKILL);
        return answer;
    });
    const TInstallResult result =
        InstallUpdate(crashRequest(folder, env.value(QStringLiteral("SORVAN_INSTALL_ZIP"))));
    SetInstallFileStepHook(nullptr);
    std::fflush(nullptr);
    ::_exit(result.ok ? 0 : 4);
}

// Another copy of the program (a second process) saves the settings at each
// step of an installation: after the plan (the settings copy taken), during
// the moves, before the change's load, between its load and its save, at
// its save (the installation holding the lock), after its rename, at the
// commit; with the installation going on, going on to a full disk at the
// commit mark, or killed there and rolled back at the next start. The later
// save always survives. A save before the change holds the lock stops the
// installation, which would otherwise change a file its copy is not of; a
// save that waited for the lock lets an installation that goes on end new.
TEST_F(InstallTest, ASaveOfAnotherCopyAtAnyStepOfTheSettingsChangeSurvives) {
    const QString zip = zipFile(goodPatch());
    const QString settings = folder.filePath(QStringLiteral("Sorvan.ini"));
    const struct {
        const char* name;
        const char* saveAt;
        // The save waits for the installation's settings lock.
        bool underTheLock;
    } steps[] = {
        {"after the plan", "settings note:1", false},
        {"during the moves", "move:2", false},
        {"before the load", "settings:1", false},
        {"between the load and the save", "settings note:2", true},
        {"at the save, the lock held", "settings rename:1", true},
        {"after the rename", "fsync:1", true},
        {"at the commit", "commit:1", true},
    };
    int run = 0;
    for (const auto& at : steps)
        for (const char* end : {"go on", "disk full", "kill"}) {
            SCOPED_TRACE(std::string(at.name) + ", " + end);
            const bool kill = std::strcmp(end, "kill") == 0;
            const bool installs = std::strcmp(end, "go on") == 0 && at.underTheLock;
            fill();
            const QString done =
                downloads.filePath(QStringLiteral("saved-") + QString::number(++run));
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("SORVAN_SAVE_AT"), QString::fromLatin1(at.saveAt));
            env.insert(QStringLiteral("SORVAN_SAVE_END"), QString::fromLatin1(end));
            env.insert(QStringLiteral("SORVAN_SAVE_UNTIL_SAVED"),
                       at.underTheLock ? QStringLiteral("0") : QStringLiteral("1"));
            env.insert(QStringLiteral("SORVAN_INSTALL_FOLDER"), folder.path());
            env.insert(QStringLiteral("SORVAN_INSTALL_ZIP"), zip);
            env.insert(QStringLiteral("SORVAN_SAVER_DONE"), done);
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=InstallWhileSavedChild.*")});
            ASSERT_TRUE(child.waitForFinished(60000));
            if (kill)
                EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child was not killed";
            else
                EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit &&
                            child.exitCode() == (installs ? 0 : 4))
                    << "the installation " << (installs ? "failed" : "succeeded");
            EXPECT_EQ(saverAnswer(done), "saved");

            EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
            EXPECT_TRUE(noInstallationLeft());
            const TIniFis saved(settings, true, true);
            EXPECT_EQ(saved.ReadString(QStringLiteral("Saver"), QStringLiteral("Saved"), {}),
                      QStringLiteral("later"))
                << "the later save was lost";
            EXPECT_EQ(content().at(QStringLiteral("Sorvan")),
                      installs ? "new program" : "old program");
            if (installs) {
                EXPECT_EQ(saved.ReadString(QStringLiteral("Options"), QStringLiteral("Mode"), {}),
                          QStringLiteral("2"))
                    << "the update's change was lost";
            }
        }
}

// The start puts the settings file back under the settings lock: another
// copy that saves while the start puts it back waits, and its save lands on
// the file put back, never in the staging folder that goes.
TEST_F(InstallTest, TheStartPutsTheSettingsBackUnderTheSettingsLock) {
    const QString zip = zipFile(goodPatch());
    const auto install = [&] { InstallUpdate(crashRequest(folder.path(), zip)); };
    const std::vector<std::string> steps = fileSteps(install);
    const int commitAt = int(std::find(steps.begin(), steps.end(), "commit") - steps.begin()) + 1;
    fill();
    ASSERT_TRUE(diesAtFileStep(commitAt, install));
    const QString settings = folder.filePath(QStringLiteral("Sorvan.ini"));
    const QString done = downloads.filePath(QStringLiteral("saved-at-the-start"));
    bool saving = false;
    SetInstallFileStepHook([&](const char* change) {
        if (!saving && QByteArray(change) == "put back settings") {
            saving = true;
            saveFromAnotherCopy(settings, done, false);
        }
        return 0;
    });
    EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
    SetInstallFileStepHook(nullptr);
    EXPECT_TRUE(saving);
    EXPECT_EQ(saverAnswer(done), "saved");
    EXPECT_TRUE(noInstallationLeft());
    const TIniFis saved(settings, true, true);
    EXPECT_EQ(saved.ReadString(QStringLiteral("Saver"), QStringLiteral("Saved"), {}),
              QStringLiteral("later"))
        << "the save was lost";
    EXPECT_EQ(saved.ReadString(QStringLiteral("Options"), QStringLiteral("Mode"), {}),
              QStringLiteral("1"))
        << "the update's change stayed";
    EXPECT_EQ(content().at(QStringLiteral("Sorvan")), "old program");
}

// On a file system that keeps no file locks (NFS without its lock manager:
// a lock answered ENOLCK or EOPNOTSUPP) nothing proves that no other start
// is installing, so the recovery touches nothing of an update cut short and
// says so once, naming the folder and what to do; where nothing was cut
// short it says only that updates are not handled there.
TEST_F(InstallTest, WithoutFileLocksAnUpdateCutShortIsLeftAndSaidSo) {
    const QString zip = zipFile(goodPatch());
    const auto install = [&] { InstallUpdate(crashRequest(folder.path(), zip)); };
    const int commitAt = commitStep(install);
    for (const int error : {ENOLCK, EOPNOTSUPP}) {
        SCOPED_TRACE(error);
        fill();
        QString whyNot;
        bool cutShortLeft = true;
        platform::setLockErrorForTest(error);
        EXPECT_FALSE(
            RecoverInterruptedInstallations(folder.path(), &whyNot, nullptr, &cutShortLeft));
        platform::setLockErrorForTest(0);
        EXPECT_FALSE(cutShortLeft);
        EXPECT_TRUE(whyNot.contains(folder.path())) << whyNot.toStdString();
        EXPECT_FALSE(whyNot.contains(QStringLiteral("start the program again")));

        ASSERT_TRUE(diesAtFileStep(commitAt, install));
        // The lock's own file aside, which only the lock looks at.
        const auto withoutLock = [this] {
            FolderContent files = content();
            files.erase(QString::fromLatin1(InstallLockName));
            return files;
        };
        const FolderContent killed = withoutLock();
        platform::setLockErrorForTest(error);
        EXPECT_FALSE(
            RecoverInterruptedInstallations(folder.path(), &whyNot, nullptr, &cutShortLeft));
        const TInstallResult refused = InstallUpdate(crashRequest(folder.path(), zip));
        platform::setLockErrorForTest(0);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.refusal, TInstallRefusal::Failed);
        EXPECT_TRUE(cutShortLeft);
        EXPECT_TRUE(withoutLock() == killed) << "changed without a lock";
        for (const QString& said :
             {folder.path(), QFileInfo(stagingFolders().value(0)).fileName(),
              QStringLiteral("keeps no file locks"), QStringLiteral("start the program again")})
            EXPECT_TRUE(whyNot.contains(said)) << whyNot.toStdString();
        EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
        EXPECT_TRUE(noInstallationLeft());
    }
}

// A folder below the program folder that the patch writes into (a file of
// the archive or of the delete list lies in it) and that others may write is
// refused before anything changes: a name there could be taken meanwhile.
TEST_F(InstallTest, ASubfolderOthersMayWriteIsRefused) {
    write(QStringLiteral("data/old.mdb"), "old mdb");
    for (const char* subfolder : {"cache", "data"}) {
        SCOPED_TRACE(subfolder);
        const QByteArray path = QFile::encodeName(folder.filePath(QString::fromLatin1(subfolder)));
        ASSERT_EQ(::chmod(path.constData(), 0777), 0);
        const FolderContent before = content();
        const TInstallResult result =
            InstallUpdate(crashRequest(folder.path(), zipFile(goodPatch())));
        ::chmod(path.constData(), 0755);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.refusal, TInstallRefusal::SubfolderOpenToOthers);
        EXPECT_EQ(result.refusalFolder, QString::fromUtf8(path));
        EXPECT_TRUE(result.failure.contains(QString::fromLatin1(subfolder)))
            << result.failure.toStdString();
        EXPECT_EQ(content(), before);
        EXPECT_TRUE(noInstallationLeft());
    }
}

// A folder the installation makes has the mode it chose, also below a
// program folder whose default access list grants another user writing:
// that user may write none of them.
TEST_F(InstallTest, AFolderTheInstallationMakesHasItsOwnModeWhateverTheDefaultList) {
    const std::optional<UserIds> other = otherUserIds();
    if (!other)
        GTEST_SKIP() << "the system has no user nobody";
    const std::string text = "u::rwx,g::r-x,o::r-x,m::rwx,u:" + std::to_string(other->uid) + ":rwx";
    const acl_t list = ::acl_from_text(text.c_str());
    ASSERT_NE(list, nullptr);
    const bool set =
        ::acl_set_file(QFile::encodeName(folder.path()).constData(), ACL_TYPE_DEFAULT, list) == 0;
    ::acl_free(list);
    if (!set)
        GTEST_SKIP() << "the file system here keeps no access lists";
    const TInstallResult result = InstallUpdate(request(goodPatch()));
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    const QByteArray made = QFile::encodeName(folder.filePath(QStringLiteral("data")));
    EXPECT_EQ(modeOf(folder.filePath(QStringLiteral("data"))), mode_t(0755));
    const platform::Descriptor fd(::open(made.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());
    EXPECT_FALSE(platform::folderWriters(fd.get()).othersMayWrite);
}

// Another program changes what the installation moved before its commit
// mark: a file it installed replaced by another, or a folder of the delete
// list swapped for a link to a folder of another user's files. The
// installation fails, says what happened, never blames the disk, and the
// other folder keeps its files.
TEST_F(InstallTest, AnInstallationWhoseMovesWereChangedNeverSucceeds) {
    QTemporaryDir elsewhere;
    const QString cache = folder.filePath(QStringLiteral("cache"));
    const struct {
        const char* name;
        const char* step;
        const char* said;
        std::function<void()> change;
    } cases[] = {
        {"an installed file replaced", "commit", "changed by another program",
         [&] {
             write(QStringLiteral("helper.dll.new"), "other dll");
             EXPECT_EQ(
                 ::rename(
                     QFile::encodeName(folder.filePath(QStringLiteral("helper.dll.new")))
                         .constData(),
                     QFile::encodeName(folder.filePath(QStringLiteral("helper.dll"))).constData()),
                 0);
         }},
        {"a folder of the delete list swapped for a link", "delete", "link",
         [&] {
             for (const char* name : {"a.tmp", "b.tmp", "keep.dat"}) {
                 QFile file(elsewhere.filePath(QString::fromLatin1(name)));
                 EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                 file.write("theirs");
             }
             EXPECT_TRUE(QDir().rename(cache, cache + QStringLiteral(".moved")));
             EXPECT_TRUE(QFile::link(elsewhere.path(), cache));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        TInstallRequest r = crashRequest(folder.path(), zipFile(goodPatch()));
        bool changed = false;
        r.onStep = [&](const char* step) {
            if (!changed && QByteArray(step) == c.step) {
                changed = true;
                c.change();
            }
        };
        const TInstallResult result = InstallUpdate(r);
        EXPECT_TRUE(changed);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.failure.contains(QString::fromLatin1(c.said)))
            << result.failure.toStdString();
        EXPECT_FALSE(result.failure.contains(QStringLiteral("disk")))
            << result.failure.toStdString();
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files).size(),
                  QFileInfo(cache).isSymLink() ? 3 : 0);
        if (QFileInfo(cache).isSymLink()) {
            QFile::remove(cache);
            QDir().rename(cache + QStringLiteral(".moved"), cache);
        }
        for (const QString& left : stagingFolders())
            QDir(left).removeRecursively();
    }
}

// A kill between the making of a staging folder's proof and its whole
// content leaves no proof cut short but a temporary file of its own, which
// the next start removes with the folder.
TEST_F(InstallTest, AKillWhileTheProofIsWrittenLeavesNothingForGood) {
    const FolderContent before = content();
    const std::vector<std::string> steps =
        fileSteps([&] { ASSERT_TRUE(InstallUpdate(request(goodPatch())).ok); });
    const auto mark = std::find(steps.begin(), steps.end(), "mark");
    ASSERT_NE(mark, steps.end());
    const auto write = std::find(mark, steps.end(), "write file");
    ASSERT_NE(write, steps.end());
    fill();
    ASSERT_TRUE(diesAtFileStep(int(write - steps.begin()) + 1,
                               [&] { InstallUpdate(request(goodPatch())); }));
    const QStringList staging = stagingFolders();
    ASSERT_EQ(staging.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(staging.first() + u'/' + QString::fromLatin1(StagingMarkName)))
        << "a proof cut short";

    EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
    EXPECT_TRUE(noInstallationLeft());
    EXPECT_EQ(content(), before);
}

// The commit mark is put in place but its folder cannot be forced to the
// disk (EIO), so the installation rolls back; killed in that rollback, it
// leaves no mark, and the next start undoes the rest rather than take the
// half-restored folder for a finished installation.
TEST_F(InstallTest, ACommitMarkNotOnTheDiskIsTakenBackBeforeTheRollback) {
    const FolderContent before = content();
    const QString zip = zipFile(goodPatch());
    bool committing = false;
    int rollBackSteps = -1;
    SetInstallFileStepHook([&](const char* change) {
        if (rollBackSteps >= 0 && ++rollBackSteps == 2)
            throw Killed{};
        if (std::strcmp(change, "commit") == 0)
            committing = true;
        if (committing && std::strcmp(change, "force folder") == 0) {
            committing = false;
            rollBackSteps = 0;
            return EIO;
        }
        return 0;
    });
    bool died = false;
    try {
        InstallUpdate(crashRequest(folder.path(), zip));
    } catch (const Killed&) {
        died = true;
    }
    SetInstallFileStepHook(nullptr);
    ASSERT_TRUE(died) << "the rollback was not reached";
    ASSERT_NE(content(), before) << "nothing to undo";

    EXPECT_TRUE(RecoverInterruptedInstallations(folder.path()));
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(noInstallationLeft());
}

// The whole way of a patch holding the program: the signed reply, the
// download checked against it, the installation, and the new program run.
class SignedPatchTest : public UpdateServerTest {
protected:
    TempProgramFolder folder;
    QTemporaryDir downloads;
};

TEST_F(SignedPatchTest, TheInstalledProgramRuns) {
    const QString exe = folder.filePath(QStringLiteral("Sorvan"));
    folder.writeFile(QStringLiteral("Sorvan"), "#!/bin/sh\necho old\n");
    ASSERT_EQ(::chmod(QFile::encodeName(exe).constData(), 0755), 0);
    folder.writeFile(QStringLiteral("Sorvan.lsp"), "(princ)\r\n");
    QFile program(QStringLiteral("/bin/echo"));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray patch = MakeZip({{QStringLiteral("Sorvan"), program.readAll()},
                                      {QStringLiteral("Sorvan.lsp"), "(princ \"new\")\r\n"}},
                                     {}, {{QStringLiteral("Sorvan"), 04755}});
    server.answer("/dl/patch_64.zip", UpdateTestServer::Answer::content(patch));
    TUpdateReply reply = offer();
    reply.verMinPatch = QStringLiteral("0.0.0.1");
    reply.dnlLinkPatch = server.origin() + QStringLiteral("/dl/patch_....zip");
    reply.sizePatch = patch.size();
    reply.sha256Patch = TestSha256(patch);
    serveReply(key.signedReplyText(reply));

    TUpdateInfo info;
    ASSERT_TRUE(QueryUpdateService(QStringLiteral("Sorvan"), false, info, signedService()));
    ASSERT_TRUE(info.verified);
    const TDownloadChoice choice = ChooseDownload(info.reply, QStringLiteral("17.0.0.0"));
    ASSERT_TRUE(choice.isPatch);
    qint32 failure = -1;
    TFileDownLoadThread download(
        choice.link, downloads.filePath(choice.fileName), nullptr,
        [&failure](TFileDownLoadThread*) { failure = 0; },
        [&failure](TFileDownLoadThread*, qint32 reason) { failure = reason; }, true,
        signedService());
    download.SetExpected(choice.size, choice.sha256);
    download.Start();
    download.WaitFor();
    ASSERT_EQ(failure, 0);

    const TInstallOutcome outcome = InstallDownloadedUpdate(
        info.reply, choice, download.SaveFileName(), folder.path(), exe, TInstallPorts());
    ASSERT_TRUE(outcome.ok) << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.bakCreated);
    EXPECT_EQ(modeOf(exe), mode_t(0755)) << "executable, never set-user-id";
    EXPECT_EQ(modeOf(folder.filePath(QStringLiteral("Sorvan.bak"))), mode_t(0755));
    QProcess run;
    run.start(exe, {QStringLiteral("installed"), QStringLiteral("and"), QStringLiteral("runs")});
    ASSERT_TRUE(run.waitForFinished(10000)) << run.errorString().toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.readAllStandardOutput(), "installed and runs\n");
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(u'\n').toStdString();
}

} // namespace
