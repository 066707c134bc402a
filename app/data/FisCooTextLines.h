#pragma once

#include <TextFile.h>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// The lines of a text file's bytes, in the encoding platform::detectEncoding
// finds (byte-order mark; without one UTF-8 when valid, else ANSI). Without a
// mark the bytes are checked for ASCII as their lines are handed out, and
// only at the first byte beyond it is the whole text checked for UTF-8; a
// file of ASCII lines is read once. The lines are decoded one at a time from
// the bytes into one reused buffer (UTF-16 a block of whole lines at a time)
// and handed out as views, so a large file costs no text per line. Lines end
// at CR LF, CR or LF; a last line without a line end counts, and a text that
// ends with a line end has no empty line after it.
class TCooTextLines {
public:
    // bytes must outlive the reader.
    explicit TCooTextLines(const QByteArray& bytes);

    // Decided from the whole text when the lines handed out have not yet.
    platform::TextEncoding Encoding();
    // Whether the lines handed out so far decided the encoding.
    bool EncodingDecided() const { return FEncodingDecided; }
    bool IsEmpty() const { return FBodySize == 0; }
    // About as many lines as the text holds, from its first 4 KiB.
    qsizetype EstimatedLineCount() const;
    // The bytes of the text handed out or decoded so far.
    qsizetype Position() const;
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
    // Checks the bytes up to `end` for ASCII; the first byte beyond it
    // decides the encoding.
    void CheckAsciiUpTo(qsizetype end);
    bool NextSingleByteLine(QStringView& line);
    bool NextUtf16Line(QStringView& line);
    bool DecodeNextUtf16Block();
    qsizetype Utf16BlockEnd(qsizetype from) const;
    bool IsUtf16LineFeedAt(qsizetype offset) const;

    platform::TextEncoding FEncoding = platform::TextEncoding::Ansi;
    const char* FBody = nullptr;
    qsizetype FBodySize = 0;
    qsizetype FUnitBytes = 1; // bytes per code unit
    bool FEncodingDecided = true;
    qsizetype FAsciiChecked = 0; // bytes found ASCII while undecided
    qsizetype FNextByte = 0;     // first byte not handed out or decoded yet
    std::u16string FBlock;       // the current line, or block of UTF-16 lines
    qsizetype FPos = 0;          // in FBlock
};

// An information line as a line of a points text file: CR and LF, where the
// readers of these files end a line, become blanks, and every other character
// stays as it is, so that a line read from such a file is written back as it
// was read.
QString InfoLineText(const QString& line);
