#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>

// Every entry below the folder, by its path relative to it: its owner and
// mode, then a file's content, a link's text after "->", or "/" for a
// folder. Links are not followed. Two snapshots compared tell whether
// anything below the folder changed.
inline std::map<std::string, std::string> folderTree(const std::filesystem::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        std::string what =
            std::to_string(status.st_uid) + " " + std::to_string(status.st_mode & 07777) + " ";
        if (S_ISLNK(status.st_mode)) {
            what += "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else if (S_ISDIR(status.st_mode)) {
            what += "/";
        } else {
            std::ifstream file(entry.path(), std::ios::binary);
            what.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        tree[entry.path().lexically_relative(folder).string()] = what;
    }
    return tree;
}
