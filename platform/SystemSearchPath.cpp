#include "SystemSearchPath.h"

#include "AtomicFile.h"
#include "FolderWriters.h"

#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::string withoutFinalSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

// True when a "PATH=" line of the text lists the folder.
bool listsFolder(const std::string& text, const std::string& folder) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 5, "PATH=") != 0)
            continue;
        std::string value = line.substr(start + 5);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        std::istringstream entries(value);
        std::string entry;
        while (std::getline(entries, entry, ':')) {
            if (withoutFinalSlash(entry) == folder)
                return true;
        }
    }
    return false;
}

bool listedInFolder(const std::filesystem::path& environmentFolder, const std::string& folder) {
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(environmentFolder, error)) {
        if (item.path().extension() == ".conf" && listsFolder(readFile(item.path()), folder))
            return true;
    }
    return false;
}

bool inGroupNamed(const char* name) {
    const group* entry = ::getgrnam(name);
    if (!entry)
        return false;
    if (entry->gr_gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
    const int filled = ::getgroups(count, groups.data());
    for (int i = 0; i < filled; ++i) {
        if (groups[static_cast<std::size_t>(i)] == entry->gr_gid)
            return true;
    }
    return false;
}

// Whether another user could swap a link on the path as given: the folder
// that holds it, or one above that, lets others rename the caller's entries.
// True when a step of the path cannot be examined.
bool linkOnPathOpenToOthers(const std::filesystem::path& path) {
    std::filesystem::path step;
    for (const std::filesystem::path& part : path) {
        step /= part;
        const int fd = ::open(step.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat status {};
        const bool examined = fd >= 0 && ::fstat(fd, &status) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!examined)
            return true;
        if (!S_ISLNK(status.st_mode))
            continue;
        const int holder = ::open(step.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (holder < 0)
            return true;
        const bool open = entryOpenToOthersOnTheWay(holder).has_value();
        ::close(holder);
        if (open)
            return true;
    }
    return false;
}

} // namespace

bool isFolderOpenToOthers(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool open = folderOpenToOthersOnTheWay(fd).has_value();
    ::close(fd);
    return open || linkOnPathOpenToOthers(std::filesystem::absolute(folder).lexically_normal());
}

bool isUserAdministrator() {
    return ::geteuid() == 0 || inGroupNamed("sudo") || inGroupNamed("wheel") ||
           inGroupNamed("admin");
}

SearchPathResult addFolderToSystemSearchPath(const std::filesystem::path& folder,
                                             const std::filesystem::path& environmentFolder,
                                             bool administrator) {
    if (!administrator)
        return SearchPathResult::NotAdministrator;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return SearchPathResult::FolderMissing;
    const std::string entry = withoutFinalSlash(std::filesystem::absolute(folder).string());
    if (entry.find_first_of(":$\\\"\r\n") != std::string::npos)
        return SearchPathResult::UnusableFolder;
    if (isFolderOpenToOthers(folder))
        return SearchPathResult::OpenToOthers;
    if (listedInFolder(environmentFolder, entry))
        return SearchPathResult::AlreadyListed;

    std::filesystem::create_directories(environmentFolder, error);
    const std::filesystem::path file = environmentFolder / searchPathFileName;
    std::string content = readFile(file);
    if (content.empty())
        content = "# The program folder of Sorvan on the search path.\n";
    else if (content.back() != '\n')
        content += '\n';
    content += "PATH=${PATH}:" + entry + "\n";
    return replaceFileContent(file, content, 0644) ? SearchPathResult::Added
                                                   : SearchPathResult::WriteFailed;
}

} // namespace platform
