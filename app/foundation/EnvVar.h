#pragma once

#include <QString>

// The program folder on the system-wide search path (installation mode ENV).
// The entry goes into the environment folder of the system (on Linux
// /etc/environment.d), which sessions read when they start, so that no
// running program needs to be told. Only an administrator adds it, only for a
// folder that exists and that no other user can change (the folder and every
// folder above it written only by its owner, the administrator or the user
// running; FolderOpenToOthersMsg otherwise), and only when no entry there
// lists the folder yet.

// Adds the folder's entry in the given environment folder; true when an entry
// was written.
bool AddFolderToPathKey(const QString& environmentFolder, const QString& folder);
// The same for the system's environment folder.
bool AddFolderToSystemPath(const QString& folder);

// "The folder „...“ is not added to the search path of every user: other
// users can change what it holds. ..." ("..." the folder).
QString& FolderOpenToOthersMsg();
