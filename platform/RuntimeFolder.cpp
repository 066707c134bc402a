#include "RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool isOwnPrivateFolder(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

} // namespace

std::optional<std::filesystem::path> privateFolder(const std::filesystem::path& parent,
                                                   const std::string& name) {
    const std::filesystem::path folder = parent / name;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!isOwnPrivateFolder(folder))
        return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> runtimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime == '/' && isOwnPrivateFolder(runtime))
        return std::filesystem::path(runtime);
    return privateFolder("/tmp", "sorvan-" + std::to_string(::geteuid()));
}

} // namespace platform
