#pragma once

#include <TextFile.h>

#include <QByteArray>
#include <QStringView>

#include <string>
#include <string_view>

// The lines of a text file's bytes, in the encoding platform::detectEncoding
// finds (byte-order mark; without one UTF-8 when valid, else ANSI). One
// survey of the bytes counts the lines and finds whether any byte is beyond
// ASCII (only then is UTF-8 validity checked); the lines are then decoded one
// at a time from the bytes into one reused buffer (UTF-16 a block of whole
// lines at a time) and handed out as views, so a large file costs no text per
// line. Lines end at CR LF, CR or LF; a last line without a line end counts,
// and a text that ends with a line end has no empty line after it.
class TCooTextLines {
public:
    // bytes must outlive the reader.
    explicit TCooTextLines(const QByteArray& bytes);

    platform::TextEncoding Encoding() const { return FEncoding; }
    qsizetype CountLines() const { return FLineCount; }
    // The next line; valid until the next call.
    bool Next(QStringView& line);
    // Files in UTF-8 or the code page: the next line's bytes, without its line
    // end, and bytes of the file decoded as Next hands them out (valid until
    // the next call).
    bool IsSingleByte() const { return !IsUtf16(); }
    bool NextBytes(std::string_view& line);
    QStringView Decode(std::string_view bytes);

private:
    bool IsUtf16() const { return FUnitBytes == 2; }
    void SurveyBytes();
    bool NextSingleByteLine(QStringView& line);
    bool NextUtf16Line(QStringView& line);
    bool DecodeNextUtf16Block();
    qsizetype Utf16BlockEnd(qsizetype from) const;
    bool IsUtf16LineFeedAt(qsizetype offset) const;

    platform::TextEncoding FEncoding = platform::TextEncoding::Ansi;
    const char* FBody = nullptr;
    qsizetype FBodySize = 0;
    qsizetype FUnitBytes = 1; // bytes per code unit
    qsizetype FLineCount = 0;
    bool FAsciiOnly = true;  // single bytes: none beyond ASCII
    qsizetype FNextByte = 0; // first byte not handed out or decoded yet
    std::u16string FBlock;   // the current line, or block of UTF-16 lines
    qsizetype FPos = 0;      // in FBlock
};
