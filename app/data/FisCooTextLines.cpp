#include "FisCooTextLines.h"

#include <AnsiCodePage.h>
#include <Utf8.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Bytes decoded at a time; a block is cut after the last line feed in it.
constexpr qsizetype BlockBytes = qsizetype(1) << 20;

} // namespace

TCooTextLines::TCooTextLines(const QByteArray& bytes) {
    const std::string_view all(bytes.constData(), std::size_t(bytes.size()));
    std::size_t markLength = 0;
    FEncoding = platform::detectEncoding(all, &markLength);
    FBody = bytes.constData() + markLength;
    FBodySize = bytes.size() - qsizetype(markLength);
    if (FEncoding == platform::TextEncoding::Utf16LE ||
        FEncoding == platform::TextEncoding::Utf16BE) {
        FUnitBytes = 2;
        FBodySize -= FBodySize % 2; // a last odd byte is no character
    }
}

bool TCooTextLines::IsLineFeedAt(qsizetype offset) const {
    switch (FEncoding) {
    case platform::TextEncoding::Utf16LE:
        return FBody[offset] == '\n' && FBody[offset + 1] == '\0';
    case platform::TextEncoding::Utf16BE:
        return FBody[offset] == '\0' && FBody[offset + 1] == '\n';
    default:
        return FBody[offset] == '\n';
    }
}

namespace {

// Line ends of units 0 .. count - 1: CR LF, CR or LF, and a last line without
// one.
template <typename UnitAt> qsizetype CountLineEnds(qsizetype count, UnitAt unitAt) {
    qsizetype lines = 0;
    bool open = false; // a line has begun and not ended
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t unit = unitAt(i);
        if (unit == u'\n' || unit == u'\r') {
            ++lines;
            open = false;
            if (unit == u'\r' && i + 1 < count && unitAt(i + 1) == u'\n')
                ++i;
        } else {
            open = true;
        }
    }
    return lines + (open ? 1 : 0);
}

} // namespace

qsizetype TCooTextLines::CountLines() const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(FBody);
    switch (FEncoding) {
    case platform::TextEncoding::Utf16LE:
        return CountLineEnds(FBodySize / 2, [bytes](qsizetype i) {
            return char16_t(bytes[2 * i + 1] << 8 | bytes[2 * i]);
        });
    case platform::TextEncoding::Utf16BE:
        return CountLineEnds(FBodySize / 2, [bytes](qsizetype i) {
            return char16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]);
        });
    default:
        break;
    }
    // Single bytes: without a carriage return the line feeds are counted at
    // full speed.
    if (std::memchr(FBody, '\r', std::size_t(FBodySize)) == nullptr)
        return std::count(FBody, FBody + FBodySize, '\n') +
               (FBodySize > 0 && FBody[FBodySize - 1] != '\n' ? 1 : 0);
    return CountLineEnds(FBodySize, [bytes](qsizetype i) { return char16_t(bytes[i]); });
}

// The end of the block that starts at from: just after the last line feed
// within BlockBytes, else after the first one beyond, else the end.
qsizetype TCooTextLines::BlockEnd(qsizetype from) const {
    qsizetype end = std::min(FBodySize, from + BlockBytes);
    end -= (end - from) % FUnitBytes;
    if (end == FBodySize)
        return end;
    for (qsizetype i = end - FUnitBytes; i >= from; i -= FUnitBytes)
        if (IsLineFeedAt(i))
            return i + FUnitBytes;
    for (qsizetype i = end; i < FBodySize; i += FUnitBytes)
        if (IsLineFeedAt(i))
            return i + FUnitBytes;
    return FBodySize;
}

bool TCooTextLines::DecodeNextBlock() {
    if (FNextByte >= FBodySize)
        return false;
    const qsizetype end = BlockEnd(FNextByte);
    const std::string_view bytes(FBody + FNextByte, std::size_t(end - FNextByte));
    FNextByte = end;
    FPos = 0;
    switch (FEncoding) {
    case platform::TextEncoding::Ansi: {
        const platform::AnsiCodePage& codePage = platform::ansiCodePage();
        FBlock.resize(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<std::uint8_t>(bytes[i]);
            FBlock[i] = byte < 0x80 ? char16_t(byte) : codePage.toUnicode(byte);
        }
        break;
    }
    case platform::TextEncoding::Utf8:
    case platform::TextEncoding::Utf8NoMark:
        FBlock = platform::utf8ToUtf16(bytes);
        break;
    case platform::TextEncoding::Utf16LE:
    case platform::TextEncoding::Utf16BE: {
        const bool bigEndian = FEncoding == platform::TextEncoding::Utf16BE;
        FBlock.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < FBlock.size(); ++i) {
            const auto first = static_cast<unsigned char>(bytes[2 * i]);
            const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
            FBlock[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
        }
        break;
    }
    }
    return true;
}

bool TCooTextLines::Next(QStringView& line) {
    while (FPos >= qsizetype(FBlock.size()))
        if (!DecodeNextBlock())
            return false;
    const QStringView text(FBlock.data(), qsizetype(FBlock.size()));
    qsizetype end = FPos;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    line = text.mid(FPos, end - FPos);
    FPos = end;
    if (FPos < text.size()) {
        if (text[FPos] == u'\r' && FPos + 1 < text.size() && text[FPos + 1] == u'\n')
            ++FPos;
        ++FPos;
    }
    return true;
}
