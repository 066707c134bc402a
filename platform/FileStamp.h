#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace platform {

// What tells one version of a file from another at the same name: the file
// itself (device and inode), the time of its last write to the nanosecond and
// its size. Another file put at the name, or the file written since, gives
// another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStamp(const struct stat& status);

// The stamp of the file at the path now (a link at its end followed); none
// when nothing stands there or it cannot be told.
std::optional<FileStamp> currentFileStamp(const std::filesystem::path& path);

} // namespace platform
