#pragma once

#include <QString>

// Escapes for putting texts into other formats: control characters as
// backslash sequences, LISP string literals, the "\\U+XXXX" escapes of the
// LISP files, XML texts and web form values.

// TAB, LF and CR become "\t", "\n" and "\r"; nothing else changes.
QString EscapeCtrlChars(const QString& text);
// "\t", "\n" and "\r" become TAB, LF and CR; nothing else changes.
QString UnescapeCtrlChars(const QString& text);
// The text made safe for a LISP string literal; escaping an escaped text again
// changes nothing. usedToSaveLdata writes TAB, LF and CR as "\\t", "\\n" and
// "\\r" (kept as two characters by the LISP reader) instead of "\t", "\n", "\r".
QString EscapeLispText(const QString& text, bool usedToSaveLdata);
// Every control character removed except TAB, LF and CR.
QString RemoveControlChars(const QString& text);
// Printable ASCII only: control characters other than TAB, LF and CR dropped,
// every code unit from 128 up written as "\\U+" and four upper-case hex digits.
QString EncodeUnicodeEscapes(const QString& text);
// A value for a web form post: '"' "%22", "&" "%26", "+" "%2B", "=" "[equal];".
QString EncodeFormField(const QString& value);
