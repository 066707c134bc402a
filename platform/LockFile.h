#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The one protocol by which the program takes a lock file, an entry of an
// open folder locked with an open-file-description lock (OpenFileLock.h):
//
// 1. The name is opened without following a link; a missing one is made
//    anew (makeLockFileAt).
// 2. The open file is locked.
// 3. The name is checked to still hold the file locked; else the file is
//    closed and the taking starts again (a bounded number of times).
// 4. Only then is the file judged (its owner, type, mode and link count).
//
// Only the owner of the folder makes, replaces or names anything there, root
// included, and only lock files that are its own (the rule's owner being
// that user): any other process takes a lock file that stands there and
// makes none. A lock file is never removed: a released lock leaves its file
// in place. One judged untrusted is replaced only by renaming a fresh lock
// file over its name, while holding the old one's lock exclusively (or,
// for a regular file the owner may not open, another user's, without it),
// and while holding the write lock of "NAME.replacing", a file of the
// owner's that nobody else may open (removed again, still held, once the
// replacement is done), which every replacing process holds:
// so no other replacement comes between the check that the name still
// holds the file judged and the rename, and no other user can hold the
// owner back: what another user left at that name, or a killed
// replacement, is cleared by the folder's owner (exchanged in one step for
// a fresh replacing lock, then judged and removed under a name of its own),
// and one its holder removed between another's open and look is taken
// again; one a killed replacement left is removed too by the owner's next
// taking of the lock file, once locked and checked. Whoever opened the old
// one finds its name gone and starts again; nothing is changed on the old
// file itself (a hard link planted there keeps its mode). After a lock file
// is put in place, the name is checked to hold it; else the taking starts
// again. Anything at the name that is not a regular file (a folder, a link,
// a pipe), and a held file that the rule does not trust and others may have
// opened (in use: no wait is spent on it), is a refusal that names the
// entry and its owner; it is left as it is.
namespace platform {

// How the lock files of one kind are judged and made.
struct LockFileRule {
    // A lock file found at the name may be relied on.
    std::function<bool(const struct stat& lock)> trusted;
    // The mode of a lock file made anew, given the group the system gave it.
    std::function<mode_t(gid_t group)> mode;
    // A missing lock file is made; else a missing one is LockFileState::Missing.
    bool makeMissing = true;
    // An untrusted one is replaced; else it is a refusal.
    bool replaceUntrusted = true;
    // The lock is only looked at, never taken, so that a look holds no one
    // back for a moment: Taken then says that nothing is in the way, and
    // holds nothing.
    bool onlyLook = false;
    // Whose every lock file of the rule is (none: the caller's). A caller
    // that is not that user and the folder's owner makes and replaces none
    // (LockFileState::NotOwner).
    std::optional<uid_t> owner;
};

enum class LockFileState {
    Taken,
    // Another holder of this user's has it: waiting helps.
    Held,
    // No lock file stands at the name (and none is made).
    Missing,
    // Something at the name is no lock file to rely on, and it stays: the
    // refusal names it.
    Refused,
    // The lock file cannot be made, opened or locked: the error says why
    // (ENOLCK and the like for a file system without these locks).
    Failed,
    // The lock file is missing or untrusted, and only the folder's owner
    // makes or replaces one, and only one of its own: `entry` names the user
    // who may, `error` is EPERM.
    NotOwner,
};

// A lock file held, released (its file left in place) when destroyed.
class HeldLockFile {
public:
    explicit HeldLockFile(int fd) : fd_(fd) {}
    ~HeldLockFile();
    HeldLockFile(const HeldLockFile&) = delete;
    HeldLockFile& operator=(const HeldLockFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

struct LockFileTaking {
    LockFileState state = LockFileState::Failed;
    // Failed: the system's error.
    int error = 0;
    // Refused: what stands at the name and whose it is ("a folder of user
    // bob (1001)"; another name than the lock file's is told with it);
    // NotOwner: the user who may make one ("user bob (1001)").
    std::string entry;
    // Refused: another process holds the file at the name, so it is in use
    // (waiting for it to be let go helps; removing it does not).
    bool inUse = false;
    // Taken: the lock held.
    std::unique_ptr<HeldLockFile> held;
};

// Takes the lock file `name` of the open folder `folder` with a lock of
// `type` (F_RDLCK or F_WRLCK), without waiting, by the protocol above.
LockFileTaking takeLockFileAt(int folder, const std::string& name, short type,
                              const LockFileRule& rule);

// "user bob (1001)", or "user 1001" for a user without an account.
std::string userDescription(uid_t uid);

// Where tests step into the protocol. None by default.
class LockFileSeam {
public:
    virtual ~LockFileSeam() = default;
    // The error a lock fails with instead of being taken; 0 takes it.
    virtual int lockError() { return 0; }
    // The lock file `name` (or the replacing lock "NAME.replacing") was
    // opened, before it is judged and locked.
    virtual void opened(int /*folder*/, const std::string& /*name*/) {}
    // A lock file made anew (or a replacing lock made to clear
    // "NAME.replacing") has its final mode and lock, before it is named
    // `name`.
    virtual void made(int /*folder*/, const std::string& /*name*/) {}
    // The ways of making a lock file left out, as on a file system without
    // unnamed files (1) or without those and renames that keep a name (2).
    virtual int waysLeftOut() { return 0; }
    // A lock file was put in place at `name` by a rename, before the name
    // is checked to hold it.
    virtual void placed(int /*folder*/, const std::string& /*name*/) {}
};
void setLockFileSeam(LockFileSeam* seam);
LockFileSeam* lockFileSeam();

} // namespace platform
