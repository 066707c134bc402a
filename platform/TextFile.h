#pragma once

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Encodings of the program's text files (the Windows TEncoding choices).
enum class TextEncoding {
    Ansi,       // the single-byte code page setting (ansiCodePage()), no byte-order mark
    Utf8,       // UTF-8 with byte-order mark EF BB BF
    Utf16LE,    // UTF-16 little endian with byte-order mark FF FE
    Utf16BE,    // UTF-16 big endian with byte-order mark FE FF
    Utf8NoMark, // UTF-8 without byte-order mark
};

struct TextLines {
    std::vector<std::u16string> lines;
    TextEncoding encoding = TextEncoding::Ansi;
    // False when some bytes are no text in the encoding (decodeText): the
    // lines hold the file in part.
    bool whole = true;
};

// The encoding of a file's bytes and the length of its byte-order mark: the
// encoding the mark names; without a mark UTF-8 when the bytes are valid
// UTF-8, else the single-byte code page (ANSI).
TextEncoding detectEncoding(std::string_view bytes, std::size_t* markLength = nullptr);

// Splits a text into lines ending at CR LF, CR or LF. A final line without a
// line end counts; a text ending in a line end has no empty line after it.
std::vector<std::u16string> splitLines(std::u16string_view text);

// The text of a file's bytes, without the byte-order mark, decoded in the
// encoding detectEncoding finds; `encoding` receives it. `whole` receives
// false when some bytes are no text in that encoding: ill-formed UTF-8 after
// a UTF-8 mark (each becomes U+FFFD), a UTF-16 text of an odd number of
// bytes (the last one is left out) or with a surrogate that has no partner
// (kept as it is). Every byte is text in a single-byte code page, and bytes
// without a mark are read as UTF-8 only when they are well-formed UTF-8.
std::u16string decodeText(std::string_view bytes, TextEncoding* encoding = nullptr,
                          bool* whole = nullptr);

// Text of a file's bytes in the encoding detectEncoding finds.
TextLines decodeTextLines(std::string_view bytes);

// The encoding's byte-order mark (none for ANSI and UTF-8 without mark).
std::string_view byteOrderMark(TextEncoding encoding);

// A text in the encoding, without byte-order mark. Characters the ANSI code
// page cannot hold become "?". A text cut at line ends never splits a
// surrogate pair.
std::string encodeText(std::u16string_view text, TextEncoding encoding);

// The bytes of a file: the encoding's byte-order mark, then every line
// followed by CR LF. Characters the ANSI code page cannot hold become "?".
std::string encodeTextLines(const std::vector<std::u16string>& lines, TextEncoding encoding);

// Reads all lines of a text file; none when the file cannot be read, is no
// regular file or holds more than `maxBytes` (readRegularFile).
std::optional<TextLines>
readTextFile(const std::filesystem::path& path,
             std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Writes the lines through a temporary file and a rename; false when the file
// could not be written (the old file is then unchanged).
bool writeTextFile(const std::filesystem::path& path, const std::vector<std::u16string>& lines,
                   TextEncoding encoding);

} // namespace platform
