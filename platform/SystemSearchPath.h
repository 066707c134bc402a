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
    FolderMissing,    // nothing done: the folder does not exist
    UnusableFolder,   // nothing done: the folder's name cannot stand in PATH (":", "$", "\", line
                      // ends)
    OpenToOthers,     // nothing done: another user could change what the folder holds
    WriteFailed,      // the entry could not be written
};

// The file of the program's own entries in the environment folder.
inline constexpr const char* searchPathFileName = "90-sorvan-path.conf";

// True for root and for members of the groups "sudo", "wheel" and "admin"
// (the Administrators group of Windows).
bool isUserAdministrator();

// True when a user other than the caller and root could change what the
// folder holds (platform::folderOpenToOthersOnTheWay): others may write the
// folder, or rename the caller's entries in a folder above it; and along the
// path as given, in the folder that holds a link on it or one above that.
bool isFolderOpenToOthers(const std::filesystem::path& folder);

// Appends "PATH=${PATH}:FOLDER" to the program's file in `environmentFolder`
// unless an administrator is not asking, the folder does not exist or is open
// to others (isFolderOpenToOthers), or a PATH setting of any "*.conf" file
// there already lists it (a final "/" ignored).
SearchPathResult addFolderToSystemSearchPath(const std::filesystem::path& folder,
                                             const std::filesystem::path& environmentFolder,
                                             bool administrator);

// The system's environment folder.
inline constexpr const char* systemEnvironmentFolder = "/etc/environment.d";

} // namespace platform
