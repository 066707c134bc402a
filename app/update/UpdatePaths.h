#pragma once

#include <QString>

#include <optional>

// Paths that a reply or an archive names, relative to the program folder.

// The path with "\" turned into "/"; refused (nullopt) when it is empty,
// absolute, has a drive letter or any ":", an empty, "." or ".." element, a
// control character, or a "*" anywhere but in the last element (and there only
// with wildcardInLast). A final "/" (an archive's folder entry) is kept.
std::optional<QString> NormaliseUpdatePath(const QString& path, bool wildcardInLast);

// True when no element of folder + "/" + relative that exists is a symbolic
// link, so that whatever is written there stays inside the folder.
bool NoLinkOnTheWay(const QString& folder, const QString& relative);

// A file, a folder or a link (not followed) stands at the path.
bool PathPresent(const QString& path);

// Renames `from` to `to` unless `to` exists; false when it exists or the
// rename fails.
bool RenameNoReplace(const QString& from, const QString& to);
