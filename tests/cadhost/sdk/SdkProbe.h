#pragma once

#include <functional>

// What the probe plug-in runs when the host calls it: the body the running
// test set, nothing when none is set.
inline std::function<void()> probeBody;

inline void runProbe() {
    if (probeBody) {
        probeBody();
    }
}
