// Number-to-text operations of FctStr.
#include "FctStrNumbers.h"

#include "NumberFormat.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Most significant digits ever written.
constexpr int maxWrittenDigits = 16;

// A finite value as its decimal digits: value = 0.digits * 10^exponent.
struct DecimalDigits {
    bool negative = false;
    QByteArray digits; // no trailing zeros; empty for zero
    int exponent = 0;

    bool isZero() const { return digits.isEmpty(); }
    char at(int index) const { return index >= 0 && index < digits.size() ? digits[index] : '0'; }
};

void stripTrailingZeros(DecimalDigits& d) {
    while (!d.digits.isEmpty() && d.digits.back() == '0') {
        d.digits.chop(1);
    }
    if (d.digits.isEmpty()) {
        d.exponent = 0;
    }
}

// The value correctly rounded to 18 significant digits.
DecimalDigits expand(double value) {
    char buffer[40];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17).ptr;
    // buffer: [-]d.ddddddddddddddddde(+|-)xx
    const char* p = buffer;
    DecimalDigits d;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    d.digits.append(*p++);
    ++p; // the point
    while (*p != 'e') {
        d.digits.append(*p++);
    }
    int exponent = 0;
    std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, end, exponent);
    d.exponent = exponent + 1;
    stripTrailingZeros(d);
    return d;
}

// Keeps `keep` significant digits, rounding half away from zero.
void roundDigits(DecimalDigits& d, int keep) {
    if (keep >= d.digits.size()) {
        return;
    }
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.prepend('1');
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    }
    stripTrailingZeros(d);
}

QString nonFiniteText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString generalText(double value) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    DecimalDigits d = expand(value);
    roundDigits(d, maxWrittenDigits);
    if (d.isZero()) {
        return QStringLiteral("0");
    }
    const QChar separator = NumberFormat::decimalSeparator();
    const int count = static_cast<int>(d.digits.size());
    QString text;
    if (d.negative) {
        text += u'-';
    }
    if (d.exponent >= -3 && d.exponent <= maxWrittenDigits) {
        if (d.exponent <= 0) {
            text += u'0';
            text += separator;
            text += QString(-d.exponent, u'0');
            text += QLatin1String(d.digits);
        } else {
            for (int i = 0; i < d.exponent; ++i) {
                text += QLatin1Char(d.at(i));
            }
            if (count > d.exponent) {
                text += separator;
                text += QLatin1String(d.digits.mid(d.exponent));
            }
        }
        return text;
    }
    text += QLatin1Char(d.digits[0]);
    if (count > 1) {
        text += separator;
        text += QLatin1String(d.digits.mid(1));
    }
    text += u'E';
    text += QString::number(d.exponent - 1);
    return text;
}

QString fixedText(double value, int decimals, bool grouped) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    decimals = std::max(decimals, 0);
    DecimalDigits d = expand(value);
    if (d.exponent > maxWrittenDigits) {
        return generalText(value);
    }
    roundDigits(
        d, static_cast<int>(std::min<qint64>(qint64(d.exponent) + decimals, maxWrittenDigits)));

    QString integer;
    for (int i = 0; i < d.exponent; ++i) {
        integer += QLatin1Char(d.at(i));
    }
    if (integer.isEmpty()) {
        integer = QStringLiteral("0");
    }
    const QChar thousands = NumberFormat::thousandSeparator();
    if (grouped && !thousands.isNull()) {
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3) {
            integer.insert(at, thousands);
        }
    }
    QString text;
    if (d.negative && !d.isZero()) {
        text += u'-';
    }
    text += integer;
    if (decimals > 0) {
        text += NumberFormat::decimalSeparator();
        text.reserve(text.size() + decimals);
        for (int i = 0; i < decimals; ++i) {
            text += QLatin1Char(d.at(d.exponent + i));
        }
    }
    return text;
}

// Trailing "0" removed from the decimals, keeping at least `keep` of them. A
// text whose separator is not followed by digits only (an exponent, a unit) is
// not a fixed-notation number and is left alone.
QString trimDecimalZeros(const QString& text, int keep) {
    const qsizetype separator = text.indexOf(NumberFormat::decimalSeparator());
    if (separator < 0 || text.size() <= 1) {
        return text;
    }
    for (qsizetype i = separator + 1; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') {
            return text;
        }
    }
    qsizetype length = text.size();
    const qsizetype minLength = separator + 1 + std::max(keep, 1);
    while (length > minLength && text[length - 1] == u'0') {
        --length;
    }
    return text.left(length);
}

} // namespace

QString FloatToTextFixed(double value, int width, int decimals) {
    const QString text = fixedText(value, decimals, false);
    if (width == 0) {
        return TrimTrailingZeros(text);
    }
    if (width > 1) {
        return text.rightJustified(width, u' ');
    }
    return text;
}

QString FloatToTextDec(double value, int decimals) {
    return FloatToTextFixed(value, 1, decimals);
}

QString FloatToTextNum(double value, int decimals, bool grouped) {
    return grouped ? fixedText(value, decimals, true) : FloatToTextDec(value, decimals);
}

QString FloatToTextNumAuto(double value, int decimals, bool grouped, bool fixed) {
    if (fixed) {
        return FloatToTextNum(value, decimals, grouped);
    }
    return TrimTrailingZerosMin(fixedText(value, maxWrittenDigits, true), decimals);
}

QString FloatToTextGen(double value) {
    return generalText(value);
}

QString FloatToTextTrimmed(double value, int decimals, int minDecimals, bool trim) {
    const QString text = fixedText(value, decimals, false);
    return trim ? TrimTrailingZerosMin(text, minDecimals) : text;
}

QString FloatToTextZeroPad(double value, int width, int decimals) {
    QString text = fixedText(value, decimals, false);
    if (text.size() < width) {
        const qsizetype at = text.startsWith(u'-') ? 1 : 0;
        text.insert(at, QString(width - text.size(), u'0'));
    }
    return text;
}

QString FloatToTextNoDotZero(double value, int width, int decimals) {
    const QString text = FloatToTextFixed(value, width, decimals);
    const QString dotZero = QString(NumberFormat::decimalSeparator()) + u'0';
    if (text.size() > 2 && text.endsWith(dotZero)) {
        return text.chopped(2);
    }
    return text;
}

QString FloatToTextZero(double value) {
    return value == 0 ? QStringLiteral("0.0") : FloatToTextGen(value);
}

QString TrimTrailingZeros(const QString& text) {
    return trimDecimalZeros(text, 1);
}

QString TrimTrailingZerosMin(const QString& text, int minDecimals) {
    return trimDecimalZeros(text, minDecimals);
}

QString IntToText(qint64 value) {
    return QString::number(value);
}

QString IntToTextPad(qint64 value, int width) {
    return IntToText(value).rightJustified(width);
}

QString IntToTextZeroPad(qint64 value, int width) {
    return IntToText(value).rightJustified(width, u'0');
}

QString BoolToTextOf(bool value, const QString& falseText, const QString& trueText, bool lower) {
    const QString& text = value ? trueText : falseText;
    return lower ? text.toLower() : text;
}

QString BoolToDigit(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
