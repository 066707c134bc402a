#pragma once

#include <QString>

#include <functional>
#include <optional>

// Paths that a reply or an archive names, relative to the program folder.

// The path with "\" turned into "/"; refused (nullopt) when it is empty,
// absolute, has a drive letter or any ":", an empty, "." or ".." element, a
// control character, or a "*" anywhere but in the last element (and there only
// with wildcardInLast). A final "/" (an archive's folder entry) is kept.
std::optional<QString> NormaliseUpdatePath(const QString& path, bool wildcardInLast);

// The name the program at `path` is kept under while its new version runs
// for the first time: its name with ".bak" in place of its extension.
QString ProgramBackupName(const QString& path);

// True when no element of folder + "/" + relative that exists is a symbolic
// link, so that whatever is written there stays inside the folder.
bool NoLinkOnTheWay(const QString& folder, const QString& relative);

// A file, a folder or a link (not followed) stands at the path.
bool PathPresent(const QString& path);

// A regular file stands at the path (a link is not followed).
bool RegularFilePresent(const QString& path);

// Runs before each change an installation, its rollback or its clean-up
// makes to the file system, with what the change is; tests stop the process
// there, or answer the change with an error number: it is then not made and
// fails with that error, as if the system had refused it. None by default.
void SetInstallFileStepHook(std::function<int(const char* change)> hook);
// 0: make the change; else the error it fails with (errno is set to it).
[[nodiscard]] int InstallFileStep(const char* change);
