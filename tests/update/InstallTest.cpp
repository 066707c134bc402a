#include "MyIniFis.h"
#include "RecordingMessageSink.h"
#include "TempProgramFolder.h"
#include "UpdateTestServer.h"

#include <update/FisZip.h>
#include <update/UpdateInstallation.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

using FolderContent = std::map<QString, QByteArray>;

// A program folder with the program, two language files, the LISP file, a
// library, a settings file and a subfolder of temporary files.
class InstallTest : public ::testing::Test {
protected:
    InstallTest() {
        write(QStringLiteral("Sorvan"), "old program");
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
    // Every file below the program folder with its bytes.
    FolderContent content() const {
        FolderContent files;
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files[QDir(folder.path()).relativeFilePath(path)] = file.readAll();
        }
        return files;
    }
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
    EXPECT_EQ(files[QStringLiteral("helper.bak")], "old dll");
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

} // namespace
