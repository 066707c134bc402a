// What the start-up sets up besides the replies: the environment (ENV), the
// language choice of /H and /UP, and the texts handed to the forms.
#include "ProgramTestFixture.h"

#include "CadLinkMessage.h"
#include "EnvVar.h"
#include "EnvironmentSetup.h"
#include "FctStrMessages.h"
#include "FisLmbFonts.h"
#include "FolderTree.h"
#include "LangSetup.h"
#include "LangSharedTexts.h"
#include "LanguageChoice.h"
#include "StartupFormTexts.h"
#include "SystemSearchPath.h"

#include <AtomicFile.h>
#include <FileSystem.h>
#include <QtText.h>

#include <QDir>
#include <QFileDialog>
#include <QScopeGuard>
#include <QStringDecoder>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the text after the byte-order mark. A file that cannot be opened gives an empty string and
// one without the mark gives a marker text, so a failed check that prints the text shows which of
// the two happened.
QString utf16File(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("(no UTF-16 byte-order mark)");
    return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
}

// Follows one ENV run through its three effects: the search-path entry, the head of the LISP file
// and the two default project files. The window handle is passed as well, yet no reply may be
// sent.
TEST_F(ProgramStartTest, EnvironmentSetUpHasItsThreeEffects) {
    installLanguage();
    writeFile(programFile(QStringLiteral("Sorvan.lsp")), "(princ)\r\n");
    QTemporaryDir environment;
    QStringList added;
    // Notes the folder the set-up hands over and passes it on to the real function with a
    // temporary folder as the place for the entry, so the machine's own search path stays out of
    // the test. The folder comes as an open descriptor; one whose path cannot be found is noted as
    // an empty name and fails the comparison below.
    services.addToSystemPath = [&](int folder) {
        added.append(QFile::decodeName(platform::pathOfOpen(folder).value_or("").c_str()));
        return AddFolderToPathKey(environment.path(), folder);
    };

    EXPECT_EQ(run({"ENV", handle}), ExitNormal);
    EXPECT_TRUE(replies.empty());

    // The path found from an open folder has its links resolved, so the expected one must be
    // canonical too; the temporary folder may itself lie behind a link.
    EXPECT_EQ(added, QStringList{QDir(programFolder).canonicalPath()});
    QFile entry(environment.filePath(QString::fromLatin1(platform::searchPathFileName)));
    // The call is made for every user, but the entry file appears only for an administrator. Both
    // outcomes are checked, so the test holds under either kind of account.
    if (platform::isUserAdministrator()) {
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        EXPECT_TRUE(entry.readAll().contains(programFolder.toUtf8()));
    } else {
        EXPECT_FALSE(entry.exists());
    }

    EXPECT_EQ(lispFileHead(),
              QStringLiteral("(SETQ PEXE\"") + programFolder + QStringLiteral("/Sorvan\")"));

    const QString layers = utf16File(programFile(QStringLiteral("Sorvan.lay")));
    EXPECT_TRUE(layers.contains(QStringLiteral("0_pnt_codes"))) << layers.toStdString();
    EXPECT_TRUE(layers.contains(QStringLiteral("PROFILE_SHEETS")));
    // The layers end with the SHEETS line and the bands begin with "Point names". Looking for each
    // text in the other file as well catches a range that runs one line too far.
    EXPECT_FALSE(layers.contains(QStringLiteral("Point names")));
    const QString bands = utf16File(programFile(QStringLiteral("Sorvan.rtb")));
    EXPECT_TRUE(bands.startsWith(QStringLiteral("Point names"))) << bands.toStdString();
    EXPECT_TRUE(bands.contains(QStringLiteral("Notes")));
    EXPECT_FALSE(bands.contains(QStringLiteral("SHEETS")));
}

// A quote in the path would end the LISP string early. The folder dir"q must therefore appear as
// dir\"q in the file.
TEST_F(ProgramStartTest, EnvironmentSetUpWritesAProgramPathWithAQuoteAsALispString) {
    programFolder = root.filePath(QStringLiteral("dir\"q"));
    ASSERT_TRUE(QDir().mkpath(programFolder));
    // The executable's path has to move along with programFolder, since the expected LISP line is
    // built from the new folder.
    services.exeFile = programFile(QStringLiteral("Sorvan"));
    writeFile(programFile(QStringLiteral("Sorvan.lsp")), "(princ)\r\n");

    EXPECT_EQ(run({"ENV"}), ExitNormal);

    QString escaped = programFolder + QStringLiteral("/Sorvan");
    // The C++ literal stands for two characters, a backslash and a quote, which is how LISP writes
    // a quote inside a string.
    escaped.replace(u'"', QStringLiteral("\\\""));
    EXPECT_EQ(lispFileHead(), QStringLiteral("(SETQ PEXE\"") + escaped + QStringLiteral("\")"));
}

// Neither settings nor a LISP file are placed here. The set-up still ends normally, and it does
// not create a LISP file where there is none.
TEST_F(ProgramStartTest, EnvironmentSetUpWithoutSettingsWritesNoProjectFiles) {
    EXPECT_EQ(run({"ENV"}), ExitNormal);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Sorvan.lay"))));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Sorvan.rtb"))));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Sorvan.lsp"))));
}

// The set-up run by root in a program folder of another user's changes
// nothing anywhere, whatever the owner planted there: links at every name it
// writes and at the settings file into a folder only root may enter, a
// language file only root may read by an absolute or a relative name, the
// program folder swapped for a link once a save has judged it. It says once
// whose the folder is.
TEST_F(ProgramStartTest, EnvironmentSetUpByRootInAnotherUsersFolderChangesNothing) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root acts in a folder of another user's";
    // A bare number is enough: chown needs no account of that id, and the refusal is later
    // expected to name it as "user 4242".
    constexpr uid_t owner = 4242;
    enum Plant { LinksAtEveryName, AbsoluteLanguage, RelativeLanguage, SettingsLink, Swapped };
    const struct {
        const char* name;
        Plant plant;
    } cases[] = {
        {"links at every name it writes", LinksAtEveryName},
        {"a root-only language file by an absolute name", AbsoluteLanguage},
        {"a root-only language file by a relative name", RelativeLanguage},
        {"the settings file a link to root's", SettingsLink},
        {"the program folder swapped for a link", Swapped},
    };
    const std::filesystem::path top = platform::toPath(root.path());
    const std::filesystem::path program = platform::toPath(programFolder);
    const std::filesystem::path rootOnly = top / "rootonly";
    // Sets owner and mode explicitly, so the result does not depend on the umask. An ASSERT in a
    // lambda leaves only the lambda: the failure is recorded, but the test goes on.
    const auto write = [](const std::filesystem::path& file, const std::string& bytes, uid_t user,
                          unsigned mode) {
        std::ofstream(file, std::ios::binary) << bytes;
        ASSERT_EQ(::chown(file.c_str(), user, user), 0);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    };
    const auto link = [](const std::filesystem::path& to, const std::filesystem::path& at) {
        std::filesystem::create_symlink(to, at);
        // lchown changes the link itself. chown would follow it and give root's file to the owner,
        // which would spoil the case.
        ASSERT_EQ(::lchown(at.c_str(), owner, owner), 0);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing. remove_all takes away a link without touching what it
        // points to, so a program folder that was swapped for a link can be cleared in the same
        // way.
        for (const char* name : {"program", "moved", "rootonly"})
            std::filesystem::remove_all(top / name);
        std::filesystem::create_directory(rootOnly);
        ASSERT_EQ(::chmod(rootOnly.c_str(), 0700), 0);
        ASSERT_TRUE(copyLanguageFile(platform::toQString((rootOnly / "secret.lng").u16string())));
        ASSERT_EQ(::chmod((rootOnly / "secret.lng").c_str(), 0600), 0);
        write(rootOnly / "Sorvan.lsp", "(princ)\r\n", 0, 0600);
        write(rootOnly / "Sorvan.lay", "root's", 0, 0600);
        // The absolute name of root's language file goes into secret.ini for the case where the
        // settings file is itself a link; the other cases write their own settings below.
        const std::string naming = "[Product info]\r\nLanguageFile=";
        write(rootOnly / "secret.ini", naming + (rootOnly / "secret.lng").string() + "\r\n", 0,
              0600);

        std::filesystem::create_directory(program);
        ASSERT_EQ(::chown(program.c_str(), owner, owner), 0);
        ASSERT_TRUE(copyLanguageFile(programFile(QStringLiteral("Sorvan-english.lng"))));
        ASSERT_EQ(::chown((program / "Sorvan-english.lng").c_str(), owner, owner), 0);
        // Four of the five cases write a settings file of the owner's. Only RelativeLanguage uses
        // the relative name, which works because program and rootonly lie side by side; the link
        // and swap cases name the same root-only file by its absolute path.
        if (c.plant == SettingsLink)
            link(rootOnly / "secret.ini", program / "Sorvan.ini");
        else
            write(program / "Sorvan.ini",
                  naming +
                      (c.plant == RelativeLanguage ? std::string("../rootonly/secret.lng")
                                                   : (rootOnly / "secret.lng").string()) +
                      "\r\n",
                  owner, 0644);
        if (c.plant == LinksAtEveryName) {
            // Root's folder holds a Sorvan.lsp and a Sorvan.lay but no Sorvan.rtb, so the third
            // link points to nothing. A write through it would create a file there, which the
            // comparison of the trees would show.
            for (const char* name : {"Sorvan.lsp", "Sorvan.lay", "Sorvan.rtb"})
                link(rootOnly / name, program / name);
        } else {
            write(program / "Sorvan.lsp", "(princ)\r\n", owner, 0644);
        }
        // Taken once everything is planted and before the run, over the whole top folder, so it
        // covers root's files as well as the owner's.
        const auto before = folderTree(top);
        // Swaps the folder at the moment between a save's check and its write, and at most once,
        // as the link is there afterwards. The swap itself would change the tree, so the Swapped
        // case also demands that the set-up refuses before any save gets this far.
        platform::setSaveTargetCheckedHook([&](const std::filesystem::path&) {
            if (c.plant != Swapped || std::filesystem::is_symlink(program))
                return;
            std::filesystem::rename(program, top / "moved");
            std::filesystem::create_directory_symlink(rootOnly, program);
        });
        int added = 0;
        // Counts the call and returns true, so a set-up that came this far would take the entry as
        // made.
        services.addToSystemPath = [&added](int) { return ++added > 0; };
        sink.errors.clear();

        EXPECT_EQ(run({"ENV"}), ExitException) << "a refusal is told from success";
        // The hook refers to locals of this loop by reference and stays set until it is replaced,
        // so it is cleared as soon as the run is over.
        platform::setSaveTargetCheckedHook(nullptr);

        EXPECT_EQ(folderTree(top), before);
        EXPECT_EQ(added, 0) << "the system search path is left as it is";
        // One refusal for the whole run, not one for each file; the check also guards the index
        // below.
        ASSERT_EQ(sink.errors.size(), 1) << sink.errors.join(u'\n').toStdString();
        EXPECT_TRUE(sink.errors[0].contains(QStringLiteral("user 4242")))
            << sink.errors[0].toStdString();
        EXPECT_TRUE(sink.errors[0].contains(QDir::toNativeSeparators(programFolder)));
    }
}

// Root's set-up acts only in the folder it judged, whatever the owner of a
// folder on its way exchanges: the owner's program folder exchanged for a
// link to a folder of root's before the set-up, a link of the owner's to
// root's folder in a sticky folder, and root's folder inside the owner's
// exchanged for a link to another folder of root's once judged. No folder
// but the one judged changes (not even by a lock file), and no search-path
// entry names a folder the owner could change; a refusal ends as a failure.
TEST_F(ProgramStartTest, EnvironmentSetUpByRootActsOnlyInTheFolderItJudged) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root acts in a folder of another user's";
    constexpr uid_t owner = 4242;
    enum Exchange { LinkBefore, StickyLink, LinkOnceJudged };
    // The last case ends normally although its folder is exchanged, because the set-up finishes
    // its work in the folder it judged. The other two are refused before anything is written.
    const struct {
        const char* name;
        Exchange exchange;
        int status;
    } cases[] = {
        {"the owner's folder exchanged for a link to root's", LinkBefore, ExitException},
        {"the owner's link to root's folder in a sticky folder", StickyLink, ExitException},
        {"root's folder in the owner's exchanged once judged", LinkOnceJudged, ExitNormal},
    };
    const std::filesystem::path top = platform::toPath(root.path());
    const std::filesystem::path home = top / "home";
    const std::filesystem::path sticky = top / "sticky";
    const std::filesystem::path roots = top / "roots";
    // Where the owner moves root's folder that was judged: in its own.
    const std::filesystem::path judged = home / "judged";
    // Used for folders and for links alike; lchown keeps a link's new owner from also becoming the
    // owner of root's folder behind it.
    const auto giveTo = [](const std::filesystem::path& path, uid_t user) {
        ASSERT_EQ(::lchown(path.c_str(), user, user), 0);
    };
    // A program folder with a language file and the settings that choose it.
    const auto makeProgramFolder = [&](const std::filesystem::path& folder) {
        std::filesystem::create_directory(folder);
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        ASSERT_TRUE(
            copyLanguageFile(platform::toQString((folder / "Sorvan-english.lng").u16string())));
        std::ofstream(folder / "Sorvan.ini", std::ios::binary)
            << "[Product info]\r\nLanguageFile=Sorvan-english.lng\r\n";
    };
    // Shared by the three cases and not emptied between them, so an entry written in one would
    // fail the check in that case and in those after it.
    QTemporaryDir environment;
    int added = 0;
    services.addToSystemPath = [&](int folder) {
        ++added;
        return AddFolderToPathKey(environment.path(), folder);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::filesystem::path& folder : {home, sticky, roots})
            std::filesystem::remove_all(folder);
        std::filesystem::create_directory(home);
        ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
        giveTo(home, owner);
        std::filesystem::create_directory(sticky);
        // In a sticky folder everyone may add entries, but an entry can be renamed or removed only
        // by its owner, the folder's owner or root. The link placed here therefore stays in its
        // owner's hands.
        ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
        // Root's folder, which has no LISP file, so that nothing stops a
        // set-up that reaches it before it reads the settings.
        makeProgramFolder(roots);
        std::filesystem::path asked;
        // Each case sets asked, the path by which the program folder is named to the set-up. In
        // the first two it is already a link to roots; in the third it is a real folder that
        // becomes such a link during the run.
        switch (c.exchange) {
        case LinkBefore:
            asked = home / "program";
            std::filesystem::create_directory_symlink(roots, asked);
            giveTo(asked, owner);
            break;
        case StickyLink:
            asked = sticky / "program";
            std::filesystem::create_directory_symlink(roots, asked);
            giveTo(asked, owner);
            break;
        case LinkOnceJudged:
            asked = home / "program";
            // The folder stays root's while home belongs to the owner. Renaming an entry needs
            // rights over the folder that holds it, so the owner can exchange this one without
            // owning it.
            makeProgramFolder(asked);
            std::ofstream(asked / "Sorvan.lsp", std::ios::binary) << "(princ)\r\n";
            break;
        }
        programFolder = platform::toQString(asked.u16string());
        services.exeFile = programFile(QStringLiteral("Sorvan"));
        // Only roots is compared. In the third case the judged folder is meant to change, so a
        // tree of everything would differ on a correct run.
        const auto before = folderTree(roots);
        // Runs once the folder has been judged. It moves that folder away and puts a link to roots
        // under its old name, so any later step that went by name would write into roots and
        // change its tree.
        SetEnvironmentSetupJudgedHook([&](const QString&) {
            if (c.exchange != LinkOnceJudged)
                return;
            std::filesystem::rename(asked, judged);
            std::filesystem::create_directory_symlink(roots, asked);
            giveTo(asked, owner);
        });
        added = 0;
        sink.errors.clear();

        EXPECT_EQ(run({"ENV"}), c.status);
        SetEnvironmentSetupJudgedHook(nullptr);

        EXPECT_EQ(folderTree(roots), before) << "root's folder that was not judged changed";
        // This holds in the third case too, where the function is called: the judged folder lies
        // in the owner's home, so an entry for it must not be written.
        EXPECT_FALSE(
            QFile::exists(environment.filePath(QString::fromLatin1(platform::searchPathFileName))))
            << "a search-path entry names a folder the owner could change";
        // The third case must report something as well, although it ends normally. An ASSERT is
        // needed because the first message is read below.
        ASSERT_FALSE(sink.errors.isEmpty());
        if (c.exchange == LinkOnceJudged) {
            EXPECT_EQ(added, 1);
            // The files are looked for under the folder's new name: they must have followed the
            // folder that was judged, not the path it was first reached by.
            for (const char* name : {"Sorvan.lay", "Sorvan.rtb"})
                EXPECT_TRUE(std::filesystem::exists(judged / name)) << name;
            continue;
        }
        EXPECT_EQ(added, 0);
        EXPECT_EQ(sink.errors.size(), 1);
        // The message names the folder by the path that was asked for, not by the folder of root's
        // that the link leads to.
        EXPECT_TRUE(sink.errors[0].startsWith(QStringLiteral("Other users may change the program "
                                                             "folder \u201E") +
                                              programFolder))
            << sink.errors[0].toStdString();
    }
}

// In a program folder of the runner's own that others may write (with or
// without the sticky bit), the set-up writes nothing: the files another
// user placed at the names it writes keep their text and mode, the search
// path stays as it is, and the refusal, said once, ends as a failure.
TEST_F(ProgramStartTest, EnvironmentSetUpInAFolderOthersMayWriteWritesNothing) {
    installLanguage();
    const std::filesystem::path program = platform::toPath(programFolder);
    // Only root can give files away. For any other user the files stay the runner's own, and the
    // test then rests on the modes alone.
    const uid_t planter = ::geteuid() == 0 ? 4242 : ::geteuid();
    for (const char* name : {"Sorvan.lsp", "Sorvan.lay", "Sorvan.rtb"}) {
        std::ofstream(program / name, std::ios::binary) << "(princ) ; placed by another user\r\n";
        ASSERT_EQ(::chown((program / name).c_str(), planter, planter), 0);
        ASSERT_EQ(::chmod((program / name).c_str(), 0666), 0);
    }
    // A separate object loads the same language file, so the expected refusal can be built without
    // relying on what the run leaves loaded in the program's shared one.
    TLangFile language(ProgLangFileLines);
    ASSERT_TRUE(language.LoadLangFromFile(programFile(QStringLiteral("Sorvan-english.lng"))));
    int added = 0;
    services.addToSystemPath = [&added](int) { return ++added > 0; };
    for (const mode_t mode : {01777, 0777}) {
        // The mode is printed as a decimal number: 01777 shows as 1023 and 0777 as 511.
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(program.c_str(), mode), 0);
        // Taken under the wide mode and compared after the folder is back at 0700, so the
        // comparison must not depend on the mode of the folder itself.
        const auto before = folderTree(program);
        sink.errors.clear();

        EXPECT_EQ(run({"ENV"}), ExitException);

        ::chmod(program.c_str(), 0700);
        EXPECT_EQ(folderTree(program), before);
        EXPECT_EQ(added, 0);
        ASSERT_EQ(sink.errors.size(), 1);
        // The whole text is compared: the language file's line with the program folder put in its
        // placeholder.
        EXPECT_EQ(sink.errors[0],
                  FillPlaceholder(language.GetLangCapt(LangLineSetUpInFolderOpenToOthers),
                                  programFolder));
    }
}

// A settings file another user may have written names no language file the
// set-up copies from: a file only the runner may read, named there, never
// reaches the default files, which take the default language's lines.
TEST_F(ProgramStartTest, EnvironmentSetUpCopiesNoLanguageFileNamedByAnotherUser) {
    // Two ways in which another user may have written the settings: the file is the runner's own
    // but open to all, or it is closed to others but belongs to someone else.
    const struct {
        const char* name;
        uid_t owner;
        unsigned mode;
    } cases[] = {
        {"a settings file all may write", ::geteuid(), 0666},
        {"a settings file of another user's", 4242, 0644},
    };
    const std::filesystem::path secret =
        platform::toPath(root.filePath(QStringLiteral("secret.lng")));
    // The secret file is the real language file with its later lines replaced, so it keeps its
    // length and its head and would load like any other. If it were used, its marked lines would
    // show in the default files.
    QFile language(QCoreApplication::applicationDirPath() + QStringLiteral("/Sorvan-english.lng"));
    ASSERT_TRUE(language.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = language.readAll().split('\n');
    // Splitting at \n leaves the \r on each line, so the replacement carries one too. The last
    // piece, after the final line end, is left alone.
    for (qsizetype line = 600; line < lines.size() - 1; ++line)
        lines[line] = "SECRET\r";
    std::ofstream(secret, std::ios::binary) << lines.join('\n').toStdString();
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    ASSERT_TRUE(copyLanguageFile(programFile(QStringLiteral("Sorvan-english.lng"))));
    const std::filesystem::path settings =
        platform::toPath(programFile(QStringLiteral("Sorvan.ini")));
    services.addToSystemPath = [](int) { return true; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case has already been checked when this skips, but the test as a whole is then
        // reported as skipped.
        if (c.owner != ::geteuid() && ::geteuid() != 0) {
            GTEST_SKIP() << "only root gives a file to another user";
        }
        // Removed so that each case writes a new file instead of reusing one with the owner and
        // mode of the case before.
        std::filesystem::remove(settings);
        std::ofstream(settings) << "[Product info]\r\nLanguageFile=" << secret.string() << "\r\n";
        ASSERT_EQ(::chown(settings.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(settings.c_str(), c.mode), 0);

        // Passing over the named language file is no failure: the set-up goes on with the default
        // one from the program folder.
        EXPECT_EQ(run({"ENV"}), ExitNormal);

        for (const char* name : {"Sorvan.lay", "Sorvan.rtb"}) {
            const QString text = utf16File(programFile(QLatin1String(name)));
            EXPECT_FALSE(text.contains(QStringLiteral("SECRET"))) << name;
            // Needed beside the check above, which a missing file would pass as well, since
            // utf16File gives an empty text for it.
            EXPECT_FALSE(text.isEmpty()) << name;
        }
    }
}

TEST_F(ProgramStartTest, LanguageChoiceOfFirstRunGoesOnToTheForm) {
    const QString language = root.filePath(QStringLiteral("Sorvan-english.lng"));
    ASSERT_TRUE(copyLanguageFile(language));
    // picked is what the chooser returns, empty when it is cancelled; ran lists the arguments of
    // the starts that are expected to go on to a form.
    struct Case {
        const char* name;
        QStringList arguments;
        QString picked;
        QStringList ran;
    };
    // The order matters: the third case stores the choice that the fourth relies on. The two
    // before it must store nothing, or the third would not ask.
    const std::vector<Case> cases = {
        {"/H cancelled", {"/H"}, QString(), {}},
        {"/UP with a file that does not exist", {"/UP"}, root.filePath("none.lng"), {}},
        {"/H with a language", {"/H"}, language, {"/H"}},
        // The choice is stored: no question the next time.
        {"/UP after the choice", {"/UP"}, QString(), {"/UP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ran.clear();
        int asked = 0;
        services.chooseLanguageFile = [&] {
            ++asked;
            return c.picked;
        };
        EXPECT_EQ(run(c.arguments), ExitNormal);
        EXPECT_EQ(ran, c.ran);
        // The condition before the question mark is the whole "or". A question is expected when no
        // form ran (the first two cases) or when a file was picked (the third); the fourth ran
        // without a pick, so it expects 0.
        EXPECT_EQ(asked, c.ran.isEmpty() || !c.picked.isEmpty() ? 1 : 0);
        EXPECT_TRUE(replies.empty());
    }
    // value(0) gives an empty string for an empty list, so missing texts fail the comparison
    // instead of stopping the test program.
    EXPECT_EQ(FormMsgIniTexts().texts.value(0), QStringLiteral("Getting started"));
}

// The language chooser shows the language files alone, by name, in a window
// wide enough to read them; its texts come from the language loaded so far.
TEST_F(ProgramStartTest, LanguageChoiceIsAReadableChooserOfLanguageFiles) {
    {
        // With no language loaded the chooser has to bring texts of its own. The second half
        // repeats the set-up with a loaded language.
        QFileDialog dialog;
        SetupLanguageChoice(dialog, root.path());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select language file for Sorvan"));
        ASSERT_EQ(dialog.nameFilters().size(), 1);
        EXPECT_TRUE(dialog.nameFilters()[0].startsWith(QStringLiteral("Sorvan language file")));
        EXPECT_EQ(dialog.viewMode(), QFileDialog::List) << "no columns to cut the names short";
        EXPECT_GE(dialog.width(), 640);
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(root.path()).absolutePath());
    }
    QByteArray text("Language\r\n");
    for (int line = 1; line < ProgLangFileLines; ++line)
        text += line == LangLineLanguageChoiceTitle    ? QByteArray("Choose a language\r\n")
                : line == LangLineLanguageChoiceFilter ? QByteArray("Languages (*.lng)|*.lng\r\n")
                                                       : QByteArray("x\r\n");
    const QString file = root.filePath(QStringLiteral("marked.lng"));
    writeFile(file, text);
    ASSERT_TRUE(ProgLangFile().LoadLangFromFile(file));
    // The language file object is shared by the whole test program. The guard empties it even when
    // an ASSERT below returns early, so later tests do not see these texts.
    const auto noLanguage = qScopeGuard([] { ProgLangFile().Clear(); });
    QFileDialog dialog;
    SetupLanguageChoice(dialog, root.path());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose a language"));
    // The language line holds a description and a pattern parted by a bar; together they must come
    // out as one filter, not two.
    ASSERT_EQ(dialog.nameFilters().size(), 1);
    EXPECT_TRUE(dialog.nameFilters()[0].startsWith(QStringLiteral("Languages")));
}

// The language file is placed in the program folder but no settings name it, so the full path
// compared at the end shows that it was found by its default name.
TEST_F(ProgramStartTest, WithoutSettingsTheDefaultLanguageFileIsLoaded) {
    const QString language = programFile(QStringLiteral("Sorvan-english.lng"));
    ASSERT_TRUE(copyLanguageFile(language));
    EXPECT_EQ(run({"ABO", "@"}), ExitNormal);
    EXPECT_EQ(ProgLangFile().FileName(), language);
}

TEST_F(ProgramStartTest, FormsReceiveTheirTextsAndFonts) {
    installLanguage();
    const QString layerFile = programFile(QStringLiteral("Project.lay"));
    writeFile(layerFile, "");
    // Each start fills its own part of the texts, which outlive the run; that is why they can be
    // read through the accessors after all three have ended.
    ASSERT_EQ(run({"MSG", handle}), ExitNormal);
    ASSERT_EQ(run({"CFG", handle}), ExitNormal);
    ASSERT_EQ(run({"INI", handle}), ExitNormal);
    const TIniFonts& fonts = ProgIniFonts();

    const TFormMsgIniTexts& msg = FormMsgIniTexts();
    EXPECT_EQ(msg.caption, QStringLiteral("Sorvan"));
    EXPECT_EQ(msg.programFolder, programFolder + u'/');
    EXPECT_EQ(msg.lispFileName, QStringLiteral("Sorvan.lsp"));
    EXPECT_EQ(msg.texts,
              (QStringList{"Getting started",
                           "To use the program, load the following LISP file in the CAD program "
                           "with the APPLOAD command:",
                           "Examples were installed in the following folder:", "Open folder"}));
    EXPECT_EQ(msg.fontName, fonts.WinFontName());
    EXPECT_EQ(msg.fontSize, fonts.WinFontSize());

    const TFileEditorTexts& cod = FormEditCodTexts();
    EXPECT_EQ(cod.iniKey, QStringLiteral("CodFile"));
    // The sum follows the groups of captions, 26 in all. The indexes below rest on it: 3 is the
    // first of the second group, and 20 the last of the fifth, which covers 16 to 20.
    ASSERT_EQ(cod.captions.size(), 3 + 6 + 4 + 3 + 5 + 5);
    EXPECT_EQ(cod.captions.first(), QStringLiteral("Point code editor"));
    EXPECT_EQ(cod.captions[3], QStringLiteral("Code"));
    EXPECT_EQ(cod.captions[20], QStringLiteral("Select all"));
    EXPECT_EQ(cod.captions.last(),
              QStringLiteral("These lines of the file are not codes and are left out:"));
    ASSERT_EQ(cod.hints.size(), 8);
    EXPECT_EQ(cod.hints.first(), QStringLiteral("Add a group"));
    EXPECT_EQ(cod.hints.last(), QStringLiteral("Move the row down"));
    EXPECT_EQ(cod.fonts.winFontSize, fonts.OptFontSize());
    EXPECT_EQ(cod.fonts.tabFontSize, fonts.TabFontSize());

    const TFormEditLayTexts& lay = FormEditLayTexts();
    EXPECT_EQ(lay.iniKey, QStringLiteral("LayFile"));
    // Fifteen captions in groups again: 1 to 5 form the second group, so index 5 is its last, and
    // 6 is the single message after it.
    ASSERT_EQ(lay.captions.size(), 1 + 5 + 1 + 1 + 1 + 5 + 1);
    EXPECT_TRUE(lay.captions.last().startsWith(QStringLiteral("The CAD host cannot take")));
    EXPECT_EQ(lay.captions.first(), QStringLiteral("Layer file editor"));
    EXPECT_EQ(lay.captions[5], QStringLiteral("On"));
    EXPECT_EQ(lay.captions[6], QStringLiteral("This layer name is already used!"));
    // The second and third hints are compared with themselves, so only the first, fourth and fifth
    // texts are fixed here, along with the count of five.
    EXPECT_EQ(lay.hints, (QStringList{"Add a layer", lay.hints[1], lay.hints[2],
                                      "Move the layer down", "Plot"}));
    EXPECT_EQ(lay.defaultLayers.size(), EditLayDefaultLayerCount);
    EXPECT_EQ(lay.saveButton, ProgLangFile().GetBtnCapt(btSave));

    // The update form's font is derived, not stored: it is one size smaller than the window font.
    EXPECT_EQ(FormMsgUpdateFont().fontSize, fonts.WinFontSize() - 1);
    EXPECT_EQ(FormCfgProfInitialSelection, -1);
    EXPECT_EQ(CfgDefaultTexts().nameLong, QStringLiteral("LONGITUDINAL SECTION"));
    EXPECT_EQ(ProgramLanguages, (TLangTypes{LangEnglish, LangRomanian}));
    EXPECT_EQ(CurrentLanguage, LangEnglish);
}

} // namespace
