/*
 * Opens, connects, probes and writes to stream sockets named by file paths. Paths too long for a
 * socket address take a detour through an open folder descriptor, except in connectNow, which
 * works from an address prepared once and leaves long paths to connectTo. Functions that return a
 * descriptor hand its ownership to the caller and close it themselves on failure. Waiting is
 * bounded by a socket timeout in connectTo and by a deadline in writeAll.
 */
#include "UnixSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::unixsocket {

namespace {

// Runs `use` with an address for `file`, short enough for sockaddr_un.
bool withAddress(const std::filesystem::path& file,
                 const std::function<bool(const sockaddr_un&)>& use) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string direct = file.string();
    // Strictly less, so that the closing zero fits: with 108 bytes of room, 107 characters are the
    // longest direct path.
    if (direct.size() < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, direct.c_str(), direct.size() + 1);
        return use(address);
    }
    // With the folder open as 7, the path becomes /proc/self/fd/7/NAME, whatever the folder's
    // length. The descriptor must stay open until `use` returns, because the kernel resolves the
    // path during that call.
    const int folder = ::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const std::string viaFolder =
        "/proc/self/fd/" + std::to_string(folder) + "/" + file.filename().string();
    bool done = false;
    // A very long file name alone can still be too much; then `use` is not called and the result
    // is false.
    if (viaFolder.size() < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, viaFolder.c_str(), viaFolder.size() + 1);
        done = use(address);
    }
    ::close(folder);
    return done;
}

} // namespace

int listenOn(const std::filesystem::path& file) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // bind creates the socket file and fails when something already stands at that path, so a
    // leftover file has to be removed before this call.
    const bool bound = withAddress(file, [fd](const sockaddr_un& address) {
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    });
    if (!bound || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// `path` refers to the member, as the parameter has been moved from. A path that does not fit
// leaves `direct_` empty, which connectNow checks.
Address::Address(std::filesystem::path file) : file_(std::move(file)) {
    const std::string& path = file_.native();
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    direct_ = address;
}

int connectNow(const Address& address) {
    if (!address.direct()) {
        // The same code as for a full backlog, so a caller needs one test to decide on falling
        // back to connectTo.
        errno = EAGAIN;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int result = 0;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address.direct()),
                           sizeof(sockaddr_un));
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // close may change errno, and the caller needs the reason of the failed connect.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int connectTo(const std::filesystem::path& file, std::chrono::milliseconds timeout) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The send timeout also limits how long connect waits on a full backlog: 2500 ms becomes 2 s
    // and 500000 µs. A timeout of zero means no limit to the kernel. Each retry after a signal
    // starts the limit anew.
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    limit.tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    const bool connected = withAddress(file, [fd](const sockaddr_un& address) {
        int result = 0;
        do {
            result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        } while (result != 0 && errno == EINTR);
        return result == 0;
    });
    if (!connected) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The kernel recorded these credentials when the connection was set up, so the other end cannot
// choose them by what it sends.
std::optional<uid_t> peerUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials.uid;
}

bool writeAll(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline) {
    while (!bytes.empty()) {
        // MSG_DONTWAIT keeps the wait in poll below, even on the blocking sockets of connectTo;
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
        const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        // Rounded up, so that the wait never ends before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The deadline is looked at only when the socket takes nothing more, so bytes that fit at
        // once go out even after it. On false, part of the bytes may already be sent.
        if (left.count() <= 0)
            return false;
        // The result of poll is not needed: after room, an error or a timeout, the next round's
        // send or deadline check decides.
        pollfd entry{fd, POLLOUT, 0};
        ::poll(&entry, 1, static_cast<int>(left.count()));
    }
    return true;
}

} // namespace platform::unixsocket

namespace platform::unixsocket {

// The probe is a real connection closed at once, so the listener may accept one that ends without
// any data.
bool answers(const std::filesystem::path& file) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    int error = 0;
    const bool reached = withAddress(file, [fd, &error](const sockaddr_un& address) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            return true;
        error = errno;
        // EAGAIN means a listener exists but its backlog is full; a refused connection or a
        // missing file counts as no answer.
        return error == EAGAIN || error == EINPROGRESS;
    });
    ::close(fd);
    return reached;
}

} // namespace platform::unixsocket
