/*
 * Makes stat results comparable as one value, the time of the last write folded into a single
 * count: 2 s and 5 ns become 2'000'000'005 ns.
 */
#include "FileStamp.h"

namespace platform {

FileStamp fileStamp(const struct stat& status) {
    constexpr std::int64_t nsPerSecond = 1'000'000'000;
    return {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino),
            std::int64_t(status.st_mtim.tv_sec) * nsPerSecond + status.st_mtim.tv_nsec,
            std::int64_t(status.st_size)};
}

std::optional<FileStamp> currentFileStamp(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return fileStamp(status);
}

} // namespace platform
