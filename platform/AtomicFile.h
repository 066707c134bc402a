#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// The file a save to `path` replaces: the path itself or, where it is a
// symbolic link, the file its chain of links leads to, as editors follow
// them. None where a link on the way belongs to another user and lies in a
// folder others may write (it may have been planted there to redirect the
// save), or where the links loop.
std::optional<std::filesystem::path> saveTarget(const std::filesystem::path& path);

// Replaces a file's whole content through a temporary file in the same folder
// and a rename, so that a reader sees either the old or the new content and a
// failed write leaves the old file as it was. An existing file keeps its
// permission bits; a symbolic link is followed (see saveTarget) and its
// target replaced. New files get `newFileMode` (less the umask).
bool replaceFileContent(const std::filesystem::path& path, std::string_view bytes,
                        unsigned newFileMode = 0666);

// Hands one piece of the new content to the file; false when it could not be
// written.
using ContentSink = std::function<bool(std::string_view)>;

// replaceFileContent for content made piece by piece, so that it never sits
// in memory whole: `produce` gives each piece to the sink and returns false
// when a piece could not be written or it gives up, which leaves the old file
// as it was.
bool replaceFileContent(const std::filesystem::path& path,
                        const std::function<bool(const ContentSink&)>& produce,
                        unsigned newFileMode = 0666);

// Writes a file that must not exist yet, made with `mode` (less the umask)
// from the start and never through a link. False, leaving no file, when a
// step fails. Not forced to disk: for files that live with the process.
bool writeNewFile(const std::filesystem::path& path, std::string_view bytes, unsigned mode);

} // namespace platform
