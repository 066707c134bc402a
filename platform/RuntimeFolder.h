#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

// The current user's folder for runtime files (named mutexes, published
// windows and their sockets): $XDG_RUNTIME_DIR, or when that is not set or
// not the user's own private folder (missing, a link, another user's, one
// others may change or read) a folder of the program's own, /tmp/sorvan-UID,
// made with mode 0700 and checked the same way. None when no usable folder
// exists.
std::optional<std::filesystem::path> runtimeFolder();

// Every folder that a process of the user may have taken as its runtime
// folder, whatever this process's environment says: $XDG_RUNTIME_DIR when
// set, /run/user/UID (where the user's sessions have it) and /tmp/sorvan-UID;
// of those, the ones that exist and are the user's own private folders, each
// once. Nothing is made.
std::vector<std::filesystem::path> usersRuntimeFolders();

// A private sub-folder (mode 0700, owner checked) of `parent`, made when
// missing; none when it cannot be made or is not the user's own.
std::optional<std::filesystem::path> privateFolder(const std::filesystem::path& parent,
                                                   const std::string& name);

// For tests: the folders usersRuntimeFolders looks at besides
// $XDG_RUNTIME_DIR, in place of /run/user/UID and /tmp/sorvan-UID (empty,
// the default, looks at those).
void setFixedRuntimeFoldersForTest(std::vector<std::filesystem::path> folders);

} // namespace platform
