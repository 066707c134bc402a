#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace platform {

// The whole content of a regular file (a symbolic link is followed), read
// through one descriptor. None, with errno set, when the path names no
// regular file (a folder, a device, a FIFO: such a file is never read, and
// opening it never blocks), when it cannot be read, or when it holds more
// than `maxBytes` (EFBIG).
std::optional<std::string>
readRegularFile(const std::filesystem::path& path,
                std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

} // namespace platform
