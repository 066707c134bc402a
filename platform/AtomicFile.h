#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Replaces a file's whole content through a temporary file in the same folder
// and a rename, so that a reader sees either the old or the new content and a
// failed write leaves the old file as it was. An existing file keeps its
// permission bits; a symbolic link is followed and its target replaced.
// New files get `newFileMode` (less the umask).
bool replaceFileContent(const std::filesystem::path& path, std::string_view bytes,
                        unsigned newFileMode = 0666);

} // namespace platform
