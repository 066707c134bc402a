/*
 * Receives messages for the windows of one thread over a socket named by the queue and answers
 * them. A pump waits on an epoll set holding the listener and the connections whose request is not
 * whole yet. An accepted connection goes straight to serve, which reads it, delivers the message
 * to the target window, writes the reply and closes the descriptor; only an incomplete one is kept
 * with the bytes read so far. Handlers run inside the pump and may pump again, so shared state is
 * settled before a message is delivered.
 */
#include "MessageQueue.h"

#include "MessageWire.h"
#include "SocketWindowSystem.h"
#include "UnixSocket.h"
#include "Window.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <poll.h>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

thread_local MessageQueue* currentQueue = nullptr;

// A function-local static is built on first use, so it does not depend on the order in which other
// files' globals are initialised.
std::mutex& localSocketsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Names of the sockets of the queues in this process, on whatever thread. Hold localSocketsMutex()
// for every access.
std::set<std::string>& localSockets() {
    static std::set<std::string> sockets;
    return sockets;
}

// Gives names such as "q1234-987654321.sock": the process id, then the low 32 bits of a random
// number. Each thread has its own generator, so no lock is needed.
std::string newSocketName() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string name = "q";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(generator() & 0xFFFFFFFF);
    name += ".sock";
    return name;
}

// Level-triggered: a descriptor with unread input is reported again by the next epoll_wait.
// handleEvents relies on this, since it takes one event at a time.
void watch(int epoll, int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
}

} // namespace

// Throws if the thread already has a queue or a descriptor cannot be opened. The queue is
// registered for the thread and the process only after both descriptors are open, so a failed
// construction leaves no pointer or name behind.
MessageQueue::MessageQueue(SocketWindowSystem& system, const Clock& clock)
    : system_(system), clock_(clock), user_(::geteuid()) {
    if (currentQueue)
        throw std::logic_error("this thread has a message queue already");
    // A failed listen is tried again under a fresh name, eight times at most.
    for (int attempt = 0; attempt < 8 && listener_ < 0; ++attempt) {
        socketName_ = newSocketName();
        listener_ = unixsocket::listenOn(system_.directory().socketPath(socketName_));
    }
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (listener_ < 0 || epoll_ < 0) {
        // The destructor does not run when a constructor throws, so whichever descriptor did open
        // is closed here.
        if (listener_ >= 0)
            ::close(listener_);
        if (epoll_ >= 0)
            ::close(epoll_);
        throw std::runtime_error("cannot open a message socket in " +
                                 system_.directory().folder().string());
    }
    watch(epoll_, listener_);
    currentQueue = this;
    const std::lock_guard lock(localSocketsMutex());
    localSockets().insert(socketName_);
}

MessageQueue::~MessageQueue() {
    {
        // The lock covers only the set and is released before the directory and descriptors are
        // cleaned up.
        const std::lock_guard lock(localSocketsMutex());
        localSockets().erase(socketName_);
    }
    for (const auto& [handle, window] : windows_)
        system_.directory().remove(handle);
    for (const auto& [fd, connection] : connections_)
        ::close(fd);
    ::close(listener_);
    ::close(epoll_);
    ::unlink(system_.directory().socketPath(socketName_).c_str());
    if (currentQueue == this)
        currentQueue = nullptr;
}

MessageQueue* MessageQueue::current() {
    return currentQueue;
}

bool MessageQueue::isLocalSocket(const std::string& socketName) {
    const std::lock_guard lock(localSocketsMutex());
    return localSockets().contains(socketName);
}

Window* MessageQueue::findWindow(WindowHandle handle) const {
    const auto found = windows_.find(handle);
    return found == windows_.end() ? nullptr : found->second;
}

// Keeps only the address, so the window must be taken out with removeWindow before it goes away. A
// second window with the same handle replaces the first.
void MessageQueue::add(Window& window) {
    windows_[window.handle()] = &window;
}

void MessageQueue::removeWindow(WindowHandle handle) {
    windows_.erase(handle);
}

int MessageQueue::pump() {
    return handleEvents(0);
}

int MessageQueue::pumpFor(std::chrono::milliseconds timeout) {
    return handleEvents(static_cast<int>(timeout.count()));
}

// Returns how many messages reached a window, not how many events came in. Only the first wait may
// block; later ones just drain what is ready.
int MessageQueue::handleEvents(int firstWait) {
    epoll_event event{};
    int ready = ::epoll_wait(epoll_, &event, 1, firstWait);
    // An interrupted wait is not resumed: a signal may end pumpFor early, after one look without
    // waiting.
    if (ready < 0)
        ready = ::epoll_wait(epoll_, &event, 1, 0);
    // This may close the very connection the event names; the lookup in connections_ below then
    // skips it.
    closeTimedOut();
    int handled = 0;
    bool acceptPaused = false;
    // One event at a time: a handler may pump this queue again (while it
    // sends), which can close descriptors a longer batch would still name.
    for (; ready > 0; ready = ::epoll_wait(epoll_, &event, 1, 0)) {
        if (event.data.fd == listener_) {
            // Out of descriptors the listener stays ready: once it comes
            // round again, every other waiting connection had its turn.
            if (acceptPaused)
                break;
            acceptPaused = !acceptConnection(handled);
        } else if (connections_.contains(event.data.fd)) {
            serve(event.data.fd, connections_[event.data.fd].received, true, handled);
        }
    }
    return handled;
}

// False means only that accept failed for a reason other than an empty queue, which makes the
// caller pause accepting.
bool MessageQueue::acceptConnection(int& handled) {
    int fd = -1;
    do {
        // The descriptor must be non-blocking: serve reads until EAGAIN and would otherwise stall
        // the whole thread on a slow sender.
        fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    } while (fd < 0 && (errno == EINTR || errno == ECONNABORTED));
    if (fd < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        // Out of descriptors: make room for the next round.
        closeOldest();
        return false;
    }
    // Only processes of the same user may send; others are dropped unheard.
    if (unixsocket::peerUser(fd) != user_) {
        ::close(fd);
        return true;
    }
    if (connections_.size() >= maxUnfinishedConnections)
        closeOldest();
    // A sender writes its request right after connecting: mostly it is whole
    // already, and is answered without watching the connection.
    Connection connection{{}, clock_.now()};
    if (!serve(fd, connection.received, false, handled)) {
        // serve returns false only before any handler has run, so the room made above is still
        // there. The move keeps the part already read.
        connections_.emplace(fd, std::move(connection));
        watch(epoll_, fd);
    }
    return true;
}

// Age counts from accepting and is not renewed by further bytes, so a trickling sender is cut off
// too. One exactly unfinishedTimeout old is closed.
void MessageQueue::closeTimedOut() {
    const Clock::TimePoint limit = clock_.now() - unfinishedTimeout;
    // Closes inline because close() would erase from the map while erase_if walks it.
    std::erase_if(connections_, [&](const auto& item) {
        if (item.second.opened > limit)
            return false;
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, item.first, nullptr);
        ::close(item.first);
        return true;
    });
}

void MessageQueue::closeOldest() {
    const auto oldest = std::min_element(
        connections_.begin(), connections_.end(),
        [](const auto& a, const auto& b) { return a.second.opened < b.second.opened; });
    if (oldest != connections_.end())
        close(oldest->first);
}

// Returns true once fd is closed, false if more bytes are needed. For example, of a 100-byte
// request 60 bytes arrive: they are stored and false is returned; when the other 40 come, the
// stored total matches and it is answered.
bool MessageQueue::serve(int fd, std::string& received, bool watched, int& handled) {
    char buffer[4096];
    // The whole request, in `buffer` when one read brought all of it.
    std::string_view request;
    bool ended = false; // the sender wrote all it will write
    for (;;) {
        const ssize_t count = ::recv(fd, buffer, sizeof(buffer), 0);
        if (count > 0) {
            const std::string_view chunk(buffer, static_cast<std::size_t>(count));
            const auto length = wire::requestDataLength(chunk);
            // Only an exact fit skips the copy. Surplus bytes take the longer path and get the
            // connection dropped, as a connection carries one request.
            if (received.empty() && length && chunk.size() == wire::requestHeaderSize + *length) {
                request = chunk;
                break;
            }
            received.append(chunk);
            if (received.size() > wire::requestHeaderSize + wire::maxDataSize)
                break;
            // A whole request needs no further read.
            const auto expected = wire::requestDataLength(received);
            if (expected && received.size() >= wire::requestHeaderSize + *expected)
                break;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            drop(fd, watched);
            return true;
        }
        ended = count == 0;
        break;
    }
    if (request.empty()) {
        // The size of the whole request, known once its header is in.
        std::optional<std::size_t> expected;
        if (received.size() >= wire::requestHeaderSize) {
            const auto length = wire::requestDataLength(received);
            if (!length) {
                drop(fd, watched);
                return true;
            }
            expected = wire::requestHeaderSize + *length;
        }
        const bool complete = expected && received.size() == *expected;
        // A sender that ended before its request was whole gave up or only
        // looked whether we answer.
        if ((expected && received.size() > *expected) || (!complete && ended)) {
            drop(fd, watched);
            return true;
        }
        if (!complete)
            return false;
        request = received;
    }
    // Decoded before the erase below, because request may view the received buffer that lives in
    // the connection's entry.
    const auto message = wire::decodeRequest(request);
    // Off the watch list before the handler runs: it may pump this queue again.
    if (watched) {
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        connections_.erase(fd);
    }
    // This reply stands for a request that cannot be decoded as well as for an unknown target.
    wire::Reply reply{wire::ReplyStatus::NoSuchWindow, 0};
    if (const Window* window = message ? findWindow(message->target) : nullptr) {
        reply = {wire::ReplyStatus::Handled, window->deliver(*message)};
        ++handled;
    }
    char replyBytes[wire::replySize];
    wire::encodeReply(reply, replyBytes);
    // The reply gets 100 ms at most, so a sender that does not read cannot hold up the queue for
    // long.
    unixsocket::writeAll(fd, std::string_view(replyBytes, sizeof(replyBytes)),
                         std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
    ::close(fd);
    return true;
}

void MessageQueue::drop(int fd, bool watched) {
    if (watched)
        close(fd);
    else
        ::close(fd);
}

// fd is taken by value, since closeOldest passes the key of the entry erased here. The descriptor
// is closed last, as its number may be reused from then on.
void MessageQueue::close(int fd) {
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    connections_.erase(fd);
    ::close(fd);
}

} // namespace platform
