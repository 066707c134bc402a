/*
 * Reads angles typed as decimal degrees or as degrees, minutes and seconds, and writes them back
 * as text. Reading trims the text, takes off a hemisphere letter and then goes by the marks: text
 * without them is parsed as one real number, text with them is split into three parts. The range
 * functions build on that reading and give a status code or a fallback value. The caller's mark
 * characters add to a fixed set, and no state is kept between calls.
 */
#include "AngleText.h"

#include "FctStrEdit.h"
#include "UtilCompKeys.h"
#include "UtilCompNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A null sign stands for a mark that is not in use and matches nothing, not even a null character.
bool IsSign(QChar ch, QChar sign) {
    return !sign.isNull() && ch == sign;
}

bool IsHemisphereLetter(QChar upper) {
    return upper == u'N' || upper == u'S' || upper == u'E' || upper == u'W';
}

QChar UpperAscii(QChar ch) {
    return (ch >= u'a' && ch <= u'z') ? QChar(ch.unicode() - 32) : ch;
}

bool IsDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

// The 1-based position where a real number stops fitting the program's
// syntax (leading blanks, sign, digits, fraction, exponent); the length + 1
// when the text ends too early; the length when the value is out of range.
int RealTextErrorPosition(QStringView text) {
    // For "1.5x" the index stops at 3 and the answer is 4; "1e" ends too early and gives 3; an
    // empty text gives 1.
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == u'.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return int(std::min<qsizetype>(i + 1, INT32_MAX));
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (i == text.size() || !IsDigit(text[i]))
            return int(std::min<qsizetype>(i + 1, INT32_MAX));
        while (i < text.size() && IsDigit(text[i]))
            ++i;
    }
    if (i < text.size())
        return int(std::min<qsizetype>(i + 1, INT32_MAX));
    return int(std::min<qsizetype>(std::max<qsizetype>(text.size(), 1), INT32_MAX));
}

// Takes a hemisphere letter off the front or the end; true when it makes the
// angle negative.
bool TakeHemisphere(QString& text) {
    if (text.size() < 2)
        return false;
    const QChar first = UpperAscii(text.front());
    if (IsHemisphereLetter(first)) {
        text.remove(0, 1);
        if (text.size() > 1 && (text.front() == u' ' || text.front() == u','))
            text.remove(0, 1);
        text = TrimSpaces(text);
        return first == u'S' || first == u'W';
    }
    const QChar last = UpperAscii(text.back());
    if (!IsHemisphereLetter(last))
        return false;
    text.chop(1);
    text = TrimSpaces(text);
    // A degree mark left before the letter goes too: 12.5°S becomes 12.5 and is read as a plain
    // number. With its mark it would be split into parts, where the degrees must be whole.
    if (text.size() > 1 && (text.back() == u'\u00B0' || text.back() == u'\u00BA')) {
        text.chop(1);
        text = TrimSpaces(text);
    }
    return last == u'S' || last == u'W';
}

// Degrees, minutes and seconds separated by marks; false when a part is no
// number of its kind.
bool ReadDmsText(QString text, QChar chGrd, QChar chMin, QChar chSec, double& value) {
    // 12°30'15,5" becomes 12;30;15.5; and then 12;30;15.5, read as (43200 + 1800 + 15.5) / 3600,
    // about 12.5043. Folding double separators lets two apostrophes serve as the seconds mark.
    for (QChar& ch : text)
        if (IsAngleMarkChar(ch, chGrd, chMin, chSec))
            ch = u';';
    text.replace(u',', u'.');
    text.remove(u' ');
    text = ReplaceAll(text, QStringLiteral(";;"), QStringLiteral(";"));
    if (text.endsWith(u';'))
        text.chop(1);
    // Only the first two separators count: the later ones are dropped.
    const qsizetype second = text.indexOf(u';', text.indexOf(u';') + 1);
    if (second >= 0)
        text = text.left(second + 1) + QString(text.mid(second + 1)).remove(u';');
    QString degText, minText, secText;
    SplitText3(text, u';', degText, minText, secText);
    qint64 deg = 0, min = 0;
    double sec = 0;
    const auto readInt32 = [](const QString& part, qint64& number) {
        return ParseIntText(part, number) && number >= INT32_MIN && number <= INT32_MAX;
    };
    if (!readInt32(degText, deg) || (!minText.isEmpty() && !readInt32(minText, min)) ||
        (!secText.isEmpty() && !ParseRealText(secText, sec)))
        return false;
    value = (std::fabs(double(deg)) * 3600 + std::fabs(double(min)) * 60 + std::fabs(sec)) / 3600;
    // The sign is taken from the text because -0 as an integer has lost it: -0°30' has to give
    // -0.5. The parts themselves count by absolute value.
    if (degText.startsWith(u'-'))
        value = -value;
    return true;
}

} // namespace

bool IsAngleMarkChar(QChar Ch, QChar ChGrd, QChar ChMin, QChar ChSec) {
    switch (Ch.unicode()) {
    case u'\u00B0':
    case u'\u00BA':
    case u'\u02DA':
    case u'd':
    case u'o':
    case u'\'':
    case u'\u2019':
    case u'"':
    case u'\u201D':
    case u'_':
    case u'~':
        return true;
    default:
        return IsSign(Ch, ChGrd) || IsSign(Ch, ChMin) || IsSign(Ch, ChSec);
    }
}

bool IsAngleKeyChar(QChar Ch, QChar ChGrd, QChar ChMin, QChar ChSec) {
    if (IsDigit(Ch) || IsHemisphereLetter(UpperAscii(Ch)) || IsControlKeyChar(Ch))
        return true;
    if (Ch == u' ' || Ch == u'+' || Ch == u'-' || Ch == u'.')
        return true;
    return IsAngleMarkChar(Ch, ChGrd, ChMin, ChSec);
}

bool HasNoAngleMarks(const QString& Text, QChar ChGrd, QChar ChMin, QChar ChSec) {
    for (const QChar ch : Text)
        if (IsAngleMarkChar(ch, ChGrd, ChMin, ChSec))
            return false;
    return true;
}

// Err is 0 on success, 1 for marked text that cannot be read, and for a plain number the 1-based
// position of the error, counted in the text after trimming and without its hemisphere letter.
double ParseAngleText(const QString& Text, QChar ChGrd, QChar ChMin, QChar ChSec, double Default,
                      int& Err) {
    QString text = TrimSpaces(Text);
    const bool negative = TakeHemisphere(text);
    double value = 0;
    if (HasNoAngleMarks(text, ChGrd, ChMin, ChSec)) {
        if (!ParseRealText(text, value)) {
            Err = RealTextErrorPosition(text);
            return Default;
        }
        Err = 0;
        return negative ? -value : value;
    }
    if (!ReadDmsText(text, ChGrd, ChMin, ChSec, value)) {
        Err = 1;
        return Default;
    }
    Err = 0;
    return negative ? -std::fabs(value) : value;
}

// Returns 0 for an angle in range, 1 for unreadable text and 2 for an angle outside the limits,
// which themselves count as inside. Where IsNoRealRange holds, the limits are not applied.
int GetAngleValidity(const QString& Text, QChar ChGrd, QChar ChMin, QChar ChSec, double MinAng,
                     double MaxAng) {
    int err = 0;
    const double value = ParseAngleText(Text, ChGrd, ChMin, ChSec, 0, err);
    if (err != 0)
        return 1;
    return (IsNoRealRange(MinAng, MaxAng) || (MinAng <= value && value <= MaxAng)) ? 0 : 2;
}

double TextToAngleInRange(const QString& Text, QChar ChGrd, QChar ChMin, QChar ChSec, double MinAng,
                          double MaxAng, double Default) {
    int err = 0;
    const double value = ParseAngleText(Text, ChGrd, ChMin, ChSec, Default, err);
    if (err != 0)
        return Default;
    return (IsNoRealRange(MinAng, MaxAng) || (MinAng <= value && value <= MaxAng)) ? value
                                                                                   : Default;
}

QString FormatAngleDMS(double Value, bool UsePlusMinus, QChar ChGrd, QChar ChMin, QChar ChSec,
                       QChar SignPlus, QChar SignMinus, int Decimals, bool ClearZeros) {
    const bool negative = Value < 0;
    double rest = std::fabs(Value);
    double degrees = std::trunc(rest);
    rest = (rest - degrees) * 60;
    double minutes = std::trunc(rest);
    double seconds = (rest - minutes) * 60;
    // Seconds that would round up to 60 are carried over instead. With 2 decimals, 10.99999999 has
    // 59 minutes and 59.999964 seconds; 0.005 exceeds the missing 0.000036, so the result is 11
    // degrees, 0 minutes and 0 seconds.
    if (0.5 * std::pow(10.0, -Decimals) > 60 - seconds) {
        minutes += 1;
        seconds = std::max(seconds - 60, 0.0);
    }
    if (minutes >= 60) {
        degrees += 1;
        minutes -= 60;
    }
    QString secondsText = FormatRealFixed(seconds, ClearZeros ? 0 : 1, Decimals);
    if (secondsText.size() > 1 && secondsText[1] == u'.')
        secondsText.prepend(u'0');
    QString text;
    if (UsePlusMinus && negative)
        text += u'-';
    text += FormatRealFixed(degrees, 1, 0);
    if (!ChGrd.isNull())
        text += ChGrd;
    text += FormatRealFixed(minutes, 1, 0).rightJustified(2, u'0');
    if (!ChMin.isNull())
        text += ChMin;
    text += secondsText;
    if (!ChSec.isNull())
        text += ChSec;
    // SignPlus and SignMinus serve only without UsePlusMinus, as a suffix after the seconds. With
    // it, a negative angle starts with a minus and others bear no sign.
    const QChar suffix = negative ? SignMinus : SignPlus;
    if (!UsePlusMinus && !suffix.isNull())
        text += suffix;
    return text;
}
