#include "SocketWindowSystem.h"

#include "MessageQueue.h"
#include "MessageWire.h"
#include "RuntimeFolder.h"
#include "UnixSocket.h"
#include "Window.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads the reply, handling the calling thread's own messages meanwhile.
SendResult awaitReply(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string reply;
    MessageQueue* own = MessageQueue::current();
    for (;;) {
        // Rounded up, so that the wait never ends before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {SendStatus::TimedOut, 0};
        pollfd entries[2] = {{fd, POLLIN, 0}, {own ? own->eventDescriptor() : -1, POLLIN, 0}};
        if (::poll(entries, own ? 2 : 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            return {SendStatus::Dropped, 0};
        if (own && (entries[1].revents & POLLIN))
            own->pump();
        if ((entries[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        char buffer[wire::replySize];
        const ssize_t count = ::recv(fd, buffer, wire::replySize - reply.size(), MSG_DONTWAIT);
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (count <= 0)
            return {SendStatus::Dropped, 0};
        reply.append(buffer, static_cast<std::size_t>(count));
        if (reply.size() < wire::replySize)
            continue;
        const auto decoded = wire::decodeReply(reply);
        if (!decoded)
            return {SendStatus::Dropped, 0};
        if (decoded->status == wire::ReplyStatus::NoSuchWindow)
            return {SendStatus::NoWindow, 0};
        return {SendStatus::Delivered, decoded->result};
    }
}

} // namespace

SocketWindowSystem::SocketWindowSystem(std::filesystem::path folder)
    : directory_(std::move(folder)) {
    ::mkdir(directory_.folder().c_str(), 0700);
}

std::filesystem::path SocketWindowSystem::defaultFolder() {
    const auto runtime = runtimeFolder();
    const auto folder = runtime ? privateFolder(*runtime, "sorvan-windows") : std::nullopt;
    // Without a usable runtime folder nothing is published and no window is found.
    return folder ? *folder : std::filesystem::path("/nonexistent/sorvan-windows");
}

bool SocketWindowSystem::answers(const WindowEntry& entry) const {
    if (entry.info.processId == ::getpid())
        return MessageQueue::isLocalSocket(entry.socketName);
    return unixsocket::answers(directory_.socketPath(entry.socketName));
}

std::optional<WindowEntry> SocketWindowSystem::runningEntry(WindowHandle window) const {
    auto entry = directory_.read(window);
    if (!entry)
        return std::nullopt;
    if (!WindowDirectory::ownerRuns(*entry)) {
        // A crashed owner leaves its entries behind; they are no windows.
        directory_.remove(window);
        return std::nullopt;
    }
    return entry;
}

std::optional<WindowEntry> SocketWindowSystem::liveEntry(WindowHandle window) const {
    auto entry = runningEntry(window);
    if (!entry || !answers(*entry))
        return std::nullopt;
    return entry;
}

std::optional<WindowInfo> SocketWindowSystem::windowInfo(WindowHandle window) const {
    if (MessageQueue* own = MessageQueue::current(); own && &own->system() == this) {
        if (const Window* local = own->findWindow(window))
            return local->info();
    }
    auto entry = liveEntry(window);
    if (!entry)
        return std::nullopt;
    return entry->info;
}

std::vector<WindowHandle> SocketWindowSystem::topLevelWindows() const {
    std::vector<WindowHandle> windows;
    for (const WindowEntry& entry : directory_.readAll()) {
        if (entry.info.parent == 0 && liveEntry(entry.info.handle))
            windows.push_back(entry.info.handle);
    }
    return windows;
}

SendResult SocketWindowSystem::send(const Message& message) {
    if (message.data.size() > wire::maxDataSize)
        return {SendStatus::TooLong, 0};
    if (MessageQueue* own = MessageQueue::current(); own && &own->system() == this) {
        if (const Window* local = own->findWindow(message.target))
            return {SendStatus::Delivered, local->deliver(message)};
    }
    // The connection itself tells whether the owner still answers.
    const auto entry = runningEntry(message.target);
    if (!entry)
        return {SendStatus::NoWindow, 0};
    const auto timeout = sendTimeout();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const int fd = unixsocket::connectTo(directory_.socketPath(entry->socketName), timeout);
    if (fd < 0)
        return {SendStatus::NoWindow, 0};
    SendResult result{SendStatus::Dropped, 0};
    if (unixsocket::writeAll(fd, wire::encodeRequest(message), deadline))
        result = awaitReply(fd, deadline);
    else if (std::chrono::steady_clock::now() >= deadline)
        result.status = SendStatus::TimedOut;
    ::close(fd);
    return result;
}

SocketWindowSystem& socketWindowSystem() {
    static SocketWindowSystem system(SocketWindowSystem::defaultFolder());
    return system;
}

} // namespace platform
