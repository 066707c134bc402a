#pragma once

#include <FolderWriters.h>

#include <sys/types.h>

#include <optional>

// The tests' steps into the folder-writers rule (platform FolderWriters.h),
// each in place while the object lives.
namespace platform {

// Reading an access list fails with the error.
class ScopedAccessListError {
public:
    explicit ScopedAccessListError(int error);
    ~ScopedAccessListError();
    ScopedAccessListError(const ScopedAccessListError&) = delete;
    ScopedAccessListError& operator=(const ScopedAccessListError&) = delete;
};

// Groups are looked up through `lookup`, as a directory service might
// answer (none: unknown).
class ScopedGroupLookup {
public:
    explicit ScopedGroupLookup(std::optional<GroupEntry> (*lookup)(gid_t group));
    ~ScopedGroupLookup();
    ScopedGroupLookup(const ScopedGroupLookup&) = delete;
    ScopedGroupLookup& operator=(const ScopedGroupLookup&) = delete;
};

} // namespace platform
