#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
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
// The same with `target` relative to the open folder `folder`, where the
// temporary file is made whatever the folder's name holds meanwhile.
int createTemporaryAt(int folder, const std::filesystem::path& target, unsigned mode,
                      std::filesystem::path& made);

// Removes the temporary files of the file named `targetName` in the open
// folder `folder` that writers killed in mid-save left: only regular files
// of this user whose writing process has ended (the descriptor stays open
// and is not moved).
void removeStaleTemporariesAt(int folder, std::string_view targetName);

} // namespace platform
