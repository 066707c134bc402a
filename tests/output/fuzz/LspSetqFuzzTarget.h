#pragma once

#include <cstddef>
#include <cstdint>

// Takes the bytes as an existing LISP file (any encoding and byte-order mark)
// and puts an assignment in front of it twice; traps when the file cannot be
// rewritten, when the assignment does not start the text behind the file's
// byte-order mark or when the second time changes the file again. Returns 0,
// as libFuzzer expects.
int FuzzLspSetqLines(const std::uint8_t* data, std::size_t size);
