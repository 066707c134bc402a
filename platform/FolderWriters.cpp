#include "FolderWriters.h"

#include "FileSystem.h"

#include <acl/libacl.h>
#include <sys/acl.h>

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <linux/magic.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool isOtherUser(uid_t user) {
    return user != ::geteuid() && user != 0;
}

// Calls lookup(buffer) with a growing buffer while it answers ERANGE; its
// last answer. What it found points into the buffer.
template <typename Lookup> int withBuffer(std::vector<char>& buffer, Lookup lookup) {
    buffer.resize(4096);
    int error = 0;
    while ((error = lookup(buffer)) == ERANGE && buffer.size() < (std::size_t(1) << 24))
        buffer.resize(buffer.size() * 2);
    return error;
}

const FolderWritersSeam* writersSeam = nullptr;

std::optional<GroupEntry> systemGroup(gid_t gid) {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer;
    const int error = withBuffer(buffer, [&](std::vector<char>& space) {
        return ::getgrgid_r(gid, &entry, space.data(), space.size(), &found);
    });
    if (error != 0 || found == nullptr)
        return std::nullopt;
    GroupEntry group{found->gr_name, {}};
    for (char* const* member = found->gr_mem; *member != nullptr; ++member)
        group.members.emplace_back(*member);
    return group;
}

std::optional<GroupEntry> lookUpGroup(gid_t gid) {
    return writersSeam != nullptr && writersSeam->lookUpGroup != nullptr
               ? writersSeam->lookUpGroup(gid)
               : systemGroup(gid);
}

// The caller's own private group: the caller's primary group, named like
// the caller, with no listed members. Nobody else can be told apart in a
// group by any other means: members that a directory service does not list
// and users whose primary group it is are found only by listing every
// account, which such services do not offer.
bool isCallersPrivateGroup(gid_t gid, const GroupEntry& entry) {
    passwd account{};
    passwd* found = nullptr;
    std::vector<char> buffer;
    const int error = withBuffer(buffer, [&](std::vector<char>& space) {
        return ::getpwuid_r(::geteuid(), &account, space.data(), space.size(), &found);
    });
    return error == 0 && found != nullptr && found->pw_gid == gid && entry.name == found->pw_name &&
           entry.members.empty();
}

// The group may hold another user: it is anything but the caller's private
// group (or cannot be looked up).
bool groupHoldsOthers(gid_t gid) {
    const std::optional<GroupEntry> entry = lookUpGroup(gid);
    return !entry || !isCallersPrivateGroup(gid, *entry);
}

// The access control list of the folder open as fd; null with errno when it
// cannot be read.
acl_t accessList(int fd) {
    if (writersSeam != nullptr && writersSeam->accessListError != 0) {
        errno = writersSeam->accessListError;
        return nullptr;
    }
    acl_t list = ::acl_get_fd(fd);
    if (list != nullptr || errno != EBADF)
        return list;
    // A descriptor opened with O_PATH: the folder opened again for reading,
    // or, where the caller may only pass through it, named by its path
    // (through /proc, or else as found by walking up).
    if (const Descriptor readable(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        readable.valid())
        return ::acl_get_fd(readable.get());
    if (const std::optional<std::filesystem::path> path =
            openDescriptorsNamed() ? std::optional(openDescriptorsFolder() / std::to_string(fd))
                                   : pathOfOpen(fd))
        return ::acl_get_file(path->c_str(), ACL_TYPE_ACCESS);
    errno = EBADF;
    return nullptr;
}

// What the list grants writing to: which owner's group, named users and
// named groups (each already limited by the mask) and all others; where the
// file system keeps no list, what the mode grants. None when the list cannot
// be read.
struct WriteGrants {
    bool owningGroup = false;
    bool everyone = false;
    std::vector<uid_t> users;
    std::vector<gid_t> groups;
};

std::optional<WriteGrants> writeGrants(int fd, mode_t mode) {
    const acl_t list = accessList(fd);
    WriteGrants grants;
    if (list == nullptr && (errno == EOPNOTSUPP || errno == ENOTSUP)) {
        grants.owningGroup = (mode & S_IWGRP) != 0;
        grants.everyone = (mode & S_IWOTH) != 0;
        return grants;
    }
    if (list == nullptr)
        return std::nullopt;
    bool maskWrites = true;
    bool readable = true;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions = nullptr;
        if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &permissions) != 0) {
            readable = false;
            break;
        }
        const bool writes = ::acl_get_perm(permissions, ACL_WRITE) != 0;
        switch (tag) {
        case ACL_GROUP_OBJ:
            grants.owningGroup = writes;
            break;
        case ACL_OTHER:
            grants.everyone = writes;
            break;
        case ACL_MASK:
            maskWrites = writes;
            break;
        case ACL_USER:
        case ACL_GROUP:
            if (writes) {
                void* qualifier = ::acl_get_qualifier(entry);
                if (qualifier == nullptr) {
                    readable = false;
                    break;
                }
                if (tag == ACL_USER)
                    grants.users.push_back(*static_cast<uid_t*>(qualifier));
                else
                    grants.groups.push_back(*static_cast<gid_t*>(qualifier));
                ::acl_free(qualifier);
            }
            break;
        default:
            break;
        }
    }
    ::acl_free(list);
    if (!readable)
        return std::nullopt;
    if (!maskWrites) {
        grants.owningGroup = false;
        grants.users.clear();
        grants.groups.clear();
    }
    return grants;
}

// A link in the folder open as fd, of status `link`, that only the caller
// or root may have placed: no other user may add entries to the folder, or
// the link is the caller's and no other user may rename it.
bool linkTrusted(int folder, const struct stat& link) {
    const FolderWriters writers = folderWriters(folder);
    return !writers.othersMayWrite || (link.st_uid == ::geteuid() && !writers.othersMayRenameOwn);
}

// The folder open as fd lies in /proc.
bool onProcessFileSystem(int folder) {
    struct statfs system {};
    return ::fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// The elements of the path put in front of `rest`, in their order.
void putInFront(std::deque<std::string>& rest, const std::filesystem::path& path) {
    std::vector<std::string> elements;
    for (const std::filesystem::path& element : path.relative_path())
        if (!element.empty())
            elements.push_back(element.string());
    rest.insert(rest.begin(), elements.begin(), elements.end());
}

// The folder's path for a message; where the system cannot say (a folder
// on the way that may not be read, without /proc), that.
std::filesystem::path nameOfOpen(int fd) {
    return pathOfOpen(fd).value_or(
        std::filesystem::path("(a folder whose path the system does not tell)"));
}

} // namespace

FolderWriters folderWriters(int folder) {
    struct stat status {};
    if (::fstat(folder, &status) != 0 || !S_ISDIR(status.st_mode))
        return {};
    const std::optional<WriteGrants> grants = writeGrants(folder, status.st_mode);
    if (!grants)
        return {};
    bool othersWrite = isOtherUser(status.st_uid) || grants->everyone ||
                       (grants->owningGroup && groupHoldsOthers(status.st_gid));
    for (const uid_t user : grants->users)
        othersWrite = othersWrite || isOtherUser(user);
    for (const gid_t group : grants->groups)
        othersWrite = othersWrite || groupHoldsOthers(group);
    FolderWriters writers;
    writers.othersMayWrite = othersWrite;
    writers.othersMayRenameOwn =
        isOtherUser(status.st_uid) || (othersWrite && (status.st_mode & S_ISVTX) == 0);
    return writers;
}

bool callerAloneMayChange(int folder) {
    struct stat status {};
    return ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) &&
           !folderWriters(folder).othersMayWrite;
}

bool isCallersOwnFolder(int folder) {
    const std::optional<FolderOwner> owner = ownerOfFolder(folder);
    return owner && owner->caller && callerAloneMayChange(folder);
}

std::optional<std::filesystem::path> entryOpenToOthersOnTheWay(int folder) {
    int current = ::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (current < 0)
        return nameOfOpen(folder);
    for (;;) {
        struct stat here {};
        struct stat above {};
        const int parent = folderWriters(current).othersMayRenameOwn
                               ? -1
                               : ::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0 || ::fstat(current, &here) != 0 || ::fstat(parent, &above) != 0) {
            const std::filesystem::path path = nameOfOpen(current);
            if (parent >= 0)
                ::close(parent);
            ::close(current);
            return path;
        }
        ::close(current);
        if (here.st_dev == above.st_dev && here.st_ino == above.st_ino) {
            ::close(parent);
            return std::nullopt;
        }
        current = parent;
    }
}

std::optional<std::filesystem::path> folderOpenToOthersOnTheWay(int folder) {
    if (folderWriters(folder).othersMayWrite)
        return nameOfOpen(folder);
    const int parent = ::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return nameOfOpen(folder);
    std::optional<std::filesystem::path> open = entryOpenToOthersOnTheWay(parent);
    ::close(parent);
    return open;
}

std::optional<FolderOwner> ownerOfFolder(int folder) {
    struct stat status {};
    if (::fstat(folder, &status) != 0)
        return std::nullopt;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return std::nullopt;
    }
    return FolderOwner{status.st_uid, status.st_uid == ::geteuid()};
}

std::optional<std::string> accountName(uid_t user) {
    passwd account{};
    passwd* found = nullptr;
    std::vector<char> buffer;
    const int error = withBuffer(buffer, [&](std::vector<char>& space) {
        return ::getpwuid_r(user, &account, space.data(), space.size(), &found);
    });
    if (error != 0 || found == nullptr)
        return std::nullopt;
    return std::string(found->pw_name);
}

std::string userName(uid_t user) {
    return accountName(user).value_or("user " + std::to_string(user));
}

int openFolderThroughTrustedLinks(int base, const std::filesystem::path& path) {
    constexpr int maxLinks = 40;
    Descriptor current(::openat(path.is_absolute() ? AT_FDCWD : base,
                                path.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::deque<std::string> rest;
    putInFront(rest, path);
    int links = 0;
    while (current.valid() && !rest.empty()) {
        const std::string element = std::move(rest.front());
        rest.pop_front();
        if (element == ".")
            continue;
        Descriptor next(::openat(current.get(), element.c_str(),
                                 O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.valid()) {
            current = std::move(next);
            continue;
        }
        const int error = errno;
        struct stat link {};
        if ((error != ENOTDIR && error != ELOOP) ||
            ::fstatat(current.get(), element.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(link.st_mode)) {
            errno = error;
            return -1;
        }
        if (++links > maxLinks) {
            errno = ELOOP;
            return -1;
        }
        if (onProcessFileSystem(current.get())) {
            // A name of /proc for what a process holds open (the folder of a
            // descriptor) leads to that, as the system follows it.
            current = Descriptor(
                ::openat(current.get(), element.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            continue;
        }
        if (!linkTrusted(current.get(), link)) {
            errno = EACCES;
            return -1;
        }
        const std::optional<std::string> text = linkTextAt(current.get(), element);
        if (!text)
            return -1;
        if (!text->empty() && text->front() == '/')
            current = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        putInFront(rest, *text);
    }
    if (!current.valid())
        return -1;
    const int listed = ::openat(current.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return listed >= 0 ? listed : current.release();
}

bool callerMayWriteFolder(const std::filesystem::path& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void setFolderWritersSeam(const FolderWritersSeam* seam) {
    writersSeam = seam;
}

} // namespace platform
