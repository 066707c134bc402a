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
    char reply[wire::replySize];
    std::size_t received = 0;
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
        const ssize_t count =
            ::recv(fd, reply + received, wire::replySize - received, MSG_DONTWAIT);
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (count <= 0)
            return {SendStatus::Dropped, 0};
        received += static_cast<std::size_t>(count);
        if (received < wire::replySize)
            continue;
        const auto decoded = wire::decodeReply(std::string_view(reply, wire::replySize));
        if (!decoded)
            return {SendStatus::Dropped, 0};
        if (decoded->status == wire::ReplyStatus::NoSuchWindow)
            return {SendStatus::NoWindow, 0};
        return {SendStatus::Delivered, decoded->result};
    }
}

// Windows sent to whose sockets are remembered; more start the cache afresh.
constexpr std::size_t maxCachedSockets = 1024;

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

std::shared_ptr<const unixsocket::Address> SocketWindowSystem::cachedSocket(WindowHandle window) {
    const std::lock_guard lock(socketsMutex_);
    const auto found = sockets_.find(window);
    if (found == sockets_.end())
        return nullptr;
    return found->second;
}

void SocketWindowSystem::cacheSocket(WindowHandle window, std::filesystem::path socket) {
    auto address = std::make_shared<const unixsocket::Address>(std::move(socket));
    const std::lock_guard lock(socketsMutex_);
    if (sockets_.size() >= maxCachedSockets)
        sockets_.clear();
    sockets_.insert_or_assign(window, std::move(address));
}

void SocketWindowSystem::forgetSocket(WindowHandle window) {
    const std::lock_guard lock(socketsMutex_);
    sockets_.erase(window);
}

int SocketWindowSystem::connectToOwner(WindowHandle window, std::chrono::milliseconds timeout,
                                       bool& throughCache) {
    // A socket that answers proves its owner still runs: the directory is
    // read only when it does not.
    throughCache = false;
    if (const auto socket = cachedSocket(window)) {
        const auto start = std::chrono::steady_clock::now();
        // Mostly the listener takes the connection at once; only a full
        // backlog (or a path too long for an address) needs the wait.
        int fd = unixsocket::connectNow(*socket);
        if (fd < 0 && errno == EAGAIN)
            fd = unixsocket::connectTo(socket->file(), timeout);
        if (fd >= 0) {
            throughCache = true;
            return fd;
        }
        forgetSocket(window);
        // A listener whose backlog stayed full for the whole timeout still
        // runs; waiting for it once is enough.
        if (timeout.count() > 0 && std::chrono::steady_clock::now() - start >= timeout)
            return -1;
    }
    const auto entry = runningEntry(window);
    if (!entry)
        return -1;
    auto socket = directory_.socketPath(entry->socketName);
    const int fd = unixsocket::connectTo(socket, timeout);
    if (fd >= 0)
        cacheSocket(window, std::move(socket));
    return fd;
}

SendResult SocketWindowSystem::send(const Message& message) {
    if (message.data.size() > wire::maxDataSize)
        return {SendStatus::TooLong, 0};
    if (MessageQueue* own = MessageQueue::current(); own && &own->system() == this) {
        if (const Window* local = own->findWindow(message.target))
            return {SendStatus::Delivered, local->deliver(message)};
    }
    const auto timeout = sendTimeout();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string request = wire::encodeRequest(message);
    for (;;) {
        bool throughCache = false;
        const int fd = connectToOwner(message.target, timeout, throughCache);
        if (fd < 0)
            return {SendStatus::NoWindow, 0};
        SendResult result{SendStatus::Dropped, 0};
        if (unixsocket::writeAll(fd, request, deadline))
            result = awaitReply(fd, deadline);
        else if (std::chrono::steady_clock::now() >= deadline)
            result.status = SendStatus::TimedOut;
        ::close(fd);
        if (result.status != SendStatus::NoWindow || !throughCache)
            return result;
        // The owner no longer has the window; its handle may name another
        // window now. Nothing was delivered: the directory tells.
        forgetSocket(message.target);
    }
}

SocketWindowSystem& socketWindowSystem() {
    static SocketWindowSystem system(SocketWindowSystem::defaultFolder());
    return system;
}

} // namespace platform
