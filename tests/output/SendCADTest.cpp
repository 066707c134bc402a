/*
 * Checks the link to the CAD window through recorded window messages: how the window is chosen,
 * from the command line's handle or one found later, how text is packed, paced and sent, and which
 * sender it names. CadMainWnd, CadFoundWnd and the main form's handle are shared state that steers
 * the calls, so the tests set them first. The last tests cover the stacking of windows and the
 * notice to other preview windows.
 */
#include "CadLinkFixture.h"
#include "CadLinkMessage.h"
#include "FakeClock.h"

namespace {

using SendCADTest = CadLinkTest;

std::vector<std::uint8_t> textBytes(const std::u16string& text) {
    return platform::copyDataBytes(text);
}

} // namespace

// The largest unsigned 64-bit number is accepted and one more gives 0, as do a sign, a leading
// space, a trailing letter and a $ prefix. The text is kept as given even when no handle comes of
// it.
TEST_F(SendCADTest, HandleFromTheCommandLineIsAWholeUnsignedDecimalNumber) {
    const std::pair<const char*, platform::WindowHandle> cases[] = {
        {"123456", 123456},
        {"4294967295", 4294967295u},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", 0},
        {"", 0},
        {"12a", 0},
        {" 12", 0},
        {"-1", 0},
        {"+5", 0},
        {"$1F", 0},
    };
    for (const auto& [text, handle] : cases) {
        SetCadHandleFromParam(QLatin1String(text));
        EXPECT_EQ(CadMainWnd, handle) << text;
        EXPECT_EQ(CadMainWndText, QLatin1String(text));
    }
}

TEST_F(SendCADTest, StartPointIsTheCentreOfTheVisibleCadWindow) {
    CadMainWnd = addWindow(u"AutoCAD 2024 - [Drawing1.dwg]");
    // The centre is (-1001 + 1380) / 2 = 189.5 across and (50 + 851) / 2 = 450.5 down, both cut to
    // whole numbers.
    windows.info(CadMainWnd)->rect = {-1001, 50, 1380, 851};
    StoreCadWindowCenter();
    ASSERT_TRUE(StartPointSet());
    EXPECT_EQ(StartPoint(), QPoint(189, 450));

    windows.info(CadMainWnd)->visible = false;
    StoreCadWindowCenter();
    EXPECT_FALSE(StartPointSet());

    // A point is set again first, so that the test sees the call clear it when there is no window.
    SetStartPoint(QPoint(1, 1));
    CadMainWnd = 0;
    StoreCadWindowCenter();
    EXPECT_FALSE(StartPointSet());
}

TEST_F(SendCADTest, CadWindowPrefersTheFoundOneWhileItLives) {
    CadMainWnd = addWindow(u"AutoCAD 2024 - [Drawing1.dwg]");
    CadFoundWnd = addWindow(u"BricsCAD V24 - [Drawing1.dwg]");
    EXPECT_EQ(GetCadWindow(), CadFoundWnd);
    windows.removeWindow(CadFoundWnd);
    EXPECT_EQ(GetCadWindow(), CadMainWnd);
    windows.removeWindow(CadMainWnd);
    EXPECT_EQ(GetCadWindow(), 0u);
}

TEST_F(SendCADTest, CopyDataCarriesCodeSenderAndTextWithItsTerminator) {
    const platform::WindowHandle cad = addWindow(u"AutoCAD 2024 - [Drawing1.dwg]");
    platform::FakeClock clock;
    // With its terminator, 255 characters make 256 units of two bytes, the 512 expected below; an
    // empty text still carries the two zero bytes of its terminator. These codes are not
    // LinkCommandText, so no pause follows.
    const std::u16string longest(255, u'x');
    SendCopyDataText(QString(), LinkMainWindow, cad, 77, clock);
    SendCopyDataText(QString::fromStdU16String(longest), LinkReply, cad, 78, clock);
    SendCopyDataText(QStringLiteral("\u00e9"), -5, cad, 79, clock);

    const auto& sent = windows.sentMessages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, platform::MessageType::CopyData);
    EXPECT_EQ(sent[0].code, LinkMainWindow);
    EXPECT_EQ(sent[0].sender, 77u);
    EXPECT_EQ(sent[0].data, std::vector<std::uint8_t>(2, 0));
    EXPECT_EQ(sent[1].data.size(), 512u);
    EXPECT_EQ(platform::copyDataText(sent[1].data), longest);
    EXPECT_EQ(sent[2].code, -5);
    EXPECT_EQ(sent[2].data, (std::vector<std::uint8_t>{0xE9, 0, 0, 0}));
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(SendCADTest, OverlongTextIsRefusedNotCut) {
    const platform::WindowHandle cad = addWindow(u"AutoCAD 2024 - [Drawing1.dwg]");
    platform::FakeClock clock;
    // One character over the 255 accepted above. The whole text is held back, since a shortened
    // command line could mean something else to the CAD, and without a send there is no pause.
    SendCopyDataText(QString(256, QLatin1Char('x')), LinkCommandText, cad, 0, clock);
    EXPECT_TRUE(windows.sentMessages().empty());
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(SendCADTest, CommandLinePausesAfterItsSendButNothingGoesToNoWindow) {
    const platform::WindowHandle cad = addWindow(u"AutoCAD 2024 - [Drawing1.dwg]");
    platform::FakeClock clock;
    SendCopyDataText(QStringLiteral("._REGEN\r"), LinkCommandText, cad, 0, clock);
    EXPECT_EQ(clock.sleeps(),
              std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(250)});

    windows.removeWindow(cad);
    // Neither a closed window nor handle 0 gets a message or costs a pause, so both counts stay at
    // 1.
    SendCopyDataText(QStringLiteral("._REGEN\r"), LinkCommandText, cad, 0, clock);
    SendCopyDataText(QStringLiteral("._REGEN\r"), LinkCommandText, 0, 0, clock);
    EXPECT_EQ(windows.sentMessages().size(), 1u);
    EXPECT_EQ(clock.sleeps().size(), 1u);
}

TEST_F(SendCADTest, UnansweredSendEndsAndTheNextGoesOn) {
    const platform::WindowHandle cad = addWindow(u"AutoCAD 2024 - [Drawing1.dwg]");
    // The unanswered send is still recorded as sent; what counts is that the call returns and the
    // second text follows.
    windows.setUnresponsive(cad, true);
    platform::FakeClock clock;
    SendCopyDataText(QStringLiteral("first"), LinkCommandText, cad, 0, clock);
    windows.setUnresponsive(cad, false);
    SendCopyDataText(QStringLiteral("second"), LinkCommandText, cad, 0, clock);
    EXPECT_EQ(sentTexts(), (std::vector<std::u16string>{u"first", u"second"}));
}

TEST_F(SendCADTest, RepliesGoToTheCommandLinesWindowAsTheMainForm) {
    const platform::WindowHandle cad = addWindow(u"AutoCAD 2024 - [Drawing1.dwg]");
    SendCadMessage(QStringLiteral("(InsProfile)"), LinkReply);
    EXPECT_TRUE(windows.sentMessages().empty()) << "no CAD window on the command line";

    CadMainWnd = cad;
    // Until a main form is set, the application window is named as sender: sent[0] carries 900 and
    // the five after it 901.
    SetApplicationWindow(900);
    SendCadMessage(QStringLiteral("(InsProfile)"), LinkReply);
    SetMainFormWindow(901);
    const std::pair<const char16_t*, std::int32_t> messages[] = {
        {u"EnableWindow", LinkEnableCad}, {u"EnableMessages", LinkReleaseNesting},
        {u"RedrawWin", LinkRedraw},       {u"", LinkEndWait},
        {u"(SetProfCfg)", LinkReply},
    };
    for (const auto& [text, code] : messages)
        SendCadMessage(QString::fromStdU16String(text), code);

    const auto& sent = windows.sentMessages();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0].sender, 900u);
    EXPECT_EQ(sent[0].code, LinkReply);
    EXPECT_EQ(sent[0].data, textBytes(u"(InsProfile)"));
    for (std::size_t i = 0; i < std::size(messages); ++i) {
        EXPECT_EQ(sent[i + 1].target, cad);
        EXPECT_EQ(sent[i + 1].sender, 901u);
        EXPECT_EQ(sent[i + 1].code, messages[i].second);
        EXPECT_EQ(sent[i + 1].data, textBytes(messages[i].first));
    }
}

TEST_F(SendCADTest, CadWindowIsPlacedBelowTheMainForm) {
    const platform::WindowHandle form = addWindow(u"Options", u"TFormCfgProf");
    CadMainWnd = addWindow(u"AutoCAD 2024 - [Drawing1.dwg]");
    KeepAboveCadWindow();
    EXPECT_TRUE(windows.sentMessages().empty()) << "no main form";

    SetMainFormWindow(form);
    KeepAboveCadWindow();
    ASSERT_EQ(windows.sentMessages().size(), 1u);
    const platform::Message& placed = windows.sentMessages()[0];
    // The CAD window is the one that is moved, with the form as its reference. Without a form, or
    // once the CAD window is closed, no message goes out.
    EXPECT_EQ(placed.type, platform::MessageType::PlaceBelow);
    EXPECT_EQ(placed.target, CadMainWnd);
    EXPECT_EQ(placed.other, form);

    windows.removeWindow(CadMainWnd);
    KeepAboveCadWindow();
    EXPECT_EQ(windows.sentMessages().size(), 1u);
}

TEST_F(SendCADTest, ReloadNoticeGoesToEveryOtherPreviewWindow) {
    EXPECT_FALSE(PrevProfWindowExists());
    const platform::WindowHandle own = addWindow(u"Preview", u"TFormPrevProf");
    const platform::WindowHandle other = addWindow(u"Preview 2", u"TFormPrevProf");
    const platform::WindowHandle cad = addWindow(u"AutoCAD 2024 - [Drawing1.dwg]");
    // The class name has to match in full: a longer name or an empty one gets no notice. A hidden
    // window with another process id does.
    addWindow(u"Options", u"TFormPrevProfile");
    addWindow(u"Nameless", u"");
    const platform::WindowHandle hidden = addWindow(u"Preview 3", u"TFormPrevProf");
    windows.info(hidden)->visible = false;
    windows.info(hidden)->processId = 4242;
    CadMainWnd = cad;
    EXPECT_TRUE(PrevProfWindowExists());

    BroadcastPrevProfReload(own);
    const auto& sent = windows.sentMessages();
    ASSERT_EQ(sent.size(), 2u);
    // The windows are notified from the last added to the first, so the hidden one comes before
    // the other.
    EXPECT_EQ(sent[0].target, hidden);
    EXPECT_EQ(sent[1].target, other);
    for (const platform::Message& message : sent) {
        EXPECT_EQ(message.code, LinkReloadConfig);
        EXPECT_EQ(message.sender, own);
        EXPECT_EQ(message.data, std::vector<std::uint8_t>{0});
    }
}
