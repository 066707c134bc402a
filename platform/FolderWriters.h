#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Who besides the user running the program may change a folder's entries.
// "Others" are every user but the caller and root. A folder counts as open
// to them when its owner is another user; when others may write it (the
// sticky bit lets them add entries, but rename or remove only their own and,
// for the folder's owner, everyone's); when its group may write it and that
// group is not the caller's own private group (the caller's primary group,
// named like the caller, with no listed members: any other group may hold
// others, whom a directory service need not list); and when a named user or
// group entry of its access control list grants writing (with a list, the
// mode's group bits are its mask; where the file system keeps no list, the
// mode bits are the whole answer). A lookup that fails counts as others may.
namespace platform {

struct FolderWriters {
    // Another user may add, rename or remove entries.
    bool othersMayWrite = true;
    // Another user may rename or remove the caller's entries (the folder's
    // owner may, whatever the sticky bit says).
    bool othersMayRenameOwn = true;
};

// The writers of the folder open as fd (any descriptor of it, O_PATH too);
// both true when it cannot be examined.
FolderWriters folderWriters(int folder);

// The one rule for a folder the program changes: no user but the caller (and
// root) may add, rename or remove its entries (folderWriters). False when it
// is not a folder or cannot be examined.
bool callerAloneMayChange(int folder);

// A folder of the caller's own that callerAloneMayChange: one the program
// made for itself.
bool isCallersOwnFolder(int folder);

// Whose a folder is, for the one ownership rule: only a folder's owner
// writes in the program folder (ProgramFolder.h) and in what the program
// keeps for itself, root included. Root in another user's folder would act
// on what that user placed there, so it is refused there as anyone else is.
struct FolderOwner {
    uid_t user = 0;
    // The owner is the process's effective user.
    bool caller = false;
};

// The owner of the folder open as fd (any descriptor of it, O_PATH too);
// none, with errno set, where it is no folder (ENOTDIR) or cannot be
// examined.
std::optional<FolderOwner> ownerOfFolder(int folder);

// The name of the user's account; none where the system knows none.
std::optional<std::string> accountName(uid_t user);

// The name of the user's account, or "user N" where the system knows none.
std::string userName(uid_t user);

// Opens the folder at `path` (relative to the open folder `base`, or
// AT_FDCWD, or absolute) for listing where the caller may, else only to
// work through (O_PATH), one element at a time. A symbolic link on the way
// is followed only where no other user may have placed it: in a folder no
// user but the caller and root may add entries to, or the caller's own in
// a folder where others may not rename it (the sticky /tmp); a name of
// /proc for a descriptor's folder leads to that folder. -1 with errno
// set when it cannot: EACCES for a link another user may have placed, ELOOP
// for too many links.
int openFolderThroughTrustedLinks(int base, const std::filesystem::path& path);

// Whether another user could swap an entry of the folder open as fd: rename
// the caller's entries in it or in a folder above it up to the root (the
// parents followed through "..", as the system resolves them). The first
// such folder's path (as the system names it); none when no other user can.
std::optional<std::filesystem::path> entryOpenToOthersOnTheWay(int folder);

// Whether another user could swap the folder open as fd, or what it holds:
// others may write the folder itself, or rename the caller's entries in a
// folder above it up to the root (the parents followed through "..", as the
// system resolves them). The first such folder's path (as the system names
// it); none when no other user can.
std::optional<std::filesystem::path> folderOpenToOthersOnTheWay(int folder);

// The caller may add and remove entries of the folder (its mode, list and a
// read-only mount allow it).
bool callerMayWriteFolder(const std::filesystem::path& folder);

// A group as the group database gives it: its name and listed members.
struct GroupEntry {
    std::string name;
    std::vector<std::string> members;
};

// Where tests step into the rule. None by default.
struct FolderWritersSeam {
    // Reading an access list fails with this error (0 reads it).
    int accessListError = 0;
    // Looks a group up instead of the system's group database (none: the
    // group is unknown); null asks the system.
    std::optional<GroupEntry> (*lookUpGroup)(gid_t group) = nullptr;
};
void setFolderWritersSeam(const FolderWritersSeam* seam);

} // namespace platform
