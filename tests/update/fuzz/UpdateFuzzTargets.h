#pragma once

#include <cstddef>
#include <cstdint>

// Takes the bytes as a reply of the update service: its lines are parsed;
// traps when an accepted reply breaks the rules the parser promises (an "OK"
// reply with a newest version of four numbers, digests of 32 bytes, a
// signature of 64 bytes) or when its canonical text is not the same twice.
int FuzzUpdateReply(const std::uint8_t* data, std::size_t size);

// Takes the bytes as a patch archive and checks it; traps when an accepted
// entry's path leaves the folder (absolute, "..", drive letter) or when two
// accepted entries share a name.
int FuzzUpdateArchive(const std::uint8_t* data, std::size_t size);

// Takes the bytes as the journal of the staging folder ".update-fuzz" of an
// installation; traps when an accepted journal names a path outside the
// program folder or in another staging folder, a step with both ends or
// neither in the staging folder (but the program to its backup's name), a
// settings copy elsewhere than the staging folder's, or when a journal the
// newest version can hold does not read back the same from its text.
int FuzzInstallJournal(const std::uint8_t* data, std::size_t size);
