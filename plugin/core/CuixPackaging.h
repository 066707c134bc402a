// Zip packaging of files: an empty archive, files added to an archive at its
// root, the items of a folder or archive copied into another. Every archive
// is rewritten through a temporary file and a rename.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvan::plugin {

// The largest file a package is made from or holds.
constexpr std::size_t kMaxPackageFileBytes = std::size_t(64) << 20;

// The whole content of a regular file; none when it cannot be read, is no
// regular file (a device or a FIFO is never read) or holds more than
// kMaxPackageFileBytes.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Creates or replaces the file with the 22 bytes of an archive without
// entries; nothing when it cannot be written.
void CreateEmptyZip(std::u16string_view path);
// Adds every existing file of the list to the archive under its file name,
// replacing an entry of that name; makes the archive first when there is
// none. An empty list, or an archive that cannot be read, changes nothing.
void AddFilesToZip(const std::vector<std::u16string>& paths, std::u16string_view zipPath);
// The archive replaced by one that holds the file alone (none when the file
// does not exist).
void ZipSingleFile(std::u16string_view path, std::u16string_view zipPath);
// Copies the items of the source into the target, each a folder or an
// archive: the files of a folder (not its subfolders) or the file entries of
// an archive. Into a folder only entries whose names stay inside it are
// written. Nothing when either cannot be read.
void CopyPackageItems(std::u16string_view sourcePath, std::u16string_view targetPath);

} // namespace sorvan::plugin
