/*
 * Does file-system work relative to open folder descriptors, so that a folder renamed meanwhile
 * does not divert a step to another place. Descriptor closes what it owns on early returns, which
 * the walks down (openFolderBelow) and up (pathByWalkingUp) rely on as they move from folder to
 * folder. Removal lists a folder, recurses into its entries and hands the emptied folder to
 * removeOpenedFolderAt, which checks its identity first. One process-wide setting, the folder that
 * names open descriptors, decides whether paths are read from there or found by walking up.
 */
#include "FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

std::optional<struct stat> entryStatus(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

std::optional<struct stat> targetStatus(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

FileId fileIdOf(const struct stat& status) {
    return {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)};
}

FileId fileIdOf(const std::filesystem::path& path) {
    const std::optional<struct stat> status = entryStatus(path);
    return status ? fileIdOf(*status) : FileId{};
}

std::vector<std::string> entryNames(int folder) {
    std::vector<std::string> names;
    // Opened afresh because fdopendir takes over the descriptor it is given and listing moves its
    // offset; a dup would share that offset with the caller's.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (entries == nullptr) {
        // closedir closes the descriptor too, so it is closed by hand only when fdopendir failed.
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(entries);
    return names;
}

std::optional<std::string> linkTextAt(int folder, const std::string& name) {
    std::string text(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    if (length < 0)
        return std::nullopt;
    // readlinkat cuts a longer text without an error, so a filled buffer counts as cut: with 4096
    // bytes, a length of 4095 is accepted and 4096 refused.
    if (std::size_t(length) >= text.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    text.resize(std::size_t(length));
    return text;
}

bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The kernel checks and renames in one step, so a file created at the new name just before is
    // not overwritten.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // Without this test, moving a holder onto itself would close the descriptor it is to keep.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

int openFolderAt(int parent, const std::string& name) {
    return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int openFolderBelow(int base, const std::string& relative, std::optional<mode_t> makeMode) {
    // A descriptor of its own for the base, so that stepping on or returning early does not close
    // the caller's.
    Descriptor folder(::openat(base, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string_view rest(relative);
    while (folder.valid() && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string name(rest.substr(0, slash));
        // "a/b" gives the name "a" and leaves "b", which then leaves nothing and ends the loop.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Leading, doubled and trailing slashes give empty names and are skipped: "/a//b/" opens
        // the same folder as "a/b", still below the base.
        if (name.empty())
            continue;
        if (name == "." || name == "..") {
            errno = EINVAL;
            return -1;
        }
        bool made = false;
        if (makeMode) {
            // Made closed to other users until the final mode is set. EEXIST is no failure: a
            // folder already there is opened and keeps its mode, since only one made here reaches
            // the fchmod.
            made = ::mkdirat(folder.get(), name.c_str(), 0700) == 0;
            if (!made && errno != EEXIST)
                return -1;
        }
        Descriptor next(openFolderAt(folder.get(), name));
        if (made && next.valid() && ::fchmod(next.get(), *makeMode) != 0)
            return -1;
        if (!next.valid()) {
            // The lookup below overwrites errno, so the open's error is kept first. A link may be
            // reported as ENOTDIR, like a plain file, so the entry itself is looked at to tell
            // them apart.
            const int error = errno;
            struct stat status {};
            errno = ::fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISLNK(status.st_mode)
                        ? ELOOP
                        : error;
            return -1;
        }
        folder = std::move(next);
    }
    return folder.release();
}

namespace {

// Where the system names this process's open descriptors; empty: the
// system's own.
std::filesystem::path& descriptorsFolderSet() {
    // One object for the setter and the readers, built on first use.
    static std::filesystem::path folder;
    return folder;
}

// The folder holds an entry that is the folder of status `child`: its name,
// found by the inode the listing gives and checked by its status (a folder
// on which another file system is mounted lists the inode beneath it, so
// every folder is then checked). None when the folder cannot be read or
// holds no such entry.
std::optional<std::string> nameOfChild(int folder, const struct stat& child) {
    // The folder may come as an O_PATH descriptor, which cannot be listed itself; this open
    // therefore needs read permission on it.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (entries == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return std::nullopt;
    }
    std::optional<std::string> found;
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // Some file systems do not tell an entry's type, so unknown ones stay candidates.
        if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
            continue;
        struct stat status {};
        if (entry->d_ino == child.st_ino &&
            ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(status, child)) {
            found = std::string(name);
            break;
        }
        folders.emplace_back(name);
    }
    ::closedir(entries);
    // Reached with nothing found when no inode in the listing led to the child, as at a mount
    // point; now each remaining folder costs one status call.
    for (std::size_t i = 0; !found && i < folders.size(); ++i) {
        struct stat status {};
        if (::fstatat(folder, folders[i].c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(status, child))
            found = folders[i];
    }
    return found;
}

// The path of the folder open as fd, found without /proc: its name in the
// folder above, up to the root, each folder reached through "..", as the
// system resolves it. None when fd is no folder or a folder on the way
// cannot be read.
std::optional<std::filesystem::path> pathByWalkingUp(int fd) {
    struct stat here {};
    if (::fstat(fd, &here) != 0 || !S_ISDIR(here.st_mode))
        return std::nullopt;
    // O_PATH needs no read permission on the folder itself; only the folders above it are listed.
    Descriptor current(::openat(fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::string> names;
    while (current.valid()) {
        Descriptor parent(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        if (!parent.valid() || ::fstat(parent.get(), &above) != 0)
            return std::nullopt;
        // The root's ".." is the root itself, which ends the walk. Names were gathered from the
        // bottom up, so "c", "b", "a" are joined in reverse to "/a/b/c"; a walk begun at the root
        // gives "/".
        if (sameFile(above, here)) {
            std::filesystem::path path("/");
            for (auto name = names.rbegin(); name != names.rend(); ++name)
                path /= *name;
            return path;
        }
        std::optional<std::string> name = nameOfChild(parent.get(), here);
        if (!name)
            return std::nullopt;
        names.push_back(std::move(*name));
        // The status moves up together with the descriptor, as the next round compares and
        // searches by it.
        here = above;
        current = std::move(parent);
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path openDescriptorsFolder() {
    return descriptorsFolderSet().empty() ? std::filesystem::path("/proc/self/fd")
                                          : descriptorsFolderSet();
}

bool openDescriptorsNamed() {
    struct stat status {};
    return ::stat(openDescriptorsFolder().c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void setOpenDescriptorsFolder(std::filesystem::path folder) {
    descriptorsFolderSet() = std::move(folder);
}

std::filesystem::path pathInOpenFolder(int folder, const std::string& name) {
    // Asked on each call, so a changed setting takes effect at once. When walking up finds no
    // path, the form with the descriptor's number is returned all the same.
    if (!openDescriptorsNamed()) {
        if (const std::optional<std::filesystem::path> path = pathByWalkingUp(folder))
            return name == "." ? *path : *path / name;
    }
    return openDescriptorsFolder() / std::to_string(folder) / name;
}

std::optional<std::filesystem::path> pathOfOpen(int fd) {
    if (!openDescriptorsNamed())
        return pathByWalkingUp(fd);
    std::error_code error;
    // The link's text is passed on as the kernel gives it, so the path of a deleted file ends in "
    // (deleted)".
    std::filesystem::path path =
        std::filesystem::read_symlink(openDescriptorsFolder() / std::to_string(fd), error);
    if (error)
        return std::nullopt;
    return path;
}

namespace {

// The answer of the step (0 where none is given), errno set to it.
bool allowed(const RemovalStep& step, const char* change) {
    // An empty std::function would throw when called, hence the test.
    const int answer = step ? step(change) : 0;
    if (answer != 0)
        errno = answer;
    return answer == 0;
}

} // namespace

bool removeEntryAt(int parent, const std::string& name, const RemovalStep& step) {
    struct stat status {};
    // A name already gone counts as removed, here and after the later calls, so two removals of
    // the same tree can run side by side.
    if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return allowed(step, "unlink") &&
               (::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT);
    const Descriptor folder(openFolderAt(parent, name));
    if (!folder.valid())
        return errno == ENOENT;
    // The names are all read before the first removal, so deleting does not disturb a listing
    // under way.
    std::vector<std::string> names = entryNames(folder.get());
    std::sort(names.begin(), names.end());
    bool ok = true;
    // The call stands before "&& ok" so that the other entries are still removed after one fails;
    // the folder itself is then left in place.
    for (const std::string& child : names)
        ok = removeEntryAt(folder.get(), child, step) && ok;
    return ok && removeOpenedFolderAt(parent, name, folder.get(), step);
}

bool removeOpenedFolderAt(int parent, const std::string& name, int opened,
                          const RemovalStep& step) {
    struct stat named {};
    struct stat open {};
    if (::fstat(opened, &open) != 0)
        return false;
    if (::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    // The contents were reached through the descriptor but rmdir goes by name, so the name must
    // still lead to that same folder.
    if (!sameFile(named, open)) {
        errno = ESTALE;
        return false;
    }
    return allowed(step, "rmdir") &&
           (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

bool writeFileAt(int folder, const std::string& name, std::string_view bytes, mode_t mode,
                 const std::function<int(const char* change)>& step) {
    const std::string prefix = name + '.' + std::to_string(::getpid()) + '-';
    std::string temporary;
    Descriptor file;
    // For "conf" and process 1234 the names run from "conf.1234-1.tmp" to "conf.1234-40.tmp", the
    // number in hexadecimal. Only a taken name moves on to the next; another error ends the
    // attempt.
    for (unsigned number = 1; !file.valid() && number <= 64; ++number) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%x", number);
        temporary = prefix + suffix + ".tmp";
        file = Descriptor(::openat(folder, temporary.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid() && errno != EEXIST)
            return false;
    }
    if (!file.valid())
        return false;
    // The file is created with 0600 and gets its mode through the descriptor, which the umask does
    // not limit.
    bool written = allowed(step, "write file") && ::fchmod(file.get(), mode) == 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t put = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write may take only part of the bytes, and the loop goes on from there. One that takes
        // none counts as failed, or the loop would not end. Empty content skips the loop and
        // leaves an empty file.
        written = put > 0;
        done += written ? std::size_t(put) : 0;
    }
    // The order matters: the data reaches the disk before the rename, so a crash does not leave
    // the name on a half-written file, and the folder's sync then makes the rename itself last.
    written = written && ::fsync(file.get()) == 0 && allowed(step, "put file in place") &&
              ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0 &&
              allowed(step, "force folder") && ::fsync(folder) == 0;
    if (!written) {
        // The clean-up may change errno, and the caller needs the first error. If the rename was
        // already done, the temporary name is gone and unlinkat finds nothing.
        const int error = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        errno = error;
    }
    return written;
}

bool sameContent(int one, int other) {
    struct stat a {};
    struct stat b {};
    if (::fstat(one, &a) != 0 || ::fstat(other, &b) != 0)
        return false;
    // One file under two descriptors needs no reading.
    if (sameFile(a, b))
        return true;
    if (a.st_size != b.st_size)
        return false;
    constexpr std::size_t Block = 1 << 16;
    std::vector<char> left(Block);
    std::vector<char> right(Block);
    for (off_t offset = 0; offset < a.st_size;) {
        const ssize_t got = ::pread(one, left.data(), Block, offset);
        // pread leaves both descriptors' offsets alone. The second read must give exactly as many
        // bytes as the first: 100000 bytes are compared as 65536 and then 34464. A failed read, or
        // a file that shrank meanwhile, gives false.
        if (got <= 0 || ::pread(other, right.data(), std::size_t(got), offset) != got ||
            std::memcmp(left.data(), right.data(), std::size_t(got)) != 0)
            return false;
        offset += got;
    }
    return true;
}

} // namespace platform
