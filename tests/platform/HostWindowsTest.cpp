/*
 * Drives an in-process desktop and its CAD window and checks what other parties see of them.
 * Messages and requests enter through system_ by window handle, pass the window's current
 * procedure and, where that lets them through, end in the default handling, whose result goes back
 * to the sender. No test pumps the queue: results are checked right after the call that caused
 * them. Procedures and hooks capture locals by reference, so messages and mouse events must be
 * sent while the test body runs.
 */
#include "HostWindows.h"
#include "RecordingCadWindow.h"
#include "WindowFixture.h"

using namespace platform;

namespace {

// The members are built in this order because cad_ takes desktop_; both rely on system_ and
// queue_, which the base class has built by then.
class HostWindowsTest : public WindowFixture {
protected:
    HostDesktop desktop_{system_};
    HostWindow cad_{desktop_, queue_, attributes(u"AutoCAD 2024 - [a.dwg]")};
};

Message copyData(WindowHandle target, std::int64_t code, const std::u16string& text) {
    Message message;
    message.target = target;
    message.code = code;
    message.data = copyDataBytes(text);
    return message;
}

} // namespace

TEST_F(HostWindowsTest, SubclassedProcedureChainsToTheOneItReplaced) {
    std::vector<std::int64_t> hostSaw;
    cad_.replaceProcedure([&](HostWindow& window, const Message& message) {
        hostSaw.push_back(message.code);
        // Adding 7 marks a result that came through this procedure: the default handling gives 0
        // for code 1, so the sender gets 7.
        return window.defaultProcedure(message) + 7;
    });
    std::vector<std::int64_t> pluginSaw;
    // Declared apart from the assignment because the lambda captures it by reference: it is read
    // when a message arrives, by which time it holds the replaced procedure.
    WindowProcedure saved;
    saved = cad_.replaceProcedure([&](HostWindow& window, const Message& message) -> std::int64_t {
        pluginSaw.push_back(message.code);
        if (message.code == 100)
            return 0; // consumed
        return window.callProcedure(saved, message);
    });

    // Messages from the transport reach the current procedure.
    EXPECT_EQ(system_.sendText(cad_.handle(), 0, 100, u"(InsProfile)").result, 0);
    EXPECT_EQ(system_.sendText(cad_.handle(), 0, 1, u"._ZOOM").result, 7);
    EXPECT_EQ(pluginSaw, (std::vector<std::int64_t>{100, 1}));
    EXPECT_EQ(hostSaw, std::vector<std::int64_t>{1});

    // Putting the saved procedure back ends the subclassing.
    cad_.replaceProcedure(saved);
    // Code 100, which the plugin used to consume, now reaches the host: hostSaw grows from 1 to 2
    // while pluginSaw stays at 2.
    system_.sendText(cad_.handle(), 0, 100, u"");
    EXPECT_EQ(pluginSaw.size(), 2u);
    EXPECT_EQ(hostSaw.size(), 2u);
}

TEST_F(HostWindowsTest, EnableHooksAndActivation) {
    EXPECT_FALSE(cad_.enable(false));
    EXPECT_FALSE(system_.isEnabled(cad_.handle()));
    EXPECT_TRUE(cad_.enable(true));
    EXPECT_TRUE(cad_.isEnabled());

    std::vector<std::string> calls;
    const int first =
        desktop_.installMouseHook([&](const MouseEvent&) { calls.push_back("first"); });
    desktop_.installMouseHook([&](const MouseEvent&) { calls.push_back("second"); });
    desktop_.mouseEvent({MouseEvent::Kind::NonClientLeftUp, cad_.handle()});
    // The newest hook runs first, and it does not keep the older one from being called.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(desktop_.removeMouseHook(first));
    EXPECT_FALSE(desktop_.removeMouseHook(first));
    EXPECT_EQ(desktop_.mouseHookCount(), 1u);

    std::vector<std::int64_t> activations;
    cad_.replaceProcedure([&](HostWindow& window, const Message& message) {
        if (message.type == MessageType::ActivateApp)
            activations.push_back(message.code);
        return window.defaultProcedure(message);
    });
    desktop_.activateApplication(true);
    desktop_.activateApplication(false);
    // The code carries the new state: 1 for gaining activation, 0 for losing it.
    EXPECT_EQ(activations, (std::vector<std::int64_t>{1, 0}));
}

TEST_F(HostWindowsTest, ForegroundHandOverAsksTheOtherWindowsOwner) {
    RecordingCadWindow form(queue_, u"Sorvan - Options", u"TFormCfgProf");
    EXPECT_TRUE(desktop_.setForegroundWindow(form.handle()));
    EXPECT_EQ(desktop_.foregroundWindow(), form.handle());
    ASSERT_EQ(form.records().size(), 1u);
    EXPECT_EQ(form.records()[0].type, MessageType::Activate);

    // An owner that refuses keeps the foreground where it was.
    Window refusing(queue_, attributes(u"refuses"));
    EXPECT_FALSE(desktop_.setForegroundWindow(refusing.handle()));
    EXPECT_FALSE(desktop_.setForegroundWindow(12345));
    EXPECT_EQ(desktop_.foregroundWindow(), form.handle());

    // Requests to the CAD window go through its procedure to the default handling.
    EXPECT_EQ(system_.request(cad_.handle(), MessageType::Activate).result, 1);
    EXPECT_EQ(desktop_.foregroundWindow(), cad_.handle());
    EXPECT_EQ(desktop_.activeWindow(), cad_.handle());
    EXPECT_EQ(system_.request(cad_.handle(), MessageType::PlaceBelow, form.handle()).result, 1);
    EXPECT_EQ(cad_.placedBelow(), form.handle());
    EXPECT_TRUE(desktop_.bringWindowToTop(cad_.handle()));
    EXPECT_TRUE(desktop_.bringWindowToTop(form.handle()));
    // Raising form also succeeded but does not count here: the count belongs to this one window,
    // so it is 1 rather than 2.
    EXPECT_EQ(cad_.broughtToTopCount(), 1);
}

TEST_F(HostWindowsTest, PlacementMovesTheWindowWithinTheWorkArea) {
    desktop_.setWorkArea({0, 0, 1600, 900});
    const WindowPlacement saved = cad_.placement();
    EXPECT_EQ(saved.normalPosition, (WindowRect{10, 20, 410, 320}));

    WindowPlacement upper = saved;
    upper.normalPosition = {0, 0, 400, 540};
    ASSERT_TRUE(cad_.setPlacement(upper));
    EXPECT_EQ(system_.rect(cad_.handle()), (WindowRect{0, 0, 400, 540}));
    // Client coordinates start at 0, 0; the frame takes 400 - 384 = 16 across and 540 - 502 = 38
    // down.
    EXPECT_EQ(cad_.clientRect(), (WindowRect{0, 0, 384, 502})); // the frame keeps its size

    cad_.show(ShowState::Maximized);
    EXPECT_EQ(cad_.rect(), desktop_.workArea());
    cad_.show(ShowState::Minimized);
    // Restoring from Minimized goes to Normal, not back to the Maximized state before it, and the
    // normal rectangle has survived both.
    EXPECT_EQ(system_.request(cad_.handle(), MessageType::Restore).result, 1);
    EXPECT_EQ(cad_.placement().state, ShowState::Normal);
    EXPECT_EQ(cad_.rect(), (WindowRect{0, 0, 400, 540}));

    cad_.setPlacementFails(true);
    EXPECT_FALSE(cad_.setPlacement(saved));
    cad_.setPlacementFails(false);
    EXPECT_TRUE(cad_.setPlacement(saved));
    EXPECT_EQ(cad_.rect(), saved.normalPosition);

    cad_.redraw();
    cad_.update();
    EXPECT_EQ(cad_.redrawCount(), 1);
    EXPECT_EQ(cad_.updateCount(), 1);
}

TEST_F(HostWindowsTest, RecordingWindowKeepsEveryMessageInOrder) {
    RecordingCadWindow cad(queue_);
    system_.sendText(cad.handle(), 5, 102, u"");
    system_.sendText(cad.handle(), 5, 100, u"(SetProfCfg)");
    system_.sendText(cad.handle(), 5, 105, u"EnableWindow");
    system_.request(cad.handle(), MessageType::BringToFront);
    // The empty text is recorded too, and requests share one list with text messages, so the order
    // across both kinds is kept.
    ASSERT_EQ(cad.records().size(), 4u);
    EXPECT_EQ(cad.records()[0].code, 102);
    EXPECT_EQ(cad.records()[1].text, u"(SetProfCfg)");
    EXPECT_EQ(cad.records()[2].text, u"EnableWindow");
    EXPECT_EQ(cad.records()[3].type, MessageType::BringToFront);
    // One character gives 4 bytes, not 2, so the data is longer than the bare text.
    EXPECT_EQ(copyData(1, 2, u"x").data.size(), 4u);
}
