#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz target of the number entry's paste and display. Input: a flags byte
// (bit 0: UTF-16 LE text, else UTF-8; bit 1: IncludeMin off; bit 2:
// IncludeMax off; bit 3: UseAllDec off; bit 4: PossibleInt; bit 5:
// UseZeroToSpace; bit 6: AcceptClear), the NoDec byte, the MaxLength byte,
// three 8-byte reals (MinReal, MaxReal, IniReal, any bits), then the pasted
// text. The paste replaces the sample text "12.5"; what the entry then shows
// must read back as the value it stands for. Traps when a rule is broken;
// returns 0, as libFuzzer expects.
int FuzzEntryPaste(const std::uint8_t* data, std::size_t size);
