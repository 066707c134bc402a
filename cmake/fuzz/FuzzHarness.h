#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz harness as cmake/FuzzHarnesses.cmake registers it: its name, its
// target function (0 when the input kept every rule it checks; a broken rule
// aborts) and the function, if any, that prepares the process once.
struct FuzzHarness {
    const char* name;
    int (*target)(const std::uint8_t* data, std::size_t size);
    void (*init)(int* argc, char*** argv);
};

// The harnesses of one group, generated from the registration table.
extern const FuzzHarness FuzzHarnesses[];
extern const std::size_t FuzzHarnessCount;
