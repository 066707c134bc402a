#include "MessageQueue.h"
#include "FakeClock.h"
#include "MessageWire.h"
#include "SocketWindowSystem.h"
#include "TempFolder.h"
#include "UnixSocket.h"
#include "Window.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// A queue on a folder of its own whose unfinished connections age only when
// the test moves the clock; the peers are raw connections of this thread.
class MessageQueueTest : public ::testing::Test {
protected:
    int connect() const {
        return unixsocket::connectTo(system_.directory().socketPath(queue_.socketName()),
                                     std::chrono::seconds(1));
    }
    std::string request() const {
        Message message;
        message.target = window_.handle();
        message.code = 7;
        return wire::encodeRequest(message);
    }
    static bool send(int fd, std::string_view bytes) {
        return unixsocket::writeAll(fd, bytes,
                                    std::chrono::steady_clock::now() + std::chrono::seconds(1));
    }
    // The reply the queue wrote, or none when it closed the connection unanswered.
    static std::optional<wire::Reply> reply(int fd) {
        char bytes[wire::replySize];
        const ssize_t count = ::recv(fd, bytes, sizeof(bytes), MSG_WAITALL | MSG_DONTWAIT);
        if (count != static_cast<ssize_t>(sizeof(bytes)))
            return std::nullopt;
        return wire::decodeReply(std::string_view(bytes, sizeof(bytes)));
    }
    // True when the queue closed its end (without waiting; a reset when it
    // had not read all that was sent).
    static bool closedByQueue(int fd) {
        char byte = 0;
        const ssize_t count = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        return count == 0 || (count < 0 && errno == ECONNRESET);
    }

    TempFolder folder_;
    SocketWindowSystem system_{folder_ / "windows"};
    FakeClock clock_;
    MessageQueue queue_{system_, clock_};
    int delivered_ = 0;
    Window window_{queue_, {}, [this](const Message& message) {
                       ++delivered_;
                       return message.code * 6;
                   }};
};

} // namespace

TEST_F(MessageQueueTest, ARequestFollowedByTheEndOfTheConnectionIsHandled) {
    const int fd = connect();
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(send(fd, request()));
    ::shutdown(fd, SHUT_WR);
    EXPECT_EQ(queue_.pump(), 1);
    const auto answer = reply(fd);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result, 42);
    ::close(fd);
}

TEST_F(MessageQueueTest, RequestsAreAnsweredOnceWholeHoweverTheyArrive) {
    Message message;
    message.target = window_.handle();
    message.code = 7;
    message.data.assign(3000, 0x5A);
    const std::string bytes = wire::encodeRequest(message);
    // In pieces: the header split, then most of the data, then the rest.
    const int split = connect();
    ASSERT_GE(split, 0);
    ASSERT_TRUE(send(split, bytes.substr(0, 30)));
    EXPECT_EQ(queue_.pump(), 0);
    ASSERT_TRUE(send(split, bytes.substr(30, 2000)));
    EXPECT_EQ(queue_.pump(), 0);
    EXPECT_FALSE(closedByQueue(split));
    ASSERT_TRUE(send(split, bytes.substr(2030)));
    EXPECT_EQ(queue_.pump(), 1);
    const auto answer = reply(split);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result, 42);
    ::close(split);
    // Several whole requests waiting together are all answered in one pump.
    std::vector<int> whole;
    for (int i = 0; i < 3; ++i) {
        whole.push_back(connect());
        ASSERT_TRUE(send(whole.back(), bytes));
    }
    EXPECT_EQ(queue_.pump(), 3);
    for (const int fd : whole) {
        EXPECT_TRUE(reply(fd));
        ::close(fd);
    }
    EXPECT_EQ(delivered_, 4);
}

TEST_F(MessageQueueTest, UnfinishedConnectionsAreCappedAndTimeOut) {
    std::vector<int> held;
    for (std::size_t i = 0; i < MessageQueue::maxUnfinishedConnections + 40; ++i) {
        held.push_back(connect());
        ASSERT_GE(held.back(), 0);
        ASSERT_TRUE(send(held.back(), request().substr(0, 10)));
    }
    EXPECT_EQ(queue_.pump(), 0);
    const auto countClosed = [&] { return std::count_if(held.begin(), held.end(), closedByQueue); };
    EXPECT_EQ(countClosed(), 40);

    // A whole request still gets its answer at once; the oldest gives way.
    const int fd = connect();
    ASSERT_TRUE(send(fd, request()));
    EXPECT_EQ(queue_.pump(), 1);
    EXPECT_TRUE(reply(fd));
    ::close(fd);
    EXPECT_EQ(countClosed(), 41);

    clock_.advance(MessageQueue::unfinishedTimeout - std::chrono::milliseconds(1));
    queue_.pump();
    EXPECT_EQ(countClosed(), 41);
    clock_.advance(std::chrono::milliseconds(1));
    queue_.pump();
    EXPECT_EQ(countClosed(), static_cast<std::ptrdiff_t>(held.size()));
    for (int peer : held)
        ::close(peer);
}

TEST_F(MessageQueueTest, RunningOutOfDescriptorsEndsThePumpUntilThereIsRoom) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(spare, 0);
    if (spare > 400)
        GTEST_SKIP() << "too many descriptors open to lower the limit";
    // While the table is full only plain calls run: the sanitizers' checks of
    // a dynamic type would need descriptors of their own, so the fixture's
    // and the clock's are made once before (a pump with nothing waiting).
    MessageQueue& queue = queue_;
    EXPECT_EQ(queue.pump(), 0);
    const auto socket = system_.directory().socketPath(queue_.socketName());
    const std::string bytes = request();
    rlimit lowered = limit;
    lowered.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    // Fill the table, then leave room for just the sender's end.
    std::vector<int> fillers;
    for (int fd = ::dup(spare); fd >= 0; fd = ::dup(spare))
        fillers.push_back(fd);
    ::close(fillers.back());
    fillers.pop_back();
    const int fd = unixsocket::connectTo(socket, std::chrono::seconds(1));
    const bool sent =
        unixsocket::writeAll(fd, bytes, std::chrono::steady_clock::now() + std::chrono::seconds(1));
    const int handledWhileFull = queue.pump();

    for (int filler : fillers)
        ::close(filler);
    ::close(spare);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(sent);
    EXPECT_EQ(handledWhileFull, 0) << "the queue cannot accept, and says so by returning";
    EXPECT_EQ(queue.pump(), 1);
    EXPECT_TRUE(reply(fd));
    ::close(fd);
}

TEST_F(MessageQueueTest, TheWindowEntryIsPrivateFromTheStart) {
    const mode_t mask = ::umask(0);
    const Window window(queue_, {});
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(
        ::stat(
            (system_.directory().folder() / (std::to_string(window.handle()) + ".window")).c_str(),
            &status),
        0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}
