/*
 * Finds the folders where the user's processes keep runtime files, accepting a folder only after
 * checking it through an open descriptor. runtimeFolder picks one, making the fallback if needed,
 * while usersRuntimeFolders lists the candidates that pass the same check and creates nothing.
 */
#include "RuntimeFolder.h"

#include "FolderWriters.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

std::vector<std::filesystem::path>& fixedFoldersForTest() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

// The folder at the path (not through a link at its last element) is the
// user's own, no other user may change it, and none may read it either.
// Its identity, when it is.
std::optional<struct stat> ownPrivateFolder(const std::filesystem::path& folder) {
    // The mode and the owner are both judged through this one descriptor, so they describe the
    // same folder even if the path is renamed meanwhile. O_PATH needs no read permission on the
    // folder.
    const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    // No bit may be set for group or others: 0700 & 077 is 0 and passes, 0750 & 077 leaves 050 and
    // is refused.
    const bool own =
        ::fstat(fd, &status) == 0 && (status.st_mode & 077) == 0 && isCallersOwnFolder(fd);
    ::close(fd);
    return own ? std::optional<struct stat>(status) : std::nullopt;
}

std::string tempFolderName() {
    return "sorvan-" + std::to_string(::geteuid());
}

} // namespace

std::optional<std::filesystem::path> privateFolder(const std::filesystem::path& parent,
                                                   const std::string& name) {
    const std::filesystem::path folder = parent / name;
    // An existing entry is no failure here, since the check below decides whether it can be used,
    // whoever made it.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!ownPrivateFolder(folder))
        return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> runtimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime == '/' && ownPrivateFolder(runtime))
        return std::filesystem::path(runtime);
    // The user id in the name keeps users apart in the shared /tmp; a name already taken by
    // another user fails the check and gives none.
    return privateFolder("/tmp", tempFolderName());
}

std::vector<std::filesystem::path> usersRuntimeFolders() {
    std::vector<std::filesystem::path> candidates;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        candidates.emplace_back(runtime);
    if (fixedFoldersForTest().empty()) {
        candidates.emplace_back("/run/user/" + std::to_string(::geteuid()));
        candidates.emplace_back(std::filesystem::path("/tmp") / tempFolderName());
    } else {
        candidates.insert(candidates.end(), fixedFoldersForTest().begin(),
                          fixedFoldersForTest().end());
    }
    std::vector<std::filesystem::path> folders;
    // The environment often names /run/user/UID too, and links higher up can give one folder two
    // paths. Device and inode tell them apart, and the first spelling is kept.
    std::vector<std::pair<dev_t, ino_t>> seen;
    for (const std::filesystem::path& candidate : candidates) {
        const std::optional<struct stat> status = ownPrivateFolder(candidate);
        if (!status)
            continue;
        const std::pair<dev_t, ino_t> id{status->st_dev, status->st_ino};
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            continue;
        seen.push_back(id);
        folders.push_back(candidate);
    }
    return folders;
}

// No lock guards this list, so set it while no other thread is listing folders.
void setFixedRuntimeFoldersForTest(std::vector<std::filesystem::path> folders) {
    fixedFoldersForTest() = std::move(folders);
}

} // namespace platform
