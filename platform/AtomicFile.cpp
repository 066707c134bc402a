#include "AtomicFile.h"

#include "BackgroundDataSync.h"
#include "FileSystem.h"
#include "FolderWriters.h"
#include "ProgramFolder.h"
#include "SaveTemporaries.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file a save replaces, found through descriptors: the folder that
// holds it, opened once and judged, its name there, and its path as named.
struct FoundTarget {
    Descriptor folder;
    std::string name;
    std::filesystem::path path;
};

// The folder's path for a refusal: as the system names it, else as named.
std::filesystem::path folderName(int folder, const std::filesystem::path& named) {
    return pathOfOpen(folder).value_or(named.empty() ? std::filesystem::path(".") : named);
}

// A link of this owner is followed: the caller's own or root's, whom every
// user trusts (root follows root's only).
bool followedLinkOwner(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

// Follows `requested` to the file a save replaces, as saveTarget tells. None
// with errno set; `refusal` says why where a protection refused it.
std::optional<FoundTarget> findTarget(const std::filesystem::path& requested,
                                      std::optional<SaveRefusal>& refusal) {
    constexpr int maxLinks = 40;
    refusal.reset();
    // The folder a link lies in, which its relative text starts from.
    Descriptor base;
    std::filesystem::path path = requested;
    std::filesystem::path named = requested;
    for (int links = 0; links <= maxLinks; ++links) {
        const std::string name = path.filename().string();
        if (name.empty() || name == "." || name == "..") {
            errno = EISDIR;
            return std::nullopt;
        }
        Descriptor folder(openFolderThroughTrustedLinks(
            base.valid() ? base.get() : AT_FDCWD,
            path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path()));
        if (!folder.valid())
            return std::nullopt;
        const std::optional<FolderOwner> owner = ownerOfFolder(folder.get());
        if (!owner)
            return std::nullopt;
        if (!owner->caller && liesInProgramFolder(folder.get())) {
            refusal = SaveRefusal{SaveRefusal::Kind::ProgramFolder,
                                  folderName(folder.get(), named.parent_path()), owner->user};
            errno = EPERM;
            return std::nullopt;
        }
        struct stat entry {};
        const bool present =
            ::fstatat(folder.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
        if (!present && errno != ENOENT)
            return std::nullopt;
        // A file the caller may not write is not replaced; any other answer
        // (a busy program, a read-only file system) is left to the save.
        if (present && !S_ISLNK(entry.st_mode) &&
            ::faccessat(folder.get(), name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == EACCES) {
            refusal =
                SaveRefusal{SaveRefusal::Kind::File,
                            folderName(folder.get(), named.parent_path()) / name, entry.st_uid};
            errno = EACCES;
            return std::nullopt;
        }
        if (!present || !S_ISLNK(entry.st_mode))
            return FoundTarget{std::move(folder), name, named};
        if (!followedLinkOwner(entry.st_uid)) {
            refusal =
                SaveRefusal{SaveRefusal::Kind::Link,
                            folderName(folder.get(), named.parent_path()) / name, entry.st_uid};
            errno = EPERM;
            return std::nullopt;
        }
        const std::optional<std::string> text = linkTextAt(folder.get(), name);
        if (!text)
            return std::nullopt;
        path = *text;
        named = path.is_absolute() ? path : named.parent_path() / path;
        base = std::move(folder);
    }
    errno = ELOOP;
    return std::nullopt;
}

// This thread's last refused save: the path as named and the refusal, in
// storage without a destructor, so that a save made while the process ends,
// after the thread's objects are gone, still finds it whole. A path longer
// than the system's limit is not kept.
struct LastRefusal {
    bool kept;
    SaveRefusal::Kind kind;
    uid_t owner;
    char requested[PATH_MAX];
    char entry[PATH_MAX];
};
thread_local LastRefusal lastRefusal;

bool keepText(char (&kept)[PATH_MAX], const std::string& text) {
    if (text.size() >= PATH_MAX)
        return false;
    text.copy(kept, text.size());
    kept[text.size()] = '\0';
    return true;
}

void rememberRefusal(const std::filesystem::path& requested,
                     const std::optional<SaveRefusal>& refusal) {
    lastRefusal.kept = refusal && keepText(lastRefusal.requested, requested.native()) &&
                       keepText(lastRefusal.entry, refusal->entry.native());
    if (lastRefusal.kept) {
        lastRefusal.kind = refusal->kind;
        lastRefusal.owner = refusal->owner;
    }
}

std::function<void(const std::filesystem::path&)>& targetCheckedHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

std::function<int(const char*)>& writerFaultHook() {
    static std::function<int(const char*)> hook;
    return hook;
}

// The error a test lets the writer's step report; 0 where none.
int writerFault(const char* step) {
    return writerFaultHook() ? writerFaultHook()(step) : 0;
}

// The name of the open folder holds the file of status `file`.
bool namedAt(int folder, const std::string& name, const struct stat& file) {
    struct stat named {};
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(file, named);
}

// The temporary file open as fd is the one at its name; false with errno
// when it is not (ESTALE) or a look failed.
bool temporaryNamed(int folder, const std::string& name, int fd) {
    if (const int fault = writerFault("look at temporary")) {
        errno = fault;
        return false;
    }
    struct stat made {};
    struct stat named {};
    if (::fstat(fd, &made) != 0)
        return false;
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            errno = ESTALE;
        return false;
    }
    if (sameFile(made, named))
        return true;
    errno = ESTALE;
    return false;
}

} // namespace

void setSaveTargetCheckedHook(std::function<void(const std::filesystem::path&)> hook) {
    targetCheckedHook() = std::move(hook);
}

std::optional<SaveRefusal> lastSaveRefusal(const std::filesystem::path& path) {
    if (!lastRefusal.kept || path.native() != lastRefusal.requested)
        return std::nullopt;
    return SaveRefusal{lastRefusal.kind, lastRefusal.entry, lastRefusal.owner};
}

void setAtomicWriterFaultHook(std::function<int(const char* step)> hook) {
    writerFaultHook() = std::move(hook);
}

std::optional<std::filesystem::path> saveTarget(const std::filesystem::path& requested) {
    std::optional<SaveRefusal> refusal;
    const std::optional<FoundTarget> target = findTarget(requested, refusal);
    return target ? std::optional(target->path) : std::nullopt;
}

bool canReplaceFile(const std::filesystem::path& path) {
    std::optional<SaveRefusal> refusal;
    const std::optional<FoundTarget> target = findTarget(path, refusal);
    return target && ::faccessat(target->folder.get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

bool replaceFileContent(const std::filesystem::path& path, std::string_view bytes,
                        unsigned newFileMode) {
    return replaceFileContent(
        path, [bytes](const ContentSink& sink) { return sink(bytes); }, newFileMode);
}

bool replaceFileContent(const std::filesystem::path& requested,
                        const std::function<bool(const ContentSink&)>& produce,
                        unsigned newFileMode) {
    AtomicFileWriter writer;
    return writer.open(requested, newFileMode) &&
           produce([&writer](std::string_view bytes) { return writer.write(bytes); }) &&
           writer.commit();
}

AtomicFileWriter::AtomicFileWriter() = default;

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

bool AtomicFileWriter::open(const std::filesystem::path& requested, unsigned newFileMode) {
    discard();
    std::optional<FoundTarget> target = findTarget(requested, refusal_);
    rememberRefusal(requested, refusal_);
    if (!target)
        return false;
    if (targetCheckedHook())
        targetCheckedHook()(target->path);
    const int folder = target->folder.get();
    const char* name = target->name.c_str();
    // The file found there, never a link: the mode the new file takes comes
    // from this status alone, not from the name again.
    struct stat existing {};
    const bool exists = ::fstatat(folder, name, &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return false;
    if (exists && S_ISLNK(existing.st_mode)) {
        // A link put there since the check.
        errno = EACCES;
        return false;
    }
    removeStaleTemporariesAt(folder, target->name);
    std::filesystem::path temp;
    const int fd = createTemporaryAt(folder, target->name, newFileMode, temp);
    if (fd < 0)
        return false;
    // The temporary file must be the one at its name in the folder judged;
    // new content never takes set-id bits.
    const bool ours = temporaryNamed(folder, temp.string(), fd);
    if (!ours || (exists && ::fchmod(fd, existing.st_mode & 01777) != 0)) {
        const int error = errno;
        // A look that failed is made once more, so that no temporary stays
        // behind a failed save.
        if (ours || (error != ESTALE && temporaryNamed(folder, temp.string(), fd)))
            ::unlinkat(folder, temp.c_str(), 0);
        ::close(fd);
        errno = error;
        return false;
    }
    fd_ = fd;
    failed_ = false;
    written_ = 0;
    flushed_ = 0;
    forced_ = 0;
    folder_ = target->folder.release();
    targetName_ = target->name;
    tempName_ = temp.string();
    temp_ = pathInOpenFolder(folder_, tempName_);
    return true;
}

bool AtomicFileWriter::write(std::string_view bytes) {
    failed_ = failed_ || fd_ < 0 || !writeAll(fd_, bytes);
    if (failed_)
        return false;
    written_ += bytes.size();
    // A large file starts on its way to the disk while the rest is written, so
    // that the commit's sync waits for the last part only.
    constexpr std::uint64_t flushStep = std::uint64_t(8) << 20;
    if (written_ - flushed_ >= flushStep) {
        ::sync_file_range(fd_, off64_t(flushed_), off64_t(written_ - flushed_),
                          SYNC_FILE_RANGE_WRITE);
        flushed_ = written_;
    }
    // Forced to the disk as well: a disk with a large cache of its own would
    // otherwise take all of a slowly made file at the commit.
    constexpr std::uint64_t forceStep = std::uint64_t(64) << 20;
    if (written_ - forced_ >= forceStep) {
        if (!forcing_) {
            try {
                forcing_ = std::make_unique<BackgroundDataSync>(fd_);
            } catch (const std::system_error&) {
                // No thread to be had: the commit's sync forces all of it.
            }
        }
        if (forcing_)
            forcing_->request();
        forced_ = written_;
    }
    return true;
}

bool AtomicFileWriter::stopForcing() {
    const bool forced = !forcing_ || forcing_->finish();
    forcing_.reset();
    return forced;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0)
        return false;
    const bool forced = stopForcing();
    const bool written = !failed_ && forced && ::fsync(fd_) == 0;
    struct stat made {};
    const bool identified = ::fstat(fd_, &made) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    bool renamed = written && closed &&
                   ::renameat(folder_, tempName_.c_str(), folder_, targetName_.c_str()) == 0;
    if (const int fault = renamed ? writerFault("rename") : 0) {
        renamed = false;
        errno = fault;
    }
    const int error = errno;
    // A rename reported as failed that was made (a network file system whose
    // answer was lost) put the new file at its name: the save is made.
    if (!renamed && written && closed && identified && namedAt(folder_, targetName_, made)) {
        closeFolder();
        return true;
    }
    if (!renamed)
        ::unlinkat(folder_, tempName_.c_str(), 0);
    closeFolder();
    errno = error;
    return renamed;
}

void AtomicFileWriter::closeFolder() {
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = -1;
}

void AtomicFileWriter::discard() {
    if (fd_ < 0)
        return;
    stopForcing();
    ::close(fd_);
    fd_ = -1;
    ::unlinkat(folder_, tempName_.c_str(), 0);
    closeFolder();
}

bool writeNewFile(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes);
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

} // namespace platform
