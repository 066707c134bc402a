#pragma once

#include <QString>

// The program folder on the system-wide search path (installation mode ENV).
// The entry goes into the environment folder of the system (on Linux
// /etc/environment.d), which sessions read when they start, so that no
// running program needs to be told. Only an administrator adds it, for the
// folder open as a descriptor and named as the system names that folder, only
// while that name leads to it, only where no other user can change it (the
// folder and every folder above it written only by its owner, the
// administrator or the user running; FolderOpenToOthersMsg otherwise), and
// only when no entry there lists the folder yet.

// Adds the entry of the folder open as `folder` in the given environment
// folder; true when an entry was written.
bool AddFolderToPathKey(const QString& environmentFolder, int folder);
// The same for the system's environment folder.
bool AddFolderToSystemPath(int folder);

// "The folder „...“ is not added to the search path of every user: other
// users can change what it holds. ..." ("..." the folder).
QString& FolderOpenToOthersMsg();
