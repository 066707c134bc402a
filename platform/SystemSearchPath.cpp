/*
 * Puts a folder on the system-wide PATH by adding one line to a configuration file, after a chain
 * of checks that each end in their own result code. The caller hands over an open descriptor, so
 * the checks and the written name concern one folder even if names change meanwhile. The name is
 * asked from the system, proved to lead back to the descriptor, and then compared with the entries
 * already present. Nothing is written until all checks have passed.
 */
#include "SystemSearchPath.h"

#include "AtomicFile.h"
#include "FileSystem.h"
#include "FolderWriters.h"

#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Brings names to one form for comparing: "/opt/app//" becomes "/opt/app", while the root "/"
// stays, since an empty entry would mean something else in PATH.
std::string withoutFinalSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A missing file gives an empty string, which addFolderToSystemSearchPath takes as the start of a
// new file.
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
        // Leading blanks are allowed, but the setting must follow them directly, so "XPATH=" and
        // lines starting with "#" do not count.
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 5, "PATH=") != 0)
            continue;
        std::string value = line.substr(start + 5);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        // One pair of enclosing quotes is dropped after the trailing blanks: "${PATH}:/opt/app/"
        // in quotes splits into ${PATH} and /opt/app/, and the second matches /opt/app.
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

// A missing environment folder sets `error` and yields no items, so the answer is false and the
// folder is created later.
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
    // The effective group is compared on its own because getgroups need not include it.
    if (entry->gr_gid == ::getegid())
        return true;
    // The first call, with size 0, only asks for the number of groups; a failure of either call
    // leaves the loop without a round.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
    const int filled = ::getgroups(count, groups.data());
    for (int i = 0; i < filled; ++i) {
        if (groups[static_cast<std::size_t>(i)] == entry->gr_gid)
            return true;
    }
    return false;
}

// The name leads to the folder open as `folder` through no link another
// user may have placed.
bool leadsTo(const std::filesystem::path& name, int folder) {
    const Descriptor named(openFolderThroughTrustedLinks(AT_FDCWD, name));
    struct stat open {};
    struct stat found {};
    return named.valid() && ::fstat(folder, &open) == 0 && ::fstat(named.get(), &found) == 0 &&
           sameFile(open, found);
}

} // namespace

bool isUserAdministrator() {
    return ::geteuid() == 0 || inGroupNamed("sudo") || inGroupNamed("wheel") ||
           inGroupNamed("admin");
}

SearchPathResult addFolderToSystemSearchPath(int folder,
                                             const std::filesystem::path& environmentFolder,
                                             bool administrator) {
    if (!administrator)
        return SearchPathResult::NotAdministrator;
    struct stat status {};
    if (folder < 0 || ::fstat(folder, &status) != 0 || !S_ISDIR(status.st_mode))
        return SearchPathResult::FolderMissing;
    // A relative entry would be looked up from the working directory of whichever process uses
    // PATH, so only an absolute name is accepted.
    const std::optional<std::filesystem::path> name = pathOfOpen(folder);
    if (!name || !name->is_absolute())
        return SearchPathResult::UnusableFolder;
    if (!leadsTo(*name, folder))
        return SearchPathResult::FolderMissing;
    const std::string entry = withoutFinalSlash(name->string());
    // A ":" would split the entry in two, "$" would start a variable, and quotes, backslashes or
    // line ends would change how the line is read.
    if (entry.find_first_of(":$\\\"\r\n") != std::string::npos)
        return SearchPathResult::UnusableFolder;
    if (folderOpenToOthersOnTheWay(folder))
        return SearchPathResult::OpenToOthers;
    if (listedInFolder(environmentFolder, entry))
        return SearchPathResult::AlreadyListed;

    std::error_code error;
    std::filesystem::create_directories(environmentFolder, error);
    const std::filesystem::path file = environmentFolder / searchPathFileName;
    std::string content = readFile(file);
    if (content.empty())
        content = "# The program folder of Sorvan on the search path.\n";
    else if (content.back() != '\n')
        content += '\n';
    // The folder goes behind the existing ${PATH}, so commands found earlier keep precedence;
    // former lines of the file stay as they are.
    content += "PATH=${PATH}:" + entry + "\n";
    return replaceFileContent(file, content, 0644) ? SearchPathResult::Added
                                                   : SearchPathResult::WriteFailed;
}

} // namespace platform
