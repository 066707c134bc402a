// One input of the fuzz target: arbitrary text read and evaluated in a fresh
// session on a new drawing, then run as typed input in another, with limits
// that bound every run (steps, allocation, string length, nesting) and
// without file access. The corpus replay test runs the same function.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cadhost::lisp {

void runFuzzInput(const std::uint8_t* data, std::size_t size);

} // namespace cadhost::lisp
