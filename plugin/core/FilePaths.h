// Paths as the plug-in's callers give them (UTF-16 texts): split into drive
// letter, folder, base name and extension, where "\" and "/" both separate
// folders and the folder keeps its last separator; and the file-system
// queries on them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvan::plugin {

struct PathPieces {
    // "C:" when the path starts with a letter and ":", else empty.
    std::u16string drive;
    // Up to and with the last separator.
    std::u16string folder;
    std::u16string baseName;
    // From the last "." of the file name on, with it.
    std::u16string extension;
};

PathPieces SplitPath(std::u16string_view path);

// Drive and folder.
std::u16string FolderOf(std::u16string_view path);
std::u16string BaseNameOf(std::u16string_view path);
std::u16string ExtensionOf(std::u16string_view path);
// Base name and extension.
std::u16string FileNameOf(std::u16string_view path);
std::u16string ChangeExtension(std::u16string_view path, std::u16string_view extension);
std::u16string PathInFolderOf(std::u16string_view path, std::u16string_view name);

// 1 when the file system has an entry (a file or a folder) of that name.
int FileExists(std::u16string_view path);
// Appends folder + name for every entry of the folder that is not a folder
// and whose name matches the pattern ("*" any run, "?" any one character,
// letters of either case; "*.*" every name), in the order of the names.
void ListFiles(std::u16string_view folder, std::u16string_view pattern,
               std::vector<std::u16string>& paths);

} // namespace sorvan::plugin
