#pragma once

// The tests' step into the file-system helpers (platform FileSystem.h): a
// system without /proc, while the object lives.
namespace platform {

class ScopedWithoutProc {
public:
    ScopedWithoutProc();
    ~ScopedWithoutProc();
    ScopedWithoutProc(const ScopedWithoutProc&) = delete;
    ScopedWithoutProc& operator=(const ScopedWithoutProc&) = delete;
};

} // namespace platform
