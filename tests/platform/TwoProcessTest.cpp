// Two processes exchanging messages over the real transport: this test and
// the peer program (peer/PlatformPeer.cpp).
#include "CommandLine.h"
#include "Process.h"
#include "RecordingCadWindow.h"
#include "WindowFixture.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Widens each char to one unit, which is right for ASCII only: the bytes of a longer UTF-8
// sequence would become separate units.
std::u16string toU16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Starts a peer process on the same directory as this test's system_, waits until its window can
// be found, and ends the process after the test. The tests steer the peer through the message
// code.
class TwoProcessTest : public WindowFixture {
protected:
    void SetUp() override {
        // The process number keeps the title apart from that of a peer started by another test
        // process.
        const std::string title = "peer-" + std::to_string(::getpid());
        peer_ = processLauncher().start(buildCommandLine(
            toU16(std::string("\"") + SORVAN_PLATFORM_PEER + "\""),
            {u"serve", toU16(system_.directory().folder().string()), toU16(title)}));
        ASSERT_TRUE(peer_);
        // The launcher returns before the peer has made its window, so the search is repeated
        // every 5 ms for up to ten seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!peerWindow_ && std::chrono::steady_clock::now() < deadline) {
            peerWindow_ = system_.findWindow(toU16(title), "platform_peer");
            if (!peerWindow_)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_NE(peerWindow_, 0u) << "the peer did not publish its window";
    }

    void TearDown() override {
        // Some tests end the peer themselves. Otherwise code 99 asks it to exit, and it is killed
        // if it is still running ten seconds later.
        if (peer_ && !peer_->exitCode()) {
            system_.sendText(peerWindow_, 0, 99, u"");
            if (!peer_->waitFor(std::chrono::seconds(10)))
                ::kill(peer_->processId(), SIGKILL);
        }
    }

    std::unique_ptr<RunningProcess> peer_;
    WindowHandle peerWindow_ = 0;
};

} // namespace

TEST_F(TwoProcessTest, SendReturnsTheReceiversResult) {
    const auto info = system_.windowInfo(peerWindow_);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->processId, peer_->processId());
    EXPECT_EQ(info->className, u"PeerWindow");

    const SendResult echo = system_.sendText(peerWindow_, 0, 1, u"(InsProfile)");
    EXPECT_TRUE(echo.sent());
    // The echo answers with the length of the text: "(InsProfile)" has 12 units. The longest text
    // allowed has 255, and one more gives TooLong.
    EXPECT_EQ(echo.result, 12);
    EXPECT_EQ(system_.sendText(peerWindow_, 0, 1, std::u16string(255, u'x')).result, 255);
    EXPECT_EQ(system_.sendText(peerWindow_, 0, 1, std::u16string(256, u'x')).status,
              SendStatus::TooLong);
    EXPECT_EQ(system_.sendText(peerWindow_, 0, 12345, u"").result, -1);
}

// The test pumps no queue itself, so the message for its own window has to be handled while
// sendText is still waiting. The handler's 5 returns within the 1005, which shows that the peer
// got this answer before giving its own.
TEST_F(TwoProcessTest, ReceiverMaySendBackWhileTheSenderWaits) {
    std::vector<std::u16string> texts;
    Window own(queue_, attributes(u"asker"), [&](const Message& message) -> std::int64_t {
        texts.push_back(copyDataText(message.data));
        return 5;
    });
    const SendResult result = system_.sendText(peerWindow_, own.handle(), 4, u"");
    EXPECT_TRUE(result.sent());
    EXPECT_EQ(result.result, 1005);
    EXPECT_EQ(texts, std::vector<std::u16string>{u"back"});
}

TEST_F(TwoProcessTest, WindowsSendingToEachOtherAtTheSameTimeDoNotDeadlock) {
    constexpr int count = 40;
    int fromPeer = 0;
    // -1 stands for no report yet, since 0 would be a possible count.
    int peerDelivered = -1;
    Window own(queue_, attributes(u"storm"), [&](const Message& message) -> std::int64_t {
        if (message.code == 5)
            ++fromPeer;
        if (message.code == 8) {
            const std::u16string text = copyDataText(message.data);
            peerDelivered = std::stoi(std::string(text.begin(), text.end()));
        }
        return 0;
    });
    // Code 2 makes the peer send its own 40 messages while the loop below sends 40 the other way.
    // The peer reports with code 8 how many of its sends were delivered, and answers code 3 with
    // the number it received.
    ASSERT_TRUE(
        system_.sendText(peerWindow_, own.handle(), 2, toU16(std::to_string(count))).sent());
    int delivered = 0;
    for (int i = 0; i < count; ++i)
        delivered += system_.sendText(peerWindow_, own.handle(), 5, u"y").sent();
    // The report may arrive after the last send here, so the queue is pumped until it does.
    EXPECT_TRUE(pumpUntil([&] { return peerDelivered >= 0; }));
    EXPECT_EQ(delivered, count);
    EXPECT_EQ(fromPeer, count);
    EXPECT_EQ(peerDelivered, count);
    EXPECT_EQ(system_.sendText(peerWindow_, 0, 3, u"").result, count);
}

TEST_F(TwoProcessTest, SendToAVanishedWindowReturnsAtOnce) {
    ASSERT_TRUE(system_.sendText(peerWindow_, 0, 99, u"").sent());
    // Waits for the exit, so that the send below finds the window gone rather than about to go.
    ASSERT_TRUE(peer_->waitFor(std::chrono::seconds(10)));
    EXPECT_EQ(peer_->exitCode(), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(system_.sendText(peerWindow_, 0, 1, u"late").status, SendStatus::NoWindow);
    // Less than a second shows that the send does not wait for its timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(system_.isWindow(peerWindow_));
}

TEST_F(TwoProcessTest, CrashedOwnerLeavesNoWindowBehind) {
    ::kill(peer_->processId(), SIGKILL);
    // SIGKILL gives the peer no chance to withdraw its window, so the checks below depend on the
    // owner's death being noticed.
    ASSERT_TRUE(peer_->waitFor(std::chrono::seconds(10)));
    EXPECT_FALSE(system_.isWindow(peerWindow_));
    EXPECT_EQ(system_.sendText(peerWindow_, 0, 1, u"x").status, SendStatus::NoWindow);
    EXPECT_TRUE(system_.topLevelWindows().empty());
}

TEST_F(TwoProcessTest, ReceiverThatHangsEndsTheSendWithNotSent) {
    setSendTimeout(std::chrono::milliseconds(200));
    EXPECT_EQ(system_.sendText(peerWindow_, 0, 6, u"600").status, SendStatus::TimedOut);
    // The peer may still be busy with the first message, so the next send gets more time to wait
    // for its turn.
    setSendTimeout(std::chrono::seconds(10));
    EXPECT_TRUE(system_.sendText(peerWindow_, 0, 1, u"again").sent());
}

// Acts as another user: its own ctest entry (test_platform_other_user).
using TwoProcessOtherUserTest = WindowFixture;

TEST_F(TwoProcessOtherUserTest, PeerOfAnotherUserIsDropped) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a peer as another user";
    int handled = 0;
    Window own(queue_, attributes(u"guarded"), [&](const Message&) { return ++handled; });
    // Let the other user reach the socket, so that only the receiver's check stands.
    ::chmod(folder_.path().c_str(), 0755);
    ::chmod(system_.directory().folder().c_str(), 0755);
    const auto socket = system_.directory().socketPath(queue_.socketName());
    ::chmod(socket.c_str(), 0777);

    auto intruder = processLauncher().start(buildCommandLine(
        toU16(std::string("\"") + SORVAN_PLATFORM_PEER + "\""),
        {u"raw-send-as", u"65534", toU16(socket.string()), toU16(std::to_string(own.handle()))}));
    ASSERT_TRUE(intruder);
    // The queue is pumped all the while, so a message that was let through would reach the
    // handler; without this, a count of 0 would prove nothing.
    while (!intruder->waitFor(std::chrono::milliseconds(10)))
        queue_.pump();
    // Exit code 0 also rules out that the handler stayed unused merely because the other process
    // could not connect or change its user.
    EXPECT_EQ(intruder->exitCode(), 0) << "1: answered, 2: could not connect, 3: no user change";
    EXPECT_EQ(handled, 0);
}
