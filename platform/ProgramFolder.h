#pragma once

#include <filesystem>

// The program folder: the folder that holds the program and the files it
// keeps there for itself (its settings and their lock files, the update's
// staging folders, what the set-up writes, the exchange file). There, and in
// every folder inside it, only the folder's owner writes, root included
// (ownerOfFolder, FolderWriters.h): a process of another user would act on
// what the owner placed there, and a mistake there hands the program to
// someone else. Every other folder is the system's permissions' to decide,
// as in every other program (AtomicFile.h).
namespace platform {

// Names this process's program folder: opened through trusted links only
// (openFolderThroughTrustedLinks) and remembered by its identity (device and
// inode) and by its path as the system names it, so that neither the folder
// moved away nor another folder put at its path escapes the rule. An empty
// path names none. False, with none named, where the folder cannot be
// opened.
bool setProgramFolder(const std::filesystem::path& folder);

// Whether the folder open as fd is the program folder named, or lies inside
// it: it or a folder above it (followed through "..", as the system resolves
// them) is that folder, or its path as the system names it lies at or below
// the program folder's path. False where no program folder is named; a
// folder above that cannot be reached ends the walk (a save there crossed
// it already).
bool liesInProgramFolder(int folder);

} // namespace platform
