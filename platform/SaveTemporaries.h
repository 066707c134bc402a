#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// The temporary files of the atomic writer (AtomicFile.h): beside the file a
// save replaces, named after it, the writing process and a random suffix,
// "NAME.PID-SUFFIX.tmp" (SUFFIX: 1 to 16 lower-case hexadecimal digits).

// The writing process of a temporary file of the file named `target`; none
// when `name` is no such temporary file.
std::optional<pid_t> temporaryWriter(std::string_view name, std::string_view target);

// Creates a new temporary file for `target` with `mode` (less the umask),
// never through a link and never over an existing file, trying fresh random
// names while a name is taken. The open descriptor, and the name in `made`;
// -1 with errno set when none could be made.
int createTemporaryFor(const std::filesystem::path& target, unsigned mode,
                       std::filesystem::path& made);

// Gives the temporary file open at `fd` the owner and group of `replaced`, the
// file it stands in for, and then the permission bits `mode` (a change of
// owner clears the set-id bits). Only a privileged process may give a file to
// another user: where that is refused (EPERM), the user cannot be mapped
// (EINVAL) or the file system keeps no owners (ENOSYS, EOPNOTSUPP) the file
// stays the process's own. False, with errno set, when the mode or the owner
// could not be set for any other cause.
bool takeOwnerAndMode(int fd, const struct stat& replaced, mode_t mode);

// Removes the temporary files of `target` that writers killed in mid-save
// left: only regular files of this user whose writing process has ended.
void removeStaleTemporaries(const std::filesystem::path& target);
// The same for the file named `targetName` in the open folder `folder` (the
// descriptor stays open and is not moved).
void removeStaleTemporariesAt(int folder, std::string_view targetName);

} // namespace platform
