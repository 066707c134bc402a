// The modal wait and the CAD main window's subclass procedure: a scripted
// run of the main program, nested runs and the release of the link, the end
// of a wait by code 113, and each link code the procedure carries out or
// passes on.
#include "CSRNapp.h"
#include "LinkTestHost.h"

#include <string>
#include <vector>

namespace {

using sorvan::plugin::LaunchMainProgram;

class MainProgramLinkWait : public LinkTestHost {
protected:
    // Starts as qvse would, modal or not.
    static int launch(bool modal) {
        session().ModalWait = modal ? 1 : 0;
        return LaunchMainProgram(u"prog \"QDR\" \"1\"");
    }
};

// 102 announces the main program's window, the host becoming active hands
// it the foreground, 100 replies, 105 enables the CAD window, the program
// ends with 3.
TEST_F(MainProgramLinkWait, AScriptedModalRunEndsWithTheProgramsExitCode) {
    launcher_.setBehaviour({false, 3, 5});
    const int redraws = viewWindow().redrawCount();
    bool disabledAndHookedDuringTheWait = false;
    at(1, [&] {
        disabledAndHookedDuringTheWait = !mainWindow().isEnabled() &&
                                         desktop().mouseHookCount() == 1 && subclassed() &&
                                         session().Nesting == 1;
        EXPECT_EQ(sendLink(102).result, 0);
    });
    at(2, [&] { desktop().activateApplication(true); });
    at(4, [&] { EXPECT_EQ(sendLink(100, u"(InsProfile)").result, 0); });
    at(6, [&] { EXPECT_EQ(sendLink(105, u"EnableWindow").result, 0); });

    EXPECT_EQ(launch(true), 3);
    EXPECT_TRUE(disabledAndHookedDuringTheWait);
    EXPECT_EQ(programActivations_, 1);
    EXPECT_TRUE(mainWindow().isEnabled());
    EXPECT_EQ(desktop().mouseHookCount(), 0u);
    EXPECT_EQ(desktop().foregroundWindow(), adsw_acadMainWnd());
    EXPECT_EQ(desktop().activeWindow(), adsw_acadMainWnd());
    EXPECT_EQ(mainWindow().broughtToTopCount(), 1);
    EXPECT_EQ(mainWindow().updateCount(), 1);
    EXPECT_EQ(viewWindow().redrawCount(), redraws + 1);
    EXPECT_EQ(session().Nesting, 0);
    EXPECT_EQ(session().MainProgramWnd, 0u);
    EXPECT_FALSE(subclassed());
    EXPECT_EQ(eval("(probe-b)"), "T");
    EXPECT_EQ(eval("(probe-b)"), "nil");
}

TEST_F(MainProgramLinkWait, OnlyTheThreeKnownRepliesAreReported) {
    std::vector<std::uint8_t> oddBytes = platform::copyDataBytes(u"(InsProfile)");
    oddBytes.resize(oddBytes.size() - 1);
    const std::vector<std::uint8_t> longBytes =
        platform::copyDataBytes(u"(InsProfile)" + std::u16string(300, u'x'));
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        const char* reported;
    } cases[] = {
        {"settings", platform::copyDataBytes(u"(SetProfCfg)"), "T"},
        {"points", platform::copyDataBytes(u"(InsProfPct)"), "T"},
        {"profiles", platform::copyDataBytes(u"(InsProfile)"), "T"},
        {"odd byte count", oddBytes, "T"},
        {"no terminator", {'(', 0, 'I', 0}, "nil"},
        {"empty reply", platform::copyDataBytes(u""), "nil"},
        {"no data", {}, "nil"},
        {"one byte", {'('}, "nil"},
        {"other case", platform::copyDataBytes(u"(insprofile)"), "nil"},
        {"trailing blank", platform::copyDataBytes(u"(InsProfile) "), "nil"},
        {"longer than the buffer", longBytes, "nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(handle(100, c.data), 0);
        EXPECT_EQ(eval("(probe-b)"), c.reported);
    }
}

TEST_F(MainProgramLinkWait, AFailedStartUndoesEverything) {
    launcher_.setBehaviour({true, 0, 1});
    EXPECT_EQ(launch(true), -1);
    EXPECT_TRUE(mainWindow().isEnabled());
    EXPECT_EQ(desktop().mouseHookCount(), 0u);
    EXPECT_EQ(session().MouseHook, 0);
    EXPECT_EQ(session().Nesting, 0);
    EXPECT_FALSE(subclassed());

    // Under an open link the subclass stays.
    launcher_.setBehaviour({false, 0, 1});
    EXPECT_EQ(launch(false), -1);
    launcher_.setBehaviour({true, 0, 1});
    EXPECT_EQ(launch(true), -1);
    EXPECT_EQ(session().Nesting, 1);
    EXPECT_TRUE(subclassed());
    EXPECT_TRUE(mainWindow().isEnabled());
    EXPECT_EQ(desktop().mouseHookCount(), 0u);
}

// A run without waiting (the preview), a modal run inside it, then the
// preview's 110 ends the link and puts the parked window back.
TEST_F(MainProgramLinkWait, NestedRunsKeepTheSubclassUntilTheLastRelease) {
    const platform::WindowPlacement before = mainWindow().placement();
    EXPECT_EQ(launch(false), -1);
    EXPECT_EQ(launcher_.startedDetached().size(), 1u);
    EXPECT_TRUE(mainWindow().isEnabled());
    EXPECT_EQ(desktop().mouseHookCount(), 0u);
    session().PlacementSaved = sorvan::plugin::SaveCadWindowPlacement(0, 0);
    ASSERT_EQ(session().PlacementSaved, 1);

    launcher_.setBehaviour({false, 7, 2});
    EXPECT_EQ(launch(true), 7);
    EXPECT_EQ(session().Nesting, 1);
    EXPECT_TRUE(subclassed());
    EXPECT_TRUE(mainWindow().isEnabled());
    EXPECT_EQ(desktop().mouseHookCount(), 0u);

    EXPECT_EQ(sendLink(110).result, 0);
    EXPECT_EQ(session().Nesting, 0);
    EXPECT_FALSE(subclassed());
    EXPECT_EQ(session().PlacementSaved, 0);
    EXPECT_EQ(mainWindow().placement().normalPosition, before.normalPosition);

    // 110 at 0 stays at 0 and puts the saved procedure back once more.
    mainWindow().replaceProcedure(sorvan::plugin::CadMainWndProc);
    EXPECT_EQ(handle(110), 0);
    EXPECT_EQ(session().Nesting, 0);
    EXPECT_FALSE(subclassed());
}

// 113 ends the wait at once with -1; the program runs on and the link stays
// open until its 110.
TEST_F(MainProgramLinkWait, EndWaitReturnsAtOnceAndLeavesTheLinkOpen) {
    launcher_.setBehaviour({false, 0, 0});
    at(1, [&] { sendLink(102); });
    at(4, [&] { sendLink(113); });
    EXPECT_EQ(launch(true), -1);
    // Four rounds' sleeps and the one after enabling the window.
    EXPECT_EQ(clock_.sleeps().size(), 5u);
    EXPECT_EQ(session().ModalWait, 0);
    EXPECT_TRUE(mainWindow().isEnabled());
    EXPECT_EQ(desktop().mouseHookCount(), 0u);
    EXPECT_EQ(session().Nesting, 1);
    EXPECT_TRUE(subclassed());
    EXPECT_EQ(session().MainProgramWnd, programWindow());
    EXPECT_EQ(mainWindow().broughtToTopCount(), 0);

    EXPECT_EQ(sendLink(110).result, 0);
    EXPECT_EQ(session().Nesting, 0);
    EXPECT_FALSE(subclassed());
}

// During a modal wait, a click on the disabled window's frame brings the
// main program's window forward; a click inside it does not.
TEST_F(MainProgramLinkWait, AFrameClickDuringTheWaitBringsTheMainProgramForward) {
    using Kind = platform::MouseEvent::Kind;
    launcher_.setBehaviour({false, 0, 4});
    int afterInsideClick = -1;
    at(1, [&] {
        desktop().mouseEvent({Kind::NonClientLeftUp, adsw_acadMainWnd()});
        sendLink(102);
    });
    at(2, [&] {
        desktop().mouseEvent({Kind::LeftUp, adsw_acadMainWnd()});
        desktop().mouseEvent({Kind::NonClientLeftDown, adsw_acadMainWnd()});
        afterInsideClick = programActivations_;
        desktop().mouseEvent({Kind::NonClientLeftUp, adsw_acadMainWnd()});
    });
    EXPECT_EQ(launch(true), 0);
    EXPECT_EQ(afterInsideClick, 0);
    EXPECT_EQ(programActivations_, 1);
    desktop().mouseEvent({Kind::NonClientLeftUp, adsw_acadMainWnd()});
    EXPECT_EQ(programActivations_, 1);
}

TEST_F(MainProgramLinkWait, ActivationBringsAnAnnouncedMainProgramWindowForward) {
    launch(false);
    desktop().activateApplication(true);
    EXPECT_EQ(programActivations_, 0);
    EXPECT_NE(log_.find("message 100 1\n"), std::string::npos) << log_;

    sendLink(102);
    desktop().activateApplication(false);
    EXPECT_EQ(programActivations_, 1);
    EXPECT_NE(log_.find("message 100 0\n"), std::string::npos) << log_;

    // A window that is gone is not asked.
    programWindow_.reset();
    desktop().activateApplication(true);
    EXPECT_EQ(programActivations_, 1);
}

TEST_F(MainProgramLinkWait, EnableOnlyEnablesWhenNoHookIsInstalled) {
    const int otherHook = desktop().installMouseHook([](const platform::MouseEvent&) {});
    mainWindow().enable(false);
    EXPECT_EQ(handle(105), 0);
    EXPECT_TRUE(mainWindow().isEnabled());
    EXPECT_EQ(desktop().mouseHookCount(), 1u);
    EXPECT_EQ(session().MouseHook, 0);
    desktop().removeMouseHook(otherHook);
}

TEST_F(MainProgramLinkWait, ProgressCodesDriveTheMeterAndRedrawRedraws) {
    launch(false);
    const int redraws = viewWindow().redrawCount();
    EXPECT_EQ(sendLink(106, u"Profiles").result, 0);
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(sendLink(107).result, 0);
    }
    EXPECT_TRUE(host().progressMeter.visible);
    EXPECT_EQ(host().progressMeter.label, "Profiles");
    EXPECT_EQ(host().progressMeter.positions, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(sendLink(108).result, 0);
    EXPECT_FALSE(host().progressMeter.visible);
    EXPECT_EQ(sendLink(111).result, 0);
    EXPECT_EQ(viewWindow().redrawCount(), redraws + 1);
}

// Code 1 reaches the host's own procedure, which runs it as typed input;
// codes the link does not know go there too; 109 and 112 end with the link.
TEST_F(MainProgramLinkWait, CommandTextAndUnknownCodesArePassedOn) {
    eval("(setq typed 0)");
    launch(false);
    const struct {
        std::int64_t code;
        std::int64_t result;
        bool passedOn;
    } cases[] = {{1, 1, true}, {2, 0, true}, {101, 0, true}, {109, 0, false}, {112, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        log_.clear();
        EXPECT_EQ(sendLink(c.code, u"(setq typed (1+ typed)) ").result, c.result);
        EXPECT_EQ(!log_.empty(), c.passedOn) << log_;
    }
    EXPECT_EQ(eval("typed"), "1");
    EXPECT_TRUE(subclassed());
}

// Unloading the plug-in while the link is open puts the host's procedure
// back and removes the hook: neither may call into unloaded code.
TEST_F(MainProgramLinkWait, UnloadingThePlugInRestoresTheWindow) {
    launcher_.setBehaviour({false, 0, 0});
    at(1, [&] { sendLink(113); });
    launch(true);
    session().MouseHook = desktop().installMouseHook(sorvan::plugin::ModalMouseHookProc);
    ASSERT_TRUE(subclassed());
    EXPECT_EQ(sorvan::plugin::pluginEntryPoint(kUnloadAppMsg, nullptr), kRetOK);
    EXPECT_FALSE(subclassed());
    EXPECT_EQ(desktop().mouseHookCount(), 0u);
    EXPECT_EQ(session().Nesting, 0);
}

} // namespace
