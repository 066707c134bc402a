#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/types.h>
#include <sys/un.h>

namespace platform::unixsocket {

// Stream sockets on file paths. Paths longer than the 108 bytes a socket
// address holds are reached through the folder's descriptor
// (/proc/self/fd/N/NAME). Every descriptor is close-on-exec.

// A non-blocking listening socket bound to `file`; -1 on failure.
int listenOn(const std::filesystem::path& file);
// A blocking connection to `file`, giving up after `timeout` when the
// listener's backlog is full; -1 when nobody listens there.
int connectTo(const std::filesystem::path& file, std::chrono::milliseconds timeout);
// A socket file to connect to many times: its address is made once, when
// the path fits one.
class Address {
public:
    explicit Address(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }
    const std::optional<sockaddr_un>& direct() const { return direct_; }

private:
    std::filesystem::path file_;
    std::optional<sockaddr_un> direct_;
};
// A non-blocking connection to `address`, made without waiting; -1 when it
// cannot be made at once (errno EAGAIN: the listener's backlog is full, or the
// path is too long for an address of its own; connectTo then waits).
int connectNow(const Address& address);
// The user id of the process at the other end of a connection.
std::optional<uid_t> peerUser(int fd);
// Writes all bytes, waiting at most until `deadline`; false on failure.
bool writeAll(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline);

} // namespace platform::unixsocket

namespace platform::unixsocket {

// True unless nobody listens on `file` (no socket there, or its owner closed it
// or died). Does not wait: a listener with a full backlog answers.
bool answers(const std::filesystem::path& file);

} // namespace platform::unixsocket
