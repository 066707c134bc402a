// The CAD main window while the main program runs: the subclass procedure
// that carries out the main program's link codes, and the mouse hook that
// keeps the main program's window in front during a modal wait.
#include "CadSdk.h"
#include "EntityBuilders.h"
#include "MainProgramSession.h"
#include "SdkDesktop.h"

#include <WindowSystem.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace sorvan::plugin {

namespace {

// The replies of code 100 that qvec reports, compared whole.
constexpr std::array<std::u16string_view, 3> knownReplies = {u"(SetProfCfg)", u"(InsProfPct)",
                                                             u"(InsProfile)"};

// The main program's window, when one is announced, exists and is not the
// active window already.
bool mainProgramWindowBehind(const platform::HostDesktop& desktop) {
    const platform::WindowHandle window = mainProgramSession().MainProgramWnd;
    return window != 0 && desktop.system().isWindow(window) && desktop.activeWindow() != window;
}

void bringMainProgramWindowForward(platform::HostDesktop& desktop) {
    if (mainProgramWindowBehind(desktop)) {
        desktop.setForegroundWindow(mainProgramSession().MainProgramWnd);
    }
}

void releaseNesting() {
    MainProgramSession& session = mainProgramSession();
    session.Nesting = std::max(session.Nesting - 1, 0);
    if (session.Nesting > 0) {
        return;
    }
    restoreCadWindowProcedure();
    if (session.PlacementSaved == 1) {
        RestoreCadWindowPlacement();
    }
}

void redrawDrawingWindow(platform::HostDesktop& desktop) {
    if (platform::HostWindow* view = desktop.findWindow(adsw_acadDocWnd())) {
        view->redraw();
    }
}

// Carries out one link code; false when the message is not the link's and
// goes on to the saved procedure.
bool carryOut(platform::HostWindow& window, const platform::Message& message) {
    MainProgramSession& session = mainProgramSession();
    // At most 255 units; an odd or empty payload reads as far as it goes.
    const std::u16string text = platform::copyDataText(message.data);
    switch (message.code) {
    case LinkReply:
        for (const std::u16string_view reply : knownReplies) {
            if (text == reply) {
                session.ReplyReceived = 1;
                break;
            }
        }
        return true;
    case LinkMainWindow:
        session.MainProgramWnd = message.sender;
        return true;
    case LinkEnableCad:
        window.enable(true);
        removeModalMouseHook();
        return true;
    case LinkProgressStart:
        ProgressStart(text, 100, 1);
        return true;
    case LinkProgressStep:
        ProgressStep();
        return true;
    case LinkProgressEnd:
        ProgressEnd();
        return true;
    case 109:
    case 112:
        // Codes of the link that ask nothing of this side.
        return true;
    case LinkReleaseNesting:
        releaseNesting();
        return true;
    case LinkRedraw:
        redrawDrawingWindow(window.desktop());
        return true;
    case LinkEndWait:
        session.ModalWait = 0;
        return true;
    default:
        return false;
    }
}

} // namespace

std::int64_t CadMainWndProc(platform::HostWindow& window, const platform::Message& message) {
    switch (message.type) {
    case platform::MessageType::ActivateApp:
        bringMainProgramWindowForward(window.desktop());
        break;
    case platform::MessageType::CopyData:
        if (carryOut(window, message)) {
            return 0;
        }
        break;
    default:
        break;
    }
    // A copy: the saved procedure may end the link while it runs.
    const platform::WindowProcedure saved = mainProgramSession().SavedWndProc;
    return window.callProcedure(saved, message);
}

void ModalMouseHookProc(const platform::MouseEvent& event) {
    platform::HostDesktop* desktop = sdkDesktop();
    if (desktop && event.kind == platform::MouseEvent::Kind::NonClientLeftUp) {
        bringMainProgramWindowForward(*desktop);
    }
}

} // namespace sorvan::plugin
