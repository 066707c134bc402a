// Number-to-text operations of FctStr.
#include "FctStrNumbers.h"

#include "FixedNotation.h"
#include "NumberFormat.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Most significant digits ever written.
constexpr int maxWrittenDigits = 16;
// Significant digits of the expansion that rounding starts from.
constexpr int expandedDigits = 18;

// A finite value as its decimal digits: value = 0.digits * 10^exponent.
struct DecimalDigits {
    bool negative = false;
    char digits[expandedDigits + 1] = {}; // room for a carry
    int count = 0;                        // no trailing zeros; 0 for zero
    // Places the decimal point relative to digits[0]: 1234.5 is "12345" with exponent 4, 0.05 is
    // "5" with exponent -1.
    int exponent = 0;

    bool isZero() const { return count == 0; }
    // Positions outside the stored digits read as "0". The writers rely on this for stripped
    // trailing zeros, for places beyond the kept digits and, with a negative index, for zeros
    // after the decimal point.
    char at(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

// Restores the rule that count has no trailing zeros. Zero ends up with count 0 and exponent 0,
// whatever exponent it had before; the sign is left as it was.
void stripTrailingZeros(DecimalDigits& d) {
    while (d.count > 0 && d.digits[d.count - 1] == '0') {
        --d.count;
    }
    if (d.count == 0) {
        d.exponent = 0;
    }
}

// The value correctly rounded to 18 significant digits.
DecimalDigits expand(double value) {
    // The value must be finite: the loop below stops only at the "e", which the text of an
    // infinity or not-a-number does not have.
    char buffer[40];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific, expandedDigits - 1)
                          .ptr;
    // buffer: [-]d.ddddddddddddddddde(+|-)xx
    const char* p = buffer;
    DecimalDigits d;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    d.digits[d.count++] = *p++;
    ++p; // the point
    while (*p != 'e') {
        d.digits[d.count++] = *p++;
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus sign, so a plus is skipped.
    std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, exponent);
    // Scientific notation has one digit before the point, 0.digits has none: 1.2345e+03 becomes
    // 0.12345 * 10^4.
    d.exponent = exponent + 1;
    stripTrailingZeros(d);
    return d;
}

// Keeps `keep` significant digits, rounding half away from zero.
void roundDigits(DecimalDigits& d, int keep) {
    if (keep >= d.count) {
        return;
    }
    // The value is then less than a tenth of the last place written, so it rounds to zero: 0.0004
    // with 2 decimals has exponent -3 and keep -1.
    if (keep < 0) {
        d.count = 0;
        d.exponent = 0;
        return;
    }
    // With keep 0 the first digit alone decides: for 2 decimals 0.006 carries into 0.01 below,
    // while 0.004 loses all digits and becomes zero.
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
        int i = keep - 1;
        // Nines turn to "0" and pass the carry on. 9.996 kept to 3 digits runs through all of them
        // and becomes "1" with exponent 2, that is 10.
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            // 0.99..9 rounds up to 0.1 * 10^(exponent + 1).
            d.digits[0] = '1';
            d.count = 1;
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    }
    stripTrailingZeros(d);
}

// Collects a number's characters without a heap allocation per character.
class TextBuilder {
public:
    void add(QChar c) { chars_.append(c); }
    void addDigit(char digit) { chars_.append(QChar(char16_t(digit))); }
    void addZeros(int n) {
        for (int i = 0; i < n; ++i) {
            chars_.append(QChar(u'0'));
        }
    }
    // Writes the digits from..to-1; to may lie beyond count, which at() fills with "0".
    void addDigits(const DecimalDigits& d, int from, int to) {
        for (int i = from; i < to; ++i) {
            addDigit(d.at(i));
        }
    }
    QString text() const { return QString(chars_.constData(), chars_.size()); }

private:
    QVarLengthArray<QChar, 64> chars_;
};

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
    // Rounding comes before the choice of notation, so that a carry into the exponent is taken
    // into account. It also drops binary noise: 0.1 + 0.2 expands to 0.300000000000000044 and is
    // written as 0.3.
    roundDigits(d, maxWrittenDigits);
    // Tested before the sign is written, so negative zero gives "0" too.
    if (d.isZero()) {
        return QStringLiteral("0");
    }
    const QChar separator = NumberFormat::decimalSeparator();
    TextBuilder text;
    if (d.negative) {
        text.add(u'-');
    }
    if (d.exponent >= -3 && d.exponent <= maxWrittenDigits) {
        if (d.exponent <= 0) {
            text.add(u'0');
            text.add(separator);
            text.addZeros(-d.exponent);
            text.addDigits(d, 0, d.count);
        } else {
            // Whole numbers get their stripped zeros back: 1500 is stored as "15" with exponent 4.
            text.addDigits(d, 0, d.exponent);
            if (d.count > d.exponent) {
                text.add(separator);
                text.addDigits(d, d.exponent, d.count);
            }
        }
        return text.text();
    }
    text.addDigit(d.digits[0]);
    if (d.count > 1) {
        text.add(separator);
        text.addDigits(d, 1, d.count);
    }
    text.add(u'E');
    char exponent[8];
    // The exponent for one digit before the separator: 0.000015 is "15" with exponent -4 and is
    // written with E-5.
    const char* end = std::to_chars(exponent, exponent + sizeof exponent, d.exponent - 1).ptr;
    for (const char* p = exponent; p != end; ++p) {
        text.addDigit(*p);
    }
    return text.text();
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
    // The digits to keep are those before the separator plus the decimals: 1234.567 with 2
    // decimals keeps 4 + 2. The sum is made in 64 bits so that a huge decimals cannot overflow it.
    roundDigits(
        d, static_cast<int>(std::min<qint64>(qint64(d.exponent) + decimals, maxWrittenDigits)));

    TextBuilder text;
    // Checked after rounding, so -0.001 with 2 decimals gives "0.00" without a minus sign.
    if (d.negative && !d.isZero()) {
        text.add(u'-');
    }
    const int integerDigits = std::max(d.exponent, 1);
    const QChar thousands = NumberFormat::thousandSeparator();
    const bool group = grouped && !thousands.isNull();
    // With exponent <= 0 the integer part is the single digit "0".
    const int first = d.exponent - integerDigits;
    for (int i = 0; i < integerDigits; ++i) {
        // A separator goes where a multiple of three digits remains: with 7 digits before the ones
        // at i = 1 and i = 4, as in 1,234,567.
        if (group && i > 0 && (integerDigits - i) % 3 == 0) {
            text.add(thousands);
        }
        text.addDigit(d.at(first + i));
    }
    if (decimals > 0) {
        text.add(NumberFormat::decimalSeparator());
        for (int i = 0; i < decimals; ++i) {
            // For 0.05 the exponent is -1, so the first decimal reads at(-1), a "0", and the
            // second reads the "5".
            text.addDigit(d.at(d.exponent + i));
        }
    }
    return text.text();
}

// Trailing "0" removed from the decimals, keeping at least `keep` of them. A
// text whose separator is not followed by digits only (an exponent, a unit) is
// not a fixed-notation number and is left alone.
QStringView trimDecimalZeros(QStringView text, int keep) {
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
    // With keep 2, "2.5000" stops at "2.50"; with keep 0, "2.000" stops at "2.0". Decimals are
    // only removed: a text with fewer than keep is not filled up.
    const qsizetype minLength = separator + 1 + std::max(keep, 1);
    while (length > minLength && text[length - 1] == u'0') {
        --length;
    }
    return text.left(length);
}

QString trimDecimalZeros(const QString& text, int keep) {
    const QStringView kept = trimDecimalZeros(QStringView(text), keep);
    return kept.size() == text.size() ? text : kept.toString();
}

} // namespace

QString FloatToTextFixed(double value, int width, int decimals) {
    return FixedText(value, width, decimals).toString();
}

QString FloatToTextFixedByDigits(double value, int width, int decimals) {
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
    // Here grouped has no effect: the text is always grouped. With decimals 2, the 16 decimals of
    // 1234.5 are cut back to "50".
    return TrimTrailingZerosMin(fixedText(value, maxWrittenDigits, true), decimals);
}

QString FloatToTextGen(double value) {
    // Done here and not in generalText, which fixedText also uses for large values.
    CountNonFiniteNumber(value);
    return generalText(value);
}

QString FloatToTextTrimmed(double value, int decimals, int minDecimals, bool trim) {
    const FixedText text(value, 1, decimals);
    // toString makes its copy while the FixedText is still alive, since the views do not own their
    // characters.
    return (trim ? FixedTextTrimmed(text.view(), minDecimals) : text.view()).toString();
}

QString FloatToTextZeroPad(double value, int width, int decimals) {
    QString text = fixedText(value, decimals, false);
    if (text.size() < width) {
        // The zeros go behind the minus sign, and width counts sign and separator: -3.5 with width
        // 6 and 1 decimal gives "-003.5".
        const qsizetype at = text.startsWith(u'-') ? 1 : 0;
        text.insert(at, QString(width - text.size(), u'0'));
    }
    return text;
}

QString FloatToTextNoDotZero(double value, int width, int decimals) {
    const QString text = FloatToTextFixed(value, width, decimals);
    // Only a single zero directly after the separator matches, so "12.00" stays. The padding is
    // done before the cut, so a shortened text is two characters narrower than width.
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

QStringView FixedTextTrimmed(QStringView text, int minDecimals) {
    // The result points into the caller's text and must not outlive it.
    return trimDecimalZeros(text, minDecimals);
}

QString IntToText(qint64 value) {
    return QString::number(value);
}

QString IntToTextPad(qint64 value, int width) {
    return IntToText(value).rightJustified(width);
}

QString IntToTextZeroPad(qint64 value, int width) {
    // The sign counts as part of the text: -5 with width 4 gives "00-5", unlike
    // FloatToTextZeroPad.
    return IntToText(value).rightJustified(width, u'0');
}

QString BoolToTextOf(bool value, const QString& falseText, const QString& trueText, bool lower) {
    const QString& text = value ? trueText : falseText;
    return lower ? text.toLower() : text;
}

QString BoolToDigit(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
