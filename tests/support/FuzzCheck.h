#pragma once

#include <cstdlib>

// What the fuzz targets of file readers share: a trap for a broken rule
// (header-only, so that the harnesses need no test library).
inline void FuzzCheck(bool condition) {
    if (!condition)
        std::abort();
}
