#pragma once

#include "LargeBlock.h"

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace platform {

// A regular file open for reading; the descriptor closes with the object.
// Opening never blocks: a FIFO, a device or a socket opens at once and is
// then refused, as a folder is. The descriptor of a file that opened blocks
// as an ordinary one does, so that no read of it fails for want of waiting.
class RegularFile {
public:
    // What opening does with a symbolic link at the path's last element.
    enum class LastLink { Follow, Refuse };

    // None, with errno set, when the path names no regular file (EISDIR for a
    // folder, EINVAL for a FIFO, a device or a socket, ELOOP for a link that
    // is refused) or it cannot be opened.
    static std::optional<RegularFile> open(const std::filesystem::path& path,
                                           LastLink lastLink = LastLink::Follow);
    // The same for the entry `name` of the folder open as `folder`; a link
    // there is refused.
    static std::optional<RegularFile> openAt(int folder, const std::string& name);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    ~RegularFile();

    int descriptor() const { return fd_; }
    // The status of the file opened (size, device, inode), taken from the
    // descriptor: never that of another file put at the name since.
    const struct stat& status() const { return status_; }

private:
    RegularFile(int fd, const struct stat& status) : fd_(fd), status_(status) {}
    // Takes over the descriptor just opened (-1 with errno from the open).
    static std::optional<RegularFile> fromOpened(int fd);

    int fd_ = -1;
    struct stat status_ {};
};

// The bytes of a file at the start of a large block (LargeBlock.h).
struct FileContent {
    LargeArray<char> block;
    std::size_t size = 0;

    std::string_view view() const { return {block.get(), size}; }
};

// The whole content of the open file, read from its start. None with errno
// EFBIG when it holds more than `maxBytes`: the size the file had when it was
// opened decides at once, and what is read holds to the bound too, so that a
// file that grows meanwhile, or one of the system's that gives more than its
// size tells (those of /proc), is read no further than one 64 KiB piece past
// the bound, which is not kept. None with EIO when the file ends before the
// size it had when it was opened (another program truncated it meanwhile:
// what was read is no whole content), and with the read's errno when a read
// fails. A large file's bytes are read on several threads at once.
std::optional<FileContent>
readBounded(const RegularFile& file,
            std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// RegularFile::open and readBounded in one; none, with errno set, when either
// fails.
std::optional<FileContent>
readRegularFileContent(const std::filesystem::path& path,
                       std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The same content as a string.
std::optional<std::string>
readRegularFile(const std::filesystem::path& path,
                std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

} // namespace platform
