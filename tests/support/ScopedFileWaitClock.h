#pragma once

#include "FisUtil.h"

#include <Clock.h>

// The file layer waits on the clock for the lifetime of the object, and on the
// system clock again however the test leaves (a failed assertion included).
class ScopedFileWaitClock {
public:
    explicit ScopedFileWaitClock(platform::Clock& clock) { SetFileWaitClock(&clock); }
    ~ScopedFileWaitClock() { SetFileWaitClock(nullptr); }
    ScopedFileWaitClock(const ScopedFileWaitClock&) = delete;
    ScopedFileWaitClock& operator=(const ScopedFileWaitClock&) = delete;
};
