#pragma once

#include <filesystem>
#include <optional>

// Who besides the user running the program may change a folder's entries.
// "Others" are every user but the caller and root. A folder counts as open
// to them when its owner is another user; when others may write it (the
// sticky bit lets them add entries, but rename or remove only their own and,
// for the folder's owner, everyone's); when its group may write it and that
// group holds another user (listed as a member, or having it as the primary
// group in the password database); and when a named user or group entry of
// its access control list grants writing (with a list, the mode's group bits
// are its mask; where the file system keeps no list, the mode bits are the
// whole answer). A lookup that fails, the password database's included,
// counts as others may.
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

// For tests: reading an access list fails with this error (0, the default,
// reads it).
void setAccessListErrorForTest(int error);
// For tests: the password database reads as when it cannot be read (false,
// the default, reads it).
void setPasswordDatabaseUnreadableForTest(bool unreadable);

} // namespace platform
