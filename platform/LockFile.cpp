#include "LockFile.h"

#include "FileSystem.h"
#include "FolderWriters.h"
#include "OpenFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace platform {

namespace {

constexpr int maxAttempts = 8;
constexpr mode_t makingMode = 0600;
constexpr int openFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
// The random part of a temporary name beside the lock file.
constexpr std::size_t temporarySuffixLength = 6;

LockFileSeam* lockSeam = nullptr;

// The name `name` of the open folder holds the file open as fd.
bool nameHolds(int folder, const std::string& name, int fd) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 &&
           ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(opened, named);
}

std::string kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return "a file";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

std::string describe(const struct stat& status) {
    return kindOf(status.st_mode) + " of " + userDescription(status.st_uid);
}

LockFileTaking refused(std::string entry) {
    LockFileTaking taking;
    taking.state = LockFileState::Refused;
    taking.entry = std::move(entry);
    return taking;
}

LockFileTaking failed(int error) {
    LockFileTaking taking;
    taking.state = LockFileState::Failed;
    taking.error = error;
    return taking;
}

LockFileTaking state(LockFileState value) {
    LockFileTaking taking;
    taking.state = value;
    return taking;
}

LockFileTaking taken(Descriptor fd) {
    LockFileTaking taking;
    taking.state = LockFileState::Taken;
    taking.held = std::make_unique<HeldLockFile>(fd.release());
    return taking;
}

// A lock file of status `status` that another holder has. Only a holder of
// a file the user trusts, or of one of the user's that no one else may
// open (a process of the user's replacing it), is waited for; a file that
// others may have opened holds the user back from nothing, and stays: it is
// in use.
LockFileTaking heldBy(const struct stat& status, bool trusted) {
    if (trusted || (status.st_uid == ::geteuid() && (status.st_mode & 077) == 0))
        return state(LockFileState::Held);
    LockFileTaking taking = refused(describe(status));
    taking.inUse = true;
    return taking;
}

// The user whose every lock file of the rule is.
uid_t ownerOf(const LockFileRule& rule) {
    return rule.owner.value_or(::geteuid());
}

// The caller, in a folder of `owner`'s, makes and replaces the rule's lock
// files there.
bool mayPlace(const FolderOwner& owner, const LockFileRule& rule) {
    return owner.caller && ownerOf(rule) == ::geteuid();
}

// Only the owner of the folder makes or replaces a lock file in it, root
// included, and only where the rule's lock files are that user's: any other
// process treats the folder as one it may only read. The refusal names the
// user who may (the folder's owner, or the rule's where the caller owns the
// folder); none when the caller may.
std::optional<LockFileTaking> placingRefused(int folder, const LockFileRule& rule) {
    const std::optional<FolderOwner> owner = ownerOfFolder(folder);
    if (!owner)
        return failed(errno);
    if (mayPlace(*owner, rule))
        return std::nullopt;
    LockFileTaking taking;
    taking.state = LockFileState::NotOwner;
    taking.error = EPERM;
    taking.entry = userDescription(!owner->caller ? owner->user : ownerOf(rule));
    return taking;
}

// Gives a file made anew its final mode and the lock, then lets the test
// look before it is named. False with errno.
bool prepareMade(int fd, int folder, const std::string& name, short type,
                 const LockFileRule& rule) {
    struct stat made {};
    if (::fstat(fd, &made) != 0 || ::fchmod(fd, rule.mode(made.st_gid)) != 0)
        return false;
    const WholeFileLock lock = lockWholeFile(fd, type);
    if (lock != WholeFileLock::Taken) {
        // Nobody else can hold a file that has no name yet.
        if (lock == WholeFileLock::Held)
            errno = EAGAIN;
        return false;
    }
    if (lockSeam != nullptr)
        lockSeam->made(folder, name);
    return true;
}

// Errors by which a file system says it cannot do a step at all.
bool unsupportedHere(int error) {
    return error == EOPNOTSUPP || error == EINVAL || error == EISDIR || error == EPERM ||
           error == ENOSYS;
}

// A name beside the lock file that nothing stands at, made as a file of the
// caller's; -1 with errno.
int makeTemporary(int folder, const std::string& name, std::string* temporary) {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[temporarySuffixLength];
        if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
            return -1;
        *temporary = name + '.';
        for (const unsigned char byte : random)
            *temporary += letters[byte % (sizeof letters - 1)];
        const int fd =
            ::openat(folder, temporary->c_str(), openFlags | O_CREAT | O_EXCL, makingMode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary names beside the lock file that a process killed
// while making one left: the caller's empty files with no other name that
// nobody holds (a maker holds its temporary until it is named), each locked
// and checked to still stand at its name first.
void removeLeftTemporaries(int folder, const std::string& name) {
    const std::string prefix = name + '.';
    for (const std::string& entry : entryNames(folder)) {
        if (entry.size() != prefix.size() + temporarySuffixLength || entry.rfind(prefix, 0) != 0)
            continue;
        const Descriptor fd(::openat(folder, entry.c_str(), openFlags));
        struct stat status {};
        if (fd.valid() && ::fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && status.st_nlink == 1 && status.st_size == 0 &&
            lockWholeFile(fd.get(), F_WRLCK) == WholeFileLock::Taken &&
            nameHolds(folder, entry, fd.get()))
            ::unlinkat(folder, entry.c_str(), 0);
    }
}

// Removes the temporary this process made and still holds.
void removeOwnTemporary(int folder, const std::string& temporary, int fd) {
    if (nameHolds(folder, temporary, fd))
        ::unlinkat(folder, temporary.c_str(), 0);
}

// A file made unnamed in the folder, linked into place through /proc.
Descriptor makeUnnamedThenLink(int folder, const std::string& name, short type,
                               const LockFileRule& rule) {
    // Without /proc an unnamed file cannot be given a name: the next way.
    if (!openDescriptorsNamed()) {
        errno = EOPNOTSUPP;
        return Descriptor();
    }
    Descriptor fd(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, makingMode));
    if (!fd.valid() || !prepareMade(fd.get(), folder, name, type, rule))
        return Descriptor();
    const std::string self = (openDescriptorsFolder() / std::to_string(fd.get())).string();
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return Descriptor();
    return fd;
}

// A file made under a temporary name, then renamed to `name`: over what
// stands there with `replace`, else only where nothing does (a hard link and
// the temporary's removal where the file system cannot rename so).
Descriptor makeNamedThenRename(int folder, const std::string& name, short type,
                               const LockFileRule& rule, bool replace) {
    removeLeftTemporaries(folder, name);
    std::string temporary;
    Descriptor fd(makeTemporary(folder, name, &temporary));
    if (!fd.valid())
        return Descriptor();
    if (!prepareMade(fd.get(), folder, name, type, rule)) {
        const int error = errno;
        removeOwnTemporary(folder, temporary, fd.get());
        errno = error;
        return Descriptor();
    }
    bool placed = ::renameat2(folder, temporary.c_str(), folder, name.c_str(),
                              replace ? 0 : RENAME_NOREPLACE) == 0;
    if (!placed && !replace && unsupportedHere(errno))
        placed = ::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) == 0;
    const int error = errno;
    removeOwnTemporary(folder, temporary, fd.get());
    if (placed)
        return fd;
    errno = error;
    return Descriptor();
}

// A file made in place, where the file system offers no other way: its
// mode is narrower than the final one until it is given that.
Descriptor makeInPlace(int folder, const std::string& name, short type, const LockFileRule& rule) {
    Descriptor fd(::openat(folder, name.c_str(), openFlags | O_CREAT | O_EXCL, makingMode));
    if (fd.valid() && !prepareMade(fd.get(), folder, name, type, rule))
        return Descriptor();
    return fd;
}

// Makes the lock file at the free name, locked and whole (of its final
// mode) before it stands there: each way in turn, while the file system
// does not offer it. EEXIST when something took the name meanwhile.
Descriptor makeLockFileAt(int folder, const std::string& name, short type,
                          const LockFileRule& rule) {
    const int waysLeftOut = lockSeam != nullptr ? lockSeam->waysLeftOut() : 0;
    if (waysLeftOut < 1) {
        Descriptor fd = makeUnnamedThenLink(folder, name, type, rule);
        if (fd.valid() || !unsupportedHere(errno))
            return fd;
    }
    if (waysLeftOut < 2) {
        Descriptor fd = makeNamedThenRename(folder, name, type, rule, false);
        if (fd.valid() || !unsupportedHere(errno))
            return fd;
    }
    return makeInPlace(folder, name, type, rule);
}

// The lock file `fd` was put at the name: it holds it still, or the taking
// starts again.
bool stillPlaced(int folder, const std::string& name, int fd) {
    if (lockSeam != nullptr)
        lockSeam->placed(folder, name);
    return nameHolds(folder, name, fd);
}

// Errors of opening the name by which something that is no lock file of
// the user's stands there.
bool blocksTheName(int error) {
    return error == ELOOP || error == EISDIR || error == ENXIO || error == EACCES ||
           error == EPERM || error == ETXTBSY || error == ENODEV;
}

// The name beside the lock file `name` whose lock every replacement of it
// holds.
std::string replacingName(const std::string& name) {
    return name + ".replacing";
}

// A file that may serve as the replacing lock: the caller's regular file
// with no other name that nobody else may open.
bool fitForReplacingLock(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1 &&
           (status.st_mode & 077) == 0;
}

// Removes the entry `name` of the folder, of status `status`, while the
// name still holds what was judged: a folder only when empty.
void removeEntryJudged(int folder, const std::string& name, const struct stat& status) {
    struct stat now {};
    if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, status))
        ::unlinkat(folder, name.c_str(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0);
}

// Clears what stands at "NAME.replacing" and is no replacing lock held by
// anyone (another user's entry, anything but a file fit for the lock, one
// left by a killed replacement) in the caller's own folder, where the
// folder's owner may remove it, and takes the replacing lock in its place:
// a fresh lock file, locked under a name of its own, is exchanged with the
// name in one step, so that the name never stands free for another process
// to make one of its own. What the exchange brought out is then judged
// under that private name, where no process of the caller's uses it: it is
// removed, unless it is a lock file of the caller's that someone holds,
// which is exchanged back (nobody else could take the name meanwhile: the
// fresh file stood there, held) and waited for. The replacing lock, Held,
// or none where the file system cannot exchange names.
std::optional<std::variant<Descriptor, LockFileTaking>> clearReplacing(int folder,
                                                                       const std::string& name) {
    const std::string replacing = replacingName(name);
    removeLeftTemporaries(folder, replacing);
    std::string aside;
    Descriptor fresh(makeTemporary(folder, replacing, &aside));
    if (!fresh.valid() || ::fchmod(fresh.get(), makingMode) != 0 ||
        lockWholeFile(fresh.get(), F_WRLCK) != WholeFileLock::Taken) {
        if (fresh.valid())
            removeOwnTemporary(folder, aside, fresh.get());
        return std::nullopt;
    }
    if (lockSeam != nullptr)
        lockSeam->made(folder, replacing);
    if (::renameat2(folder, aside.c_str(), folder, replacing.c_str(), RENAME_EXCHANGE) != 0) {
        removeOwnTemporary(folder, aside, fresh.get());
        return std::nullopt;
    }
    struct stat out {};
    if (::fstatat(folder, aside.c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0) {
        const Descriptor outFd(fitForReplacingLock(out) ? ::openat(folder, aside.c_str(), openFlags)
                                                        : -1);
        struct stat opened {};
        const bool held = outFd.valid() && ::fstat(outFd.get(), &opened) == 0 &&
                          sameFile(opened, out) &&
                          lockWholeFile(outFd.get(), F_WRLCK) == WholeFileLock::Held;
        if (held) {
            ::renameat2(folder, aside.c_str(), folder, replacing.c_str(), RENAME_EXCHANGE);
            removeOwnTemporary(folder, aside, fresh.get());
            return state(LockFileState::Held);
        }
        removeEntryJudged(folder, aside, out);
    }
    if (!nameHolds(folder, replacing, fresh.get()))
        return state(LockFileState::Held);
    return fresh;
}

// Takes the lock that every replacement of the lock file `name` holds: a
// write lock on "NAME.replacing", a file of the caller's (the folder's
// owner, the only user who replaces) that nobody else may open, made where
// missing and removed by the replacement that made or found it. A write
// lock needs the file open for writing, so no other user can take it and
// keep the owner from its lock file; anything else at that name (another
// user's entry, what a killed replacement left) is cleared (clearReplacing),
// and is a refusal that names it only where it cannot be. A file its holder
// removed between the open and the look at it is a lock to take again.
// Held while another replacement holds it.
std::variant<Descriptor, LockFileTaking> takeReplacingLock(int folder, const std::string& name) {
    const std::string replacing = replacingName(name);
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        Descriptor fd(::openat(folder, replacing.c_str(), openFlags));
        if (!fd.valid() && errno == ENOENT) {
            fd = Descriptor(
                ::openat(folder, replacing.c_str(), openFlags | O_CREAT | O_EXCL, makingMode));
            if (!fd.valid() && errno == EEXIST)
                continue;
            if (!fd.valid() || ::fchmod(fd.get(), makingMode) != 0)
                return failed(errno);
        }
        if (fd.valid() && lockSeam != nullptr)
            lockSeam->opened(folder, replacing);
        struct stat status {};
        if (!fd.valid()) {
            if (!blocksTheName(errno))
                return failed(errno);
            if (::fstatat(folder, replacing.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
        } else if (::fstat(fd.get(), &status) != 0) {
            return failed(errno);
        }
        // Removed by its holder since it was opened: taken again.
        if (fd.valid() && S_ISREG(status.st_mode) && status.st_nlink == 0)
            continue;
        if (!fd.valid() || !fitForReplacingLock(status)) {
            fd = Descriptor();
            if (std::optional<std::variant<Descriptor, LockFileTaking>> cleared =
                    clearReplacing(folder, name))
                return std::move(*cleared);
            return refused(describe(status) + " at " + replacing);
        }
        const WholeFileLock lock = lockWholeFile(fd.get(), F_WRLCK);
        if (lock == WholeFileLock::Held)
            return state(LockFileState::Held);
        if (lock == WholeFileLock::Unavailable)
            return failed(errno);
        if (nameHolds(folder, replacing, fd.get()))
            return fd;
    }
    return state(LockFileState::Held);
}

// Removes what a killed replacement left at "NAME.replacing": a file of the
// caller's fit for the replacing lock that nobody holds, locked and checked
// to stand at the name first.
void removeLeftReplacing(int folder, const std::string& name) {
    const std::string replacing = replacingName(name);
    const Descriptor fd(::openat(folder, replacing.c_str(), openFlags));
    struct stat status {};
    if (fd.valid() && ::fstat(fd.get(), &status) == 0 && fitForReplacingLock(status) &&
        lockWholeFile(fd.get(), F_WRLCK) == WholeFileLock::Taken)
        removeOwnTemporary(folder, replacing, fd.get());
}

// Renames a fresh lock file over the file `judged` at the name, while the
// caller holds the replacing lock. None when the name changed meanwhile, to
// start again.
std::optional<LockFileTaking> renameFreshOver(int folder, const std::string& name,
                                              const struct stat& judged, short type,
                                              const LockFileRule& rule) {
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(named, judged))
        return std::nullopt;
    Descriptor fresh = makeNamedThenRename(folder, name, type, rule, true);
    if (!fresh.valid())
        return failed(errno);
    if (!stillPlaced(folder, name, fresh.get()))
        return std::nullopt;
    return taken(std::move(fresh));
}

// Puts a fresh lock file in place of the file `judged` at the name, by a
// rename over it, while the caller holds the replacing lock, which every
// process that replaces that lock file holds while it does: so no other
// replacement comes between the check that the name still holds the judged
// file and the rename, whether or not the caller could lock the judged file
// itself. Held while another process replaces it; none when the name
// changed meanwhile, to start again. Nothing of the replacement stays: the
// replacing lock's file is removed while still held, and whoever opened it
// meanwhile finds, once it has its lock, that the name no longer holds it.
std::optional<LockFileTaking> replaceJudged(int folder, const std::string& name,
                                            const struct stat& judged, short type,
                                            const LockFileRule& rule) {
    std::variant<Descriptor, LockFileTaking> replacing = takeReplacingLock(folder, name);
    if (LockFileTaking* refusal = std::get_if<LockFileTaking>(&replacing))
        return std::move(*refusal);
    std::optional<LockFileTaking> replaced = renameFreshOver(folder, name, judged, type, rule);
    removeOwnTemporary(folder, replacingName(name), std::get<Descriptor>(replacing).get());
    return replaced;
}

} // namespace

HeldLockFile::~HeldLockFile() {
    ::close(fd_);
}

LockFileTaking takeLockFileAt(int folder, const std::string& name, short type,
                              const LockFileRule& rule) {
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        Descriptor fd(::openat(folder, name.c_str(), openFlags));
        if (!fd.valid() && errno == ENOENT) {
            if (!rule.makeMissing)
                return state(LockFileState::Missing);
            if (std::optional<LockFileTaking> refusal = placingRefused(folder, rule))
                return std::move(*refusal);
            Descriptor made = makeLockFileAt(folder, name, type, rule);
            if (made.valid() && stillPlaced(folder, name, made.get()))
                return taken(std::move(made));
            if (made.valid() || errno == EEXIST)
                continue;
            return failed(errno);
        }
        if (!fd.valid()) {
            if (!blocksTheName(errno))
                return failed(errno);
            const int error = errno;
            struct stat status {};
            if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            // A regular file the caller may not open: another user's, or
            // one left without rights.
            if (S_ISREG(status.st_mode) && error == EACCES && rule.replaceUntrusted) {
                if (std::optional<LockFileTaking> refusal = placingRefused(folder, rule))
                    return std::move(*refusal);
                if (std::optional<LockFileTaking> replaced =
                        replaceJudged(folder, name, status, type, rule))
                    return std::move(*replaced);
                continue;
            }
            return refused(describe(status));
        }
        if (lockSeam != nullptr)
            lockSeam->opened(folder, name);
        struct stat status {};
        if (::fstat(fd.get(), &status) != 0)
            return failed(errno);
        // Only a regular file is locked: a pipe or a device is nothing to hold.
        if (!S_ISREG(status.st_mode))
            return refused(describe(status));
        const WholeFileLock lock =
            rule.onlyLook ? testWholeFileLock(fd.get(), type) : lockWholeFile(fd.get(), type);
        if (lock == WholeFileLock::Unavailable)
            return failed(errno);
        if (!nameHolds(folder, name, fd.get()))
            continue;
        ::fstat(fd.get(), &status);
        const bool trusted = rule.trusted(status);
        if (lock == WholeFileLock::Held)
            return heldBy(status, trusted);
        if (trusted) {
            const std::optional<FolderOwner> owner = ownerOfFolder(folder);
            if (rule.replaceUntrusted && owner && mayPlace(*owner, rule))
                removeLeftReplacing(folder, name);
            return taken(std::move(fd));
        }
        if (!rule.replaceUntrusted)
            return refused(describe(status));
        if (std::optional<LockFileTaking> refusal = placingRefused(folder, rule))
            return std::move(*refusal);
        // Replaced only while no one else holds it.
        if (type != F_WRLCK) {
            const WholeFileLock exclusive = lockWholeFile(fd.get(), F_WRLCK);
            if (exclusive == WholeFileLock::Held)
                return heldBy(status, false);
            if (exclusive == WholeFileLock::Unavailable)
                return failed(errno);
        }
        if (std::optional<LockFileTaking> replaced =
                replaceJudged(folder, name, status, type, rule))
            return std::move(*replaced);
    }
    // The name changed under every attempt: someone is at work there.
    return state(LockFileState::Held);
}

std::string userDescription(uid_t uid) {
    const std::optional<std::string> name = accountName(uid);
    if (!name)
        return "user " + std::to_string(uid);
    return "user " + *name + " (" + std::to_string(uid) + ')';
}

void setLockFileSeam(LockFileSeam* seam) {
    lockSeam = seam;
}

LockFileSeam* lockFileSeam() {
    return lockSeam;
}

} // namespace platform
