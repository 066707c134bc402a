/*
 * Checks window search, window queries, taskbar handling, restart and the application ID without
 * touching a real desktop. The fixture installs a fake window system and two fake monitors, add()
 * puts windows on that desktop, and the helpers then find or message them through the platform
 * interface. The tests outside the fixture use a fake launcher or process-wide Qt settings, and
 * clear what they set on a global.
 */
#include "WindowHelpers.h"
#include "DialogAnswers.h"
#include "FakeClock.h"
#include "FakeProcessLauncher.h"
#include "FakeWindowSystem.h"
#include "ProgramForm.h"
#include "TestMonitors.h"
#include "X11Taskbar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

const int OwnProcess = int(QCoreApplication::applicationPid());

// A function and not a constant like OwnProcess: Qt needs an application object to give the file
// path, and constants are set up before main runs. The process ID is available without one.
QString ownExe() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Windows of a fake desktop, newest first: the order the searches see them in.
class WindowHelpersTest : public ::testing::Test {
protected:
    // The constructor body runs after the members are built and the destructor body before they
    // are destroyed, so the global pointer doesn't outlive the fake it refers to.
    WindowHelpersTest() { platform::setWindowSystem(&system); }
    ~WindowHelpersTest() override { platform::setWindowSystem(nullptr); }

    // The defaults describe a window that the searches accept: visible, owned by this process and
    // on the first monitor. A test names only what should differ.
    WindowHandle add(const std::u16string& title, const std::u16string& className,
                     bool visible = true, int processId = OwnProcess,
                     platform::WindowRect rect = {0, 0, 100, 100}) {
        platform::WindowInfo info;
        info.title = title;
        info.className = className;
        info.visible = visible;
        info.processId = processId;
        info.rect = rect;
        return system.addWindow(info);
    }

    platform::FakeWindowSystem system;
    // Two monitors side by side, the second starting at x = 1920. Their work areas are 40 pixels
    // lower than the full height, and the first is the primary one.
    FakeMonitorSet monitors{
        {MonitorInfo{0, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true},
         MonitorInfo{1, {1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 144, false}}};
};

} // namespace

TEST_F(WindowHelpersTest, FindByTitleAndExeNeedsListsOfOneLength) {
    add(u"Drawing - CAD host", u"Main");
    const QStringList one{QStringLiteral("cad host")};
    // Empty lists have equal length but hold no pair to match, so nothing is found even though a
    // window exists.
    EXPECT_EQ(FindWindowByTitleAndExe(0, {}, {}), 0u);
    EXPECT_EQ(FindWindowByTitleAndExe(0, one, {ownExe(), ownExe()}), 0u);
    EXPECT_NE(FindWindowByTitleAndExe(0, one, {ownExe()}), 0u);
}

TEST_F(WindowHelpersTest, FindByTitleAndExeMatchesTitlePartAndExecutablePairwise) {
    // The three windows between older and newest each fail for one reason: hidden, no process, no
    // title. A search going on from newest has to pass over them all to reach older.
    const WindowHandle older = add(u"Road.dwg - CAD HOST 2020", u"Main");
    add(u"CAD host hidden", u"Main", false);
    add(u"CAD host of nobody", u"Main", true, 0);
    add(u"", u"Main");
    const WindowHandle newest = add(u"Survey - Cad Host", u"Main");

    // Only the second pair fits. Its title part and its executable are in lower case, so both
    // comparisons must ignore case.
    const QStringList titles{QStringLiteral("other"), QStringLiteral("cad host")};
    const QStringList exes{ownExe(), ownExe().toLower()};
    EXPECT_EQ(FindWindowByTitleAndExe(0, titles, exes), newest);
    EXPECT_EQ(FindWindowByTitleAndExe(newest, titles, exes), older);
    // The executable must belong to the same pair as the title part.
    EXPECT_EQ(FindWindowByTitleAndExe(0, titles, {ownExe(), QStringLiteral("other.exe")}), 0u);
    // An empty title part must match nothing, otherwise it would be contained in any title.
    EXPECT_EQ(FindWindowByTitleAndExe(0, {QString()}, {ownExe()}), 0u);
}

TEST_F(WindowHelpersTest, FindByClassAndTitleReturnsTheLastVisibleMatch) {
    // Windows are seen newest first, so the last match is the oldest one. With no title given,
    // middle also fits but oldest replaces it.
    const WindowHandle oldest = add(u"Report.docx - Writer", u"OpusApp");
    const WindowHandle middle = add(u"Letter - Writer", u"OpusApp");
    add(u"Hidden - Writer", u"OpusApp", false);
    // Differs from the searched class only in case. Class names are compared exactly, unlike the
    // title part, where "letter" finds "Letter".
    add(u"Other", u"opusapp");

    EXPECT_EQ(FindWindowByClassAndTitle(QStringLiteral("OpusApp"), QString()), oldest);
    EXPECT_EQ(FindWindowByClassAndTitle(QStringLiteral("OpusApp"), QStringLiteral("letter")),
              middle);
    EXPECT_EQ(FindWindowByClassAndTitle(QStringLiteral("OpusApp"), QStringLiteral("hidden")), 0u);
    EXPECT_EQ(FindWindowByClassAndTitle(QStringLiteral("NoClass"), QString()), 0u);
}

TEST_F(WindowHelpersTest, WindowQueries) {
    // The title is longer than the 256 characters that a caption may return. The left edge at 2000
    // lies beyond 1920 and puts the window on the second monitor.
    const WindowHandle window =
        add(std::u16string(300, u'T'), u"Main", true, OwnProcess, {2000, 100, 2400, 400});
    EXPECT_EQ(GetWindowCaption(window).size(), 256);
    EXPECT_EQ(GetWindowCaption(0), QString());
    EXPECT_EQ(GetWindowProcessId(window), OwnProcess);
    EXPECT_EQ(GetWindowProcessId(0), 0);
    EXPECT_EQ(GetProcessExeName(OwnProcess), ownExe());
    EXPECT_EQ(GetProcessExeName(0), QString());
    // This number is above the highest process ID that Linux gives out, so no running process can
    // have it.
    EXPECT_EQ(GetProcessExeName(0x7FFFFFF0), QString());
    EXPECT_EQ(GetMonitorOfWindow(window).index, 1);
    // Without a window the answer falls back to the primary monitor.
    EXPECT_EQ(GetMonitorOfWindow(0).index, 0);
}

TEST_F(WindowHelpersTest, RestoreAndActivateAskTheWindowsOwner) {
    const WindowHandle window = add(u"CAD", u"Main");
    RestoreMinimizedWindow(window);
    ActivateWindow(window);
    std::vector<platform::MessageType> types;
    for (const platform::Message& m : system.sentMessages()) {
        EXPECT_EQ(m.target, window);
        types.push_back(m.type);
    }
    // Restoring sends one message, activating sends two, and the order counts: a minimised window
    // has to be restored before it can come to the front.
    EXPECT_EQ(types, (std::vector<platform::MessageType>{platform::MessageType::Restore,
                                                         platform::MessageType::Activate,
                                                         platform::MessageType::BringToFront}));
}

TEST(WindowHelpersTaskbarButton, DoesNothingWithoutX11) {
    // Without an X11 connection the form keeps its state: no native window is
    // made, it stays hidden with its flags, and no error is shown.
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        GTEST_SKIP() << "runs without X11";
    // Records dialogs instead of showing them, so the last check can prove that no error was
    // reported.
    ScriptedDialogAnswers user;
    ProgramForm main;
    const Qt::WindowFlags flags = main.windowFlags();
    ProgramForm::setMainForm(&main);
    HideTaskbarButton();
    EXPECT_EQ(SetSkipTaskbar(main, true), QString());
    ShowTaskbarButton();
    ProgramForm::setMainForm(nullptr);
    // Called once more without a main form, which must be harmless too.
    HideTaskbarButton();
    // Qt sets this attribute once a widget has its native window, so it shows whether one was made
    // by the way.
    EXPECT_FALSE(main.testAttribute(Qt::WA_WState_Created));
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(main.windowFlags(), flags);
    EXPECT_TRUE(user.shown().isEmpty());
}

TEST(WindowHelpersRestartApplication, StartsTheOwnExecutableWithTheParameters) {
    platform::FakeClock clock;
    platform::FakeProcessLauncher launcher(clock);
    // The path ends in a slash before the closing quote and contains a blank. The parameters must
    // reach the command line exactly as given, while the program's own path gets quotes of its
    // own.
    RestartApplication(QStringLiteral("PREV \"/work/my road/\""), launcher);
    ASSERT_EQ(launcher.startedDetached().size(), 1u);
    EXPECT_EQ(launcher.startedDetached()[0],
              (u"\"" + QCoreApplication::applicationFilePath().toStdU16String() +
               u"\" PREV \"/work/my road/\""));
}

TEST(WindowHelpersAppUserModelID, NamesTheProgramTheTextAndTheVersion) {
    EXPECT_EQ(AppUserModelID(QStringLiteral("PrevProf"), 3),
              QStringLiteral("Orvane.") + QCoreApplication::applicationName() +
                  QStringLiteral(".PrevProf.V3"));
    // On Linux the ID is stored as Qt's desktop file name. That setting belongs to the whole
    // process, so the test empties it again at the end.
    SetProcessAppUserModelID(QStringLiteral("PrevProf"), 3);
    EXPECT_EQ(QGuiApplication::desktopFileName(), AppUserModelID(QStringLiteral("PrevProf"), 3));
    QGuiApplication::setDesktopFileName(QString());
}
