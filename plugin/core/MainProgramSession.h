// The link to the main program: the session's state, the start of the main
// program (qvse), the CAD main window's subclass procedure that carries out
// the main program's link codes, the mouse hook of a modal wait, the saving
// and restoring of the CAD main window's placement and the throttled test for
// a user break. Everything runs on the host's main thread; the modal wait
// delivers the thread's messages itself, so the subclass procedure changes
// the session between two rounds of the wait.
#pragma once

#include <Clock.h>
#include <HostWindows.h>
#include <Process.h>

#include <cstdint>
#include <string_view>

namespace sorvan::plugin {

// The codes (dwData) of the main program's copy-data messages to the CAD
// main window.
enum CadLinkCode : std::int64_t {
    LinkCommandText = 1, // passed on: the host runs the text as typed input
    LinkReply = 100,
    LinkMainWindow = 102,
    LinkEnableCad = 105,
    LinkProgressStart = 106,
    LinkProgressStep = 107,
    LinkProgressEnd = 108,
    LinkReleaseNesting = 110,
    LinkRedraw = 111,
    LinkEndWait = 113,
};

inline constexpr int defaultPollInterval = 50;
inline constexpr int startupCheckPollInterval = 5;
// The command line's buffer holds this many UTF-16 units and a terminator.
inline constexpr std::size_t maxLaunchCommandLineUnits = 511;

// Module state of the link: made when the plug-in loads, never reset while it
// stays loaded.
struct MainProgramSession {
    // 1 while a modal start waits; cleared by code 113.
    int ModalWait = 0;
    // Starts whose link is still open; the CAD main window is subclassed
    // while it is above 0.
    int Nesting = 0;
    // The main window's procedure before the first subclassing.
    platform::WindowProcedure SavedWndProc;
    // The id of the modal wait's mouse hook; 0: none.
    int MouseHook = 0;
    // The main program's window as code 102 announced it; 0: none.
    platform::WindowHandle MainProgramWnd = 0;
    // 1 after code 100 brought a known reply; read and cleared by qvec.
    int ReplyReceived = 0;
    // Milliseconds between two rounds of the modal wait.
    int PollInterval = defaultPollInterval;
    // The placement before SaveCadWindowPlacement moved the window, and 1
    // while it still has to be restored.
    platform::WindowPlacement SavedPlacement;
    int PlacementSaved = 0;
    // UserBreakThrottled: callers set both before a long loop.
    int BreakCounter = 0;
    int BreakLimit = 0;
};

MainProgramSession& mainProgramSession();

// What the link sleeps and waits with and starts programs with: the system
// clock and the real launcher unless a test sets others (nullptr restores the
// real one).
void setMainProgramClock(platform::Clock* clock);
void setMainProgramLauncher(platform::ProcessLauncher* launcher);

// Starts the main program and, for a modal start, waits for it while
// delivering the thread's messages. The program's exit code; -1 when the
// start fails, is not modal, or code 113 ended the wait.
int LaunchMainProgram(std::u16string_view commandLine);

// The subclass procedure of the CAD main window.
std::int64_t CadMainWndProc(platform::HostWindow& window, const platform::Message& message);
// The thread's mouse hook during a modal wait.
void ModalMouseHookProc(const platform::MouseEvent& event);
// Brings a window to the foreground; 1 when that was done, 0 when it is no
// window or its owner refused.
int ForceForegroundWindow(platform::WindowHandle window);
// Delivers every message that waits on the thread's queue; 0.
int PumpMessages();

// Saves the CAD main window's placement and moves it into the upper 60
// percent of the work area; 1 on success, 0 when a placement call fails.
int SaveCadWindowPlacement(int correctBorders, int hostVersion);
// Puts the saved placement back; clears PlacementSaved when that succeeds.
int RestoreCadWindowPlacement();

// True when the user asked for a break; the host is asked only on every
// BreakLimit-th call.
bool UserBreakThrottled();

// Undoes what the link installed on the CAD main window (its procedure, the
// mouse hook) and forgets the session: the plug-in is being unloaded, and
// neither may run code that is gone.
void ReleaseMainProgramLink();

// Shared by the link's units.
platform::Clock& mainProgramClock();
platform::ProcessLauncher& mainProgramLauncher();
platform::HostWindow* cadMainWindow();
void removeModalMouseHook();
void restoreCadWindowProcedure();

} // namespace sorvan::plugin
