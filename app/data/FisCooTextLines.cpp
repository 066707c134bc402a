#include "FisCooTextLines.h"

#include <AnsiCodePage.h>
#include <Utf8.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// UTF-16 bytes decoded at a time; a block is cut after the last line feed in it.
constexpr qsizetype BlockBytes = qsizetype(1) << 20;

constexpr std::uint64_t EveryByte = 0x0101010101010101;
constexpr std::uint64_t HighBits = 0x8080808080808080;

// The high bit of each byte of word that equals byte: exact up to the first
// such byte, which is all that is read of it.
std::uint64_t BytesEqual(std::uint64_t word, char byte) {
    const std::uint64_t x = word ^ (EveryByte * static_cast<unsigned char>(byte));
    return (x - EveryByte) & ~x & HighBits;
}

// The first CR or LF at or after p (end when none), looked for eight bytes
// at a time; the bytes before it are ORed into seen, which tells a line
// beyond ASCII in the same pass.
const char* LineEnd(const char* p, const char* end, std::uint64_t& seen) {
    static_assert(std::endian::native == std::endian::little);
    while (end - p >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        if (const std::uint64_t ends = BytesEqual(word, '\n') | BytesEqual(word, '\r')) {
            const int before = std::countr_zero(ends) / 8;
            seen |= word & ((std::uint64_t(1) << (8 * before)) - 1);
            return p + before;
        }
        seen |= word;
        p += 8;
    }
    while (p < end && *p != '\n' && *p != '\r')
        seen |= static_cast<unsigned char>(*p++);
    return p;
}

// Bytes sampled for the estimate of the line count: the first lines, a
// small part of a large file and no second reading of a small one.
constexpr qsizetype SampleBytes = qsizetype(4) << 10;

} // namespace

TCooTextLines::TCooTextLines(const QByteArray& bytes) {
    // The byte-order mark decides here; without one the lines' bytes do.
    std::size_t markLength = 0;
    const std::string_view head(bytes.constData(),
                                std::size_t(std::min<qsizetype>(bytes.size(), 3)));
    FEncoding = platform::detectEncoding(head, &markLength);
    FBody = bytes.constData() + markLength;
    FBodySize = bytes.size() - qsizetype(markLength);
    if (FEncoding == platform::TextEncoding::Utf16LE ||
        FEncoding == platform::TextEncoding::Utf16BE) {
        FUnitBytes = 2;
        FBodySize -= FBodySize % 2; // a last odd byte is no character
    }
    if (markLength == 0) {
        FEncoding = platform::TextEncoding::Utf8NoMark;
        FEncodingDecided = false;
    }
}

platform::TextEncoding TCooTextLines::Encoding() {
    if (!FEncodingDecided) {
        CheckAsciiUpTo(FBodySize);
        FEncodingDecided = true;
    }
    return FEncoding;
}

void TCooTextLines::CheckAsciiUpTo(qsizetype end) {
    // Eight bytes at a time, in runs without an early exit, so that each run
    // is checked on vectors.
    constexpr qsizetype Run = 256;
    while (FAsciiChecked < end) {
        const qsizetype runEnd = std::min(end, FAsciiChecked + Run);
        std::uint64_t seen = 0;
        qsizetype i = FAsciiChecked;
        for (; i + 8 <= runEnd; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, FBody + i, sizeof word);
            seen |= word;
        }
        for (; i < runEnd; ++i)
            seen |= static_cast<unsigned char>(FBody[i]);
        if ((seen & HighBits) != 0) {
            FEncoding = platform::isValidUtf8(std::string_view(FBody, std::size_t(FBodySize)))
                            ? platform::TextEncoding::Utf8NoMark
                            : platform::TextEncoding::Ansi;
            FEncodingDecided = true;
            return;
        }
        FAsciiChecked = runEnd;
    }
}

qsizetype TCooTextLines::EstimatedLineCount() const {
    const qsizetype sample = std::min(FBodySize, SampleBytes);
    if (sample == 0)
        return 0;
    const char* end = FBody + sample;
    qsizetype ends = std::count(FBody, end, '\n');
    if (ends == 0)
        ends = std::count(FBody, end, '\r');
    return ends * (FBodySize / sample) + ends * (FBodySize % sample) / sample + 1;
}

qsizetype TCooTextLines::Position() const {
    return FNextByte - (IsUtf16() ? (qsizetype(FBlock.size()) - FPos) * FUnitBytes : 0);
}

bool TCooTextLines::Next(QStringView& line) {
    return IsUtf16() ? NextUtf16Line(line) : NextSingleByteLine(line);
}

bool TCooTextLines::NextSingleByteLine(QStringView& line) {
    std::string_view bytes;
    if (!NextBytes(bytes))
        return false;
    line = Decode(bytes);
    return true;
}

bool TCooTextLines::NextBytes(std::string_view& line) {
    if (FNextByte >= FBodySize)
        return false;
    const char* start = FBody + FNextByte;
    const char* bodyEnd = FBody + FBodySize;
    std::uint64_t seen = 0;
    const char* end = LineEnd(start, bodyEnd, seen);
    line = std::string_view(start, std::size_t(end - start));
    FNextByte = end - FBody;
    // The line's bytes were checked for ASCII while its end was looked for;
    // the line ends between lines are ASCII.
    if (!FEncodingDecided) {
        if ((seen & HighBits) != 0)
            CheckAsciiUpTo(FNextByte);
        else
            FAsciiChecked = FNextByte;
    }
    if (end < bodyEnd)
        FNextByte += *end == '\r' && end + 1 < bodyEnd && end[1] == '\n' ? 2 : 1;
    return true;
}

QStringView TCooTextLines::Decode(std::string_view bytes) {
    // ASCII is copied while it is checked; a line with any other byte is
    // decoded again in the file's encoding.
    const std::size_t length = bytes.size();
    FBlock.resize(length);
    unsigned char seen = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        seen |= byte;
        FBlock[i] = char16_t(byte);
    }
    if (seen >= 0x80) {
        if (Encoding() == platform::TextEncoding::Ansi) {
            const platform::AnsiCodePage& codePage = platform::ansiCodePage();
            for (std::size_t i = 0; i < length; ++i) {
                const auto byte = static_cast<std::uint8_t>(bytes[i]);
                if (byte >= 0x80)
                    FBlock[i] = codePage.toUnicode(byte);
            }
        } else {
            FBlock = platform::utf8ToUtf16(bytes);
        }
    }
    return QStringView(FBlock.data(), qsizetype(FBlock.size()));
}

bool TCooTextLines::IsUtf16LineFeedAt(qsizetype offset) const {
    if (FEncoding == platform::TextEncoding::Utf16LE)
        return FBody[offset] == '\n' && FBody[offset + 1] == '\0';
    return FBody[offset] == '\0' && FBody[offset + 1] == '\n';
}

// The end of the block that starts at from: just after the last line feed
// within BlockBytes, else after the first one beyond, else the end.
qsizetype TCooTextLines::Utf16BlockEnd(qsizetype from) const {
    qsizetype end = std::min(FBodySize, from + BlockBytes);
    end -= (end - from) % FUnitBytes;
    if (end == FBodySize)
        return end;
    for (qsizetype i = end - FUnitBytes; i >= from; i -= FUnitBytes)
        if (IsUtf16LineFeedAt(i))
            return i + FUnitBytes;
    for (qsizetype i = end; i < FBodySize; i += FUnitBytes)
        if (IsUtf16LineFeedAt(i))
            return i + FUnitBytes;
    return FBodySize;
}

bool TCooTextLines::DecodeNextUtf16Block() {
    if (FNextByte >= FBodySize)
        return false;
    const qsizetype end = Utf16BlockEnd(FNextByte);
    const std::string_view bytes(FBody + FNextByte, std::size_t(end - FNextByte));
    FNextByte = end;
    FPos = 0;
    const bool bigEndian = FEncoding == platform::TextEncoding::Utf16BE;
    FBlock.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < FBlock.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        FBlock[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    return true;
}

bool TCooTextLines::NextUtf16Line(QStringView& line) {
    while (FPos >= qsizetype(FBlock.size()))
        if (!DecodeNextUtf16Block())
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

QString InfoLineText(const QString& line) {
    const auto endsLine = [](QChar c) { return c == u'\r' || c == u'\n'; };
    if (std::none_of(line.begin(), line.end(), endsLine))
        return line;
    QString text = line;
    std::replace_if(text.begin(), text.end(), endsLine, QChar(u' '));
    return text;
}
