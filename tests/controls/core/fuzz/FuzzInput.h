#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// Helpers of the controls' fuzz targets.

// Stops the run at a broken rule, so that the fuzzer keeps the input.
inline void FuzzCheck(bool rule) {
    if (!rule)
        __builtin_trap();
}

// The input's text: raw UTF-16 LE (an odd last byte ignored) or UTF-8.
inline QString FuzzText(bool utf16, const std::uint8_t* data, std::size_t size) {
    if (!utf16)
        return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(data[2 * i] | (data[2 * i + 1] << 8)));
    return text;
}
