/*
 * Checks, reads and filters texts of real, integer and hexadecimal numbers. The validity functions
 * return 0 for a good value, 1 for a text that is no number and 2 for one out of range, while the
 * range readers return the value or the caller's default. The hexadecimal functions rest on
 * ParseHexText, which removes the prefix with StripHexPrefix before it parses. The functions keep
 * no state between calls.
 */
#include "UtilCompNumbers.h"

#include "CadColors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

int RangeCode(bool inRange) {
    return inRange ? 0 : 2;
}

} // namespace

// Bounds that are practically equal mean that no range was given, and callers then accept every
// number.
bool IsNoRealRange(double Min, double Max) {
    return std::fabs(Max - Min) < RealRangeTolerance;
}

int GetRealValidity(const QString& Text, double Min, double Max) {
    double value = 0;
    if (!ParseRealText(TrimSpacesView(Text), value))
        return 1;
    return RangeCode(IsNoRealRange(Min, Max) || (Min <= value && value <= Max));
}

// Equal bounds do not lift the limit here, unlike in the real and hexadecimal checks: only that
// one value is valid.
int GetIntValidity(const QString& Text, std::int64_t Min, std::int64_t Max) {
    qint64 value = 0;
    if (!ParseIntText(TrimSpacesView(Text), value))
        return 1;
    return RangeCode(Min <= value && value <= Max);
}

int GetHexValidity(const QString& Text, std::int64_t Min, std::int64_t Max) {
    std::int64_t value = 0;
    if (!ParseHexText(Text, true, false, value))
        return 1;
    // The span of the bounds as a 32-bit signed number, wrapping round.
    const auto span = static_cast<std::int32_t>(static_cast<std::uint32_t>(Max) -
                                                static_cast<std::uint32_t>(Min));
    // A span of zero or below switches the range check off. Bounds 0 and 255 give 255 and are
    // checked; 0 and 4294967295 wrap to -1 and are not.
    return RangeCode(span <= 0 || (Min <= value && value <= Max));
}

// A number from 1 to 255 or an exactly spelled colour name. The result is never 2: a number such
// as 300 is looked up as a name and gives 1.
int GetCadColorValidity(const QString& Text) {
    if (GetIntValidity(Text, 1, 255) == 0)
        return 0;
    return std::find(CadColorNames.begin(), CadColorNames.end(), Text) != CadColorNames.end() ? 0
                                                                                              : 1;
}

std::int32_t TextToIntInRange(const QString& Text, std::int64_t Min, std::int64_t Max,
                              std::int32_t Default) {
    qint64 value = 0;
    // The bounds are 64-bit and may be wider than the result, so the 32-bit limits are tested as
    // well before the cast.
    if (ParseIntText(Text, value) && Int32Min <= value && value <= Int32Max && Min <= value &&
        value <= Max)
        return static_cast<std::int32_t>(value);
    return Default;
}

std::int64_t HexTextToIntInRange(const QString& Text, std::int64_t Min, std::int64_t Max,
                                 std::int64_t Default) {
    std::int64_t value = 0;
    if (!ParseHexText(Text, false, true, value))
        return Default;
    return (Max == Min || (Min <= value && value <= Max)) ? value : Default;
}

// Unreadable text gives 0 as well, so a caller cannot tell it from a real zero.
std::int64_t HexTextToInt(const QString& Text) {
    std::int64_t value = 0;
    return ParseHexText(Text, false, true, value) ? value : 0;
}

double TextToRealInRange(const QString& Text, double Min, double Max, double Default) {
    double value = 0;
    if (!ParseRealText(Text, value))
        return Default;
    return (IsNoRealRange(Min, Max) || (Min <= value && value <= Max)) ? value : Default;
}

// "-0x1F" loses its prefix and becomes "-1F"; the sign is set aside, "$1F" is parsed as 31 and the
// result is -31. On failure value is left as it was.
bool ParseHexText(const QString& Text, bool trimDigits, bool wide, std::int64_t& value) {
    QString digits = StripHexPrefix(Text);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    if (trimDigits)
        digits = TrimSpaces(digits);
    // The sign is already taken off, so another sign or a leading space here would make a
    // malformed number such as "--5".
    if (digits.isEmpty() || digits.front() == u'+' || digits.front() == u'-' ||
        digits.front() == u' ')
        return false;
    qint64 magnitude = 0;
    if (!ParseIntText(QString(u'$' + digits), magnitude))
        return false;
    // Tested on the magnitude before the sign returns, so without wide the lowest value is
    // -2147483647.
    if (!wide && magnitude > Int32Max)
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

namespace UtilComp {
double TextToReal(const QString& Text) {
    double value = 0;
    return ParseRealText(Text, value) ? value : 0;
}
} // namespace UtilComp

bool IsNearlyEqual(double A, double B, double Tolerance) {
    // The comparison is strict, so with a tolerance of 0 even equal numbers are not nearly equal.
    return std::fabs(A - B) < Tolerance;
}

int GreaterInt(int A, int B) {
    return std::max(A, B);
}

// Turns a comma into a point and an en dash into a minus and drops what cannot occur in a number:
// "1 234,5 kg" becomes "1234.5". The order of the characters is not checked, so the result may
// still fail to parse.
QString FilterRealText(const QString& Text) {
    QString result;
    result.reserve(Text.size());
    for (const QChar ch : Text) {
        switch (ch.unicode()) {
        case u',':
            result += u'.';
            break;
        case u'\u2013':
            result += u'-';
            break;
        case u'+':
        case u'-':
        case u'.':
        case u'E':
        case u'e':
            result += ch;
            break;
        default:
            if (ch >= u'0' && ch <= u'9')
                result += ch;
        }
    }
    return result;
}

QString StripHexPrefix(const QString& Text) {
    QStringView rest(Text);
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+'))
        rest = rest.mid(1);
    // One prefix at most is removed, after the sign: "+0xFF" gives "FF" and "-$1A" gives "-1A". A
    // plus is dropped, a minus is put back.
    if (rest.startsWith(u"0x") || rest.startsWith(u"0X") || rest.startsWith(u"0$"))
        rest = rest.mid(2);
    else if (rest.startsWith(u'$'))
        rest = rest.mid(1);
    return negative ? u'-' + rest.toString() : rest.toString();
}

QString FilterHexText(const QString& Text) {
    QString result = StripHexPrefix(Text);
    result.removeIf([](QChar ch) {
        const bool digit =
            (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F') || (ch >= u'a' && ch <= u'f');
        // Signs, "$" and "x" left after the prefix are kept, so the result is not sure to be a
        // valid number.
        return !(digit || ch == u'$' || ch == u'+' || ch == u'-' || ch == u'x');
    });
    return result;
}

QString ClearTrailingZeros(const QString& Text) {
    const qsizetype point = Text.indexOf(u'.');
    if (Text.size() < 2 || point < 0 || !Text.endsWith(u'0'))
        return Text;
    // Only the decimals of fixed notation: a text with an exponent after its
    // point keeps its zeros.
    for (qsizetype i = point + 1; i < Text.size(); ++i)
        if (Text[i] < u'0' || Text[i] > u'9')
            return Text;
    qsizetype end = Text.size();
    // Stops at the point at the latest, so zeros of the integer part stay: "1.500" becomes "1.5"
    // and "100.00" becomes "100".
    while (end > point + 1 && Text[end - 1] == u'0')
        --end;
    // With no decimals left the point goes as well.
    if (end == point + 1)
        --end;
    return Text.left(end);
}

QString FormatRealFixed(double Value, int Width, int Decimals) {
    return FloatToTextFixed(Value, Width, Decimals);
}

QString IntToZeroPaddedText(std::int64_t Value, int Width) {
    return IntToTextZeroPad(Value, Width);
}
