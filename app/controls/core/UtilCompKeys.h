#pragma once

#include <QChar>

// Key tests of the number edits and cells: whether a typed character may go
// into a text of the kind. The real, integer and hexadecimal tests also admit
// every control character below 32 except carriage return (13).

// "+", "-", ".", the digits, "E", "e".
bool IsRealKeyChar(QChar Ch);
// "+", "-", the digits, "E", "e".
bool IsIntegerKeyChar(QChar Ch);
// "$", "+", "-", the digits, "A"–"F", "a"–"f", "x".
bool IsHexKeyChar(QChar Ch);
// Only copy (3), backspace (8), line feed (10), carriage return (13), paste
// (22), cut (24) and "N", "Y", "n", "y".
bool IsYesNoKeyChar(QChar Ch);
// A control character below 32 other than carriage return.
bool IsControlKeyChar(QChar Ch);
