/*
 * Names, creates and clears away the temporary files that saves write beside their targets. The
 * name carries the writer's process id: creation puts it there, temporaryWriter parses it back,
 * and the clean-up uses it to tell an abandoned file from one still being written. The format
 * built in createTemporaryAt and the one accepted by temporaryWriter must therefore stay in step.
 */
#include "SaveTemporaries.h"

#include "FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kMaxSuffixDigits = 16;
// Tries of fresh names before a save gives up: names taken by chance are
// rare, so many taken in a row mean someone fills the folder on purpose.
constexpr int kNameAttempts = 64;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLowerHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f');
}

// 48 random bits as 12 hexadecimal digits; from the clock and a counter
// where the system gives no random bytes.
std::string randomSuffix() {
    static std::atomic<std::uint64_t> fallback{0};
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != ssize_t(sizeof bits)) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        // The counter gives two calls that read the same clock value different numbers to start
        // from.
        bits = (std::uint64_t(now) + fallback++) * 0x9E3779B97F4A7C15ull;
    }
    std::string text(12, '0');
    for (char& digit : text) {
        // Takes the lowest four bits first, so bits ending in 0xa3 give a text that starts with
        // "3a".
        digit = "0123456789abcdef"[bits & 0xF];
        bits >>= 4;
    }
    return text;
}

// True when no process of that id exists any more (one of another user
// still counts as existing).
bool writerEnded(pid_t writer) {
    // Signal 0 delivers nothing and only checks the id. A process that may not be signalled fails
    // with EPERM, not ESRCH, and so counts as running.
    return ::kill(writer, 0) != 0 && errno == ESRCH;
}

} // namespace

std::optional<pid_t> temporaryWriter(std::string_view name, std::string_view target) {
    if (name.size() <= target.size() + 1 || name.substr(0, target.size()) != target ||
        name[target.size()] != '.' || !name.ends_with(kTemporaryEnd))
        return std::nullopt;
    std::string_view rest = name.substr(target.size() + 1);
    rest.remove_suffix(kTemporaryEnd.size());
    // For the target "a.txt", the name "a.txt.1234-0f3c.tmp" has left "1234-0f3c" here: writer
    // 1234, suffix 0f3c. A second dash would fall into the suffix and be refused as no hexadecimal
    // digit.
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::string_view process = rest.substr(0, dash);
    const std::string_view suffix = rest.substr(dash + 1);
    // A leading zero is refused, which also rules out id 0: kill would take that as the caller's
    // own process group.
    if (process.empty() || process.front() == '0' ||
        !std::all_of(process.begin(), process.end(), isDigit) || suffix.empty() ||
        suffix.size() > kMaxSuffixDigits || !std::all_of(suffix.begin(), suffix.end(), isLowerHex))
        return std::nullopt;
    long long id = 0;
    const auto [end, error] = std::from_chars(process.data(), process.data() + process.size(), id);
    // The wider type lets an id that is too large be seen before it is narrowed: 4294967297 is
    // refused instead of turning into process 1.
    if (error != std::errc() || end != process.data() + process.size() || id > INT_MAX)
        return std::nullopt;
    return pid_t(id);
}

int createTemporaryFor(const std::filesystem::path& target, unsigned mode,
                       std::filesystem::path& made) {
    return createTemporaryAt(AT_FDCWD, target, mode, made);
}

int createTemporaryAt(int folder, const std::filesystem::path& target, unsigned mode,
                      std::filesystem::path& made) {
    const std::string prefix = target.filename().string() + "." + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::filesystem::path name = target;
        // Only the last element changes, so the file is made in the target's own folder.
        name.replace_filename(prefix + randomSuffix() + std::string(kTemporaryEnd));
        const int fd = ::openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            made = std::move(name);
            return fd;
        }
        // Only a taken name is worth another try; an error such as a missing folder or no
        // permission would meet the next name as well.
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

void removeStaleTemporariesAt(int folder, std::string_view targetName) {
    std::vector<std::string> stale;
    for (const std::string& name : entryNames(folder)) {
        const std::optional<pid_t> writer = temporaryWriter(name, targetName);
        // An id that a new process has taken over counts as running, so that file stays until a
        // later call finds the id free.
        if (writer && writerEnded(*writer))
            stale.push_back(name);
    }
    for (const std::string& name : stale) {
        struct stat status {};
        // The entry itself is examined, not what a link points to, so a link with a matching name
        // is left in place.
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlinkat(folder, name.c_str(), 0);
    }
}

} // namespace platform
