/*
 * Keeps the link's one session object and the steps that take it apart again. The clock and
 * launcher pointers are not owned: whoever sets one must keep it alive until it is replaced or set
 * to null. The window and hook helpers look up the desktop on each call and do nothing to a window
 * that is not found.
 */
#include "MainProgramSession.h"

#include "CadSdk.h"
#include "SdkDesktop.h"

namespace sorvan::plugin {

namespace {

platform::Clock* clockInUse = nullptr;
platform::ProcessLauncher* launcherInUse = nullptr;

} // namespace

MainProgramSession& mainProgramSession() {
    static MainProgramSession session;
    return session;
}

void setMainProgramClock(platform::Clock* clock) {
    clockInUse = clock;
}

void setMainProgramLauncher(platform::ProcessLauncher* launcher) {
    launcherInUse = launcher;
}

platform::Clock& mainProgramClock() {
    return clockInUse ? *clockInUse : platform::systemClock();
}

platform::ProcessLauncher& mainProgramLauncher() {
    return launcherInUse ? *launcherInUse : platform::processLauncher();
}

platform::HostWindow* cadMainWindow() {
    platform::HostDesktop* desktop = sdkDesktop();
    return desktop ? desktop->findWindow(adsw_acadMainWnd()) : nullptr;
}

void removeModalMouseHook() {
    MainProgramSession& session = mainProgramSession();
    if (session.MouseHook == 0) {
        return;
    }
    if (platform::HostDesktop* desktop = sdkDesktop()) {
        desktop->removeMouseHook(session.MouseHook);
    }
    // Cleared even without a desktop, so a repeated call returns early.
    session.MouseHook = 0;
}

// A procedure never saved (no subclassing happened) is not put back: the
// window would lose its own.
void restoreCadWindowProcedure() {
    const MainProgramSession& session = mainProgramSession();
    platform::HostWindow* main = cadMainWindow();
    if (main && session.SavedWndProc) {
        main->replaceProcedure(session.SavedWndProc);
    }
}

bool UserBreakThrottled() {
    MainProgramSession& session = mainProgramSession();
    ++session.BreakCounter;
    // With BreakLimit 100, calls 1 to 99 return false and the 100th asks the host; a limit of 0 or
    // 1 asks on every call.
    if (session.BreakCounter < session.BreakLimit) {
        return false;
    }
    session.BreakCounter = 0;
    return acedUsrBrk() == 1;
}

void ReleaseMainProgramLink() {
    MainProgramSession& session = mainProgramSession();
    if (session.Nesting > 0) {
        restoreCadWindowProcedure();
    }
    removeModalMouseHook();
    // Has to come last: the two steps above read SavedWndProc and MouseHook from the session.
    session = MainProgramSession();
}

} // namespace sorvan::plugin
