// Starting the main program: qvse builds its command line, LaunchMainProgram
// subclasses (and for a modal start disables) the CAD main window, starts
// the program and waits for it; qvec tells once that a known reply came.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "HostServices.h"
#include "LispHandlers.h"
#include "MainProgramSession.h"
#include "SdkDesktop.h"
#include "TextStream.h"

#include <CommandLine.h>
#include <MessageQueue.h>
#include <ProgramFolder.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace sorvan::plugin {

namespace {

// Every argument after the program goes between double quotes as it is, so
// a quote inside one would change how the main program splits them.
bool quotable(std::u16string_view argument) {
    return argument.find(u'"') == std::u16string_view::npos;
}

// Takes back what a start added when it cannot go on.
void undoStart(platform::HostWindow* main) {
    MainProgramSession& session = mainProgramSession();
    if (main) {
        main->enable(true);
    }
    removeModalMouseHook();
    session.Nesting = std::max(session.Nesting - 1, 0);
    if (session.Nesting == 0) {
        restoreCadWindowProcedure();
    }
}

// The modal wait: rounds of waiting for the program, delivering the thread's
// messages and sleeping, until the program ends or code 113 ends the wait.
void waitForMainProgram(platform::RunningProcess& program) {
    MainProgramSession& session = mainProgramSession();
    while (!program.waitFor(std::chrono::milliseconds(session.PollInterval))) {
        PumpMessages();
        mainProgramClock().sleepFor(std::chrono::milliseconds(session.PollInterval));
        if (session.ModalWait != 1) {
            break;
        }
    }
}

} // namespace

int PumpMessages() {
    if (platform::MessageQueue* queue = platform::MessageQueue::current()) {
        queue->pump();
    }
    return 0;
}

// Attaching to the foreground thread and the foreground lock time-out have
// no counterpart on this desktop: the desktop itself decides.
int ForceForegroundWindow(platform::WindowHandle window) {
    platform::HostDesktop* desktop = sdkDesktop();
    if (!desktop || !desktop->system().isWindow(window)) {
        return 0;
    }
    return desktop->setForegroundWindow(window) ? 1 : 0;
}

int LaunchMainProgram(std::u16string_view commandLine) {
    MainProgramSession& session = mainProgramSession();
    platform::HostDesktop* desktop = sdkDesktop();
    platform::HostWindow* main = cadMainWindow();
    if (platform::HostWindow* view = desktop ? desktop->findWindow(adsw_acadDocWnd()) : nullptr) {
        view->redraw();
    }
    if (session.Nesting == 0 && main) {
        session.SavedWndProc = main->replaceProcedure(CadMainWndProc);
    }
    const bool modal = session.ModalWait == 1;
    if (modal && main) {
        main->enable(false);
        session.MouseHook = desktop->installMouseHook(ModalMouseHookProc);
    }
    ++session.Nesting;

    // A start without waiting keeps nothing of the program: the launcher
    // reaps it when it ends.
    if (!modal) {
        if (!mainProgramLauncher().startDetached(commandLine)) {
            undoStart(main);
        }
        return -1;
    }
    std::unique_ptr<platform::RunningProcess> program = mainProgramLauncher().start(commandLine);
    if (!program) {
        undoStart(main);
        return -1;
    }
    waitForMainProgram(*program);
    if (main) {
        main->update();
    }
    const int exitCode = program->exitCode().value_or(-1);
    program.reset();
    while (main && !main->isEnabled()) {
        main->enable(true);
        removeModalMouseHook();
        mainProgramClock().sleepFor(std::chrono::milliseconds(session.PollInterval));
    }
    // Ended by code 113: the program runs on, and the link stays open until
    // its code 110.
    if (session.ModalWait != 1) {
        return -1;
    }
    if (session.MainProgramWnd != 0 && main) {
        ForceForegroundWindow(main->handle());
        desktop->bringWindowToTop(main->handle());
        desktop->setActiveWindow(main->handle());
    }
    session.MainProgramWnd = 0;
    session.Nesting = std::max(session.Nesting - 1, 0);
    if (session.Nesting == 0) {
        restoreCadWindowProcedure();
        removeModalMouseHook();
    }
    return exitCode;
}

int qvse() {
    MainProgramSession& session = mainProgramSession();
    session.ModalWait = 0;
    ArgumentReader args;
    bool modal = false;
    std::u16string program;
    if (!args.switchValue(modal) || !args.text(program) || program.empty()) {
        return RTERROR;
    }
    std::vector<std::u16string> arguments;
    int pollInterval = defaultPollInterval;
    std::u16string mode;
    if (args.text(mode)) {
        if (mode.empty()) {
            return RTERROR;
        }
        if (mode == u"INI") {
            pollInterval = startupCheckPollInterval;
        }
        arguments.push_back(mode);
    }
    arguments.push_back(CadMainWindowText());
    for (std::u16string further; args.text(further);) {
        arguments.push_back(further);
    }
    for (const std::u16string& argument : arguments) {
        if (!quotable(argument)) {
            return RTERROR;
        }
    }
    const std::u16string commandLine = platform::buildCommandLine(program, arguments);
    if (commandLine.size() > maxLaunchCommandLineUnits) {
        return RTERROR;
    }
    // The main program's folder is its program folder here too: the exchange
    // file and whatever else is saved there follow its owner's rule.
    platform::setProgramFolder(FileSystemPath(program).parent_path());
    session.ModalWait = modal ? 1 : 0;
    session.PollInterval = pollInterval;
    LaunchMainProgram(commandLine);
    session.PollInterval = defaultPollInterval;
    return RTNORM;
}

int qvec() {
    MainProgramSession& session = mainProgramSession();
    if (session.ReplyReceived == 1) {
        acedRetT();
    } else {
        acedRetNil();
    }
    session.ReplyReceived = 0;
    return RTNORM;
}

} // namespace sorvan::plugin
