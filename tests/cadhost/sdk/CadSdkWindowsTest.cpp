// The host's windows: the main window as the main program identifies it, a
// frame with its view per drawing, the main window's own procedure running
// copy-data code 1 as typed input (also from another process), the idle
// delivery, the scripted user's message boxes and the desktop's settings.
#include "LispCadSession.h"
#include "Process.h"
#include "SdkDesktop.h"
#include "SdkProbe.h"
#include "SdkText.h"
#include "SdkWindowsTestHost.h"
#include "SocketWindowSystem.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using cadhost::sdk::Host;
using platform::HostWindow;
using platform::Message;
using platform::WindowProcedure;

class CadSdkWindows : public SdkWindowsTestHost {
protected:
    // Drops a body that may refer to locals of the finished test before the base class tears down.
    void TearDown() override {
        probeBody = nullptr;
        SdkWindowsTestHost::TearDown();
    }

    // Sends text as copy-data with code 1. A sent result means that the message was delivered, not
    // that the text has run, since it waits while a Lisp call is active.
    platform::SendResult type(const std::u16string& text) {
        return system_.sendText(adsw_acadMainWnd(), 0, 1, text);
    }
};

TEST_F(CadSdkWindows, MainWindowAndAFramePerDrawingFollowTheDrawings) {
    const SdkWindow main = adsw_acadMainWnd();
    ASSERT_NE(main, 0u);
    // The main window exists without a drawing, but there is no view then and the answer is 0.
    EXPECT_EQ(adsw_acadDocWnd(), 0u);
    EXPECT_EQ(system_.title(main), u"Autodesk AutoCAD 2024");

    cadhost::lisp::CadSession& first = host().openDocument();
    first.drawing().setFilePath("/tmp/first.dwg");
    cadhost::lisp::CadSession& second = host().openDocument();
    second.drawing().setFilePath("/tmp/second.dwg");
    host().activateDocument(first);

    // Found as the main program finds it: by a part of its title and its
    // process's executable.
    EXPECT_EQ(system_.findWindow(u"AutoCAD", "acad.exe"), main);
    EXPECT_EQ(system_.windowInfo(main)->processId, ::getpid());
    const SdkWindow view = adsw_acadDocWnd();
    ASSERT_NE(view, 0u);
    // Windows nest in three levels: the view lies in its drawing's frame, and the frame in the
    // main window.
    const platform::WindowHandle frame = system_.windowInfo(view)->parent;
    EXPECT_EQ(system_.windowInfo(frame)->parent, main);
    EXPECT_EQ(host().windows()->viewWindow(first), view);

    host().activateDocument(second);
    const SdkWindow secondView = adsw_acadDocWnd();
    EXPECT_NE(secondView, view);
    // Closing the active drawing destroys its view and makes the remaining drawing current, whose
    // view keeps the handle it had before.
    host().closeDocument(second);
    EXPECT_FALSE(system_.isWindow(secondView));
    EXPECT_EQ(adsw_acadDocWnd(), view);
    EXPECT_TRUE(system_.title(main).starts_with(u"Autodesk AutoCAD 2024 - ["));
}

// The cases share one session and build on each other. Code 2 must leave a at 5, and the last case
// leaves a cancelled ZOOM as the second command. The message result is 1 for text taken as typed
// input and 0 for another code.
TEST_F(CadSdkWindows, CopyDataCodeOneRunsAsTypedInputOtherMessagesAsUsual) {
    cadhost::lisp::CadSession& session = host().openDocument();
    session.interpreter().setOutput(nullptr);
    const struct {
        const char* name;
        std::u16string text;
        std::int64_t code;
        std::int64_t result;
    } cases[] = {
        {"expression", u"(setq a 5) ", 1, 1},
        {"command and answers", u"ZOOM W (list 0 0) (list 10 5) ", 1, 1},
        {"other code", u"(setq a 6) ", 2, 0},
        {"cancel", u"ZOOM \x1b(setq b 2) ", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::SendResult sent = system_.sendText(adsw_acadMainWnd(), 0, c.code, c.text);
        ASSERT_TRUE(sent.sent());
        EXPECT_EQ(sent.result, c.result);
    }
    EXPECT_EQ(eval("(list a b)"), "(5 2)");
    ASSERT_EQ(session.commands().size(), 2u);
    EXPECT_TRUE(session.commands()[0].completed);
    EXPECT_FALSE(session.commands()[1].completed);
    EXPECT_TRUE(session.pendingCommand().empty());
    // Messages of both codes are logged, so the log alone does not show which text was run.
    EXPECT_NE(log_.find("message 1 1 (setq a 5) \n"), std::string::npos) << log_;
    EXPECT_NE(log_.find("message 1 2 (setq a 6) \n"), std::string::npos) << log_;
}

TEST_F(CadSdkWindows, TypedInputWaitsForTheRunningLispCall) {
    host().openDocument().interpreter().setOutput(nullptr);
    load(SDK_PROBE_PLUGIN);
    // Gets the instance the host has already loaded, so that the handler is set in the copy that
    // Lisp calls.
    void* handle = dlopen(SDK_PROBE_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    reinterpret_cast<void (*)(void (*)())>(dlsym(handle, "sdkProbeSetHandler"))(runProbe);
    dlclose(handle);

    std::string seenInCall;
    probeBody = [&] {
        // Typed from within the running call: delivery succeeds at once, but the counter may not
        // change yet.
        EXPECT_TRUE(type(u"(setq typed (1+ typed)) ").sent());
        seenInCall = eval("typed");
    };
    eval("(setq typed 0)");
    // The value is read in the same expression after probe has returned, and the input is still
    // waiting.
    EXPECT_EQ(eval("(progn (probe) typed)"), "0");
    EXPECT_EQ(seenInCall, "0");
    host().windows()->runWaitingInput();
    // The count is exactly 1, so the waiting text ran once and was not run again.
    EXPECT_EQ(eval("typed"), "1");
}

// The plug-in reports the addresses it sees for the queue, the window system and the desktop.
// Equal addresses prove one shared instance; with a copy in each library, messages posted on one
// side would not be seen on the other.
TEST_F(CadSdkWindows, ProcessStateExistsOnceForHostAndPlugIn) {
    host().openDocument();
    load(SDK_PROBE_PLUGIN);
    void* handle = dlopen(SDK_PROBE_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    const void* queue = nullptr;
    const void* system = nullptr;
    const void* desktop = nullptr;
    reinterpret_cast<void (*)(const void**, const void**, const void**)>(
        dlsym(handle, "sdkProbeProcessState"))(&queue, &system, &desktop);
    dlclose(handle);
    EXPECT_EQ(queue, &host().windows()->queue());
    EXPECT_EQ(system, &system_);
    EXPECT_EQ(desktop, sdkDesktop());
    EXPECT_EQ(sdkDesktop()->findWindow(adsw_acadMainWnd()), &mainWindow());
}

// The peer types into the main window from another process while the host
// idles under a procedure installed over its own; code 2 removes that
// procedure, which ends the idle delivery.
TEST_F(CadSdkWindows, CopyDataFromAnotherProcessRunsWhileTheHostIdles) {
    cadhost::lisp::CadSession& session = host().openDocument();
    session.interpreter().setOutput(nullptr);
    EXPECT_FALSE(host().windows()->subclassed());

    // Declared ahead of the lambda, which captures it by reference; it receives its value when
    // replaceProcedure returns, before any message is handled.
    WindowProcedure previous;
    int seen = 0;
    previous = mainWindow().replaceProcedure([&](HostWindow& window, const Message& message) {
        ++seen;
        if (message.type == platform::MessageType::CopyData && message.code == 2) {
            // Putting the host's own procedure back is what lets the idle loop end before its time
            // is up.
            window.replaceProcedure(previous);
            return std::int64_t(1);
        }
        // Other messages go on to the host's procedure, which is what runs the typed text.
        return window.callProcedure(previous, message);
    });
    EXPECT_TRUE(host().windows()->subclassed());

    // After the window handle the arguments are pairs of code and text. The two spaces after the 0
    // matter: the second is an empty answer, which completes LAYER.
    const std::string command =
        std::string("\"") + SDK_TYPIST_PEER + "\" \"" + (folder_ / "windows").string() + "\" " +
        std::to_string(adsw_acadMainWnd()) + " 1 \"(setq x 7) LAYER S 0  \" 2 done";
    auto peer = platform::processLauncher().start(cadhost::sdk::toSdkText(command));
    ASSERT_TRUE(peer);
    // The time is an upper limit, so a peer that never sends code 2 cannot hang the test.
    host().windows()->idle(std::chrono::seconds(20));
    EXPECT_FALSE(host().windows()->subclassed());
    ASSERT_TRUE(peer->waitFor(std::chrono::seconds(10)));
    EXPECT_EQ(peer->exitCode(), 0);
    // One message for each of the two pairs passed through the installed procedure.
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(eval("x"), "7");
    ASSERT_EQ(session.commands().size(), 1u);
    EXPECT_EQ(session.commands()[0].name, "LAYER");
    EXPECT_TRUE(session.commands()[0].completed);
}

// With no procedure installed over the host's own there is nothing to wait for. The 5 second bound
// lies far below the 30 requested, so a slow machine still passes while a real wait fails.
TEST_F(CadSdkWindows, IdleEndsAtOnceWithoutAProcedureOverTheHostsOwn) {
    const auto start = std::chrono::steady_clock::now();
    host().windows()->idle(std::chrono::seconds(30));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(CadSdkWindows, ScriptedMessageBoxAnswersThenCancel) {
    host().messageBoxAnswers = {6, 7};
    // The scripted answers are used up in order, and from then on a box answers 2, as often as it
    // is asked.
    const int expected[] = {6, 7, 2, 2};
    for (const int answer : expected) {
        EXPECT_EQ(sdkMessageBox(adsw_acadMainWnd(), u"Delete?", u"Sorvan", 3), answer);
    }
    EXPECT_NE(log_.find("messagebox Sorvan: Delete? -> 7\n"), std::string::npos) << log_;
}

TEST_F(CadSdkWindows, DpiCallIsThereOrAbsentAsTheDesktopIsSet) {
    // The call is looked up by name and may be missing, so the pointer has to be checked before
    // use.
    const auto dpi = reinterpret_cast<SdkDpiForWindow>(sdkDesktopCall("GetDpiForWindow"));
    ASSERT_NE(dpi, nullptr);
    EXPECT_EQ(dpi(adsw_acadMainWnd()), 96u);
    // A handle of no window gives 0 rather than a default value.
    EXPECT_EQ(dpi(0), 0u);
    EXPECT_EQ(sdkDesktopCall("GetDpiForMonitor"), nullptr);
    // The setting acts on the look-up itself: the same name that was found above now gives null.
    host().dpiAvailable = false;
    EXPECT_EQ(sdkDesktopCall("GetDpiForWindow"), nullptr);
}

} // namespace
