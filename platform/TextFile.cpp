/*
 * Turns the bytes of a text file into UTF-16 lines and back. Reading goes from the bytes to
 * detectEncoding, which picks the encoding and the mark length, then through decodeText and
 * splitLines; writing joins the mark, the encoded lines and the line ends before the file is
 * replaced in one go. The encoding found on reading is handed back with the lines, so a caller can
 * pass it on when writing.
 */
#include "TextFile.h"

#include "AnsiCodePage.h"
#include "AtomicFile.h"
#include "RegularFile.h"
#include "Utf8.h"

#include <bit>
#include <cstring>

namespace platform {

namespace {

// The halved size leaves out an odd last byte; decodeText reports that. Copying with memcpy avoids
// reading char16_t from an unaligned address.
std::u16string decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    // Units are swapped only when file and machine differ: big endian bytes 00 41 load as 0x4100
    // on a little endian machine and become 0x0041. The cast cuts off the bits the shift pushed
    // above 16.
    if (bigEndian != (std::endian::native == std::endian::big)) {
        for (char16_t& unit : text)
            unit = static_cast<char16_t>(unit << 8 | unit >> 8);
    }
    return text;
}

// True when every high surrogate is followed by a low one and every low one
// follows a high one.
bool surrogatesPaired(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        // The low half of a good pair is skipped below, so one met here has no partner.
        if (low)
            return false;
        if (!high)
            continue;
        if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
            return false;
        // Steps over the partner: D83D DE00 counts as one pair.
        ++i;
    }
    return true;
}

void appendUtf16(std::string& bytes, std::u16string_view text, bool bigEndian) {
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    }
}

} // namespace

TextEncoding detectEncoding(std::string_view bytes, std::size_t* markLength) {
    std::size_t length = 0;
    TextEncoding encoding = TextEncoding::Ansi;
    // Marks are tested before validity, since EF BB BF is itself valid UTF-8 and would otherwise
    // stay in the text as a character. Plain ASCII without a mark comes out as Utf8NoMark, not
    // Ansi.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        encoding = TextEncoding::Utf8, length = 3;
    } else if (bytes.starts_with("\xFF\xFE")) {
        encoding = TextEncoding::Utf16LE, length = 2;
    } else if (bytes.starts_with("\xFE\xFF")) {
        encoding = TextEncoding::Utf16BE, length = 2;
    } else if (isValidUtf8(bytes)) {
        encoding = TextEncoding::Utf8NoMark;
    }
    if (markLength)
        *markLength = length;
    return encoding;
}

std::vector<std::u16string> splitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR LF is taken as one end: "a\r\n\nb" gives "a", "" and "b", the empty line coming from
        // the second LF alone.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::u16string decodeText(std::string_view bytes, TextEncoding* encoding, bool* whole) {
    std::size_t markLength = 0;
    const TextEncoding found = detectEncoding(bytes, &markLength);
    if (encoding)
        *encoding = found;
    const std::string_view body = bytes.substr(markLength);
    bool decodedWhole = true;
    std::u16string text;
    switch (found) {
    case TextEncoding::Ansi:
        text = ansiCodePage().decode(body);
        break;
    case TextEncoding::Utf8:
        // The mark alone chose this encoding, so the body still has to be checked; for Utf8NoMark
        // detectEncoding has already done so.
        decodedWhole = isValidUtf8(body);
        text = utf8ToUtf16(body);
        break;
    case TextEncoding::Utf8NoMark:
        text = utf8ToUtf16(body);
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        text = decodeUtf16(body, found == TextEncoding::Utf16BE);
        decodedWhole = body.size() % 2 == 0 && surrogatesPaired(text);
        break;
    }
    if (whole)
        *whole = decodedWhole;
    return text;
}

TextLines decodeTextLines(std::string_view bytes) {
    TextLines result;
    result.lines = splitLines(decodeText(bytes, &result.encoding, &result.whole));
    return result;
}

// The views point to string literals and stay valid for the whole run. No mark contains a zero
// byte, which would cut the view short.
std::string_view byteOrderMark(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Ansi:
    case TextEncoding::Utf8NoMark:
        break;
    case TextEncoding::Utf8:
        return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LE:
        return "\xFF\xFE";
    case TextEncoding::Utf16BE:
        return "\xFE\xFF";
    }
    return {};
}

std::string encodeText(std::u16string_view text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Ansi:
        return ansiCodePage().encode(text);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8NoMark:
        return utf16ToUtf8(text);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        break;
    }
    // Just the two UTF-16 encodings get here, with two bytes for each unit.
    std::string bytes;
    bytes.reserve(text.size() * 2);
    appendUtf16(bytes, text, encoding == TextEncoding::Utf16BE);
    return bytes;
}

std::string encodeTextLines(const std::vector<std::u16string>& lines, TextEncoding encoding) {
    std::string bytes(byteOrderMark(encoding));
    // The line end must be in the file's encoding too: in Utf16LE it is 0D 00 0A 00, so the single
    // line "a" gives FF FE 61 00 0D 00 0A 00. No lines at all give just the mark.
    const std::string lineEnd = encodeText(u"\r\n", encoding);
    for (const auto& line : lines)
        bytes += encodeText(line, encoding) + lineEnd;
    return bytes;
}

std::optional<TextLines> readTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Plain POSIX reads: a read error is reported as "no file", never thrown
    // (the stream library throws from its buffer on an I/O error).
    const std::optional<std::string> bytes = readRegularFile(path, maxBytes);
    // An empty result means the file could not be read; an empty file gives a TextLines without
    // lines.
    if (!bytes)
        return std::nullopt;
    return decodeTextLines(*bytes);
}

// Nothing here knows of TextLines::whole: lines read with it false and written back replace the
// original bytes with what was decoded, such as U+FFFD for ill-formed UTF-8.
bool writeTextFile(const std::filesystem::path& path, const std::vector<std::u16string>& lines,
                   TextEncoding encoding) {
    return replaceFileContent(path, encodeTextLines(lines, encoding));
}

} // namespace platform
