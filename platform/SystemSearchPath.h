#pragma once

#include <filesystem>

namespace platform {

// Adding the program folder to the system-wide search path (the system "Path"
// value of the Windows environment). On Linux this is an entry in the
// systemd environment folder, /etc/environment.d, which puts the folder on
// PATH for the sessions that start afterwards.

enum class SearchPathResult {
    Added,            // the entry was written
    AlreadyListed,    // a PATH setting in the folder already names the folder
    NotAdministrator, // nothing done: only an administrator changes the system path
    FolderMissing,    // nothing done: no folder is open, or none stands at its name any more
    UnusableFolder,   // nothing done: the folder's name cannot stand in PATH (":", "$", "\", line
                      // ends), or the system does not tell it
    OpenToOthers,     // nothing done: another user could change what the folder holds
    WriteFailed,      // the entry could not be written
};

// The file of the program's own entries in the environment folder.
inline constexpr const char* searchPathFileName = "90-sorvan-path.conf";

// True for root and for members of the groups "sudo", "wheel" and "admin"
// (the Administrators group of Windows).
bool isUserAdministrator();

// Appends "PATH=${PATH}:FOLDER" to the program's file in `environmentFolder`
// for the folder open as `folder`, named as the system names that folder
// (pathOfOpen, FileSystem.h: no link on it), unless an administrator is not
// asking, that name no longer leads to the folder, another user than the
// caller and root could change what it holds (folderOpenToOthersOnTheWay,
// FolderWriters.h: the folder, or a folder above it that lets others rename
// the caller's entries; the name's folders are those), or a PATH setting of
// any "*.conf" file there already lists the name (a final "/" ignored).
SearchPathResult addFolderToSystemSearchPath(int folder,
                                             const std::filesystem::path& environmentFolder,
                                             bool administrator);

// The system's environment folder.
inline constexpr const char* systemEnvironmentFolder = "/etc/environment.d";

} // namespace platform
