#pragma once

#include <QByteArray>
#include <QString>

// Unicode text for outputs that cannot carry it: a diacritics-free 7-bit form
// (searching without regard to accents, replacing glyphs that a drawing font
// lacks) and RTF escapes for the reports.

// The text with diacritics removed: one 7-bit byte per UTF-16 code unit, so
// every character keeps its position. Letters with diacritics become their base
// letters (the comma-below letters of Romanian included), a few typographic
// signs become their plain counterparts, anything else becomes "?".
QByteArray TextToAsciiAnsi(const QString& text);

// The first byte of TextToAsciiAnsi of the character; 0 when there is none.
char CharToAscii(QChar ch);

// The text with every code unit from 128 up written as "\uc2\u", its unsigned
// decimal value, an ASCII fallback character and a blank; units below 128
// (backslashes and braces included) are copied unchanged.
QString TextToRtfUnicode(const QString& text);
