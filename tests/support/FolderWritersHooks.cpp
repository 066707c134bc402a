/*
 * Constructors fill one field of a single static seam and destructors reset it to 0 or null, with
 * the seam's registration recomputed after each change.
 */
#include "FolderWritersHooks.h"

namespace platform {

namespace {

FolderWritersSeam& seam() {
    static FolderWritersSeam instance;
    return instance;
}

void installWhileUsed() {
    // Both fields count, so ending one scope keeps the seam registered while the other's field is
    // set.
    const bool used = seam().accessListError != 0 || seam().lookUpGroup != nullptr;
    setFolderWritersSeam(used ? &seam() : nullptr);
}

} // namespace

ScopedAccessListError::ScopedAccessListError(int error) {
    seam().accessListError = error;
    installWhileUsed();
}

ScopedAccessListError::~ScopedAccessListError() {
    seam().accessListError = 0;
    installWhileUsed();
}

ScopedGroupLookup::ScopedGroupLookup(std::optional<GroupEntry> (*lookup)(gid_t)) {
    seam().lookUpGroup = lookup;
    installWhileUsed();
}

ScopedGroupLookup::~ScopedGroupLookup() {
    seam().lookUpGroup = nullptr;
    installWhileUsed();
}

} // namespace platform
