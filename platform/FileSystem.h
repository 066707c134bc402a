#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// The text of the symbolic link `name` of the open folder `folder`; none
// with errno set when it cannot be read.
std::optional<std::string> linkTextAt(int folder, const std::string& name);

// Renames `from` to `to` unless `to` exists; false when it exists or the
// rename fails.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// An open descriptor, closed when its holder goes; -1 holds none.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // The descriptor, which the holder no longer closes.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Opens the folder `name` of the open folder `parent` for listing, never
// through a link (O_NOFOLLOW | O_DIRECTORY); -1 with errno set when no
// folder stands at the name.
int openFolderAt(int parent, const std::string& name);

// Opens the folder at the relative path `relative` ("a/b"; empty: `base`
// itself) below the open folder `base` one element at a time, each never
// through a link (openFolderAt); with `makeMode`, a missing element is made
// first and given exactly that mode once opened, whatever the umask or a
// default access list of its parent would give it (the list's named entries
// are then limited by the mode's group bits). -1 with errno set when it
// cannot: ELOOP when a link stands on the way, EINVAL for a "." or ".."
// element.
int openFolderBelow(int base, const std::string& relative,
                    std::optional<mode_t> makeMode = std::nullopt);

// A path that names the entry `name` of the open folder through its
// descriptor ("/proc/self/fd/N/NAME"), for code that takes paths: it reaches
// the folder opened, whatever its name holds meanwhile, as long as the
// descriptor stays open. On a system without /proc it is the folder's path
// as pathOfOpen finds it, resolved again by whoever uses it.
std::filesystem::path pathInOpenFolder(int folder, const std::string& name);

// The path the system gives the file or folder open as fd now; none when it
// cannot say. Without /proc, a folder's path is found by walking up through
// ".." and finding each folder's name in the one above by its device and
// inode (none where a folder on the way cannot be read); a file's is none.
std::optional<std::filesystem::path> pathOfOpen(int fd);

// The folder through which the system names this process's open
// descriptors ("/proc/self/fd"), and whether it is there to use.
std::filesystem::path openDescriptorsFolder();
bool openDescriptorsNamed();
// Where tests stand for a system without /proc (a folder that does not
// exist); empty: the system's.
void setOpenDescriptorsFolder(std::filesystem::path folder);

// Writes `bytes` as the file `name` of the open folder, whole or not at all:
// into a new file of a temporary name of its own ("NAME.PID-N.tmp", made
// with exactly `mode`, never through a link), forced to the disk, renamed
// over the name, and the folder synced. `step` is asked before the write
// ("write file"), the rename ("put file in place") and the folder's sync
// ("force folder"), as the removals below ask theirs. A temporary file it
// made is removed when anything fails; a file renamed over the name stays
// there, though its folder could not be synced.
bool writeFileAt(int folder, const std::string& name, std::string_view bytes, mode_t mode,
                 const std::function<int(const char* change)>& step = {});

// Asked before each removal of the functions below with "unlink" (a file or
// link) or "rmdir" (an emptied folder): 0 makes it; anything else is the
// error it fails with, unmade. Empty: every removal is made.
using RemovalStep = std::function<int(const char* change)>;

// Removes the entry `name` of the open folder `parent`, whatever it is: a
// file or a link is unlinked (a link never followed), a folder is opened
// without following a link, emptied through its descriptor (its entries in
// the order of their names) and removed. True when nothing stands at the
// name any more.
bool removeEntryAt(int parent, const std::string& name, const RemovalStep& step = {});

// The two open files are one file or hold the same bytes.
bool sameContent(int one, int other);

// Removes the folder `name` of the open folder `parent`, which must be empty,
// only while that name still holds the folder open at `opened` (the same
// device and inode): a folder renamed or linked in its place meanwhile stays.
bool removeOpenedFolderAt(int parent, const std::string& name, int opened,
                          const RemovalStep& step = {});

} // namespace platform
