#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

// Small file-system steps that several parts share: the status of a name,
// the identity of a file, a folder's entries, renames and a folder's sync.
namespace platform {

// The status of what stands at the path, a link not followed; none when
// nothing stands there.
std::optional<struct stat> entryStatus(const std::filesystem::path& path);
// The status of the file the path leads to, links followed.
std::optional<struct stat> targetStatus(const std::filesystem::path& path);

// The two statuses are of one file (the same device and inode).
bool sameFile(const struct stat& one, const struct stat& other);

// Which file a name stood for: its device and inode; both 0 for none.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool present() const { return inode != 0; }
    friend bool operator==(const FileId&, const FileId&) = default;
};
FileId fileIdOf(const struct stat& status);
// The file or link at the path (a link not followed); none when nothing
// stands there.
FileId fileIdOf(const std::filesystem::path& path);

// The names of the entries of the open folder, "." and ".." left out (the
// descriptor stays open and is not moved); empty when it cannot be listed.
std::vector<std::string> entryNames(int folder);

// Renames `from` to `to` unless `to` exists; false when it exists or the
// rename fails.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames `from` over `to` in one step (an existing `to` is replaced).
bool renameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Forces the folder's entries (renames, new and removed names) to the disk.
bool syncFolder(const std::filesystem::path& folder);

} // namespace platform
