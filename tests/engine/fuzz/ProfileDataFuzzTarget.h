#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz target of the exchange-file reader: reads the bytes as a file's
// content and traps when what it hands on breaks a rule of the reader
// (numbers finite and within the program's range, the job's profile choice
// 0 ... 2, no line end inside a text, a reference-level text without blanks
// at its ends, no more rows than the bytes can hold); then runs the profile
// job on the bytes as an exchange file and draws what it kept into a LISP
// program. Returns 0, as libFuzzer expects.
int FuzzProfileData(const std::uint8_t* data, std::size_t size);
// Makes the application the text measuring needs and silences the logs and
// the engine's messages.
void FuzzProfileDataInit(int* argc, char*** argv);
