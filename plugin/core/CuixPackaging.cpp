/*
 * Reads files and archives whole into memory as named entries, then writes them back as a new
 * archive or as loose files. A folder and an archive both become one list of entries, so copying
 * treats the two kinds of source alike. An archive is merged in memory and handed to
 * replaceFileContent only when every step before has succeeded, so a failed read or merge leaves
 * it unchanged. The functions without a return value do not report failure.
 */
#include "CuixPackaging.h"

#include "FilePaths.h"
#include "TextStream.h"
#include "ZipArchive.h"

#include <AtomicFile.h>
#include <RegularFile.h>
#include <Utf8.h>

#include <optional>

namespace sorvan::plugin {

namespace {

namespace fs = std::filesystem;

// The items of a folder or an archive.
std::optional<std::vector<ZipEntry>> packageItems(const fs::path& path) {
    std::error_code error;
    // A path that does not exist is no directory either, so it ends up in the archive branch and
    // gives none there.
    if (!fs::is_directory(path, error)) {
        const std::optional<std::string> archive = ReadFileBytes(path);
        return archive ? ReadZipEntries(*archive) : std::nullopt;
    }
    std::vector<ZipEntry> items;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
        if (!entry.is_regular_file(error)) {
            continue;
        }
        // One file that cannot be read, or exceeds the size limit, gives up the whole list, so a
        // folder is not copied in part.
        const std::optional<std::string> bytes = ReadFileBytes(entry.path());
        if (!bytes) {
            return std::nullopt;
        }
        items.push_back({entry.path().filename().string(), *bytes});
    }
    // A folder that cannot be opened gives a loop without passes and leaves the error set; this
    // tells it from an empty folder.
    if (error) {
        return std::nullopt;
    }
    return items;
}

// An entry name that names a place inside a folder.
bool staysInside(const std::string& name) {
    const fs::path path(name);
    // has_root_name catches names such as C:x, which are relative on Windows yet leave the folder.
    // A backslash is refused everywhere, as only some systems treat it as a separator.
    if (name.empty() || path.is_absolute() || path.has_root_name() ||
        name.find('\\') != std::string::npos) {
        return false;
    }
    for (const fs::path& part : path) {
        // Whole components are compared, so a..b passes while a/../b is refused although it would
        // end inside.
        if (part == "..") {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    return platform::readRegularFile(path, kMaxPackageFileBytes);
}

void CreateEmptyZip(std::u16string_view path) {
    platform::replaceFileContent(FileSystemPath(path), EmptyZipBytes());
}

void AddFilesToZip(const std::vector<std::u16string>& paths, std::u16string_view zipPath) {
    if (paths.empty()) {
        return;
    }
    const fs::path zipFile = FileSystemPath(zipPath);
    std::error_code error;
    // Only a missing archive starts out empty. One that exists but cannot be read gives none and
    // is left alone.
    const std::optional<std::string> archive =
        fs::exists(zipFile, error) ? ReadFileBytes(zipFile) : EmptyZipBytes();
    if (!archive) {
        return;
    }
    std::vector<ZipEntry> entries;
    for (const std::u16string& path : paths) {
        if (const std::optional<std::string> bytes = ReadFileBytes(FileSystemPath(path))) {
            entries.push_back({platform::utf16ToUtf8(FileNameOf(path)), *bytes});
        }
    }
    if (const std::optional<std::string> zipped = ZipWithEntries(*archive, entries)) {
        platform::replaceFileContent(zipFile, *zipped);
    }
}

void ZipSingleFile(std::u16string_view path, std::u16string_view zipPath) {
    // Emptying the archive first is what drops its earlier entries, since AddFilesToZip keeps
    // them.
    CreateEmptyZip(zipPath);
    AddFilesToZip({std::u16string(path)}, zipPath);
}

void CopyPackageItems(std::u16string_view sourcePath, std::u16string_view targetPath) {
    const std::optional<std::vector<ZipEntry>> items = packageItems(FileSystemPath(sourcePath));
    const fs::path target = FileSystemPath(targetPath);
    std::error_code error;
    if (!items) {
        return;
    }
    if (!fs::is_directory(target, error)) {
        const std::optional<std::string> archive = ReadFileBytes(target);
        if (!archive) {
            return;
        }
        if (const std::optional<std::string> zipped = ZipWithEntries(*archive, *items)) {
            platform::replaceFileContent(target, *zipped);
        }
        return;
    }
    for (const ZipEntry& item : *items) {
        if (!staysInside(item.name)) {
            continue;
        }
        const fs::path file = target / fs::path(item.name);
        // An entry such as a/b.png needs the folder a before the file can be written.
        fs::create_directories(file.parent_path(), error);
        platform::replaceFileContent(file, item.bytes);
    }
}

} // namespace sorvan::plugin
