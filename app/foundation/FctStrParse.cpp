// Text-to-number operations of FctStr: one strict syntax, independent of any
// locale and of the program's number format.
#include "FctStrNumbers.h"

#include "FctStrEdit.h"

#include <QStringView>
#include <QVarLengthArray>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

bool isDecimalDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c) {
    if (isDecimalDigit(c)) {
        return c.unicode() - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c.unicode() - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c.unicode() - u'A' + 10;
    }
    return -1;
}

qsizetype skipBlanks(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    return i;
}

// Blanks, an optional sign, decimal digits or hexadecimal digits after "$",
// "x", "X", "0x" or "0X", and nothing after them. The value must lie in
// [min, max].
bool parseInteger(QStringView text, qint64 min, qint64 max, qint64& value) {
    qsizetype i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' &&
               (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size()) {
        return false;
    }
    // Magnitudes up to 2^63 fit; anything larger is out of every range.
    constexpr quint64 limit = quint64(1) << 63;
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = base == 16 ? hexValue(text[i])
                                     : (isDecimalDigit(text[i]) ? text[i].unicode() - u'0' : -1);
        if (digit < 0) {
            return false;
        }
        if (magnitude > (limit - quint64(digit)) / quint64(base)) {
            return false;
        }
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    qint64 result = 0;
    if (negative) {
        result = magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    } else if (magnitude == limit) {
        return false;
    } else {
        result = qint64(magnitude);
    }
    if (result < min || result > max) {
        return false;
    }
    value = result;
    return true;
}

// The value of a checked number (only its ASCII characters), "." always the
// decimal point whatever LC_NUMERIC says. from_chars reads it fast; a value
// beyond what from_chars gives (underflow to a denormal or zero, overflow to
// infinity) comes out as strtod in the C locale makes it.
double parseCDouble(QStringView number) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    QVarLengthArray<char, 64> ascii(number.size() + 1);
    for (qsizetype i = 0; i < number.size(); ++i) {
        ascii[i] = static_cast<char>(number[i].unicode());
    }
    ascii[number.size()] = '\0';
    const char* first = ascii.constData();
    const char* last = first + number.size();
    if (first != last && *first == '+') {
        ++first; // from_chars takes no plus sign
    }
    double result = 0;
    const std::from_chars_result read = std::from_chars(first, last, result);
    if (read.ec == std::errc() && read.ptr == last) {
        return result;
    }
    return strtod_l(ascii.constData(), nullptr, cLocale);
}

// Blanks, an optional sign, digits with an optional fraction after "." and an
// optional exponent, at least one mantissa digit, and nothing after them. A
// value beyond the range of reals is invalid.
bool parseReal(QStringView text, double& value) {
    qsizetype i = skipBlanks(text);
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    qsizetype digits = 0;
    for (; i < text.size() && isDecimalDigit(text[i]); ++i) {
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        for (++i; i < text.size() && isDecimalDigit(text[i]); ++i) {
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            ++i;
        }
        qsizetype exponentDigits = 0;
        for (; i < text.size() && isDecimalDigit(text[i]); ++i) {
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    if (i != text.size()) {
        return false;
    }
    const double result = parseCDouble(text.mid(start));
    if (!std::isfinite(result)) {
        return false;
    }
    value = result;
    return true;
}

double realInRange(QStringView text, double min, double max, double def) {
    double value = 0;
    if (parseReal(text, value) && min <= value && value <= max) {
        return value;
    }
    return def;
}

constexpr qint64 int32Min = std::numeric_limits<qint32>::min();
constexpr qint64 int32Max = std::numeric_limits<qint32>::max();

} // namespace

bool ParseRealText(QStringView text, double& value) {
    return parseReal(text, value);
}

bool ParseIntText(QStringView text, qint64& value) {
    return parseInteger(text, std::numeric_limits<qint64>::min(),
                        std::numeric_limits<qint64>::max(), value);
}

bool IsRealTextInRange(const QString& text, double min, double max, bool trimFirst) {
    double value = 0;
    return parseReal(trimFirst ? TrimSpaces(text) : text, value) && min <= value && value <= max;
}

bool IsIntTextInRange(const QString& text, int min, int max, bool trimFirst) {
    qint64 value = 0;
    return parseInteger(trimFirst ? TrimSpaces(text) : text, int32Min, int32Max, value) &&
           min <= value && value <= max;
}

int TextToIntRange(const QString& text, int min, int max, int def) {
    return TextToIntRangeView(text, min, max, def);
}

int TextToIntRangeView(QStringView text, int min, int max, int def) {
    qint64 value = 0;
    if (parseInteger(text, int32Min, int32Max, value) && min <= value && value <= max) {
        return static_cast<int>(value);
    }
    return def;
}

int TextToIntDef(const QString& text, int def) {
    return TextToIntRange(text, -2147483647, 2147483647, def);
}

int TextToInt(const QString& text) {
    return TextToIntDef(text, 0);
}

qint64 TextToInt64(const QString& text) {
    qint64 value = 0;
    if (parseInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                     value)) {
        return value;
    }
    return 0;
}

double TextToRealRange(const QString& text, double min, double max, double def) {
    return realInRange(text, min, max, def);
}

double TextToRealDef(const QString& text, double def) {
    double value = 0;
    return parseReal(text, value) ? value : def;
}

double TextToReal(const QString& text) {
    return TextToRealView(text);
}

double TextToRealView(QStringView text) {
    return realInRange(text, -1.6E306, 1.6E306, 0);
}

bool TextToBool(const QString& text, bool def) {
    if (text.startsWith(u'0')) {
        return false;
    }
    if (text.startsWith(u'1')) {
        return true;
    }
    return def;
}

qint64 VersionToNumber(const QString& text) {
    QString a, b, c, d;
    SplitText4(text, u'.', a, b, c, d);
    return qint64(TextToInt(a)) * 1000000000 + qint64(TextToInt(b)) * 1000000 +
           qint64(TextToInt(c)) * 1000 + TextToInt(d);
}

qint64 TextToMilli(const QString& text) {
    const double milli = std::nearbyint(TextToReal(text) * 1000);
    // 2^63: the first magnitude that no longer fits.
    constexpr double limit = 9223372036854775808.0;
    if (!(milli > -limit && milli < limit)) {
        return 0;
    }
    return static_cast<qint64>(milli);
}
