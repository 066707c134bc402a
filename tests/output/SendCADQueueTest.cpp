/*
 * Checks TSendCadCmd, a queue of command lines for a CAD window, against fake windows and a fake
 * clock. Adding a command words it for the CAD host and puts a cancel line before it; Execute
 * takes lines from the head and sends them as paced messages. Host, version and window are shared
 * globals, so the tests set them before the call that reads them. The fake window's handler runs
 * inside the send, which lets a test close the window, delete the queue or confirm a command in
 * the middle of Execute.
 */
#include "SendCADQueue.h"
#include "CadLinkFixture.h"
#include "CadLinkMessage.h"
#include "FakeClock.h"
#include "TempProgramFolder.h"

#include "Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>

namespace {

// Three escape characters, the cancel line expected before a command so that it does not land in
// one still running in the CAD.
const QString Esc3(3, QChar(0x1B));

class SendCADQueueTest : public CadLinkTest {
protected:
    // A CAD window that records the clock's time of every message it handles.
    platform::WindowHandle
    addRecordingCad(const std::u16string& title,
                    std::function<void(const platform::Message&)> also = {}) {
        // The time is taken before the extra handler runs, so one that advances the clock shifts
        // the next entry and not its own.
        return addWindow(title, u"CadMainWindow", [this, also](const platform::Message& message) {
            sendTimes.push_back(clock.now());
            if (also)
                also(message);
            return std::int64_t(0);
        });
    }

    platform::FakeClock clock;
    std::vector<platform::Clock::TimePoint> sendTimes;
};

struct CommandCase {
    const char* name;
    std::uint8_t kind;
    std::int32_t version;
    std::function<void(TSendCadCmd&)> add;
    QString expected;
};

} // namespace

// An empty command queues nothing, not even a cancel line. AddClearCmd queues one alone and AddCmd
// brings its own, so two stand in a row.
TEST_F(SendCADQueueTest, EveryCommandFollowsTheCancelLine) {
    TSendCadCmd queue(nullptr, 0, clock);
    queue.AddCmd(QString());
    EXPECT_EQ(queue.CmdCount(), 0);
    queue.AddClearCmd();
    EXPECT_EQ(queue.Commands(), QStringList{Esc3});
    queue.AddCmd(QStringLiteral("SetZref "));
    EXPECT_EQ(queue.Commands(), (QStringList{Esc3, Esc3, QStringLiteral("SetZref ")}));
}

TEST_F(SendCADQueueTest, CommandLinesByHostAndVersion) {
    // For AutoCAD the selection command depends on the version: _PSELECT at 200000, 240000 and
    // 240300, _SELECT at 210000, 230100 and 0. Numeric handles are written as eight hex digits, so
    // 255 gives 000000FF and -2 its two's complement FFFFFFFE. Zoom windows have their corners put
    // in order and grow by a tenth of their size on each side: 10,20 to 0,0 becomes -1,-2 to
    // 11,22.
    const CommandCase cases[] = {
        {"zoom to entity", CadKindAutoCad, 0, [](TSendCadCmd& q) { q.AddCmdZoomEnt("2F"); },
         "._ZOOM _OBject (handent \"2F\")\r\r"},
        {"select, AutoCAD 2021", CadKindAutoCad, 240000,
         [](TSendCadCmd& q) { q.AddCmdSelEnt("2F"); }, "._PSELECT (handent \"2F\")\r\r"},
        {"select, AutoCAD 2020", CadKindAutoCad, 230100,
         [](TSendCadCmd& q) { q.AddCmdSelEnt("2F"); }, "._SELECT (handent \"2F\")\r\r"},
        {"select, AutoCAD 2017", CadKindAutoCad, 210000,
         [](TSendCadCmd& q) { q.AddCmdSelEnt("2F"); }, "._SELECT (handent \"2F\")\r\r"},
        {"select, AutoCAD 2015", CadKindAutoCad, 200000,
         [](TSendCadCmd& q) { q.AddCmdSelEnt("2F"); }, "._PSELECT (handent \"2F\")\r\r"},
        {"select, no version", CadKindAutoCad, 0, [](TSendCadCmd& q) { q.AddCmdSelEnt("2F"); },
         "._SELECT (handent \"2F\")\r\r"},
        {"select, BricsCAD", CadKindBricsCad, 0, [](TSendCadCmd& q) { q.AddCmdSelEnt("2f"); },
         "._SELECT (handent \"2f\")\r\r"},
        {"select, ZWCAD", CadKindZwCad, 0, [](TSendCadCmd& q) { q.AddCmdSelEnt("2F"); },
         "._PSELECT (handent \"2F\")\r\r"},
        {"select, GstarCAD", CadKindGstarCad, 230000, [](TSendCadCmd& q) { q.AddCmdSelEnt("2F"); },
         "._PSELECT (handent \"2F\")\r\r"},
        {"zoom and select by number", CadKindAutoCad, 240300,
         [](TSendCadCmd& q) { q.AddCmdZoomSelEnt(255); },
         "._ZOOM _OBject (handent \"000000FF\")\r\r._PSELECT (handent \"000000FF\")\r\r"},
        {"negative number", CadKindAutoCad, 0, [](TSendCadCmd& q) { q.AddCmdZoomSelEnt(-2); },
         "._ZOOM _OBject (handent \"FFFFFFFE\")\r\r._SELECT (handent \"FFFFFFFE\")\r\r"},
        {"zoom centre", CadKindAutoCad, 0,
         [](TSendCadCmd& q) { q.AddCmdZoomCenter(1.5, -2, "100"); }, "._ZOOM _C 1.5,-2 100\r"},
        {"mark point", CadKindAutoCad, 0,
         [](TSendCadCmd& q) { q.AddCmdZoomMarkPnt(1.5, 2, true, "50"); },
         "._ZOOM _C 1.5,2 50\r+MarkPnt 1.5,2,1.0\r"},
        {"mark point without circle", CadKindAutoCad, 0,
         [](TSendCadCmd& q) { q.AddCmdZoomMarkPnt(0.25, 0, false, "50"); },
         "._ZOOM _C 0.25,0 50\r+MarkPnt 0.25,0,0.0\r"},
        {"mark line", CadKindAutoCad, 0, [](TSendCadCmd& q) { q.AddCmdZoomMarkLine(0, 0, 10, 20); },
         "._ZOOM _W -1,-2 11,22\r+MarkLine 0,0 10,20\r"},
        {"zoom window", CadKindAutoCad, 0, [](TSendCadCmd& q) { q.AddCmdZoomWin(10, 20, 0, 0); },
         "._ZOOM _W -1,-2 11,22\r"},
        {"load LISP file", CadKindAutoCad, 0,
         [](TSendCadCmd& q) { q.AddLoadLspFile("C:\\Sorvan\\Sorvan.lsp"); },
         "(load \"C:\\\\Sorvan\\\\Sorvan.lsp\") "},
        {"load LISP file with a quote", CadKindZwCad, 0,
         [](TSendCadCmd& q) { q.AddLoadLspFile("/home/a\"b.lsp"); },
         "(load \"/home/a\\\"b.lsp\") "},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        CadKind = c.kind;
        CadVersion = c.version;
        TSendCadCmd queue(nullptr, 0, clock);
        c.add(queue);
        EXPECT_EQ(queue.Commands(), (QStringList{Esc3, c.expected}));
    }
}

// With a BricsCAD window found, the lines are LISP expressions; the table above has the same host
// without a found window and expects the plain command.
TEST_F(SendCADQueueTest, LispFormsForAFoundBricsCadWindow) {
    CadKind = CadKindBricsCad;
    CadFoundWnd = addWindow(u"BricsCAD V24 - [Drawing1.dwg]");
    // The test on handent skips the command when the drawing has no such entity, since handent
    // then returns nil, and the closing (princ) keeps a result from being echoed. Points are
    // passed as (list x y) instead of typed coordinates.
    const CommandCase cases[] = {
        {"zoom to entity", 0, 0, [](TSendCadCmd& q) { q.AddCmdZoomEnt("2F"); },
         "(if (handent \"2F\")(command \"._ZOOM\" \"_OBject\" (handent \"2F\") \"\"))(princ) "},
        {"select", 0, 0, [](TSendCadCmd& q) { q.AddCmdSelEnt("2F"); },
         "(if (handent \"2F\")(sssetfirst nil (ssadd (handent \"2F\"))))(princ) "},
        {"zoom and select", 0, 0, [](TSendCadCmd& q) { q.AddCmdZoomSelEnt("2F"); },
         "(if (handent \"2F\")(progn (command \"._ZOOM\" \"_OBject\" (handent \"2F\") \"\")"
         "(sssetfirst nil (ssadd (handent \"2F\")))))(princ) "},
        {"zoom centre", 0, 0, [](TSendCadCmd& q) { q.AddCmdZoomCenter(1.5, -2, "100"); },
         "(command \"._ZOOM\" \"_C\" (list 1.5 -2) \"100\")\r"},
        {"mark point", 0, 0, [](TSendCadCmd& q) { q.AddCmdZoomMarkPnt(1.5, 2, true, "50"); },
         "(command \"._ZOOM\" \"_C\" (list 1.5 2) \"50\") +MarkPnt 1.5,2,1.0\r"},
        {"mark line", 0, 0, [](TSendCadCmd& q) { q.AddCmdZoomMarkLine(0, 0, 10, 20); },
         "(command \"._ZOOM\" \"_W\" (list -1 -2) (list 11 22)) +MarkLine 0,0 10,20\r"},
        {"zoom window", 0, 0, [](TSendCadCmd& q) { q.AddCmdZoomWin(0, 0, 10, 20); },
         "(command \"._ZOOM\" \"_W\" (list -1 -2) (list 11 22))\r"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSendCadCmd queue(nullptr, 0, clock);
        c.add(queue);
        EXPECT_EQ(queue.Commands(), (QStringList{Esc3, c.expected}));
    }
}

TEST_F(SendCADQueueTest, EntityHandleMustBeOneToSixteenHexDigits) {
    CadKind = CadKindAutoCad;
    TSendCadCmd queue(nullptr, 0, clock);
    // Refused are an empty handle, a letter past F, a leading space, 17 digits, a quote that would
    // end the LISP string and start another command, and a superscript two, which is no hex digit.
    for (const char* handle : {"", "2G", " 2F", "12345678901234567",
                               "2F\")(command \"_ERASE\" \"_ALL\" \"\")(\"", "\xc2\xb2"}) {
        queue.AddCmdZoomEnt(QString::fromUtf8(handle));
        queue.AddCmdSelEnt(QString::fromUtf8(handle));
        queue.AddCmdZoomSelEnt(QString::fromUtf8(handle));
    }
    // A refused handle must not leave even its cancel line behind.
    EXPECT_EQ(queue.CmdCount(), 0);
    queue.AddCmdZoomEnt(QStringLiteral("1234567890abcDEF"));
    // Sixteen digits in mixed case pass, giving a cancel line and the command.
    EXPECT_EQ(queue.CmdCount(), 2);
}

TEST_F(SendCADQueueTest, UnknownHostIsIdentifiedBeforeItsCommandIsWorded) {
    CadMainWnd = addWindow(u"ZWCAD 2024 - [Drawing1.dwg]");
    TSendCadCmd queue(nullptr, 0, clock);
    queue.AddCmdSelEnt(QStringLiteral("2F"));
    EXPECT_EQ(CadKind, CadKindZwCad);
    EXPECT_EQ(queue.Commands().last(), QStringLiteral("._PSELECT (handent \"2F\")\r\r"));

    // A host already known is kept: the window title still says ZWCAD, yet the kind stays
    // GstarCAD.
    CadKind = CadKindGstarCad;
    queue.AddCmdSelEnt(QStringLiteral("2F"));
    EXPECT_EQ(CadKind, CadKindGstarCad);
}

TEST_F(SendCADQueueTest, ExecuteSendsEachLinePacedAndEmptiesTheQueue) {
    CadMainWnd = addRecordingCad(u"AutoCAD 2024 - [Drawing1.dwg]");
    SetMainFormWindow(901);
    TSendCadCmd queue(nullptr, 0, clock);
    EXPECT_EQ(queue.SenderHnd(), 901u);
    queue.AddCmd(QStringLiteral("SetZref "));
    queue.AddCmd(QStringLiteral("Regen "));
    queue.Execute();

    // Distinct lines, so that an order turned round shows.
    const std::u16string esc = Esc3.toStdU16String();
    EXPECT_EQ(sentTexts(), (std::vector<std::u16string>{esc, u"SetZref ", esc, u"Regen "}));
    for (const platform::Message& message : windows.sentMessages()) {
        EXPECT_EQ(message.code, LinkCommandText);
        EXPECT_EQ(message.sender, 901u);
    }
    ASSERT_EQ(sendTimes.size(), 4u);
    for (std::size_t i = 1; i < sendTimes.size(); ++i)
        EXPECT_GE(sendTimes[i] - sendTimes[i - 1], std::chrono::milliseconds(350));
    EXPECT_FALSE(queue.IsExecute());
    EXPECT_EQ(queue.CmdCount(), 0);
}

TEST_F(SendCADQueueTest, PacingLeavesThe250msPauseAfterASlowHost) {
    // A host that takes 300 ms over a line: the next follows 250 ms after it returned.
    CadMainWnd =
        addRecordingCad(u"AutoCAD 2024 - [Drawing1.dwg]", [this](const platform::Message&) {
            clock.advance(std::chrono::milliseconds(300));
        });
    TSendCadCmd queue(nullptr, 0, clock);
    queue.AddCmd(QStringLiteral("A"));
    queue.Execute();
    ASSERT_EQ(sendTimes.size(), 2u);
    // The 300 ms in the handler and the 250 ms pause make 550. The 350 ms spacing counts from the
    // start of a send, so it is already over; counted from the return it would give 650.
    EXPECT_EQ(sendTimes[1] - sendTimes[0], std::chrono::milliseconds(550));
}

TEST_F(SendCADQueueTest, WithoutCadWindowTheQueueIsDroppedUnsent) {
    // Neither title nor class marks this window as a CAD, so CadFoundWnd stays 0 and Execute drops
    // the two queued lines.
    addWindow(u"Notes - Editor");
    TSendCadCmd queue(nullptr, 0, clock);
    queue.AddCmdZoomEnt(QStringLiteral("2F"));
    queue.Execute();
    EXPECT_TRUE(windows.sentMessages().empty());
    EXPECT_EQ(queue.CmdCount(), 0);
    EXPECT_FALSE(queue.IsExecute());
    EXPECT_EQ(CadFoundWnd, 0u);
}

TEST_F(SendCADQueueTest, ClosedCadWindowDropsTheRemainingLines) {
    // The handler reads CadMainWnd when a message arrives, so assigning it after this call is in
    // time. The first cancel line closes the window, and the other three lines are dropped.
    const platform::WindowHandle cad =
        addRecordingCad(u"AutoCAD 2024 - [Drawing1.dwg]",
                        [&](const platform::Message&) { windows.removeWindow(CadMainWnd); });
    CadMainWnd = cad;
    TSendCadCmd queue(nullptr, 0, clock);
    queue.AddCmd(QStringLiteral("A"));
    queue.AddCmd(QStringLiteral("B"));
    queue.Execute();
    EXPECT_EQ(sendTimes.size(), 1u);
    EXPECT_EQ(queue.CmdCount(), 0);
    EXPECT_FALSE(queue.IsExecute());
}

TEST_F(SendCADQueueTest, HandlerCallingExecuteAgainSendsEverything) {
    CadMainWnd = addRecordingCad(u"AutoCAD 2024 - [Drawing1.dwg]");
    TSendCadCmd queue(nullptr, 0, clock);
    queue.AddCmd(QStringLiteral("A"));
    bool wasExecuting = false;
    // Runs in the first pump of Execute, after it took the head line.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            // The outer Execute holds the first cancel line, so A is now at the head. The inner
            // one sends A, a cancel line and B, then the outer one sends the line it held: hence
            // the order A, cancel, B, cancel below.
            wasExecuting = queue.IsExecute();
            queue.AddCmd(QStringLiteral("B"));
            queue.Execute();
            EXPECT_FALSE(queue.IsExecute());
            EXPECT_EQ(queue.CmdCount(), 0);
        },
        Qt::QueuedConnection);
    queue.Execute();
    EXPECT_TRUE(wasExecuting);
    const std::u16string esc = Esc3.toStdU16String();
    EXPECT_EQ(sentTexts(), (std::vector<std::u16string>{u"A", esc, u"B", esc}));
    EXPECT_FALSE(queue.IsExecute());
    EXPECT_EQ(queue.CmdCount(), 0);
}

// Execute has to notice, once a send returns, that its object is gone, and leave without touching
// a member. The handler fires on the cancel line, so A is never sent and the test has nothing left
// to delete.
TEST_F(SendCADQueueTest, QueueDeletedByAHandlerOfItsOwnExecuteStopsIt) {
    auto* queue = new TSendCadCmd(nullptr, 0, clock);
    CadMainWnd = addRecordingCad(u"AutoCAD 2024 - [Drawing1.dwg]",
                                 [&](const platform::Message&) { delete queue; });
    queue->AddCmd(QStringLiteral("A"));
    queue->Execute();
    EXPECT_EQ(sendTimes.size(), 1u);
}

// The queue is a child of the owner, so Qt deletes it along with the owner; its two waiting lines
// must not be sent on the way out.
TEST_F(SendCADQueueTest, OwnerDeletesTheQueueWithUnsentLinesWithoutWaiting) {
    auto* owner = new QObject;
    auto* queue = new TSendCadCmd(owner, 0, clock);
    queue->AddCmd(QStringLiteral("A"));
    delete owner;
    EXPECT_TRUE(windows.sentMessages().empty());
}

TEST_F(SendCADQueueTest, ConfigurationCommandWaitsForItsConfirmation) {
    TempProgramFolder folder;
    const QString handleFile = folder.filePath(QStringLiteral("SendHnd.$$$"));
    // CfgSaveDone goes up while +SaveCfg is being sent, before the wait starts, so the call must
    // not clear it after the send.
    CadMainWnd = addRecordingCad(u"AutoCAD 2024 - [Drawing1.dwg]", [](const platform::Message& m) {
        if (platform::copyDataText(m.data) == u"+SaveCfg ")
            CfgSaveDone = true;
    });
    SetMainFormWindow(4242);
    TSendCadCmd queue(nullptr, 0, clock);
    EXPECT_TRUE(queue.SendCmdSaveCfg(QStringLiteral("C:\\S\\cfg.lsp"), handleFile));
    const std::u16string esc = Esc3.toStdU16String();
    EXPECT_EQ(sentTexts(), (std::vector<std::u16string>{esc, u"(load \"C:\\\\S\\\\cfg.lsp\") ", esc,
                                                        u"+SaveCfg "}));
    QFile file(handleFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed(), QByteArray("4242"));

    // Nobody confirms a load: false after 50 waits of 50 ms.
    const auto before = clock.now();
    // An empty file name leaves out the load line, so just a cancel line and +LoadCfg join the
    // four texts sent before.
    EXPECT_FALSE(queue.SendCmdLoadCfg(QString(), handleFile));
    EXPECT_EQ(sentTexts().back(), u"+LoadCfg ");
    EXPECT_EQ(sentTexts().size(), 6u);
    const auto waited = clock.now() - before;
    EXPECT_GE(waited, std::chrono::milliseconds(2500));
    // The upper bound allows 600 ms for the pacing of each of the two lines on top of the 2500 ms
    // of waiting.
    EXPECT_LT(waited, std::chrono::milliseconds(2500 + 2 * 600));
}

TEST_F(SendCADQueueTest, SetCommandStopsWaitingOnAbort) {
    TempProgramFolder folder;
    CadMainWnd = addRecordingCad(u"AutoCAD 2024 - [Drawing1.dwg]", [](const platform::Message& m) {
        if (platform::copyDataText(m.data) == u"+SetCfgLayers ")
            CfgAbort = true;
    });
    TSendCadCmd queue(nullptr, 0, clock);
    const auto before = clock.now();
    // The call adds the closing space that the handler compares with. The flag raised during the
    // send must end the wait early: 2000 ms is less than the unconfirmed load above spends
    // waiting.
    EXPECT_FALSE(queue.SendCmdSetCfg(QStringLiteral("+SetCfgLayers"),
                                     folder.filePath(QStringLiteral("SendHnd.$$$")), true));
    EXPECT_LT(clock.now() - before, std::chrono::milliseconds(2000));
    // Bringing the CAD window to the top: restored, then activated.
    const auto& sent = windows.sentMessages();
    // The two window messages go out ahead of the text lines, so at least three are expected.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, platform::MessageType::Restore);
    EXPECT_EQ(sent[1].type, platform::MessageType::Activate);
}
