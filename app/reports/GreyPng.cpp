/*
 * Packs a picture into a 4-bit greyscale PNG by hand, with Qt supplying only the pixels and the
 * zlib compression. The encoder lays out rows of half-byte levels, then appends the signature and
 * the chunks in the order the format demands: header, optional transparency, data, end. Each chunk
 * is framed with its length and a checksum. The test for 16-level pictures stands apart from the
 * encoder.
 */
#include "GreyPng.h"

#include <QImage>
#include <QtEndian>

#include <array>
#include <cstdint>

namespace {

// The CRC of the PNG chunks (ISO 3309, as zlib computes it).
std::uint32_t Crc32(const QByteArray& bytes) {
    // Built on the first call only; each entry is the remainder of one byte value after eight
    // shift steps.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes)
        crc = table[(crc ^ std::uint8_t(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

void AppendUint32(QByteArray& bytes, std::uint32_t value) {
    char big[4];
    qToBigEndian(value, big);
    bytes.append(big, 4);
}

void AppendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    AppendUint32(png, std::uint32_t(data.size()));
    // The checksum covers type and data but not the length, so the two are joined first.
    const QByteArray typed = QByteArray(type, 4) + data;
    png += typed;
    AppendUint32(png, Crc32(typed));
}

} // namespace

int Grey4Level(int grey) {
    // Adding 127 before the division rounds to the nearest: 8 gives 247 / 255 = 0, 9 gives 262 /
    // 255 = 1.
    return (qBound(0, grey, 255) * 15 + 127) / 255;
}

bool IsGrey4Image(const QImage& image) {
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() > 16)
        return false;
    for (const QRgb colour : image.colorTable())
        if (qRed(colour) != qGreen(colour) || qGreen(colour) != qBlue(colour) ||
            qRed(colour) % 17 != 0)
            return false;
    return true;
}

QByteArray EncodeGrey4Png(const QImage& image, int transparentLevel) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    const int width = image.width();
    const int height = image.height();
    // Rounded up for odd widths: 5 pixels take 3 bytes, the last low half staying 0.
    const qsizetype rowBytes = (qsizetype(width) + 1) / 2;
    // Each row: its filter (none), then two pixels a byte, the left one high.
    QByteArray raw(height * (rowBytes + 1), '\0');
    for (int y = 0; y < height; ++y) {
        char* row = raw.data() + y * (rowBytes + 1) + 1;
        for (int x = 0; x < width; ++x) {
            const int level = Grey4Level(qGray(image.pixel(x, y)));
            row[x / 2] = char(std::uint8_t(row[x / 2]) | (x % 2 == 0 ? level << 4 : level));
        }
    }
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray header;
    AppendUint32(header, std::uint32_t(width));
    AppendUint32(header, std::uint32_t(height));
    header.append(char(4)); // bits a pixel
    header.append(char(0)); // grey, no palette
    header.append(3, '\0'); // deflate, adaptive filters, not interlaced
    AppendChunk(png, "IHDR", header);
    // This chunk must come before IDAT and holds a 16-bit sample, hence the zero byte in front of
    // the level.
    if (transparentLevel >= 0 && transparentLevel <= 15)
        AppendChunk(png, "tRNS", QByteArray("\0", 1) + char(transparentLevel));
    // qCompress puts the length before the zlib stream.
    AppendChunk(png, "IDAT", qCompress(raw, 9).mid(4));
    AppendChunk(png, "IEND", {});
    return png;
}
