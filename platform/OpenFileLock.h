#pragma once

#include <filesystem>

namespace platform {

// Sets an open-file-description lock of `type` (F_RDLCK, F_WRLCK, F_UNLCK)
// on the whole file open as fd, without waiting; false when another holder's
// lock is in the way.
bool setWholeFileLock(int fd, short type);

// The name `path` (a link not followed) still names the file open as fd: it
// was neither removed nor replaced since it was opened.
bool namesOpenFile(int fd, const std::filesystem::path& path);

} // namespace platform
