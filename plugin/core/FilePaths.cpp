/*
 * Splits paths as plain text and asks the file system about them. The text helpers all go through
 * SplitPath, which never touches the disk, and join its pieces again, so a separator or dot must
 * come with the piece that owns it. The queries convert the text to a file-system path and take
 * error codes, so a missing folder yields no names instead of an exception.
 */
#include "FilePaths.h"

#include "TextStream.h"

#include <Utf8.h>

#include <algorithm>
#include <filesystem>

namespace sorvan::plugin {

namespace {

bool isSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

bool isLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Folds only a to z; every other character, accented letters included, compares exactly.
char16_t foldCase(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// Wildcard match without recursion: the last "*" seen takes one more
// character whenever the rest fails.
bool matchesPattern(std::u16string_view name, std::u16string_view pattern) {
    // The walk below would insist on a dot, and "README" would fail.
    if (pattern == u"*.*") {
        return true;
    }
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starAt = std::u16string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || foldCase(pattern[p]) == foldCase(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            starName = n;
        } else if (starAt != std::u16string_view::npos) {
            // For "aab" against "*ab" the first "a" matches, then "b" fails on the second "a"; the
            // star takes one character, n becomes 1 and "ab" matches from there.
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "plan" fits "plan*".
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

PathPieces SplitPath(std::u16string_view path) {
    PathPieces pieces;
    if (path.size() >= 2 && path[1] == u':' && isLetter(path[0])) {
        pieces.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    const auto lastSeparator = std::find_if(path.rbegin(), path.rend(), isSeparator);
    // One past the last separator: 6 for "\work\a", and 0 without a separator, which leaves the
    // folder empty.
    const std::size_t nameStart = std::size_t(path.rend() - lastSeparator);
    pieces.folder = path.substr(0, nameStart);
    const std::u16string_view name = path.substr(nameStart);
    const std::size_t dot = name.rfind(u'.');
    // With no dot, npos takes the whole name; "plan.v2.dwg" gives "plan.v2" and ".dwg".
    pieces.baseName = name.substr(0, dot);
    if (dot != std::u16string_view::npos) {
        pieces.extension = name.substr(dot);
    }
    return pieces;
}

std::u16string FolderOf(std::u16string_view path) {
    const PathPieces pieces = SplitPath(path);
    return pieces.drive + pieces.folder;
}

std::u16string BaseNameOf(std::u16string_view path) {
    return SplitPath(path).baseName;
}

std::u16string ExtensionOf(std::u16string_view path) {
    return SplitPath(path).extension;
}

std::u16string FileNameOf(std::u16string_view path) {
    const PathPieces pieces = SplitPath(path);
    return pieces.baseName + pieces.extension;
}

// The new extension is joined as given, so it has to bring its own dot.
std::u16string ChangeExtension(std::u16string_view path, std::u16string_view extension) {
    const PathPieces pieces = SplitPath(path);
    return pieces.drive + pieces.folder + pieces.baseName + std::u16string(extension);
}

std::u16string PathInFolderOf(std::u16string_view path, std::u16string_view name) {
    return FolderOf(path) + std::u16string(name);
}

int FileExists(std::u16string_view path) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts.
    return !path.empty() && std::filesystem::exists(
                                std::filesystem::symlink_status(FileSystemPath(path), error))
               ? 1
               : 0;
}

void ListFiles(std::u16string_view folder, std::u16string_view pattern,
               std::vector<std::u16string>& paths) {
    std::vector<std::u16string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(FileSystemPath(folder), error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code typeError;
        // This follows links, so a link to a folder is skipped too.
        if (entry->is_directory(typeError)) {
            continue;
        }
        std::u16string name = platform::utf8ToUtf16(entry->path().filename().string());
        if (matchesPattern(name, pattern)) {
            names.push_back(std::move(name));
        }
    }
    // Directory order is unspecified; this sorts by UTF-16 unit, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    for (const std::u16string& name : names) {
        // The name is appended directly, so folder must end with its separator.
        paths.push_back(std::u16string(folder) + name);
    }
}

} // namespace sorvan::plugin
