#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The current user's folder for runtime files (named mutexes, published
// windows and their sockets, the installation lock): $XDG_RUNTIME_DIR, or
// when that is not set or not the user's own private folder (missing, a
// link, another user's, open to group or others) a folder of the program's
// own, /tmp/sorvan-UID, made with mode 0700 and checked the same way. None
// when no usable folder exists.
std::optional<std::filesystem::path> runtimeFolder();

// A private sub-folder (mode 0700, owner checked) of `parent`, made when
// missing; none when it cannot be made or is not the user's own.
std::optional<std::filesystem::path> privateFolder(const std::filesystem::path& parent,
                                                   const std::string& name);

} // namespace platform
