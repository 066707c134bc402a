#pragma once

#include <TextFile.h>

#include <QByteArray>
#include <QStringView>

#include <string>

// The lines of a text file's bytes, in the encoding platform::detectEncoding
// finds (byte-order mark; without one UTF-8 when valid, else ANSI). The text is decoded a block of
// whole lines at a time into one reused buffer and handed out as views, so a large file costs no
// text per line. Lines end at CR LF, CR or LF; a last line without a line end counts, and a text
// that ends with a line end has no empty line after it.
class TCooTextLines {
public:
    // bytes must outlive the reader.
    explicit TCooTextLines(const QByteArray& bytes);

    platform::TextEncoding Encoding() const { return FEncoding; }
    qsizetype CountLines() const;
    // The next line; valid until the next call.
    bool Next(QStringView& line);

private:
    bool DecodeNextBlock();
    qsizetype BlockEnd(qsizetype from) const;
    bool IsLineFeedAt(qsizetype offset) const;

    platform::TextEncoding FEncoding = platform::TextEncoding::Ansi;
    const char* FBody = nullptr;
    qsizetype FBodySize = 0;
    qsizetype FUnitBytes = 1; // bytes per code unit
    qsizetype FNextByte = 0;  // first byte not decoded yet
    std::u16string FBlock;
    qsizetype FPos = 0; // in FBlock
};
