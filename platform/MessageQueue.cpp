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
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

thread_local MessageQueue* currentQueue = nullptr;

std::mutex& localSocketsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& localSockets() {
    static std::set<std::string> sockets;
    return sockets;
}

std::string newSocketName() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string name = "q";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(generator() & 0xFFFFFFFF);
    name += ".sock";
    return name;
}

void watch(int epoll, int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
}

} // namespace

MessageQueue::MessageQueue(SocketWindowSystem& system, const Clock& clock)
    : system_(system), clock_(clock) {
    if (currentQueue)
        throw std::logic_error("this thread has a message queue already");
    for (int attempt = 0; attempt < 8 && listener_ < 0; ++attempt) {
        socketName_ = newSocketName();
        listener_ = unixsocket::listenOn(system_.directory().socketPath(socketName_));
    }
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (listener_ < 0 || epoll_ < 0) {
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

void MessageQueue::add(Window& window) {
    windows_[window.handle()] = &window;
}

void MessageQueue::removeWindow(WindowHandle handle) {
    windows_.erase(handle);
}

int MessageQueue::pump() {
    closeTimedOut();
    int handled = 0;
    bool acceptPaused = false;
    // One event at a time: a handler may pump this queue again (while it
    // sends), which can close descriptors a longer batch would still name.
    for (;;) {
        epoll_event event{};
        if (::epoll_wait(epoll_, &event, 1, 0) <= 0)
            break;
        if (event.data.fd == listener_) {
            // Out of descriptors the listener stays ready: once it comes
            // round again, every other waiting connection had its turn.
            if (acceptPaused)
                break;
            acceptPaused = !acceptConnections();
        } else if (connections_.contains(event.data.fd)) {
            readFrom(event.data.fd, handled);
        }
    }
    return handled;
}

int MessageQueue::pumpFor(std::chrono::milliseconds timeout) {
    pollfd entry{epoll_, POLLIN, 0};
    ::poll(&entry, 1, static_cast<int>(timeout.count()));
    return pump();
}

bool MessageQueue::acceptConnections() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return true;
            // Out of descriptors: make room for the next round.
            closeOldest();
            return false;
        }
        // Only processes of the same user may send; others are dropped unheard.
        if (unixsocket::peerUser(fd) != ::geteuid()) {
            ::close(fd);
            continue;
        }
        if (connections_.size() >= maxUnfinishedConnections)
            closeOldest();
        connections_[fd] = Connection{{}, clock_.now()};
        watch(epoll_, fd);
    }
}

void MessageQueue::closeTimedOut() {
    const Clock::TimePoint limit = clock_.now() - unfinishedTimeout;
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

void MessageQueue::readFrom(int fd, int& handled) {
    std::string& received = connections_[fd].received;
    char buffer[4096];
    bool ended = false; // the sender wrote all it will write
    for (;;) {
        const ssize_t count = ::recv(fd, buffer, sizeof(buffer), 0);
        if (count > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
            if (received.size() > wire::requestHeaderSize + wire::maxDataSize)
                break;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            close(fd);
            return;
        }
        ended = count == 0;
        break;
    }
    // The size of the whole request, known once its header is in.
    std::optional<std::size_t> expected;
    if (received.size() >= wire::requestHeaderSize) {
        const auto length = wire::requestDataLength(received);
        if (!length) {
            close(fd);
            return;
        }
        expected = wire::requestHeaderSize + *length;
    }
    const bool complete = expected && received.size() == *expected;
    // A sender that ended before its request was whole gave up or only
    // looked whether we answer.
    if ((expected && received.size() > *expected) || (!complete && ended)) {
        close(fd);
        return;
    }
    if (!complete)
        return;
    const auto message = wire::decodeRequest(received);
    // Off the watch list before the handler runs: it may pump this queue again.
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    connections_.erase(fd);
    wire::Reply reply{wire::ReplyStatus::NoSuchWindow, 0};
    if (const Window* window = message ? findWindow(message->target) : nullptr) {
        reply = {wire::ReplyStatus::Handled, window->deliver(*message)};
        ++handled;
    }
    unixsocket::writeAll(fd, wire::encodeReply(reply),
                         std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
    ::close(fd);
}

void MessageQueue::close(int fd) {
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    connections_.erase(fd);
    ::close(fd);
}

} // namespace platform
