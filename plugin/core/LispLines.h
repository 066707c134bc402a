// Host LISP lists and lists of text lines, for the LISP functions that read
// and write text files.
#pragma once

#include "CadSdk.h"

#include <string>
#include <vector>

namespace sorvan::plugin {

// The widest field a list element may ask for; wider requests get this.
inline constexpr int kMaxLineFieldWidth = 1024;

// (RTLB, one RTSTR per line, RTLE) into list; 1, or 0 and no list for no
// lines. The lines are emptied in both cases.
int LinesToList(std::vector<std::u16string>& lines, ResultList& list);

// The lines of a list that begins with RTLB (lines is emptied first). With
// stringsOnly 1 the strings at its head; otherwise one line per element:
//   a string                      the string
//   a 3-D point (v w n)           v with n decimals, right-aligned to width w
//   (i)                           the integer
//   (p n)                         p's x and y with n decimals, a blank between
//   (v w n)                       the real v with n decimals, width w
//   (t p1 p2 n)                   t, then p1's and p2's x and y with n
//                                 decimals, blanks between; a point may also
//                                 be a list of two reals
// A nested list of another form gives no line: its elements are read as the
// list's own, and its closing RTLE ends the conversion, as does any other
// element. Integers are short or long; numbers are written by RealToString.
// 1 when a line was made.
int ListToLines(const ResultBuffer* list, int stringsOnly, std::vector<std::u16string>& lines);

} // namespace sorvan::plugin
