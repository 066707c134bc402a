/*
 * Keeps one folder for the whole process and tells whether an open folder is that one or lies
 * inside it. setProgramFolder stores the folder's path and identity under a lock.
 * liesInProgramFolder works on a copy taken under the same lock, compares paths first, then climbs
 * the parents comparing identities.
 */
#include "ProgramFolder.h"

#include "FileSystem.h"
#include "FolderWriters.h"

#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct NamedFolder {
    struct stat identity {};
    std::filesystem::path path;
};

std::mutex namedLock;

// Never destroyed: a save made while the process ends, after its static
// objects are gone, still judges its folder.
std::optional<NamedFolder>& named() {
    static auto* folder = new std::optional<NamedFolder>();
    return *folder;
}

std::optional<NamedFolder> programFolder() {
    const std::lock_guard<std::mutex> hold(namedLock);
    return named();
}

// Whether `path` is `folder` or lies below it, element by element.
bool liesAtOrBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto element = path.begin();
    for (const std::filesystem::path& wanted : folder) {
        // A path written with a trailing slash ends in an empty element, which must not have to
        // match. Whole elements are compared, so /opt/application does not lie below /opt/app.
        if (wanted.empty())
            continue;
        if (element == path.end() || *element != wanted)
            return false;
        ++element;
    }
    return true;
}

} // namespace

bool setProgramFolder(const std::filesystem::path& folder) {
    std::optional<NamedFolder> found;
    if (!folder.empty()) {
        const Descriptor opened(openFolderThroughTrustedLinks(AT_FDCWD, folder));
        NamedFolder program;
        if (opened.valid() && ::fstat(opened.get(), &program.identity) == 0) {
            // Without a path the identity alone still names the folder; the path test is then
            // skipped.
            program.path = pathOfOpen(opened.get()).value_or(std::filesystem::path());
            found = std::move(program);
        }
    }
    const std::lock_guard<std::mutex> hold(namedLock);
    // A folder that could not be opened also replaces the earlier one, leaving none named.
    named() = found;
    return folder.empty() || found.has_value();
}

bool liesInProgramFolder(int folder) {
    const std::optional<NamedFolder> program = programFolder();
    if (!program)
        return false;
    if (const std::optional<std::filesystem::path> path = pathOfOpen(folder);
        path && !program->path.empty() && liesAtOrBelow(*path, program->path))
        return true;
    // The walk gets a descriptor of its own to replace at each step, leaving the caller's alone.
    Descriptor current(::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat here {};
    while (current.valid() && ::fstat(current.get(), &here) == 0) {
        if (sameFile(here, program->identity))
            return true;
        Descriptor parent(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        // At the root, ".." leads back to the root itself, so equal identities end the climb.
        if (!parent.valid() || ::fstat(parent.get(), &above) != 0 || sameFile(here, above))
            return false;
        current = std::move(parent);
    }
    return false;
}

} // namespace platform
