/*
 * Opens windows on message queues and checks what a window system reports and delivers for them. A
 * Window publishes its state as an entry in a shared folder, where another SocketWindowSystem can
 * read it; a send finds the owning queue's socket and waits for the handler's answer. That answer
 * needs the owning thread to pump its queue, except that a thread sending to its own window calls
 * the handler at once. Tests with a second owner thread pass the handle and their stages through
 * atomics. The last two tests check the byte format and the in-memory fake without the folder.
 */
#include "FakeWindowSystem.h"
#include "MessageWire.h"
#include "RecordingCadWindow.h"
#include "UnixSocket.h"
#include "WindowFixture.h"

#include <memory>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

using WindowSystemTest = WindowFixture;

} // namespace

TEST_F(WindowSystemTest, PublishedStateIsWhatQueriesAnswer) {
    Window older(queue_, attributes(u"Sorvan - Profile options", u"TFormCfgProf"));
    Window newer(queue_, attributes(u"AutoCAD 2024 - [a.dwg]"));
    WindowAttributes child = attributes(u"drawing");
    child.parent = newer.handle();
    Window drawing(queue_, child);

    EXPECT_LT(older.handle(), 1ull << 32);
    EXPECT_NE(older.handle(), newer.handle());
    // Newest first. The drawing window was made last but has a parent, so it is not a top-level
    // window and is missing from the list.
    EXPECT_EQ(system_.topLevelWindows(),
              (std::vector<WindowHandle>{newer.handle(), older.handle()}));

    const auto info = system_.windowInfo(older.handle());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, u"Sorvan - Profile options");
    EXPECT_EQ(system_.className(older.handle()), u"TFormCfgProf");
    EXPECT_EQ(system_.processId(older.handle()), ::getpid());
    // The executable published is that of the running test, so this name and the one in findWindow
    // below must follow the name of the test binary.
    EXPECT_EQ(std::filesystem::path(info->executable).filename(), "test_platform");
    EXPECT_EQ(system_.rect(older.handle()), (WindowRect{10, 20, 410, 320}));

    older.setTitle(u"Line one\nline two \u0219");
    older.setEnabled(false);
    older.setVisible(false);
    // Another system on the same folder reads from the published files.
    SocketWindowSystem reader(system_.directory().folder());
    EXPECT_EQ(reader.title(older.handle()), u"Line one\nline two \u0219");
    EXPECT_FALSE(reader.isEnabled(older.handle()));
    EXPECT_FALSE(reader.isVisible(older.handle()));
    EXPECT_EQ(reader.findWindow(u"AutoCAD", "test_platform"), newer.handle());
    EXPECT_EQ(reader.findWindow(u"Sorvan", ""), 0u); // invisible
    // The title alone would match the newer window; a different executable name rules it out.
    EXPECT_EQ(reader.findWindow(u"AutoCAD", "acad.exe"), 0u);

    const WindowHandle gone = older.handle();
    { Window temporary(queue_, attributes(u"x")); }
    EXPECT_FALSE(system_.isWindow(0));
    EXPECT_FALSE(system_.isWindow(1ull << 40));
    // The temporary window went with its scope. The two left are newer and older: being hidden or
    // disabled does not take a window off this list.
    EXPECT_EQ(system_.topLevelWindows().size(), 2u);
    EXPECT_TRUE(reader.isWindow(gone));
}

TEST_F(WindowSystemTest, SendToOwnThreadsWindowCallsTheHandlerDirectly) {
    std::vector<std::int64_t> codes;
    Window window(queue_, attributes(u"form"), [&](const Message& message) {
        codes.push_back(message.code);
        return message.code * 2;
    });
    // This thread owns the queue and does not pump here, so a send that waited for the queue could
    // not be answered. The handler runs inside the call: 21 goes in, 42 comes back.
    const SendResult result = system_.sendText(window.handle(), 0, 21, u"text");
    EXPECT_TRUE(result.sent());
    EXPECT_EQ(result.result, 42);
    EXPECT_EQ(codes, std::vector<std::int64_t>{21});
}

TEST_F(WindowSystemTest, TextsAreBoundedBy255Units) {
    RecordingCadWindow cad(queue_);
    const std::u16string longest(255, u'a');
    EXPECT_TRUE(system_.sendText(cad.handle(), 7, 100, longest).sent());
    // One unit over the limit is refused before delivery: the four sends of this block leave three
    // records.
    EXPECT_EQ(system_.sendText(cad.handle(), 7, 100, longest + u"b").status, SendStatus::TooLong);
    EXPECT_TRUE(system_.sendText(cad.handle(), 7, 100, u"").sent());
    EXPECT_TRUE(system_.sendCopyData(cad.handle(), 7, 10001, {0}).sent());

    ASSERT_EQ(cad.records().size(), 3u);
    // 255 units of two bytes and a closing zero unit make 2 * 255 + 2 = 512 bytes. The empty text
    // is therefore just the zero unit, two bytes, while sendCopyData passes its single byte on as
    // it is.
    EXPECT_EQ(cad.records()[0].data.size(), 512u);
    EXPECT_EQ(cad.records()[0].text, longest);
    EXPECT_EQ(cad.records()[1].data, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(cad.records()[2].code, 10001);
    EXPECT_EQ(cad.records()[2].data, std::vector<std::uint8_t>{0});
    EXPECT_EQ(cad.records()[2].sender, 7u);

    // A receiver reads at most 255 units, whatever arrives.
    std::vector<std::uint8_t> oversized = copyDataBytes(std::u16string(300, u'z'));
    EXPECT_EQ(copyDataText(oversized), std::u16string(255, u'z'));
    // Units are read low byte first. An odd byte at the end counts as a unit whose high byte is
    // zero, so these three bytes give two letters.
    EXPECT_EQ(copyDataText({'A', 0, 'B'}), u"AB");
}

TEST_F(WindowSystemTest, SendsAcrossThreadsWaitForTheOwnerToPump) {
    int handled = 0;
    Window window(queue_, attributes(u"main"), [&](const Message& message) {
        ++handled;
        return static_cast<std::int64_t>(copyDataText(message.data).size());
    });
    SendResult fromWorker;
    std::thread worker([&] { fromWorker = system_.sendText(window.handle(), 0, 1, u"hello"); });
    // Pump before joining: the worker is blocked in its send until this thread serves the queue,
    // and a join first would hold both until the send timed out.
    EXPECT_TRUE(pumpUntil([&] { return handled == 1; }));
    worker.join();
    EXPECT_TRUE(fromWorker.sent());
    EXPECT_EQ(fromWorker.result, 5);
}

TEST_F(WindowSystemTest, ReceiverThatDoesNotPumpTimesOut) {
    // The timeout outlives this test's objects; the fixture's destructor sets it back to ten
    // seconds for the tests that follow.
    setSendTimeout(std::chrono::milliseconds(200));
    std::atomic<WindowHandle> handle{0};
    std::atomic<bool> stop{false};
    std::thread owner([&] {
        MessageQueue queue(system_);
        Window window(queue, attributes(u"busy"));
        handle = window.handle();
        // The window exists and its entry is published, but the queue is never pumped, so the
        // sender has to give up by itself.
        while (!stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    while (handle == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(system_.sendText(handle, 0, 1, u"x").status, SendStatus::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    stop = true;
    owner.join();
    // The join has ended the owner's window and queue, so the same handle now gives NoWindow
    // instead of a timeout.
    EXPECT_EQ(system_.sendText(handle, 0, 1, u"x").status, SendStatus::NoWindow);
}

// A send goes first to the socket an earlier send found; a window closed
// since then, its queue still serving, is no window.
TEST_F(WindowSystemTest, ClosedWindowOfAServingQueueIsNoWindow) {
    std::atomic<WindowHandle> handle{0};
    std::atomic<int> stage{0};
    // Stage 0 serves the first send, 1 asks the owner to close the window, 2 says that it is
    // closed and 3 lets the owner end.
    std::thread owner([&] {
        MessageQueue queue(system_);
        auto window = std::make_unique<Window>(queue, attributes(u"short-lived"),
                                               [](const Message&) { return std::int64_t(7); });
        handle = window->handle();
        while (stage == 0)
            queue.pumpFor(std::chrono::milliseconds(5));
        window.reset();
        stage = 2;
        // The queue has to go on pumping here: the second send may still reach its socket, and
        // only a served queue can reply that the window is gone.
        while (stage != 3)
            queue.pumpFor(std::chrono::milliseconds(5));
    });
    while (handle == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const SendResult first = system_.sendText(handle, 0, 1, u"x");
    EXPECT_TRUE(first.sent());
    EXPECT_EQ(first.result, 7);
    stage = 1;
    while (stage != 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(system_.sendText(handle, 0, 1, u"x").status, SendStatus::NoWindow);
    stage = 3;
    owner.join();
}

TEST_F(WindowSystemTest, EntryOfAVanishedProcessIsNoWindow) {
    Window window(queue_, attributes(u"alive"));
    // A copy of the entry with a process that has ended and a socket nobody serves.
    WindowEntry entry = *system_.directory().read(window.handle());
    entry.info.handle = 77;
    // No process can have this number: Linux keeps process numbers at or below 4194304.
    entry.info.processId = 999999999;
    system_.directory().update(entry);
    EXPECT_FALSE(system_.isWindow(77));
    // The query does more than answer: by now the entry's file has been removed from the folder.
    EXPECT_FALSE(std::filesystem::exists(system_.directory().folder() / "77.window"));
    EXPECT_EQ(system_.sendText(77, 0, 1, u"x").status, SendStatus::NoWindow);

    // Same running process, socket gone (the queue closed without tidying up).
    entry.info.handle = 78;
    // With the number of a running process the entry passes that check, which leaves the unserved
    // socket to decide.
    entry.info.processId = ::getpid();
    entry.socketName = "closed.sock";
    system_.directory().update(entry);
    EXPECT_FALSE(system_.isWindow(78));
    EXPECT_EQ(system_.topLevelWindows(), std::vector<WindowHandle>{window.handle()});
}

TEST_F(WindowSystemTest, LongFolderPathsStillCarryMessages) {
    std::filesystem::path deep = folder_.path();
    // The address of a Unix socket holds about 108 bytes of path on Linux, so from 150 on the
    // socket cannot be addressed by its full path.
    while (deep.string().size() < 150)
        deep /= "a-rather-long-folder-name";
    std::filesystem::create_directories(deep);
    SocketWindowSystem system(deep);
    std::atomic<WindowHandle> handle{0};
    std::atomic<bool> stop{false};
    std::thread owner([&] {
        MessageQueue queue(system);
        Window window(queue, attributes(u"deep"), [](const Message& m) { return m.code + 1; });
        handle = window.handle();
        while (!stop)
            queue.pumpFor(std::chrono::milliseconds(5));
    });
    while (handle == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(system.isWindow(handle));
    // The first send finds the socket in the directory, the second reaches
    // the socket it remembered.
    const SendResult first = system.sendText(handle, 0, 41, u"");
    const SendResult second = system.sendText(handle, 0, 1, u"");
    stop = true;
    owner.join();
    EXPECT_TRUE(first.sent());
    EXPECT_EQ(first.result, 42);
    EXPECT_TRUE(second.sent());
    EXPECT_EQ(second.result, 2);
}

TEST_F(WindowSystemTest, ReceiverDropsMalformedRequests) {
    std::atomic<int> handled{0};
    Window window(queue_, attributes(u"strict"), [&](const Message&) { return ++handled; });
    const auto socket = system_.directory().socketPath(queue_.socketName());
    // As long as a real header, so the receiver gets a whole one to judge, but without the opening
    // SVMQ.
    std::string garbage(wire::requestHeaderSize, 'x');
    Message huge;
    huge.target = window.handle();
    std::string oversized = wire::encodeRequest(huge);
    oversized[40] = '\xFF', oversized[41] = '\xFF', oversized[42] = '\xFF';
    for (const std::string& bytes : {garbage, oversized}) {
        std::atomic<bool> done{false};
        std::thread sender([&] {
            const int fd = unixsocket::connectTo(socket, std::chrono::seconds(2));
            unixsocket::writeAll(fd, bytes,
                                 std::chrono::steady_clock::now() + std::chrono::seconds(2));
            char reply[16];
            // Zero bytes mean that the receiver closed the connection without a reply. A request
            // merely left lying would keep this call waiting.
            EXPECT_EQ(::recv(fd, reply, sizeof(reply), MSG_WAITALL), 0);
            ::close(fd);
            done = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return done.load(); }));
        sender.join();
    }
    EXPECT_EQ(handled, 0);
}

TEST(MessageWire, RequestAndReplyRoundTrip) {
    Message message;
    message.type = MessageType::PlaceBelow;
    message.target = 0xFFFFFFFF;
    message.sender = 12;
    message.code = -2;
    message.other = 99;
    message.data = {1, 2, 3};
    const std::string bytes = wire::encodeRequest(message);
    ASSERT_EQ(bytes.size(), wire::requestHeaderSize + 3);
    EXPECT_EQ(bytes.substr(0, 4), "SVMQ");
    const auto back = wire::decodeRequest(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, message.type);
    EXPECT_EQ(back->target, message.target);
    EXPECT_EQ(back->code, -2);
    EXPECT_EQ(back->other, 99u);
    EXPECT_EQ(back->data, message.data);
    // One byte short, the data no longer has the length that the header announces, and the whole
    // request is refused.
    EXPECT_FALSE(wire::decodeRequest(bytes.substr(0, bytes.size() - 1)));

    const auto reply = wire::decodeReply(wire::encodeReply({wire::ReplyStatus::Handled, -5}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, -5);
    EXPECT_FALSE(wire::decodeReply("SVRP"));
}

TEST(FakeWindowSystem, AnswersFromItsTableAndRecordsSends) {
    FakeWindowSystem fake;
    WindowInfo cad;
    cad.title = u"BricsCAD V24";
    cad.executable = "/opt/bricscad/bricscad.exe";
    const WindowHandle cadWindow = fake.addWindow(cad, [](const Message& m) { return m.code; });
    WindowInfo hidden;
    hidden.visible = false;
    const WindowHandle hiddenWindow = fake.addWindow(hidden);

    EXPECT_EQ(fake.topLevelWindows(), (std::vector<WindowHandle>{hiddenWindow, cadWindow}));
    EXPECT_EQ(fake.findWindow(u"BricsCAD", "bricscad.exe"), cadWindow);
    EXPECT_EQ(fake.sendText(cadWindow, 1, 100, u"(InsProfile)").result, 100);
    fake.setUnresponsive(cadWindow, true);
    EXPECT_EQ(fake.sendText(cadWindow, 1, 105, u"EnableWindow").status, SendStatus::TimedOut);
    fake.removeWindow(cadWindow);
    EXPECT_EQ(fake.sendText(cadWindow, 1, 1, u"x").status, SendStatus::NoWindow);
    // Three sends, two records: of the two that failed, one is kept and the other is not.
    ASSERT_EQ(fake.sentMessages().size(), 2u);
    EXPECT_EQ(copyDataText(fake.sentMessages()[0].data), u"(InsProfile)");

    setWindowSystem(&fake);
    EXPECT_TRUE(windowSystem().isWindow(hiddenWindow));
    // The fake is a local object, so it has to be taken out again before the test returns;
    // otherwise windowSystem() would lead to a destroyed object.
    setWindowSystem(nullptr);
}
