#pragma once

#include <QByteArray>

// Checks of a written RTF document that do not depend on what it says
// (header-only: the fuzz target uses them too).

// Every group closes and none closes before it opens; escaped braces and
// backslashes ("\{", "\}", "\\") are data.
inline bool RtfBracesBalanced(const QByteArray& rtf) {
    qsizetype depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\')
            ++i;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// Only printable 7-bit characters, and CR LF at the end of lines.
inline bool RtfBytesPlain(const QByteArray& rtf) {
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const auto c = static_cast<unsigned char>(rtf[i]);
        if (c == '\r' && i + 1 < rtf.size() && rtf[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c < 0x20 || c >= 0x7F)
            return false;
    }
    return true;
}
