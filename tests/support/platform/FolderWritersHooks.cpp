/*
 * Lets tests replace parts of the folder-writers rule through one seam shared by both guards: each
 * sets its own field, then installs the seam or, with both fields at their defaults, takes it out.
 */
#include "FolderWritersHooks.h"

namespace platform {

namespace {

FolderWritersSeam& writersTestSeam() {
    static FolderWritersSeam instance;
    return instance;
}

void installWritersSeamWhileUsed() {
    const bool used =
        writersTestSeam().accessListError != 0 || writersTestSeam().lookUpGroup != nullptr;
    setFolderWritersSeam(used ? &writersTestSeam() : nullptr);
}

} // namespace

ScopedAccessListError::ScopedAccessListError(int error) {
    writersTestSeam().accessListError = error;
    installWritersSeamWhileUsed();
}

ScopedAccessListError::~ScopedAccessListError() {
    // Goes back to 0, not to an enclosing guard's error, so two of these must not overlap.
    writersTestSeam().accessListError = 0;
    installWritersSeamWhileUsed();
}

ScopedGroupLookup::ScopedGroupLookup(std::optional<GroupEntry> (*lookup)(gid_t)) {
    writersTestSeam().lookUpGroup = lookup;
    installWritersSeamWhileUsed();
}

ScopedGroupLookup::~ScopedGroupLookup() {
    writersTestSeam().lookUpGroup = nullptr;
    installWritersSeamWhileUsed();
}

} // namespace platform
