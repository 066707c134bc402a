#include "RegularFile.h"

#include "UsableCpus.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// A large file's front is read in pieces of this size on several threads:
// the system clears each page its bytes go to at the first write, which then
// runs on every CPU the process has at once.
constexpr std::size_t parallelReadPiece = std::size_t(8) << 20;

// Up to `bytes` bytes from `from` on into `to`: how many the reads gave
// before the file ended, or -1 with errno set.
ssize_t readPiece(int fd, char* to, std::size_t from, std::size_t bytes) {
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t got = ::pread(fd, to + done, bytes - done, off_t(from + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    return ssize_t(done);
}

// Up to `bytes` bytes from the start of the file into `to`: how many a read
// of them from the start gives (those up to the first that no read reached),
// or -1 with errno set.
ssize_t readFront(int fd, char* to, std::size_t bytes) {
    const std::size_t pieces = (bytes + parallelReadPiece - 1) / parallelReadPiece;
    const std::size_t threads = std::min<std::size_t>(usableCpuCount(), pieces);
    if (threads <= 1)
        return readPiece(fd, to, 0, bytes);
    std::vector<ssize_t> got(pieces, 0);
    std::vector<int> errors(pieces, 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < pieces; k = next++) {
            const std::size_t from = k * parallelReadPiece;
            got[k] = readPiece(fd, to + from, from, std::min(parallelReadPiece, bytes - from));
            errors[k] = got[k] < 0 ? errno : 0;
        }
    };
    std::vector<std::thread> pool;
    try {
        for (std::size_t t = 1; t < threads; ++t)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those started read every piece.
    }
    work();
    for (std::thread& thread : pool)
        thread.join();
    ssize_t count = 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        if (got[k] < 0) {
            errno = errors[k];
            return -1;
        }
        count += got[k];
        if (std::size_t(got[k]) < std::min(parallelReadPiece, bytes - k * parallelReadPiece))
            break;
    }
    return count;
}

// Reads the file from its start into the storage that `grow(capacity, kept)`
// hands out: room for `capacity` bytes that holds the `kept` bytes read
// before. The count of bytes read, or none with errno set.
template <typename Grow>
std::optional<std::size_t> readInto(const RegularFile& file, std::size_t maxBytes,
                                    const Grow& grow) {
    const int fd = file.descriptor();
    const auto size = static_cast<unsigned long long>(std::max<off_t>(file.status().st_size, 0));
    if (size > maxBytes) {
        errno = EFBIG;
        return std::nullopt;
    }
    std::size_t capacity = std::size_t(size);
    char* to = grow(capacity, 0);
    const ssize_t front = capacity > 0 ? readFront(fd, to, capacity) : 0;
    if (front < 0)
        return std::nullopt;
    std::size_t count = std::size_t(front);
    if (count < capacity) {
        // Truncated by another program since it was opened: never taken for
        // the whole content.
        errno = EIO;
        return std::nullopt;
    }
    // Whatever the file gives beyond the size it had, a piece at a time: the
    // piece that passes the bound ends the reading, unkept. (A piece of its
    // own size, not the one byte past the bound: files of the system's such
    // as /proc/self/pagemap are read in whole records only.)
    char piece[65536];
    for (;;) {
        const std::size_t left = maxBytes - count;
        const ssize_t got = ::pread(fd, piece, sizeof piece, off_t(count));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return count;
        if (std::size_t(got) > left) {
            errno = EFBIG;
            return std::nullopt;
        }
        if (std::size_t(got) > capacity - count) {
            capacity = std::min(maxBytes, std::max(count + std::size_t(got),
                                                   capacity + std::max(capacity, sizeof piece)));
            to = grow(capacity, count);
        }
        std::memcpy(to + count, piece, std::size_t(got));
        count += std::size_t(got);
    }
}

// Closes the descriptor, keeping errno.
void closeKeepingErrno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// Not blocking: a FIFO opens at once and is then refused as no file.
constexpr int RegularFileOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

} // namespace

std::optional<RegularFile> RegularFile::open(const std::filesystem::path& path, LastLink lastLink) {
    return fromOpened(::open(path.c_str(), RegularFileOpenFlags |
                                               (lastLink == LastLink::Refuse ? O_NOFOLLOW : 0)));
}

std::optional<RegularFile> RegularFile::openAt(int folder, const std::string& name) {
    return fromOpened(::openat(folder, name.c_str(), RegularFileOpenFlags | O_NOFOLLOW));
}

std::optional<RegularFile> RegularFile::fromOpened(int fd) {
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        closeKeepingErrno(fd);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return std::nullopt;
    }
    // A regular file's reads wait again: file systems that honour the flag
    // (some network and user-space ones) would fail a read with EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        closeKeepingErrno(fd);
        return std::nullopt;
    }
    return RegularFile(fd, status);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), status_(other.status_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            closeKeepingErrno(fd_);
        fd_ = std::exchange(other.fd_, -1);
        status_ = other.status_;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0)
        closeKeepingErrno(fd_);
}

std::optional<FileContent> readBounded(const RegularFile& file, std::size_t maxBytes) {
    FileContent content;
    const std::optional<std::size_t> count =
        readInto(file, maxBytes, [&content](std::size_t capacity, std::size_t kept) {
            LargeArray<char> block = allocateLargeArray<char>(capacity);
            if (kept > 0)
                std::memcpy(block.get(), content.block.get(), kept);
            content.block = std::move(block);
            return content.block.get();
        });
    if (!count)
        return std::nullopt;
    content.size = *count;
    return content;
}

std::optional<FileContent> readRegularFileContent(const std::filesystem::path& path,
                                                  std::size_t maxBytes) {
    const std::optional<RegularFile> file = RegularFile::open(path);
    if (!file)
        return std::nullopt;
    return readBounded(*file, maxBytes);
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path,
                                           std::size_t maxBytes) {
    const std::optional<RegularFile> file = RegularFile::open(path);
    if (!file)
        return std::nullopt;
    std::string bytes;
    const std::optional<std::size_t> count =
        readInto(*file, maxBytes, [&bytes](std::size_t capacity, std::size_t) {
            bytes.resize(capacity);
            return bytes.data();
        });
    if (!count)
        return std::nullopt;
    bytes.resize(*count);
    return bytes;
}

} // namespace platform
