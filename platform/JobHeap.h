#pragma once

namespace platform {

// For a process that runs one job over much data and then ends (the batch
// jobs): the heap gets 1 GiB of address room advised for huge pages, keeps
// it (memory freed is not given back to the system before the end) and
// serves blocks up to 32 MiB from it, so that the job's many small objects
// land on pages the system maps 2 MiB at a time rather than 4 KiB at a time.
// Nothing is touched here: pages are mapped as the job first writes them.
// Call it first thing in main. Only glibc's own allocator is prepared (not a
// sanitizer's); when the room cannot be had the heap stays as it was.
void PrepareHeapForOneLargeJob();

} // namespace platform
