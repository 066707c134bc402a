#pragma once

#include <string>
#include <string_view>

namespace cadhost {

// How the texts of a DXF file are encoded: UTF-8 from AC1021 on, before that
// the Windows code page that $DWGCODEPAGE names.
enum class DxfEncoding { Utf8, Ansi1250, Ansi1251, Ansi1252 };

// The encoding for a file's $ACADVER and $DWGCODEPAGE; code pages other than
// 1250 and 1251 are read as 1252. An older file whose whole text is valid
// UTF-8 (utf8Content) is read as UTF-8, as some writers ignore the code page.
DxfEncoding encodingOf(std::string_view acadVersion, std::string_view codePage, bool utf8Content);

// A text of the file as UTF-8: bytes by the encoding, then every "\U+XXXX"
// escape as its character.
std::string decodeDxfText(std::string_view raw, DxfEncoding encoding);

// Appends a UTF-8 text in the form this host writes for code page 1252: ASCII
// and the characters of that code page as its bytes, every other character
// and every control character as "\U+XXXX" (characters beyond U+FFFF as two
// escapes of their UTF-16 halves), so that no text can break a line.
void appendEncodedDxfText(std::string& out, std::string_view text);

} // namespace cadhost
