/*
 * Swaps the open-descriptors folder for the object's lifetime; the destructor passes an empty
 * path, not a saved one.
 */
#include "FileSystemHooks.h"

#include <FileSystem.h>

namespace platform {

ScopedWithoutProc::ScopedWithoutProc() {
    setOpenDescriptorsFolder("/sorvan-no-proc/self/fd");
}

ScopedWithoutProc::~ScopedWithoutProc() {
    setOpenDescriptorsFolder({});
}

} // namespace platform
