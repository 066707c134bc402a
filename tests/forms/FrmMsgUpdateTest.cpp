/*
 * Runs the update dialog against a local server and a temporary program folder, from showing an
 * offer through download and installation to refusal, rollback and closing. The fixture writes an
 * "old" program, builds a "new" patch archive and replaces the dialog's outside effects with
 * recorders. Most tests hand the dialog a ready offer through open(); the last ones let it ask the
 * service itself. Downloads and page fetches need the event loop, so the tests wait on a condition
 * or signal before they look at results. Much of the state is process-wide and has to be put back
 * after each test.
 */
#include "FrmMsgUpdate.h"

#include "FctStrMessages.h"
#include "FisWebAdr.h"
#include "FormChild.h"
#include "FormScreenshot.h"
#include "LockFileHooks.h"
#include "Monitors.h"
#include "MyIniFis.h"
#include "ProgramRun.h"
#include "RecordingMessageSink.h"
#include "RecordingPorts.h"
#include "SorvanVersion.h"
#include "SystemQueries.h"
#include "TempProgramFolder.h"
#include "UpdateTestServer.h"
#include "WindowHelpers.h"
#include "X11WindowClass.h"

#include <update/InstallLock.h>
#include <update/UpdateCheck.h>
#include <update/UpdatePaths.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

// The dialog in a program folder of its own, against the local update
// server; links and CAD loads are recorded.
class FrmMsgUpdateTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the server's origin, the folder and the
    // patch bytes can be used here. The program's file paths, the address file and the ports all
    // have to be set before a test builds a dialog.
    FrmMsgUpdateTest() {
        TProgramFiles& files = ProgramRun().files;
        files.exeFile = folder.filePath(QStringLiteral("Sorvan"));
        files.programFolder = folder.path() + u'/';
        files.settingsFile = folder.filePath(QStringLiteral("Sorvan.ini"));
        ::chmod(QFile::encodeName(folder.writeFile(QStringLiteral("Sorvan"), "old program"))
                    .constData(),
                0755);
        // The files on disk say "old" and those in the archive say "new", so a test can tell from
        // the bytes alone whether an installation took place.
        folder.writeFile(QStringLiteral("Sorvan-english.lng"), "old english");
        folder.writeFile(QStringLiteral("Sorvan.lsp"), "(princ)\r\n");
        // Both runs of three dots in the address are filled in before the page is fetched: with
        // English chosen, "/download/.../whats_new_....htm" has to become the
        // "/download/Sorvan-V17/whats_new_en.htm" that is served below.
        const QString adr = folder.writeTextFile(
            QStringLiteral("Sorvan.adr"), {QStringLiteral("[Sorvan addresses]"),
                                           QStringLiteral("WhatsNewUrlFile=") + server.origin() +
                                               QStringLiteral("/download/.../whats_new_....htm")});
        SetWebAdrFile(adr, QStringLiteral("Sorvan addresses"));
        // The page mixes plain text with a script, an https link and an http link, so that one
        // fetch lets a test check what is displayed and which links are passed on.
        server.answer("/download/Sorvan-V17/whats_new_en.htm",
                      UpdateTestServer::Answer::content(
                          "<html><head><script>document.write('scripted')</script></head><body>"
                          "<h3>Version 99</h3><p>Faster profiles.</p>"
                          "<p><a href=\"https://www.orvane.example/more\">More</a> "
                          "<a href=\"http://plain.example/\">plain</a></p>"
                          "<img src=\"file:///etc/hostname\"></body></html>"));
        server.answer("/dl/patch_64.zip", UpdateTestServer::Answer::content(patch));
        // Saved before the recorders go in, because the destructor puts this copy back.
        saved = MsgUpdatePorts();
        MsgUpdatePorts().openUrl = [this](const QUrl& url) { opened.append(url.toString()); };
        MsgUpdatePorts().loadLspInCad = [this](const QString& file) { loaded.append(file); };
        // A fixed day keeps the stored next-check date predictable: 2026-12-14 plus 7 days is
        // 2026-12-21.
        MsgUpdatePorts().today = [] { return QDate(2026, 12, 14); };
        UpdateCheckDays() = 0;
    }
    // The recording ports capture this fixture, so they must not outlive it. The address file, the
    // program paths and the check interval are global as well and are reset, so that the next test
    // starts from the same state.
    ~FrmMsgUpdateTest() override {
        MsgUpdatePorts() = saved;
        SetWebAdrFile(QString(), QString());
        ProgramRun() = TProgramRun();
        UpdateCheckDays() = 0;
    }

    TUpdateInfo offer(bool verified = true) const {
        TUpdateInfo info;
        info.verified = verified;
        TUpdateReply& r = info.reply;
        r.result = QStringLiteral("OK");
        r.verLong = QStringLiteral("99.0.0.0");
        r.recDate = QStringLiteral("2026-12-01");
        r.closeCad = QStringLiteral("1");
        r.verMinPatch = QStringLiteral("0.0.0.1");
        r.dnlLinkPatch = server.origin() + QStringLiteral("/dl/patch_64.zip");
        r.sizePatch = patch.size();
        r.sha256Patch = TestSha256(patch);
        r.dnlLinkKit = server.origin() + QStringLiteral("/dl/kit_64.exe");
        r.sizeKit = 10;
        r.sha256Kit = TestSha256("0123456789");
        return info;
    }

    // Passing false builds the dialog without a question to the service, and the given offer is
    // filled in before the window is shown. The caller owns the dialog, which goes away at the end
    // of the test body, before the fixture and its server.
    std::unique_ptr<TFormMsgUpdate> open(const TUpdateInfo& info) {
        auto form = std::make_unique<TFormMsgUpdate>(false, server.service());
        form->SetAllValues(info);
        form->show();
        return form;
    }

    // A file that is missing or cannot be opened gives the same empty result as an empty file, so
    // tests that care about the difference ask for existence separately.
    QByteArray fileBytes(const QString& name) const {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    UpdateTestServer server;
    TempProgramFolder folder;
    RecordingMessageSink sink;
    InstalledRecordingPorts ports;
    // The entries carry the names of the files written by the constructor, so installing the patch
    // replaces all three.
    QByteArray patch = MakeZip({{QStringLiteral("Sorvan"), "new program"},
                                {QStringLiteral("Sorvan-english.lng"), "new english"},
                                {QStringLiteral("Sorvan.lsp"), "(princ \"new\")\r\n"}});
    TMsgUpdatePorts saved;
    QStringList opened;
    QStringList loaded;
};

TEST_F(FrmMsgUpdateTest, ANewVersionIsOfferedWithItsPageAsText) {
    const auto form = open(offer());
    EXPECT_EQ(Child<QLabel>(*form, QStringLiteral("LabelNewVer"))->text(),
              QStringLiteral("<b>99.0.0.0</b>"));
    EXPECT_EQ(Child<QLabel>(*form, QStringLiteral("LabelRelDate"))->text(),
              QStringLiteral("2026-12-01"));
    EXPECT_EQ(Child<QLabel>(*form, QStringLiteral("LabelUpdType"))->text(),
              QStringLiteral("Patch version"));
    EXPECT_EQ(Child<QLabel>(*form, QStringLiteral("LabelCurrVer"))->text(), GetExeVersionFull());
    EXPECT_TRUE(Child<QLabel>(*form, QStringLiteral("LabelIN"))->isVisible())
        << "the CAD programs must close";
    EXPECT_TRUE(Child<QPushButton>(*form, QStringLiteral("ButtonInstall"))->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*form, QStringLiteral("ButtonShowNews"))->isVisible());
    EXPECT_EQ(Child<QComboBox>(*form, QStringLiteral("ComboBoxLang"))->currentText(),
              QStringLiteral("English"));

    auto* browser = Child<TWhatsNewBrowser>(*form, QStringLiteral("WebBrowserDesc"));
    // The page arrives from the server after the dialog is shown; the wait keeps the event loop
    // running until its text is there.
    EXPECT_TRUE(QTest::qWaitFor(
        [browser] { return browser->toPlainText().contains(QStringLiteral("Faster profiles.")); },
        10000))
        << browser->toPlainText().toStdString();
    const QString text = browser->toPlainText();
    EXPECT_FALSE(text.contains(QStringLiteral("scripted")));
    // The signal is emitted directly, which needs no search for the link's place on the page. Both
    // addresses go through the same handler and just the https one may reach the recorder.
    emit browser->anchorClicked(QUrl(QStringLiteral("https://www.orvane.example/more")));
    emit browser->anchorClicked(QUrl(QStringLiteral("http://plain.example/")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://www.orvane.example/more")});

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_TRUE(SaveFormScreenshot(form->grab().toImage(), QStringLiteral("update-dialog.png")));
}

// The desktop groups the update dialog apart from the program's other
// windows: its desktop file name and, on X11, its window class.
TEST_F(FrmMsgUpdateTest, TheDialogCarriesTheUpdatesIdentity) {
    TFormMsgUpdate form(false, server.service());
    const QString id = AppUserModelID(QStringLiteral("ChkUpdate"), SorvanVersionMajor);
    // The desktop file name belongs to the whole application, so building the dialog is enough to
    // set it; the window class can be read only from a window on X11.
    EXPECT_EQ(QGuiApplication::desktopFileName(), id);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        form.show();
        EXPECT_EQ(X11WindowClass(form), id);
    }
}

// The dialog builds without running queued work and draws nothing until its
// first activation, which shows it whole.
TEST_F(FrmMsgUpdateTest, TheDisplayStaysFrozenUntilTheFirstActivation) {
    bool ran = false;
    // A queued call runs when the event loop next turns. If the constructor processed events, ran
    // would already be true at the first check; the wait for activation turns the loop and lets it
    // run.
    QMetaObject::invokeMethod(
        qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    TFormMsgUpdate form(false, server.service());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(form.updatesEnabled());
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(form.updatesEnabled());
    EXPECT_FALSE(form.transparentColor());
}

// From 96 to 144 pixels per inch and back: the dialog and its fonts grow by
// half, the settings row keeps its gaps at the density and the what's-new
// page is zoomed by the ratio to the screen's density.
TEST_F(FrmMsgUpdateTest, ADensityChangeScalesTheDialogAndZoomsThePage) {
    const auto form = open(offer());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* browser = Child<TWhatsNewBrowser>(*form, QStringLiteral("WebBrowserDesc"));
    ASSERT_TRUE(QTest::qWaitFor([browser] { return !browser->toPlainText().isEmpty(); }, 10000));
    // Reads the size from the document on each call, so the same lambda serves before and after a
    // density change.
    const auto pageFont = [browser] {
        return QFontInfo(browser->document()->defaultFont()).pixelSize();
    };
    const int page = pageFont();
    EXPECT_EQ(page, QFontInfo(browser->font()).pixelSize());
    // The sizes before any change are the base for both rounds, so rounding does not add up. The
    // formulas expect the dialog to start at 96: a width of 800 would become 1200 at 144 and 800
    // again at 96.
    const int width = form->width();
    const auto* check = Child<QCheckBox>(*form, QStringLiteral("CheckBoxCD"));
    const auto* spin = Child<QSpinBox>(*form, QStringLiteral("SpinEditStepDays"));
    const auto* days = Child<QLabel>(*form, QStringLiteral("LabelCDum"));
    const auto* whatsNew = Child<QLabel>(*form, QStringLiteral("LabelWhatsNew"));
    const auto* note = Child<QLabel>(*form, QStringLiteral("LabelIN"));
    const int font = QFontInfo(days->font()).pixelSize();
    for (const int ppi : {144, 96}) {
        SCOPED_TRACE(ppi);
        form->ChangeDensity(ppi);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->pixelsPerInch(), ppi);
        EXPECT_NEAR(form->width(), width * ppi / 96, 1);
        EXPECT_NEAR(QFontInfo(days->font()).pixelSize(), font * ppi / 96, 1);
        EXPECT_NEAR(QFontInfo(whatsNew->font()).pixelSize(), font * ppi / 96, 1);
        // Weight and colour are checked next to the size, because giving a label a rescaled font
        // must not cost it its bold face or its red text.
        EXPECT_TRUE(whatsNew->font().bold());
        EXPECT_NEAR(QFontInfo(note->font()).pixelSize(), font * ppi / 96, 1);
        EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(221, 85, 85));
        // Measured like any gap between neighbours: right() is the last column inside the widget,
        // hence the extra 1. The expected gaps are 2 and 4 pixels at 96, and 3 and 6 at 144.
        EXPECT_EQ(spin->x() - check->geometry().right() - 1, ppi * 2 / 96);
        EXPECT_EQ(days->x() - spin->geometry().right() - 1, ppi * 4 / 96);
        EXPECT_TRUE(days->isVisible());
        // The page follows the screen's density and not a fixed 96: with a base of 12 on a 96
        // screen, 144 gives 18. One pixel either way is allowed for rounding.
        EXPECT_NEAR(pageFont(), page * ppi / Monitors::screenPixelsPerInch(), 1);
        if (ppi == 144) {
            EXPECT_TRUE(SaveFormScreenshot(form->grab().toImage(),
                                           QStringLiteral("update-dialog-144dpi.png")));
        }
    }
}

TEST_F(FrmMsgUpdateTest, WithoutASignedReplyTheDialogOnlyInforms) {
    const auto form = open(offer(false));
    EXPECT_FALSE(Child<QPushButton>(*form, QStringLiteral("ButtonInstall"))->isEnabled());
    auto* page = Child<QLabel>(*form, QStringLiteral("LabelDownloadPage"));
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->text().contains(GetWebAdr(WebAdrWebPagePrgAll)));
    QEvent leave(QEvent::Leave);
    // The event is sent by hand, so the real pointer plays no part. One recorded change shows that
    // the handler did run, and the default cursor shows that it found no download.
    QCoreApplication::sendEvent(Child<QPushButton>(*form, QStringLiteral("ButtonClose")), &leave);
    EXPECT_EQ(ports.cursor.changes, 1);
    EXPECT_EQ(ports.cursor.cursor, TScreenCursor::crDefault) << "no download runs";
}

TEST_F(FrmMsgUpdateTest, UpToDateShowsTheLatestVersionTextAndCtrlUBringsInstall) {
    TUpdateInfo info = offer();
    // Offering exactly the running version is what makes the dialog take the up-to-date path; the
    // rest of the offer stays as it was.
    info.reply.verLong = GetExeVersionFull();
    const auto form = open(info);
    auto* install = Child<QPushButton>(*form, QStringLiteral("ButtonInstall"));
    EXPECT_FALSE(install->isVisible());
    EXPECT_TRUE(Child<QPushButton>(*form, QStringLiteral("ButtonClose"))->isDefault());
    EXPECT_EQ(Child<QLabel>(*form, QStringLiteral("LabelPrgNew"))->text(),
              QStringLiteral("You are using the latest version of Sorvan."));
    auto* news = Child<QPushButton>(*form, QStringLiteral("ButtonShowNews"));
    ASSERT_TRUE(news->isVisible());
    news->click();
    auto* languages = Child<QComboBox>(*form, QStringLiteral("ComboBoxLang"));
    EXPECT_TRUE(languages->isVisible());
    EXPECT_TRUE(Child<TWhatsNewBrowser>(*form, QStringLiteral("WebBrowserDesc"))->isVisible());
    // The key goes to the language box, which the click on the news button has just made visible,
    // so the shortcut has to work from a control inside the dialog and not only from the dialog
    // itself.
    QTest::keyClick(languages, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(install->isVisible());
}

TEST_F(FrmMsgUpdateTest, InstallDownloadsChecksAndInstallsThePatch) {
    const auto form = open(offer());
    EXPECT_EQ(ports.taskbar.overlay, QStringLiteral("OVUPDATEICON"));
    // The spy is connected before the click so that it cannot miss the signal that ends the
    // installation.
    QSignalSpy closed(form.get(), &QDialog::finished);
    Child<QPushButton>(*form, QStringLiteral("ButtonInstall"))->click();
    // These checks run as soon as the click returns, before the event loop has delivered download
    // progress. That is why the taskbar still has the bar's 100 steps here and the patch size only
    // after the wait.
    EXPECT_EQ(ports.taskbar.state, TTaskBarProgressState::Normal);
    EXPECT_EQ(ports.taskbar.maxValue, 100) << "the taskbar starts with the bar's 100 steps";
    EXPECT_EQ(ports.cursor.cursor, TScreenCursor::crHourGlass);
    ASSERT_TRUE(closed.wait(20000)) << sink.errors.join(u'\n').toStdString();
    EXPECT_EQ(ports.cursor.cursor, TScreenCursor::crDefault);
    EXPECT_EQ(ports.taskbar.maxValue, patch.size()) << "the download's total reaches the taskbar";
    EXPECT_EQ(ports.taskbar.state, TTaskBarProgressState::None) << "the button is plain again";
    EXPECT_EQ(closed.at(0).at(0).toInt(), QDialog::Accepted);
    EXPECT_TRUE(form->BakCreated());
    EXPECT_EQ(fileBytes(QStringLiteral("Sorvan")), "new program");
    EXPECT_EQ(fileBytes(QStringLiteral("Sorvan.bak")), "old program");
    EXPECT_EQ(fileBytes(QStringLiteral("Sorvan-english.lng")), "new english");
    // The installed Lisp file does not begin like the archived one, "(princ \"new\")": the
    // installation puts its own line with the program's path variable in front, and the file is
    // handed to the CAD program after that.
    EXPECT_TRUE(fileBytes(QStringLiteral("Sorvan.lsp")).startsWith("(SETQ PEXE\""));
    EXPECT_EQ(loaded, QStringList{folder.filePath(QStringLiteral("Sorvan.lsp"))});
    EXPECT_FALSE(QFileInfo::exists(form->DnlFile())) << "the archive is deleted";
}

TEST_F(FrmMsgUpdateTest, ATamperedArchiveIsRefusedAndNothingChanges) {
    QByteArray tampered = patch;
    // Both texts are 11 characters long, so the archive keeps the size given in the offer and only
    // its content differs from the hash. The replacement relies on the archive holding that text
    // uncompressed.
    tampered.replace("new english", "evil englis");
    server.answer("/dl/patch_64.zip", UpdateTestServer::Answer::content(tampered));
    const auto form = open(offer());
    Child<QPushButton>(*form, QStringLiteral("ButtonInstall"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.errors.isEmpty(); }, 20000));
    EXPECT_TRUE(form->isVisible()) << "the dialog stays open";
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_TRUE(
        sink.errors[0].startsWith(QStringLiteral("Error downloading the installation file!")));
    EXPECT_EQ(fileBytes(QStringLiteral("Sorvan")), "old program");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Sorvan.bak"))));
    EXPECT_TRUE(Child<QPushButton>(*form, QStringLiteral("ButtonInstall"))->isEnabled());
    EXPECT_TRUE(loaded.isEmpty());
}

// An installation that cannot be made says why and leaves the program: a
// settings change the read-only settings file refuses, a program folder
// others may write (named), a folder inside it the delete list reaches that
// others may write (named, as a folder inside the program folder), the folder's installation lock
// held by another installation or failing with an error of its own (each its own message, naming
// the folder; the error below), and an earlier installation left neither finished nor undone (its
// journal unreadable; its staging folder named).
TEST_F(FrmMsgUpdateTest, AnInstallationThatCannotBeMadeSaysWhy) {
    const QString settings = folder.writeTextFile(
        QStringLiteral("Sorvan.ini"),
        {QStringLiteral("[FormMsgUpdate setting]"), QStringLiteral("CheckDays=3")});
    const QString staging = folder.filePath(QStringLiteral(".update-a1b2c3"));
    // The expected messages are built from the canonical path, since the dialog names the resolved
    // folder; the two differ where the temporary directory is reached through a symbolic link.
    const QString canonicalStaging =
        QDir(folder.path()).canonicalPath() + QStringLiteral("/.update-a1b2c3");
    const QString canonicalFolder = QDir(folder.path()).canonicalPath();
    const QString subfolder = folder.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(subfolder));
    folder.writeFile(QStringLiteral("sub/old.tmp"), "old");
    // Declared outside the loop so that the lock taken in a case's setUp is still held while the
    // dialog tries to install.
    std::unique_ptr<TInstallLock> held;
    const TMsgUpdateTexts texts;
    // Each row gives the starting state and the beginning of the expected message. The row with an
    // earlier installation has to stay last: its staging folder is not removed, and the other rows
    // expect that none exists.
    const struct {
        const char* name;
        bool earlier;
        mode_t folderMode;
        QString error;
        std::function<void()> setUp;
    } cases[] = {
        {"read-only settings", false, 0700,
         texts.errOverwrite + QStringLiteral("\ryou may not write Sorvan.ini"), [] {}},
        {"folder others may write", false, 0777,
         FillPlaceholder(texts.errFolderOpen, canonicalFolder), [] {}},
        {"subfolder others may write", false, 0700,
         FillPlaceholder(texts.errSubfolderOpen, canonicalFolder + QStringLiteral("/sub")),
         [&] { ::chmod(QFile::encodeName(subfolder).constData(), 0777); }},
        {"lock held", false, 0700, FillPlaceholder(texts.errLockHeld, canonicalFolder),
         [&] { held = TInstallLock::Take(canonicalFolder); }},
        {"lock error", false, 0700,
         FillPlaceholder(texts.errLockFailed, canonicalFolder) + u'\r' +
             InstallLockRefusalText(TInstallLock::Refusal::Failed, ENOLCK),
         [] { platform::setLockErrorForTest(ENOLCK); }},
        {"earlier installation", true, 0700, FillPlaceholder(texts.errUnresolved, canonicalStaging),
         [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        sink.errors.clear();
        // The settings file is read-only in every row but the last. The folder, subfolder and lock
        // rows therefore also show that their own message comes before the one about the settings.
        if (!c.earlier)
            ::chmod(QFile::encodeName(settings).constData(), 0444);
        ::chmod(QFile::encodeName(folder.path()).constData(), c.folderMode);
        if (c.earlier) {
            ASSERT_TRUE(QDir().mkdir(staging));
            ::chmod(QFile::encodeName(staging).constData(), 0700);
            folder.writeFile(QStringLiteral(".update-a1b2c3/journal"), "not a journal");
        }
        TUpdateInfo info = offer();
        // The offer asks for CheckDays to go from 3 to 7, which gives the read-only file something
        // to refuse, and the 3 read back at the end shows that nothing was written.
        info.reply.chgIniFile = QStringLiteral("Sorvan.ini");
        info.reply.chgIniSect = QStringLiteral("FormMsgUpdate setting");
        info.reply.chgIniIdent = QStringLiteral("CheckDays");
        info.reply.chgIniNewVal = QStringLiteral("7");
        // The delete list uses a backslash as separator; the entry means sub/old.tmp, and it is
        // what brings the folder "sub" into the check.
        info.reply.lstDelFiles = QStringLiteral("sub\\old.tmp");
        const auto form = open(info);
        Child<QPushButton>(*form, QStringLiteral("ButtonInstall"))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.errors.isEmpty(); }, 20000));
        EXPECT_TRUE(form->isVisible()) << "the dialog stays open";
        // The lock, the forced error and the folder modes are undone within the round, or the next
        // row would fail for the reason of the one before.
        held.reset();
        platform::setLockErrorForTest(0);
        ::chmod(QFile::encodeName(subfolder).constData(), 0755);
        ASSERT_EQ(sink.errors.size(), 1);
        EXPECT_TRUE(sink.errors[0].startsWith(c.error)) << sink.errors[0].toStdString();
        ::chmod(QFile::encodeName(settings).constData(), 0644);
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        EXPECT_EQ(fileBytes(QStringLiteral("Sorvan")), "old program");
        EXPECT_EQ(ReadIniValue(settings, QStringLiteral("FormMsgUpdate setting"),
                               QStringLiteral("CheckDays"), 0)
                      .toInt(),
                  3);
        EXPECT_EQ(QFileInfo::exists(staging), c.earlier) << "an earlier journal is kept";
    }
}

// An installation whose commit mark cannot be written is rolled back; where
// that rollback's second move fails and so does the undo of its first, the
// dialog says that undoing stopped part way, naming the staging folder, with
// the steps on the next line.
TEST_F(FrmMsgUpdateTest, ARollbackThatStoppedPartWayIsSaid) {
    int moves = 0;
    // Returning a number makes the named step fail with that error, and 0 lets it go ahead. The
    // commit fails and starts the rollback; its first move raises moves to 1 and passes, the
    // second makes it 2 and fails, and the undo step fails too. A third move would pass, as the
    // count is then 3.
    SetInstallFileStepHook([&moves](const char* change) {
        const QByteArray step(change);
        const bool move = step == "put back replaced" || step == "move back" ||
                          step == "take away" || step == "set aside";
        return step == "commit" || step == "undo" || (move && ++moves == 2) ? EIO : 0;
    });
    const auto form = open(offer());
    Child<QPushButton>(*form, QStringLiteral("ButtonInstall"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.errors.isEmpty(); }, 20000));
    // The hook is global and refers to the local counter, so it must be gone before moves goes out
    // of scope.
    SetInstallFileStepHook(nullptr);
    ASSERT_EQ(sink.errors.size(), 1);
    const TMsgUpdateTexts texts;
    // The folder's name starts with a dot, so QDir lists it only with the Hidden filter. value(0)
    // gives an empty string when nothing matches, which the next line turns into a clear failure.
    const QString staging = QDir(folder.path())
                                .entryList({QStringLiteral(".update-*")}, QDir::Dirs | QDir::Hidden)
                                .value(0);
    ASSERT_FALSE(staging.isEmpty()) << "the staging folder stays";
    const QString said = sink.errors[0];
    EXPECT_TRUE(
        said.startsWith(FillPlaceholder(texts.errPartlyUndone,
                                        QDir(folder.path()).canonicalPath() + u'/' + staging) +
                        u'\r'))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("partly undone"))) << said.toStdString();
}

TEST_F(FrmMsgUpdateTest, ClosingStoresTheIntervalAndTheNextDate) {
    const auto form = open(offer());
    auto* check = Child<QCheckBox>(*form, QStringLiteral("CheckBoxCD"));
    auto* days = Child<QSpinBox>(*form, QStringLiteral("SpinEditStepDays"));
    // No settings file was written for this test, so a ticked box and 3 days are the defaults.
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(days->value(), 3);
    days->setValue(7);
    check->click();
    EXPECT_FALSE(days->isEnabled());
    Child<QPushButton>(*form, QStringLiteral("ButtonClose"))->click();
    const QString settings = ProgramRun().files.settingsFile;
    // One number holds both choices: the size is the interval and a minus sign means that checking
    // is switched off. Seven days with the box cleared is stored as -7.
    EXPECT_EQ(ReadIniValue(settings, QStringLiteral("FormMsgUpdate setting"),
                           QStringLiteral("CheckDays"), 0),
              -7);
    EXPECT_EQ(ReadIniValue(settings, QStringLiteral("FormMsgUpdate setting"),
                           QStringLiteral("NextCheckDate"), QString()),
              QStringLiteral("2026-12-21"));
    TUpdateCheckSettings stored;
    stored.Load(TIniFis(settings, true, true));
    // The stored date, 2026-12-21, is long past by June 2027, so only the negative interval can
    // keep the check from being due.
    EXPECT_FALSE(IsUpdateCheckDue(stored, QDate(2027, 6, 1)));
}

// In a settings file the user may not write, the interval the user chose is
// kept for the task, and the user is told once, as an information, that it
// is not saved; a close without a new choice says nothing.
TEST_F(FrmMsgUpdateTest, AnIntervalTheFileCannotTakeIsToldOnceAsNotSaved) {
    const QString settings = folder.writeTextFile(
        QStringLiteral("Sorvan.ini"),
        {QStringLiteral("[FormMsgUpdate setting]"), QStringLiteral("CheckDays=3")});
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray before = fileBytes(QStringLiteral("Sorvan.ini"));
    // The sink is not emptied between rounds. Choosing 3 matches the file and says nothing, 7
    // brings the one message, and 9 adds no second one although it is chosen in a new dialog.
    for (const int chosen : {3, 7, 9}) {
        const auto form = open(offer());
        Child<QSpinBox>(*form, QStringLiteral("SpinEditStepDays"))->setValue(chosen);
        Child<QPushButton>(*form, QStringLiteral("ButtonClose"))->click();
        EXPECT_EQ(sink.infos.size(), chosen == 3 ? 0 : 1) << chosen;
    }
    EXPECT_TRUE(sink.errors.isEmpty());
    ASSERT_EQ(sink.infos.size(), 1);
    EXPECT_TRUE(sink.infos[0].contains(QStringLiteral("„Sorvan.ini”")));
    EXPECT_TRUE(sink.infos[0].contains(QStringLiteral("are not saved in it")));
    // Reading through the settings functions gives the last choice, 9, while the bytes on disk
    // still say 3: the value is held in memory for the running program.
    EXPECT_EQ(ReadIniValue(settings, QStringLiteral("FormMsgUpdate setting"),
                           QStringLiteral("CheckDays"), 0),
              9);
    EXPECT_EQ(fileBytes(QStringLiteral("Sorvan.ini")), before);
}

TEST_F(FrmMsgUpdateTest, ClosingStopsTheDownloadAndLeavesNoFile) {
    // The slow answer keeps the download going while the cursor checks are made and Close is
    // clicked.
    server.answer("/dl/patch_64.zip", UpdateTestServer::Answer::slow(patch, 16, 20));
    const auto form = open(offer());
    Child<QPushButton>(*form, QStringLiteral("ButtonInstall"))->click();
    // This local name hides the fixture's member and means the download's own folder. It is read
    // while the download runs, to be looked for again after closing; fileBytes still reads from
    // the program folder.
    const QString folder = QFileInfo(form->DnlFile()).absolutePath();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    auto* close = Child<QPushButton>(*form, QStringLiteral("ButtonClose"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(close, &leave);
    EXPECT_EQ(ports.cursor.cursor, TScreenCursor::crHourGlass) << "off Close while downloading";
    QEnterEvent enter(QPointF{}, QPointF{}, QPointF{});
    QCoreApplication::sendEvent(close, &enter);
    EXPECT_EQ(ports.cursor.cursor, TScreenCursor::crDefault) << "over Close";
    QCoreApplication::sendEvent(close, &leave);
    close->click();
    EXPECT_EQ(ports.cursor.cursor, TScreenCursor::crDefault) << "the stopped download's";
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the download's folder is gone with it";
    EXPECT_EQ(fileBytes(QStringLiteral("Sorvan")), "old program");
    EXPECT_TRUE(sink.errors.isEmpty());
}

// A service that drips its answer: the dialog is made and used at once, the
// answer fills it when it comes, and closing does not wait for the server.
TEST_F(FrmMsgUpdateTest, TheServiceIsAskedOnAWorkerAndTheDialogStaysUsable) {
    UpdateTestKey key;
    TUpdateReply reply = offer().reply;
    // The reply is signed with a fresh key whose public half goes into the service, so the dialog
    // can verify the answer as it would a real one.
    const QByteArray signedReply = key.signedReplyText(reply);
    const TUpdateService service = server.service(QStringLiteral("/upd/"), key.publicKey());
    server.answer("/upd/find_update.php", UpdateTestServer::Answer::slow(signedReply, 1, 200));
    server.answer("/download/Sorvan-V17/whats_new_en.htm",
                  UpdateTestServer::Answer::slow(QByteArray(2000, 'x'), 1, 200));
    QElapsedTimer clock;
    clock.start();
    {
        // The inner block ends the dialog's life within the timed part, so the check after it also
        // covers the destructor: it must not wait for the two slow answers to finish.
        TFormMsgUpdate form(true, service);
        form.show();
        EXPECT_LT(clock.elapsed(), 2000) << "made without waiting for the answer";
        EXPECT_EQ(Child<QLabel>(form, QStringLiteral("LabelNewVer"))->text(),
                  QStringLiteral("..."));
        auto* check = Child<QCheckBox>(form, QStringLiteral("CheckBoxCD"));
        check->click();
        EXPECT_FALSE(Child<QSpinBox>(form, QStringLiteral("SpinEditStepDays"))->isEnabled());
        // The offer shown, the page of the language chosen is fetched the same way.
        form.SetAllValues(offer());
        // Changing the language starts a page fetch while the question to the service is still
        // open, so the close that follows meets both kinds of work under way.
        Child<QComboBox>(form, QStringLiteral("ComboBoxLang"))->setCurrentIndex(1);
        Child<QPushButton>(form, QStringLiteral("ButtonClose"))->click();
        EXPECT_LT(clock.elapsed(), 3000);
    }
    EXPECT_LT(clock.elapsed(), 6000) << "the workers were cancelled";

    // The same address now answers at once, and a second dialog shows that the signed reply fills
    // in the version. An enabled install button means the signature was accepted, as an unverified
    // offer leaves it disabled.
    server.answer("/upd/find_update.php", UpdateTestServer::Answer::content(signedReply));
    TFormMsgUpdate form(true, service);
    auto* version = Child<QLabel>(form, QStringLiteral("LabelNewVer"));
    EXPECT_TRUE(QTest::qWaitFor(
        [version] { return version->text() == QStringLiteral("<b>99.0.0.0</b>"); }, 10000));
    EXPECT_TRUE(Child<QPushButton>(form, QStringLiteral("ButtonInstall"))->isEnabled());
}

// An address that is not https is never asked: the dialog says why nothing
// comes.
TEST_F(FrmMsgUpdateTest, AServiceAddressThatIsNotHttpsIsSaid) {
    TUpdateService service = server.service(QStringLiteral("/upd/"));
    // Only the scheme changes; host, port and path still point at the running server, so the
    // refusal can come from nothing but the missing https.
    service.endpoint.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    TFormMsgUpdate form(true, service);
    form.show();
    auto* said = Child<QLabel>(form, QStringLiteral("LabelAct"));
    EXPECT_TRUE(said->isVisible());
    EXPECT_EQ(said->text(), FillPlaceholder(TMsgUpdateTexts().insecureService, service.endpoint));
    EXPECT_LE(form.width(), 804) << "the text wraps; the dialog keeps its width";
    EXPECT_FALSE(Child<QPushButton>(form, QStringLiteral("ButtonInstall"))->isEnabled());
}

} // namespace
