#include "AtomicFile.h"

#include "BackgroundDataSync.h"
#include "FileSystem.h"
#include "SaveTemporaries.h"

#include <cerrno>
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

// A link is trusted when the current user made it or when nobody but its
// folder's owner may write the folder (the kernel's protected-links rule,
// applied whatever the system's setting).
bool trustedLink(const struct stat& link, const std::filesystem::path& folder) {
    if (link.st_uid == ::geteuid())
        return true;
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Gives the temporary file made for a new file (open as fd, named `temp`)
// the owner that ownerGivenNewFilesIn names for its folder, keeping its
// mode. The folder judged must be the one that holds the temporary: one
// moved or replaced meanwhile gives nothing away (ESTALE). False with errno.
bool giveNewFileItsOwner(int fd, const std::filesystem::path& temp) {
    const std::filesystem::path folderPath = temp.parent_path().empty() ? "." : temp.parent_path();
    // Only looked at: a folder the process may write but not list serves too.
    const Descriptor folder(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat folderStatus {};
    if (!folder.valid() || ::fstat(folder.get(), &folderStatus) != 0)
        return false;
    const std::optional<FileOwner> owner = ownerGivenNewFilesIn(folderStatus);
    if (!owner)
        return true;
    struct stat made {};
    struct stat named {};
    if (::fstat(fd, &made) != 0 ||
        ::fstatat(folder.get(), temp.filename().c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!sameFile(made, named)) {
        errno = ESTALE;
        return false;
    }
    struct stat given = made;
    given.st_uid = owner->user;
    given.st_gid = owner->group;
    return takeOwnerAndMode(fd, given, made.st_mode & 01777);
}

std::function<void(const std::filesystem::path&)>& targetCheckedHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

} // namespace

std::optional<FileOwner> ownerGivenNewFilesIn(const struct stat& folder) {
    // Only root gives a file away, and root's own folder needs nothing given.
    // A folder that others may write too (its group, all, or a user of its
    // access list, which widens the group bits) says nothing of whose the
    // files in it are: any of its writers may be the one whose they are, and
    // its owner is no better a guess than the maker. There a file stays the
    // process's own, as the system makes it.
    if (::geteuid() != 0 || folder.st_uid == 0 || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return std::nullopt;
    return FileOwner{folder.st_uid, folder.st_gid};
}

void setSaveTargetCheckedHook(std::function<void(const std::filesystem::path&)> hook) {
    targetCheckedHook() = std::move(hook);
}

std::optional<std::filesystem::path> saveTarget(const std::filesystem::path& requested) {
    constexpr int maxLinks = 40;
    std::filesystem::path path = requested;
    for (int links = 0; links < maxLinks; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
        if (!trustedLink(status, folder))
            return std::nullopt;
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = next.is_absolute() ? next : folder / next;
    }
    return std::nullopt;
}

bool canReplaceFile(const std::filesystem::path& path) {
    const std::optional<std::filesystem::path> target = saveTarget(path);
    if (!target)
        return false;
    const std::filesystem::path folder =
        target->parent_path().empty() ? "." : target->parent_path();
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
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
    const std::optional<std::filesystem::path> target = saveTarget(requested);
    if (!target) {
        errno = EACCES;
        return false;
    }
    if (targetCheckedHook())
        targetCheckedHook()(*target);
    // The file found there, never a link: the mode and owner the new file
    // takes come from this descriptor alone, not from the name again.
    struct stat existing {};
    const int found = ::open(target->c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    const bool exists = found >= 0;
    if (exists) {
        const bool known = ::fstat(found, &existing) == 0;
        ::close(found);
        if (!known)
            return false;
        if (S_ISLNK(existing.st_mode)) {
            // A link put there since the check.
            errno = EACCES;
            return false;
        }
    } else if (errno != ENOENT) {
        return false;
    }
    removeStaleTemporaries(*target);
    std::filesystem::path temp;
    const int fd = createTemporaryFor(*target, newFileMode, temp);
    if (fd < 0)
        return false;
    if (exists) {
        // As much of the file's owner and mode as the process may give; what
        // it may not give leaves the new file the process's own. New content
        // never takes set-id bits.
        (void)takeOwnerAndMode(fd, existing, existing.st_mode & 01777);
    } else if (!giveNewFileItsOwner(fd, temp)) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    fd_ = fd;
    failed_ = false;
    written_ = 0;
    flushed_ = 0;
    forced_ = 0;
    target_ = *target;
    temp_ = std::move(temp);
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
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!written || !closed || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        ::unlink(temp_.c_str());
        return false;
    }
    return true;
}

void AtomicFileWriter::discard() {
    if (fd_ < 0)
        return;
    stopForcing();
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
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
