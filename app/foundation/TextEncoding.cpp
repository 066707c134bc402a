#include "TextEncoding.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace {

struct AsciiFallback {
    char16_t unit;
    char ascii;
};

// Letters whose diacritic is not a combining mark (strokes, bars, ligatures)
// and typographic signs with a plain ASCII counterpart. Sorted by unit.
constexpr AsciiFallback fallbackTable[] = {
    {0x00A1, '!'},  {0x00A2, 'c'},  {0x00A6, '|'},  {0x00AB, '<'},  {0x00AD, '-'},  {0x00B4, '\''},
    {0x00B7, '.'},  {0x00BB, '>'},  {0x00C6, 'A'},  {0x00D0, 'D'},  {0x00D7, 'x'},  {0x00D8, 'O'},
    {0x00E6, 'a'},  {0x00F0, 'd'},  {0x00F8, 'o'},  {0x0110, 'D'},  {0x0111, 'd'},  {0x0126, 'H'},
    {0x0127, 'h'},  {0x0131, 'i'},  {0x0141, 'L'},  {0x0142, 'l'},  {0x0152, 'O'},  {0x0153, 'o'},
    {0x0166, 'T'},  {0x0167, 't'},  {0x0180, 'b'},  {0x0197, 'I'},  {0x01B5, 'Z'},  {0x01B6, 'z'},
    {0x01E4, 'G'},  {0x01E5, 'g'},  {0x0218, 'S'},  {0x0219, 's'},  {0x021A, 'T'},  {0x021B, 't'},
    {0x02C6, '^'},  {0x02C8, '\''}, {0x02CB, '`'},  {0x02CD, '_'},  {0x02DC, '~'},  {0x2010, '-'},
    {0x2011, '-'},  {0x2012, '-'},  {0x2013, '-'},  {0x2014, '-'},  {0x2015, '-'},  {0x2018, '\''},
    {0x2019, '\''}, {0x201A, ','},  {0x201B, '\''}, {0x201C, '"'},  {0x201D, '"'},  {0x201E, '"'},
    {0x201F, '"'},  {0x2022, '.'},  {0x2026, '.'},  {0x2032, '\''}, {0x2033, '"'},  {0x2039, '<'},
    {0x203A, '>'},  {0x2044, '/'},  {0x2212, '-'},  {0x2215, '/'},  {0x2216, '\\'}, {0x2217, '*'},
    {0x2223, '|'},  {0x2236, ':'},  {0x223C, '~'},
};

static_assert(std::is_sorted(std::begin(fallbackTable), std::end(fallbackTable),
                             [](const AsciiFallback& a, const AsciiFallback& b) {
                                 return a.unit < b.unit;
                             }));

bool isMark(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

char computeAscii(char16_t unit) {
    const auto* entry =
        std::lower_bound(std::begin(fallbackTable), std::end(fallbackTable), unit,
                         [](const AsciiFallback& a, char16_t u) { return a.unit < u; });
    if (entry != std::end(fallbackTable) && entry->unit == unit) {
        return entry->ascii;
    }
    const QChar ch(unit);
    if (ch.isSurrogate()) {
        return '?';
    }
    // The compatibility decomposition splits a letter from its accents and
    // maps width and font variants onto their plain forms.
    QString base = QString(ch).normalized(QString::NormalizationForm_KD);
    base.removeIf(isMark);
    if (base.size() != 1 || base[0].unicode() >= 128) {
        return '?';
    }
    // Spacing accents decompose to a blank plus the accent; only real spaces
    // may become a blank.
    if (base[0] == u' ' && ch.category() != QChar::Separator_Space) {
        return '?';
    }
    return static_cast<char>(base[0].unicode());
}

// One byte per code unit, computed on first use. 0 marks "not computed yet".
char asciiOf(char16_t unit) {
    if (unit < 128) {
        return static_cast<char>(unit);
    }
    static std::array<std::atomic<char>, 0x10000> cache{};
    std::atomic<char>& slot = cache[unit];
    char ascii = slot.load(std::memory_order_relaxed);
    if (ascii == 0) {
        ascii = computeAscii(unit);
        slot.store(ascii, std::memory_order_relaxed);
    }
    return ascii;
}

// The fallback after "\uN" must not be read as RTF syntax nor as more digits of
// N (a "-" too, which some readers take into the number), and must be a real
// character. A blank there ends the control word instead of being skipped, so
// the reader would skip the next real character in its place.
char rtfFallback(char16_t unit) {
    const char ascii = CharToAscii(QChar(unit));
    if (ascii == 0 || ascii == ' ' || ascii == '\\' || ascii == '{' || ascii == '}' ||
        ascii == '-' || (ascii >= '0' && ascii <= '9')) {
        return '?';
    }
    return ascii;
}

} // namespace

QByteArray TextToAsciiAnsi(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        bytes[i] = asciiOf(text[i].unicode());
    }
    return bytes;
}

char CharToAscii(QChar ch) {
    const QByteArray bytes = TextToAsciiAnsi(QString(ch));
    return bytes.isEmpty() ? '\0' : bytes[0];
}

QString TextToRtfUnicode(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        char16_t unit = ch.unicode();
        if (unit < 128) {
            result += ch;
            continue;
        }
        // A surrogate stands only as one half of a pair; a lone one makes
        // readers take the next unit into it.
        const bool pairedHigh =
            ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const bool pairedLow = ch.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate();
        if (ch.isSurrogate() && !pairedHigh && !pairedLow) {
            unit = QChar::ReplacementCharacter;
        }
        result += QLatin1String("\\uc2\\u");
        result += QString::number(static_cast<unsigned>(unit));
        result += QLatin1Char(rtfFallback(unit));
        result += QLatin1Char(' ');
    }
    return result;
}
