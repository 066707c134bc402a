#pragma once

namespace platform {

// The CPUs this process may run on (its affinity mask, as `taskset` sets it),
// at least 1: the number of threads a pool of parallel work should have.
unsigned usableCpuCount();

} // namespace platform
