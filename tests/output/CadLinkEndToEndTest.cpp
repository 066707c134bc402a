// The CAD link over the real transport: this test plays the main program, the
// peer program (peer/CadLinkPeer.cpp) the CAD host's main window and a
// preview window of another instance of the program.
#include "CadLinkMessage.h"
#include "FakeClock.h"
#include "IdentCAD.h"
#include "OutputTestFixture.h"
#include "ProgramWindows.h"
#include "SendCAD.h"
#include "SendCADQueue.h"

#include "CommandLine.h"
#include "MessageQueue.h"
#include "Process.h"
#include "QtMessagePump.h"
#include "QtText.h"
#include "SocketWindowSystem.h"
#include "Window.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <thread>

namespace {

// Sent to the peer's CAD window to make it exit, so it must differ from the link codes under test.
constexpr std::int64_t PeerQuitCode = 999;

// One message as a peer window received it. The defaulted comparison covers all four members, so
// the sender and each payload byte count.
struct Record {
    std::string window;
    std::int64_t code = 0;
    platform::WindowHandle sender = 0;
    std::vector<std::uint8_t> data;

    bool operator==(const Record&) const = default;
};

Record cadRecord(std::int64_t code, platform::WindowHandle sender, const std::u16string& text) {
    return {"cad", code, sender, platform::copyDataBytes(text)};
}

// Lets GoogleTest print a record on failure. Only the payload size is shown, so two records that
// look alike may still differ in content.
std::ostream& operator<<(std::ostream& out, const Record& record) {
    return out << record.window << " " << record.code << " " << record.sender << " ("
               << record.data.size() << " bytes)";
}

// A line holds the window, the code, the sender and the payload in hex, separated by single
// blanks: "cad 7 5 4100" gives the bytes 0x41 and 0x00. A payload of "-" means no bytes.
std::vector<Record> parseRecords(const QByteArray& text) {
    std::vector<Record> records;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Also drops the empty piece that split gives after the last line end.
        if (fields.size() != 4)
            continue;
        Record record{fields[0].toStdString(), fields[1].toLongLong(), fields[2].toULongLong(), {}};
        if (fields[3] != "-") {
            const QByteArray bytes = QByteArray::fromHex(fields[3]);
            record.data.assign(bytes.begin(), bytes.end());
        }
        records.push_back(record);
    }
    return records;
}

platform::WindowAttributes attributes(const std::u16string& title,
                                      const std::u16string& className) {
    platform::WindowAttributes result;
    result.title = title;
    result.className = className;
    result.rect = {200, 100, 800, 600};
    result.clientRect = {0, 0, 584, 462};
    return result;
}

// Gives each test its own window folder, message queue and peer process, and clears the link's
// global state around it.
class CadLinkEndToEndTest : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        platform::setWindowSystem(&system);
        resetLinkState();
    }

    void TearDown() override {
        // A failed ASSERT leaves the test before finishPeer, and the peer would then go on
        // running.
        if (peer && !peer->exitCode()) {
            ::kill(peer->processId(), SIGKILL);
            peer->waitFor(std::chrono::seconds(10));
        }
        resetLinkState();
        // The fixture's window system is destroyed after this, so the global pointer must not keep
        // it.
        platform::setWindowSystem(nullptr);
    }

    // These globals outlive a test. A kind or handle left from one test would let the next skip
    // identifying or searching for the CAD window, so they are cleared both before and after.
    static void resetLinkState() {
        CadKind = CadKindUnidentified;
        CadVersion = 0;
        CadMainWnd = 0;
        CadFoundWnd = 0;
        SetMainFormWindow(0);
        SetApplicationWindow(0);
    }

    // Starts the peer from `program` and waits for its CAD window.
    platform::WindowHandle startPeer(const std::filesystem::path& program,
                                     const std::u16string& cadTitle) {
        // The peer gets the folder of this window system, so that both processes see the same
        // windows, then its window title and the file for its records. The program path is quoted
        // because it may contain blanks.
        peer = platform::processLauncher().start(platform::buildCommandLine(
            u"\"" + program.u16string() + u"\"", {system.directory().folder().u16string(), cadTitle,
                                                  platform::toU16String(recordsFile())}));
        if (!peer)
            return 0;
        // The peer publishes its window some time after the start, so it is polled for every 5 ms,
        // for at most 10 s. A failed start and a timeout both give 0, which the callers must
        // check.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (const platform::WindowHandle cad = system.findWindow(cadTitle, ""))
                return cad;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return 0;
    }

    // Ends the peer and gives what its windows received, in order.
    std::vector<Record> finishPeer(platform::WindowHandle cad) {
        // EXPECT is used here because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(system.sendText(cad, 0, PeerQuitCode, u"").sent());
        // The records are read only after the peer has ended, so that the file is complete. No
        // message can be sent to it afterwards.
        EXPECT_TRUE(peer->waitFor(std::chrono::seconds(10)));
        EXPECT_EQ(peer->exitCode(), 0);
        QFile file(recordsFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return parseRecords(file.readAll());
    }

    QString recordsFile() const { return folder.filePath(QStringLiteral("records.txt")); }

    // The order of these members matters: the window system lives in the folder, the queue uses
    // the system and the pump uses the queue. They are destroyed in reverse, so each goes before
    // what it depends on.
    QTemporaryDir folder;
    platform::SocketWindowSystem system{platform::toPath(folder.path()) / "windows"};
    platform::MessageQueue queue{system};
    platform::QtMessagePump pump{queue};
    platform::FakeClock clock;
    std::unique_ptr<platform::RunningProcess> peer;
};

} // namespace

// Runs through the kinds of messages the program sends and compares the peer's whole record with
// the expected list, so a lost, extra or reordered message fails the test.
TEST_F(CadLinkEndToEndTest, EveryCodeArrivesInOrderWithItsPayload) {
    platform::Window mainForm(queue, attributes(u"Sorvan - Options", u"TFormCfgProf"));
    int ownPreviewMessages = 0;
    // A preview window of this process, which the broadcast at the end has to pass over. Its
    // handler only counts.
    platform::Window ownPreview(queue, attributes(u"Sorvan - Preview", u"TFormPrevProf"),
                                [&](const platform::Message&) { return ++ownPreviewMessages; });
    // From here on the main form is the sender, which the expected records name. The other test
    // leaves this out and expects sender 0.
    SetMainFormWindow(mainForm.handle());
    const platform::WindowHandle cad =
        startPeer(CADLINK_PEER, u"Autodesk AutoCAD 2024 - [Drawing1.dwg]");
    ASSERT_NE(cad, 0u) << "the peer did not publish its window";

    // The handle arrives as decimal text and ends up in CadMainWnd, which the next line
    // identifies. No search for a window is needed.
    SetCadHandleFromParam(QString::number(cad));
    CadKind = IdentifyCad(CadMainWnd);
    EXPECT_EQ(CadKind, CadKindAutoCad);
    EXPECT_EQ(CadVersion, 240300);

    SendCopyDataText(QString(), LinkMainWindow, CadMainWnd, mainForm.handle());
    TSendCadCmd commands(nullptr, 0, clock);
    commands.AddCmdZoomSelEnt(QStringLiteral("2F"));
    // Each Execute with a command yields two records: three escapes, which cancel what the CAD
    // host is doing, and then the command text.
    commands.Execute();
    commands.AddCmd(QStringLiteral("SetZref "));
    commands.Execute();
    SendCadMessage(QStringLiteral("RedrawWin"), LinkRedraw);
    // A clear command adds no text, so only the escapes arrive.
    commands.AddClearCmd();
    commands.Execute();
    SendCadMessage(QStringLiteral("EnableMessages"), LinkReleaseNesting);
    SendCadMessage(QString(), LinkEndWait);
    SendCadMessage(QStringLiteral("(InsProfile)"), LinkReply);
    SendCadMessage(QStringLiteral("EnableWindow"), LinkEnableCad);
    // This text of 256 characters has no entry in the expected list: it must not be delivered.
    SendCadMessage(QString(256, QLatin1Char('x')), LinkReply);
    ASSERT_TRUE(PrevProfWindowExists());
    // The handle given is both the sender in the peer's record and the window to leave out.
    BroadcastPrevProfReload(ownPreview.handle());

    const platform::WindowHandle form = mainForm.handle();
    const std::u16string esc = u"\x1b\x1b\x1b";
    const std::vector<Record> expected = {
        cadRecord(LinkMainWindow, form, u""),
        cadRecord(LinkCommandText, form, esc),
        cadRecord(LinkCommandText, form,
                  u"._ZOOM _OBject (handent \"2F\")\r\r._PSELECT (handent \"2F\")\r\r"),
        cadRecord(LinkCommandText, form, esc),
        cadRecord(LinkCommandText, form, u"SetZref "),
        cadRecord(LinkRedraw, form, u"RedrawWin"),
        cadRecord(LinkCommandText, form, esc),
        cadRecord(LinkReleaseNesting, form, u"EnableMessages"),
        cadRecord(LinkEndWait, form, u""),
        cadRecord(LinkReply, form, u"(InsProfile)"),
        cadRecord(LinkEnableCad, form, u"EnableWindow"),
        {"preview", LinkReloadConfig, ownPreview.handle(), {0}},
    };
    EXPECT_EQ(finishPeer(cad), expected);
    EXPECT_EQ(ownPreviewMessages, 0);
}

// Covers the path without a handle from the command line: the link state starts empty, so the CAD
// window has to be found by search, and the form of the commands changes once it is.
TEST_F(CadLinkEndToEndTest, CadHostFoundByTitleAndExecutableGetsLispForms) {
    // The peer runs as the BricsCAD executable, so that the search can find it.
    const std::filesystem::path host = platform::toPath(folder.filePath("bricscad.exe"));
    std::filesystem::copy_file(CADLINK_PEER, host);
    std::filesystem::permissions(host, std::filesystem::perms::owner_all);
    const platform::WindowHandle cad = startPeer(host, u"BricsCAD V24 - [Drawing1.dwg]");
    ASSERT_NE(cad, 0u) << "the peer did not publish its window";

    TSendCadCmd commands(nullptr, 0, clock);
    commands.AddCmdZoomEnt(QStringLiteral("2F"));
    // Adding the command already settles the CAD kind; the found window is checked only after
    // Execute.
    EXPECT_EQ(CadKind, CadKindBricsCad);
    commands.Execute();
    EXPECT_EQ(CadFoundWnd, cad);
    // Now that the window was found by search, the commands are LISP forms.
    commands.AddCmdZoomEnt(QStringLiteral("2F"));
    commands.Execute();

    const std::u16string esc = u"\x1b\x1b\x1b";
    // The first command was built before the window was found and is plain command text. The
    // second is a LISP form that tests handent first, so an entity that no longer exists leads to
    // no zoom, and the final princ keeps the result from being echoed.
    const std::vector<Record> expected = {
        cadRecord(LinkCommandText, 0, esc),
        cadRecord(LinkCommandText, 0, u"._ZOOM _OBject (handent \"2F\")\r\r"),
        cadRecord(LinkCommandText, 0, esc),
        cadRecord(LinkCommandText, 0,
                  u"(if (handent \"2F\")(command \"._ZOOM\" \"_OBject\" (handent \"2F\") "
                  u"\"\"))(princ) "),
    };
    EXPECT_EQ(finishPeer(cad), expected);
}
