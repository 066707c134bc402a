/*
 * Starts the program in-process with many command lines and checks its exit code, the messages it
 * sends to the CAD window, the jobs it ran and the errors it showed. The shared fixture supplies
 * the program folder and fake services, and collects replies, ran and sink.errors, which tests
 * clear between runs whose results they compare exactly. A second group builds program folders
 * with an update stopped in the middle, starts the program there and checks what recovery left on
 * disk. The log tests also catch Qt's messages through one global list pointer, which has to be
 * set before the handler is installed and reset before the list dies.
 */
#include "FakeClock.h"
#include "ProgramTestFixture.h"

#include "BackupWait.h"
#include "DialogAnswers.h"
#include "EngineMessages.h"
#include "FileSystem.h"
#include "FileSystemHooks.h"
#include "LangSetup.h"
#include "LockFileHooks.h"
#include "OpenFileLock.h"
#include "OtherUser.h"
#include "ProgramFileNames.h"
#include "QtText.h"

#include <update/InstallJournal.h>
#include <update/InstallLock.h>
#include <update/UpdatePaths.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Expected text of the 105 reply in the tables below. ReplySenderIsTheApplicationWindow spells the
// same words out again for the text that is really sent.
const QString Enable = QStringLiteral("EnableWindow");

// An update cut short in the program folder, journalled in its staging
// folder `name`: the program replaced (the old one kept at its backup's
// name), and the LISP file either not yet moved (its new one still staged)
// or, with `lispReplaced`, moved aside and its new one put in its place.
void writeUpdateCutShort(const QString& programFolder, const QString& name, bool lispReplaced) {
    // The journal holds paths relative to the program folder, so the same relative strings serve
    // both for its entries and, through this lambda, for the files on disk.
    const auto programFile = [&](const QString& relative) {
        return programFolder + u'/' + relative;
    };
    // The file is closed when the lambda returns, so the bytes are written out before anything
    // else looks at the file.
    const auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QString staging = programFile(name);
    const QString oldLisp = name + QStringLiteral("/old/replaced/Sorvan.lsp");
    // O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the descriptor
    // out of programs started later.
    const platform::Descriptor folder(
        ::open(QFile::encodeName(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::optional<TStagingFolder> made = MakeStagingFolder(folder.get(), name);
    ASSERT_TRUE(made);
    ASSERT_TRUE(QDir().mkpath(staging + QStringLiteral("/new")));
    // This is the state after the program's replacement: the old bytes lie at the backup's name
    // and the new ones at the program's. No new/Sorvan is written in the staging folder, since
    // that move has already used it up.
    writeFile(programFile(QStringLiteral("Sorvan.bak")), "old program");
    writeFile(programFile(QStringLiteral("Sorvan")), "new program");
    if (lispReplaced) {
        ASSERT_TRUE(QDir().mkpath(staging + QStringLiteral("/old/replaced")));
        writeFile(programFile(oldLisp), "old lisp");
        writeFile(programFile(QStringLiteral("Sorvan.lsp")), "new lisp");
    } else {
        writeFile(programFile(QStringLiteral("Sorvan.lsp")), "old lisp");
        writeFile(staging + QStringLiteral("/new/Sorvan.lsp"), "new lisp");
    }
    // Reads the identity of the file that lies at a name now, so it may be called only after the
    // files above are in place.
    const auto fileAt = [&](const QString& relative) {
        return platform::fileIdOf(platform::toPath(programFile(relative)));
    };
    using Way = TInstallJournal::Move::Way;
    // The backup's identity fills both of the last two fields of the Replace move below.
    const platform::FileId kept = fileAt(QStringLiteral("Sorvan.bak"));
    TInstallJournal journal;
    // The moves stand in the order an installation makes them: program replaced, old LISP file
    // out, new one in. Each identity is read where the file lies at present. With lispReplaced
    // false the old LISP file is still at Sorvan.lsp and the new one at new/Sorvan.lsp in the
    // staging folder; with true they are at old/replaced/Sorvan.lsp and Sorvan.lsp. The two Rename
    // moves keep no backup, so that name is empty.
    journal.moves = {{name + QStringLiteral("/new/Sorvan"), QStringLiteral("Sorvan"), Way::Replace,
                      QStringLiteral("Sorvan.bak"), fileAt(QStringLiteral("Sorvan")), kept, kept},
                     {QStringLiteral("Sorvan.lsp"),
                      oldLisp,
                      Way::Rename,
                      {},
                      fileAt(lispReplaced ? oldLisp : QStringLiteral("Sorvan.lsp"))},
                     {name + QStringLiteral("/new/Sorvan.lsp"),
                      QStringLiteral("Sorvan.lsp"),
                      Way::Rename,
                      {},
                      fileAt(lispReplaced ? QStringLiteral("Sorvan.lsp")
                                          : name + QStringLiteral("/new/Sorvan.lsp"))}};
    // Written last, because the entries need the identities of files that must exist first.
    ASSERT_TRUE(WriteInstallJournal(*made, journal));
}

// One start of the program and what it must cause. The name labels failures, and in
// FailedBatchJobIsLoggedAndEndsWithFour it is also part of the expected log line. An "@" among the
// arguments leads to CadMainWnd being cad, as ArgumentsConvertWithTheirFallbacks checks. The
// replies are compared as a whole, so their number and order count.
struct ModeCase {
    const char* name;
    QStringList arguments;
    std::vector<CadReply> replies;
    QStringList ran;
};

TEST_F(ProgramStartTest, EveryModeSendsItsRepliesInOrder) {
    installLanguage();
    // The LAY case needs a file that exists: for a missing one the editor is not opened and no
    // reply is sent, as LayerEditorRepliesByWhetherItSaved shows.
    const QString layerFile = programFile(QStringLiteral("Project.lay"));
    writeFile(layerFile, "");
    // Makes the LAY case answer "(SetProfCfg)"; an editor closed without saving would send an
    // empty 100 reply.
    layerEditorSaves = true;
    // Where both replies are sent, 100 comes before 105. PRV, TXL and TCS send no 105, and UPD,
    // /H, /UP, /BK and ENV send nothing even with a window. QDR with no handle, or with "12x" or
    // "-5", still does its job but has nobody to answer. Keywords match in either case: "qdr" runs
    // QDR and "/up" runs /UP. An unknown or absent keyword does nothing and still ends normally.
    const std::vector<ModeCase> cases = {
        {"CFG", {"CFG", "@"}, {{100, "(SetProfCfg)"}, {105, Enable}}, {"CFG"}},
        {"DPT", {"DPT", "@"}, {{100, "(InsProfPct)"}, {105, Enable}}, {"DPT"}},
        {"QDR", {"QDR", "@"}, {{100, "(InsProfile)"}, {105, Enable}}, {"QDR Entities.lsp"}},
        {"qdr in lower case",
         {"qdr", "@"},
         {{100, "(InsProfile)"}, {105, Enable}},
         {"QDR Entities.lsp"}},
        {"QDR without a window", {"QDR"}, {}, {"QDR Entities.lsp"}},
        {"QDR with a handle that is no number", {"QDR", "12x"}, {}, {"QDR Entities.lsp"}},
        {"QDR with a negative handle", {"QDR", "-5"}, {}, {"QDR Entities.lsp"}},
        {"PRV", {"PRV", "@"}, {{100, ""}}, {"PRV"}},
        {"PDR", {"PDR", "@"}, {{100, "(InsProfile)"}, {105, Enable}}, {"PDR"}},
        {"TXL", {"TXL", "@"}, {{100, ""}}, {"TXL Profile Code Profiles"}},
        {"TCS", {"TCS", "@", "", "", "", "out.txt"}, {{100, ""}}, {"TCS out.txt"}},
        {"INI", {"INI", "@"}, {{100, ""}, {105, Enable}}, {"INI Sorvan 2"}},
        {"ABO", {"ABO", "@"}, {{100, ""}, {105, Enable}}, {"ABO"}},
        {"MSG", {"MSG", "@"}, {{100, ""}, {105, Enable}}, {"MSG"}},
        {"LAY saved", {"LAY", "@", layerFile}, {{100, "(SetProfCfg)"}, {105, Enable}}, {"LAY"}},
        {"UPD", {"UPD", "@"}, {}, {"UPD"}},
        {"/H", {"/H", "@"}, {}, {"/H"}},
        {"/UP", {"/up", "@"}, {}, {"/UP"}},
        {"/BK", {"/BK", "@"}, {}, {}},
        {"ENV", {"ENV", "@"}, {}, {}},
        {"unknown keyword", {"XYZ", "@"}, {}, {}},
        {"no keyword", {}, {}, {}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists grow with each run, so without clearing them a case would be compared with
        // the results of the cases before it as well.
        replies.clear();
        ran.clear();
        EXPECT_EQ(run(c.arguments), ExitNormal);
        EXPECT_EQ(replies, c.replies);
        EXPECT_EQ(ran, c.ran);
    }
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(u'\n').toStdString();
}

TEST_F(ProgramStartTest, ModeWithoutItsFormOrJobRepliesAsClosedAndEndsWithThree) {
    // With no form or job to run, a mode must still send its replies, so that the CAD side sees
    // the usual sequence. Only the text of the 100 reply changes: CFG sends "" here in place of
    // "(SetProfCfg)". UPD has no replies at all, so its exit code alone tells that it did not run.
    services.forms.clear();
    services.drawAllProfToLsp = nullptr;
    services.exportAllProfToText = nullptr;
    services.updateCheck = nullptr;
    // The last column is left empty and is not compared in this test.
    const std::vector<ModeCase> cases = {
        {"ABO", {"ABO", "@"}, {{100, ""}, {105, Enable}}, {}},
        {"CFG", {"CFG", "@"}, {{100, ""}, {105, Enable}}, {}},
        {"QDR", {"QDR", "@"}, {{100, ""}, {105, Enable}}, {}},
        {"TCS", {"TCS", "@"}, {{100, ""}}, {}},
        {"INI", {"INI", "@"}, {{100, ""}, {105, Enable}}, {}},
        {"UPD", {"UPD", "@"}, {}, {}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        replies.clear();
        EXPECT_EQ(run(c.arguments), ExitNotBuilt);
        EXPECT_EQ(replies, c.replies);
    }
}

TEST_F(ProgramStartTest, ArgumentsConvertWithTheirFallbacks) {
    struct Case {
        const char* name;
        QStringList arguments;
        int kind;
        int version;
    };
    // The kind is the fourth argument and the version the fifth, and each falls back by itself:
    // "7" gives CadKindUnidentified while the version beside it is still read as 1. A version that
    // is no number becomes 0, the same as one left out. The last case passes eight arguments, and
    // the two after the sixth change nothing.
    const std::vector<Case> cases = {
        {"kind and version given", {"CFG", "@", "/fonts/", "2", "240000"}, 2, 240000},
        {"kind 7", {"CFG", "@", "", "7", "1"}, CadKindUnidentified, 1},
        {"kind a letter, version no number", {"CFG", "@", "", "x", "abc"}, CadKindUnidentified, 0},
        {"both missing", {"CFG", "@"}, CadKindUnidentified, 0},
        {"beyond the sixth ignored", {"CFG", "@", "", "1", "5", "", "extra", "more"}, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.arguments), ExitNormal);
        EXPECT_EQ(CadKind, c.kind);
        EXPECT_EQ(CadVersion, c.version);
        EXPECT_EQ(CadMainWnd, cad);
    }

    // The sixth argument of PDR is a flag. It need not be exactly "1", since "1abc" sets it too,
    // while "", "0" and "2" leave it off.
    const std::vector<std::pair<QString, bool>> flags = {
        {"1abc", true}, {"1", true}, {"", false}, {"2", false}, {"0", false}};
    for (const auto& [text, flag] : flags) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(run({"PDR", handle, "", "", "", text}), ExitNormal);
        EXPECT_EQ(ProgramRun().pdrFlag, flag);
    }
    // An argument left out counts like an empty one.
    EXPECT_EQ(run({"PDR", handle}), ExitNormal);
    EXPECT_FALSE(ProgramRun().pdrFlag);

    // For DPT the same sixth place holds a file name, which ends up in modeFile. LAY fills
    // modeFile from its third argument instead, as the next test checks.
    EXPECT_EQ(run({"DPT", handle, "", "", "", "points.txt"}), ExitNormal);
    EXPECT_EQ(ProgramRun().modeFile, QStringLiteral("points.txt"));
}

TEST_F(ProgramStartTest, LayerEditorRepliesByWhetherItSaved) {
    const QString layerFile = programFile(QStringLiteral("Project.lay"));
    writeFile(layerFile, "");

    // A layer file that does not exist is no failure: the run ends normally, without a reply and
    // without starting the editor. That is why the lists need no clearing before the next run.
    EXPECT_EQ(run({"LAY", handle, programFile(QStringLiteral("Missing.lay"))}), ExitNormal);
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(ran.isEmpty());

    // layerEditorSaves has not been touched yet, so this run stands for an editor closed without
    // saving: the 100 reply is empty, but 105 is sent all the same.
    EXPECT_EQ(run({"LAY", handle, layerFile}), ExitNormal);
    EXPECT_EQ(replies, (std::vector<CadReply>{{100, ""}, {105, Enable}}));
    EXPECT_EQ(ProgramRun().modeFile, layerFile);

    replies.clear();
    layerEditorSaves = true;
    EXPECT_EQ(run({"LAY", handle, layerFile}), ExitNormal);
    EXPECT_EQ(replies, (std::vector<CadReply>{{100, "(SetProfCfg)"}, {105, Enable}}));
}

TEST_F(ProgramStartTest, EngineMessagesAreShownAsNumberedErrors) {
    installLanguage();
    ScriptedDialogAnswers user;
    // The form's factory raises the engine message itself and returns no window, so the message is
    // shown during the run without an event loop being needed for a form.
    services.forms[ProgramMode::Abo] = []() -> std::unique_ptr<QWidget> {
        ShowEngineErrNr(MsgNrPreviewOutOfMemory, QString());
        return nullptr;
    };
    EXPECT_EQ(run({"ABO", "@"}), ExitNormal);
    // Takes the engine message hook out again, so that it does not outlast this test.
    SetEngineMessageHook({});
    ASSERT_EQ(user.shown().size(), 1);
    // The text is first checked for a word of its own. Were it empty, finding it among the
    // dialog's labels would prove nothing.
    const QString text = ProgLangFile().GetTxtMsgErr(MsgNrPreviewOutOfMemory);
    EXPECT_TRUE(text.contains(QStringLiteral("memory"))) << text.toStdString();
    EXPECT_TRUE(user.shown()[0].labels.contains(text))
        << user.shown()[0].labels.join(u'|').toStdString();
}

TEST_F(ProgramStartTest, ExceptionOutsideTheLoopIsShownAndEndsWith217WithoutReply) {
    // A job that throws differs from one that returns a failure.
    // FailedBatchJobIsLoggedAndEndsWithFour expects the usual replies, while here neither 100 nor
    // 105 is sent and the exception's text is shown as the error.
    services.drawAllProfToLsp = [](const QString&, TProfCfgFile&) -> TBatchJobResult {
        throw std::runtime_error("no profiles");
    };
    EXPECT_EQ(run({"QDR", handle}), ExitException);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(sink.errors, QStringList{QStringLiteral("no profiles")});
}

TEST_F(ProgramStartTest, RestartAfterTheUpdateStartsTheProgramWithBK) {
    // Stands in for the update window: it only sets the restart flag, which the program has to act
    // on after the form's turn is over.
    services.forms[ProgramMode::Upd] = []() -> std::unique_ptr<QWidget> {
        ProgramRun().restartRequested = true;
        return nullptr;
    };
    EXPECT_EQ(run({"UPD"}), ExitNormal);
    ASSERT_EQ(launcher.startedDetached().size(), 1u);
    // The closing quote before /BK shows that the program's path is quoted, so a folder name with
    // spaces stays one argument. /BK makes the new process see to the backup of the program that
    // was replaced.
    EXPECT_TRUE(launcher.startedDetached()[0].ends_with(u"\" /BK"));
}

TEST_F(ProgramStartTest, ReplySenderIsTheApplicationWindow) {
    // Uses the real sender in place of the fixture's recorder, so the messages arrive in
    // windows.sentMessages() and not in replies.
    services.sendCadMessage = SendCadMessage;
    EXPECT_EQ(run({"ABO", handle}), ExitNormal);
    ASSERT_EQ(windows.sentMessages().size(), 2u);
    for (const platform::Message& message : windows.sentMessages()) {
        EXPECT_EQ(message.target, cad);
        EXPECT_EQ(message.sender, applicationWindow);
    }
    // The second message is the 105 reply; ABO sends its 100 first.
    EXPECT_EQ(platform::copyDataText(windows.sentMessages()[1].data), u"EnableWindow");
}

TEST(ProgramFileNamesTest, NamesDeriveFromTheProgramPath) {
    QTemporaryDir root;
    const QString folder = root.path() + u'/';
    // No folder "sub" is created here, and the ".." is still resolved, so the path is tidied as
    // text without looking at the disk.
    const TProgramFiles plain = DeriveProgramFiles(folder + QStringLiteral("sub/../Sorvan"));
    EXPECT_EQ(plain.exeFile, folder + QStringLiteral("Sorvan"));
    EXPECT_EQ(plain.programFolder, folder);
    EXPECT_EQ(plain.configFolder, folder);
    EXPECT_EQ(plain.configFile, folder + QStringLiteral("Sorvan.cfg"));
    EXPECT_EQ(plain.settingsFile, folder + QStringLiteral("Sorvan.ini"));
    EXPECT_EQ(plain.fontFile, folder + QStringLiteral("Sorvan.afl"));
    EXPECT_EQ(plain.tempExchangeFile, folder + QStringLiteral("Sorvan.$$$"));
    EXPECT_EQ(plain.exchangeFile, folder + QStringLiteral("Entities.lsp"));
    EXPECT_EQ(plain.webAddressFile, folder + QStringLiteral("Sorvan.adr"));
    EXPECT_EQ(plain.webAddressSection, QStringLiteral("Sorvan addresses"));
    EXPECT_EQ(plain.backupFile, folder + QStringLiteral("Sorvan.bak"));
    EXPECT_EQ(plain.lispFile, folder + QStringLiteral("Sorvan.lsp"));
    EXPECT_EQ(plain.layerFile, folder + QStringLiteral("Sorvan.lay"));
    EXPECT_EQ(plain.bandTableFile, folder + QStringLiteral("Sorvan.rtb"));
    EXPECT_EQ(plain.defaultLangFile, folder + QStringLiteral("Sorvan-english.lng"));

    // Once a Configurations folder exists, configFolder points into it, but configFile stays
    // beside the program. The ".exe" is dropped before the new ending is added, giving Sorvan.cfg
    // and not Sorvan.exe.cfg.
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Configurations")));
    const TProgramFiles withExtension = DeriveProgramFiles(folder + QStringLiteral("Sorvan.exe"));
    EXPECT_EQ(withExtension.configFolder, folder + QStringLiteral("Configurations/"));
    EXPECT_EQ(withExtension.configFile, folder + QStringLiteral("Sorvan.cfg"));
}

// Without /proc the program still names its own file, and so its folder.
TEST(ProgramFileNamesTest, TheProgramIsFoundWithoutProc) {
    const QString withProc = OwnExecutablePath();
    EXPECT_EQ(withProc, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    // Set up only after the first call, which needs /proc as usual, and in force until the test
    // ends.
    const platform::ScopedWithoutProc noProc;
    EXPECT_EQ(OwnExecutablePath(), withProc);
}

TEST_F(ProgramStartTest, BackupWaitEndsWhenTheFileIsGoneOrAfterTenSeconds) {
    const QString backup = programFile(QStringLiteral("Sorvan.bak"));
    const QString program = programFile(QStringLiteral("Sorvan"));
    // With no backup there is nothing to wait for, so the clock is not used. The count of one
    // sleep further down therefore belongs to the second run alone.
    EXPECT_EQ(run({"/BK"}), ExitNormal);
    EXPECT_TRUE(clock.sleeps().empty());

    writeFile(backup, "old");
    EXPECT_EQ(run({"/BK"}), ExitNormal);
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(clock.sleeps().size(), 1u);

    // Not a backup, left at once: a folder of that name with the owner's
    // files, and the program itself under that name.
    writeFile(program, "program");
    // Each entry builds something at the backup's name and names the path that must survive. The
    // second is a hard link: the two names share one file, so a comparison of paths could not tell
    // that this is the program, while one of file identities can.
    const struct {
        const char* name;
        std::function<void()> make;
        QString kept;
    } notBackups[] = {
        {"a folder",
         [&] {
             ASSERT_TRUE(QDir().mkpath(backup));
             writeFile(backup + QStringLiteral("/mine"), "x");
         },
         backup + QStringLiteral("/mine")},
        {"the program",
         [&] {
             ASSERT_TRUE(::link(QFile::encodeName(program).constData(),
                                QFile::encodeName(backup).constData()) == 0);
         },
         backup},
    };
    for (const auto& c : notBackups) {
        SCOPED_TRACE(c.name);
        c.make();
        platform::FakeClock once;
        // True here means that there is no backup to wait for, not that something was removed.
        EXPECT_TRUE(WaitForBackupRemoval(backup, program, once));
        EXPECT_TRUE(once.sleeps().empty());
        EXPECT_TRUE(QFile::exists(c.kept));
        // One of the two calls clears up after each case, and the other finds nothing it can
        // remove. For the hard link only the extra name goes, and the program's own stays.
        QDir(backup).removeRecursively();
        QFile::remove(backup);
    }

    // An installation running all the while keeps its backup: the wait ends
    // after its limit.
    writeFile(backup, "old");
    // The lock is held for as long as this pointer lives, which is to the end of the test. The /BK
    // run further down therefore meets the same held lock.
    const std::unique_ptr<TInstallLock> installing = TInstallLock::Take(programFolder);
    ASSERT_TRUE(installing);
    platform::FakeClock stuck;
    EXPECT_FALSE(WaitForBackupRemoval(backup, program, stuck));
    EXPECT_TRUE(QFile::exists(backup));
    // Each sleep lasts one step, so a wait that uses its full limit sleeps limit / step times. The
    // fake clock only records the sleeps, which keeps the test quick.
    EXPECT_EQ(stuck.sleeps().size(), BackupWaitLimit / BackupWaitStep);
    EXPECT_EQ(stuck.sleeps().front(), BackupWaitStep);
    EXPECT_LE(BackupWaitLimit, std::chrono::seconds(10));
    // The mode gives up with a message that names the file.
    installLanguage();
    EXPECT_EQ(run({"/BK"}), ExitNormal);
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_TRUE(sink.errors[0].contains(QStringLiteral("cannot be deleted")))
        << sink.errors[0].toStdString();
    EXPECT_TRUE(sink.errors[0].contains(QDir::toNativeSeparators(backup)));
}

// The backup lies in a folder that another user could swap through the
// folder above it (writable by all, no sticky bit): nothing is removed
// there, and the wait ends at once, the backup left.
TEST_F(ProgramStartTest, BackupInAFolderOthersMaySwapIsLeftAtOnce) {
    const QString backup = programFile(QStringLiteral("Sorvan.bak"));
    writeFile(backup, "old");
    const QByteArray above = QFile::encodeName(root.path());
    ASSERT_EQ(::chmod(above.constData(), 0777), 0);
    platform::FakeClock once;
    // The result is stored so that the folder's mode is put back before any check is made.
    const bool removed = WaitForBackupRemoval(backup, programFile(QStringLiteral("Sorvan")), once);
    ::chmod(above.constData(), 0700);
    EXPECT_FALSE(removed);
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_TRUE(once.sleeps().empty());
}

// Root asked to remove the backup in a program folder whose owner (a user
// of its own) exchanged it for a link to root's program folder follows no
// such link: root's backup stays, and the wait ends at once, saying why.
TEST_F(ProgramStartTest, BackupBehindALinkOfTheFoldersOwnerIsLeft) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives a link to another user";
    // Any id but root's will do. Changing an owner takes a bare number, so no account with this id
    // has to exist.
    constexpr uid_t owner = 4242;
    writeFile(programFile(QStringLiteral("Sorvan.bak")), "root's old program");
    const QByteArray home = QFile::encodeName(root.filePath(QStringLiteral("home")));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(home)));
    ASSERT_EQ(::chown(home.constData(), owner, owner), 0);
    const QString link = QFile::decodeName(home) + QStringLiteral("/program");
    ASSERT_EQ(::symlink(QFile::encodeName(programFolder).constData(),
                        QFile::encodeName(link).constData()),
              0);
    // lchown changes the link itself. chown would follow it and give root's program folder away,
    // and the test would no longer show what it is meant to.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), owner, owner), 0);
    platform::FakeClock once;
    QString whyLeft;

    // Backup and program are both named through the link, as they would be if the program had been
    // started by that path. The check after it looks at the real folder instead.
    EXPECT_FALSE(WaitForBackupRemoval(link + QStringLiteral("/Sorvan.bak"),
                                      link + QStringLiteral("/Sorvan"), once, &whyLeft));

    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("Sorvan.bak"))));
    EXPECT_TRUE(once.sleeps().empty());
    // The reason has to name the path as it was given, through the link.
    EXPECT_TRUE(whyLeft.contains(link)) << whyLeft.toStdString();
}

// Root in a program folder of another user's removes no backup there, and
// the error says whose the folder is.
TEST_F(ProgramStartTest, BackupInAFolderOfAnotherUserIsLeftNamingItsOwner) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const QString backup = programFile(QStringLiteral("Sorvan.bak"));
    writeFile(backup, "old");
    const QByteArray folder = QFile::encodeName(programFolder);
    // Only the folder changes hands; the backup in it stays root's. The folder is given back right
    // after the run, before anything is checked.
    ASSERT_EQ(::chown(folder.constData(), otherUserIds()->uid, otherUserIds()->gid), 0);
    EXPECT_EQ(run({"/BK"}), ExitNormal);
    ::chown(folder.constData(), 0, 0);
    EXPECT_TRUE(QFile::exists(backup));
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_TRUE(sink.errors[0].contains(QStringLiteral("belongs to user nobody")))
        << sink.errors[0].toStdString();
}

// An update killed half-way (the program replaced, kept at its backup's
// name, the LISP file not yet replaced): whatever mode starts next puts the
// old version back and removes the staging folder.
TEST_F(ProgramStartTest, EveryModeFirstUndoesAnInterruptedUpdate) {
    // A file that cannot be opened reads as empty, so a missing one fails the comparisons below.
    const auto readFile = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // One mode that waits for the backup, one that opens a form and one that has no reply or job
    // of its own. For /BK the order matters most: if the wait came before the recovery, it could
    // delete the backup, which is the only copy of the old program.
    for (const char* mode : {"/BK", "ABO", "ENV"}) {
        SCOPED_TRACE(mode);
        const QString name = QStringLiteral(".update-k1ll3d");
        const QString staging = programFile(name);
        // With false the LISP file was never moved, so the journal lists two moves that did not
        // happen. The recovery has to tell them from the one that did and undo only that.
        writeUpdateCutShort(programFolder, name, false);
        EXPECT_EQ(run({QString::fromLatin1(mode), "@"}), ExitNormal);
        EXPECT_EQ(readFile(programFile(QStringLiteral("Sorvan"))), "old program");
        // (Some modes put their PEXE line in front of the LISP file.)
        EXPECT_TRUE(readFile(programFile(QStringLiteral("Sorvan.lsp"))).endsWith("old lisp"));
        // The backup is gone because it was moved back to the program's name, as the "old program"
        // bytes above show.
        EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("Sorvan.bak"))));
        EXPECT_FALSE(QFileInfo::exists(staging));
        QFile::remove(programFile(QStringLiteral("Sorvan")));
    }
}

TEST_F(ProgramStartTest, SlotExceptionIsShownAndTheLoopGoesOn) {
    class Thrower : public QObject {
    public:
        // Throws from inside event delivery, the way a failing slot would.
        bool event(QEvent*) override { throw std::runtime_error("slot failed"); }
    } thrower;
    QEvent event(QEvent::User);
    // sendEvent delivers at once, without a running loop. The exception must be caught on the way:
    // it does not reach the test, the event counts as not handled, and the text arrives as an
    // error.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
    EXPECT_EQ(sink.errors, QStringList{QStringLiteral("slot failed")});
}

} // namespace

namespace {

// A Qt message handler is a plain function and cannot capture anything, so it finds the list of
// the running test through this pointer. Null means that nobody is collecting.
QStringList* loggedLines = nullptr;

// Keeps the text alone, without type or context, and passes nothing on to the handler that was
// installed before.
void recordLogLine(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (loggedLines)
        loggedLines->append(text);
}

} // namespace

// A batch job that fails still sends its mode's replies, is logged with its
// reason and ends the program with ExitJobFailed.
TEST_F(ProgramStartTest, FailedBatchJobIsLoggedAndEndsWithFour) {
    installLanguage();
    // The fixture's jobs report this text as their failure. They still run, which is why the ran
    // column below is the same as for a successful job.
    jobError = QStringLiteral("no spreadsheet program is installed (message 166)");
    QStringList logged;
    loggedLines = &logged;
    // Until the handler is put back, this test uses EXPECT checks only. A failing ASSERT would
    // return early and leave the handler writing to a list that no longer exists.
    const QtMessageHandler previous = qInstallMessageHandler(recordLogLine);
    const std::vector<ModeCase> cases = {
        {"QDR", {"QDR", "@"}, {{100, "(InsProfile)"}, {105, Enable}}, {"QDR Entities.lsp"}},
        {"TXL", {"TXL", "@"}, {{100, ""}}, {"TXL Profile Code Profiles"}},
        {"TCS", {"TCS", "@", "", "", "", "out.txt"}, {{100, ""}}, {"TCS out.txt"}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        replies.clear();
        ran.clear();
        logged.clear();
        EXPECT_EQ(run(c.arguments), ExitJobFailed);
        EXPECT_EQ(replies, c.replies);
        EXPECT_EQ(ran, c.ran);
        // For QDR the line looked for is "QDR failed: no spreadsheet program is installed (message
        // 166)", and it has to appear exactly once.
        EXPECT_EQ(logged.filter(QStringLiteral("%1 failed: %2").arg(c.name, jobError)).size(), 1)
            << logged.join(u'\n').toStdString();
    }
    qInstallMessageHandler(previous);
    loggedLines = nullptr;
}

// A start that recovers nothing says why: the folder's installation lock
// held by an installation, or a program folder the user cannot write (where
// no installation of the user's can have run), never the one for the other.
class ProgramStartLogTest : public ProgramStartTest {
protected:
    // The pointer is set before the handler goes in, so the first line is already caught. The base
    // fixture is set up earlier still, and what it logs is not collected.
    ProgramStartLogTest() {
        loggedLines = &logged;
        previous_ = qInstallMessageHandler(recordLogLine);
    }
    // Runs even when a test leaves early through a failed ASSERT, so the tests of this class may
    // use those freely. The handler goes before the list it writes to is destroyed.
    ~ProgramStartLogTest() override {
        qInstallMessageHandler(previous_);
        loggedLines = nullptr;
    }

    QStringList logged;
    // Parts of the two messages that must not be mixed up. The next two tests each expect one of
    // them once and the other not at all.
    const QString held = QStringLiteral("holds its installation lock");
    const QString unwritable = QStringLiteral("you may not write the program folder");

private:
    QtMessageHandler previous_ = nullptr;
};

TEST_F(ProgramStartLogTest, AHeldLockIsLoggedAsHeld) {
    // Held until the test ends, so the start finds the lock taken by somebody else.
    const std::unique_ptr<TInstallLock> installing = TInstallLock::Take(programFolder);
    ASSERT_TRUE(installing);
    EXPECT_EQ(run({"/BK", "@"}), ExitNormal);
    EXPECT_EQ(logged.filter(held).size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.filter(unwritable).isEmpty());
}

TEST_F(ProgramStartLogTest, AFolderTheUserCannotWriteIsLoggedAsThat) {
    // Root is not bound by the mode bits, so taking away the write permission would have no
    // effect.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write every folder";
    ::chmod(QFile::encodeName(programFolder).constData(), 0555);
    // The folder is made writable again straight after this, before the checks, so that it can be
    // cleaned up even if one fails.
    EXPECT_EQ(run({"/BK", "@"}), ExitNormal);
    ::chmod(QFile::encodeName(programFolder).constData(), 0755);
    EXPECT_EQ(logged.filter(unwritable).size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.filter(held).isEmpty());
}

// A killed update in a program folder that others came to be able to write
// is left as it is, said once (the folder, why, what the user can do); the
// first start after the user made the folder theirs alone recovers it, and
// says so.
TEST_F(ProgramStartLogTest, AFolderOthersMayWriteIsLeftUntilItIsPrivateAgain) {
    const QString name = QStringLiteral(".update-0pen3d");
    {
        const platform::Descriptor folder(::open(QFile::encodeName(programFolder).constData(),
                                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const std::optional<TStagingFolder> made = MakeStagingFolder(folder.get(), name);
        ASSERT_TRUE(made);
        // The journal lists no moves, so undoing this update means no more than removing its
        // staging folder. The folder is opened to others only afterwards, as the staging folder
        // has to be made while it is still private.
        ASSERT_TRUE(WriteInstallJournal(*made, TInstallJournal{}));
    }
    ::chmod(QFile::encodeName(programFolder).constData(), 0777);
    EXPECT_EQ(run({"/BK", "@"}), ExitNormal);
    ::chmod(QFile::encodeName(programFolder).constData(), 0755);
    const QStringList said =
        logged.filter(QStringLiteral("other users may write the program folder ") + programFolder);
    ASSERT_EQ(said.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(said.first().contains(name));
    EXPECT_TRUE(said.first().contains(QStringLiteral("start the program again")));
    EXPECT_TRUE(QFileInfo::exists(programFile(name))) << "changed while others may write it";

    // Without this the search below would also see the lines of the first start.
    logged.clear();
    EXPECT_EQ(run({"/BK", "@"}), ExitNormal);
    EXPECT_FALSE(QFileInfo::exists(programFile(name)));
    const QStringList recovered = logged.filter(QStringLiteral("cut short"));
    ASSERT_EQ(recovered.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(recovered.first().endsWith(QStringLiteral(" was undone")))
        << recovered.first().toStdString();
}

// Where nothing was cut short, a start in a folder where updates cannot be
// handled (others may write it, or its file system keeps no file locks)
// says so in one plain line, with no advice; where an update cut short
// stays, the line names it and what the user can do.
TEST_F(ProgramStartLogTest, NothingCutShortIsOnePlainLine) {
    const QString name = QStringLiteral(".update-l0cks");
    // Each case has a way to bring its obstacle about and one to take it away, the line that must
    // appear, and the advice that belongs in it only when an update was cut short.
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<void()> undo;
        QString said;
        QString advice;
    } cases[] = {
        {"others may write the folder",
         [&] { ::chmod(QFile::encodeName(programFolder).constData(), 0777); },
         [&] { ::chmod(QFile::encodeName(programFolder).constData(), 0755); },
         QStringLiteral("other users may write the program folder ") + programFolder,
         QStringLiteral("start the program again")},
        {"no file locks", [] { platform::setLockErrorForTest(ENOLCK); },
         [] { platform::setLockErrorForTest(0); },
         QStringLiteral("the file system of the program folder ") + programFolder,
         QStringLiteral("Mount that file system with file locks")},
    };
    for (const auto& c : cases) {
        for (const bool cutShort : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (cutShort ? ", an update cut short" : ""));
            // The staging folder is made before the obstacle is set up, since that could get in
            // the way of making it.
            if (cutShort) {
                const platform::Descriptor folder(
                    ::open(QFile::encodeName(programFolder).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                const std::optional<TStagingFolder> made = MakeStagingFolder(folder.get(), name);
                ASSERT_TRUE(made);
                ASSERT_TRUE(WriteInstallJournal(*made, TInstallJournal{}));
            }
            logged.clear();
            c.make();
            EXPECT_EQ(run({"/BK", "@"}), ExitNormal);
            // Must come before the checks: a failed ASSERT returns at once and would leave the
            // folder open, or the lock error set for later tests.
            c.undo();
            const QStringList said = logged.filter(c.said);
            ASSERT_EQ(said.size(), 1) << logged.join(u'\n').toStdString();
            // Compared with cutShort, this checks both directions: the advice must be there when
            // an update was cut short and must be absent when none was. The same goes for the
            // staging folder's name below.
            EXPECT_EQ(said.first().contains(c.advice), cutShort) << said.first().toStdString();
            EXPECT_EQ(said.first().contains(name), cutShort) << said.first().toStdString();
            EXPECT_EQ(logged.filter(programFolder).size(), 1) << logged.join(u'\n').toStdString();
            // A staging folder stays on disk in the rounds with cutShort true. In the others there
            // is none, and the call does nothing.
            QDir(programFile(name)).removeRecursively();
        }
    }
}

// An update cut short (the program replaced, the LISP file moved and its new
// one put in its place) is told in one line by what the start did with it:
// finished, undone, or partly undone (a move back failing, and its undo
// too). While another installation holds the lock, its staging folder is no
// update cut short: the start says that the lock is held, and nothing else.
TEST_F(ProgramStartLogTest, AnUpdateCutShortIsLoggedByWhatWasDone) {
    const QString name = QStringLiteral(".update-l1nes");
    // The three flags choose the outcome: a "committed" file in the staging folder makes the start
    // finish the update and not undo it, failing makes steps of the rollback fail, and held lets
    // another installation own the lock.
    const struct {
        const char* name;
        bool committed;
        bool failing;
        bool held;
        QString said;
    } cases[] = {
        {"undone", false, false, false, QStringLiteral(" was undone")},
        {"finished", true, false, false, QStringLiteral(" was finished")},
        {"partly undone", false, true, false, QStringLiteral("was partly undone")},
        {"another installation running", false, false, true,
         QStringLiteral("holds its installation lock")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With true all three moves have been made, so the rollback has more than one move to take
        // back and can fail in the middle.
        writeUpdateCutShort(programFolder, name, true);
        if (c.committed)
            writeFile(programFile(name + QStringLiteral("/committed")), "1");
        int moves = 0;
        // The hook is asked before each file step, and a value other than 0 makes that step fail.
        // In the failing case the first "move back" gives moves == 1 and passes, and the second
        // gives 2 and fails with EIO. Taking back the first one is an "undo" step, which fails
        // too, so the folder is left between two states. In the other cases moves is never
        // counted.
        SetInstallFileStepHook([&](const char* change) {
            const QByteArray step(change);
            return c.failing && (step == "undo" || (step == "move back" && ++moves == 2)) ? EIO : 0;
        });
        // Taken only after the folder has been prepared, and let go at the end of this round of
        // the loop.
        const std::unique_ptr<TInstallLock> installing =
            c.held ? TInstallLock::Take(programFolder) : nullptr;
        logged.clear();
        EXPECT_EQ(run({"/BK", "@"}), ExitNormal);
        // The hook refers to c and moves, which end with this round, so it has to be removed
        // before then.
        SetInstallFileStepHook(nullptr);
        const QStringList said = logged.filter(c.said);
        ASSERT_EQ(said.size(), 1) << logged.join(u'\n').toStdString();
        // The line about the held lock does not name the staging folder, since to this start it
        // belongs to an installation still at work.
        EXPECT_EQ(said.first().contains(name), !c.held) << said.first().toStdString();
        EXPECT_EQ(logged.filter(QStringLiteral("cut short")).size(), c.held ? 0 : 1)
            << logged.join(u'\n').toStdString();
        // The staging folder goes once an update is finished or fully undone. It stays after a
        // partial undo and while the lock is held.
        EXPECT_EQ(QFileInfo::exists(programFile(name)), c.failing || c.held);
        QDir(programFile(name)).removeRecursively();
        // The outcomes leave different files behind, so all three names are cleared for the next
        // round, whichever of them exist.
        for (const char* file : {"Sorvan", "Sorvan.bak", "Sorvan.lsp"})
            QFile::remove(programFile(QString::fromLatin1(file)));
    }
}

// An update cut short whose rollback is refused (its program's backup
// replaced since) is left as it is, and the start says so: it did not
// recover, and where the reason is written.
TEST_F(ProgramStartLogTest, ARefusedRollbackIsLogged) {
    const QString name = QStringLiteral(".update-r3fused");
    const platform::Descriptor folder(
        ::open(QFile::encodeName(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::optional<TStagingFolder> made = MakeStagingFolder(folder.get(), name);
    ASSERT_TRUE(made);
    ASSERT_TRUE(QDir().mkpath(programFile(name) + QStringLiteral("/new")));
    writeFile(programFile(QStringLiteral("Sorvan")), "new program");
    writeFile(programFile(QStringLiteral("Sorvan.bak")), "old program");
    // Both identities are read before the backup is exchanged, so the journal goes on describing
    // the file that was there at the time of the kill.
    const platform::FileId kept =
        platform::fileIdOf(platform::toPath(programFile(QStringLiteral("Sorvan.bak"))));
    const platform::FileId installed =
        platform::fileIdOf(platform::toPath(programFile(QStringLiteral("Sorvan"))));
    // The backup replaced after the kill.
    writeFile(programFile(QStringLiteral("Sorvan.bak.new")), "another file");
    // The other file was written while the old backup still existed, so the two cannot share an
    // identity. Deleting first and writing anew could have reused the same inode number, and the
    // exchange would go unnoticed. The old one has to go before the rename, because QFile::rename
    // does not overwrite.
    ASSERT_TRUE(QFile::remove(programFile(QStringLiteral("Sorvan.bak"))));
    ASSERT_TRUE(QFile::rename(programFile(QStringLiteral("Sorvan.bak.new")),
                              programFile(QStringLiteral("Sorvan.bak"))));
    TInstallJournal journal;
    // The journal still carries the identity of the first backup, which no longer fits the file at
    // that name. This mismatch is what makes the start refuse the rollback.
    journal.moves = {{name + QStringLiteral("/new/Sorvan"), QStringLiteral("Sorvan"),
                      TInstallJournal::Move::Way::Replace, QStringLiteral("Sorvan.bak"), installed,
                      kept, kept}};
    ASSERT_TRUE(WriteInstallJournal(*made, journal));
    EXPECT_EQ(run({"/BK", "@"}), ExitNormal);
    const QStringList said = logged.filter(QStringLiteral("could not be finished or undone"));
    ASSERT_EQ(said.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(said.first().contains(name));
    // The staging folder is kept, and the reason for the refusal is written into it.
    EXPECT_TRUE(QFileInfo::exists(programFile(name + QStringLiteral("/unresolved.log"))));
    QDir(programFile(name)).removeRecursively();
    QFile::remove(programFile(QStringLiteral("Sorvan")));
    QFile::remove(programFile(QStringLiteral("Sorvan.bak")));
}
