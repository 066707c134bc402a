/*
 * Marks a running instance with a shared lock on a file, which the kernel releases when the open
 * file is closed, also when the process crashes. Creating probes for other holders and then takes
 * its own lock, while the existence test only probes. The files are not deleted here, so the lock
 * counts and not the file's presence.
 */
#include "NamedMutex.h"

#include "RuntimeFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace platform {

namespace {

std::optional<std::filesystem::path> mutexFile(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return std::nullopt;
    const auto folder = runtimeFolder();
    if (!folder)
        return std::nullopt;
    return *folder / (name + ".lock");
}

bool tryLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// True when another open file description holds a lock on the file.
bool heldByOthers(int fd) {
    // A write lock conflicts with shared locks too, so probing for one finds any holder. A probe
    // that fails counts as not held.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

} // namespace

std::unique_ptr<NamedMutex> NamedMutex::create(const std::string& name) {
    const auto file = mutexFile(name);
    if (!file)
        return nullptr;
    const int fd = ::open(file->c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    // The lock belongs to this one open of the file, so a second create in the same process also
    // finds the first.
    const bool existed = heldByOthers(fd);
    if (!tryLock(fd, F_RDLCK)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<NamedMutex>(new NamedMutex(fd, existed));
}

NamedMutex::~NamedMutex() {
    ::close(fd_);
}

bool NamedMutex::exists(const std::string& name) {
    const auto file = mutexFile(name);
    if (!file)
        return false;
    // Opened without O_CREAT, so that asking leaves no file behind.
    const int fd = ::open(file->c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = heldByOthers(fd);
    ::close(fd);
    return held;
}

} // namespace platform
