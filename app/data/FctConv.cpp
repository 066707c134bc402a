#include "FctConv.h"

#include "AngleSymbols.h"
#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <functional>

const TAngleConvParams DefAngleConvParams{6, 12, true, DegreeChar, MinuteChar, SecondChar};

namespace {

bool IsHemisphereLetter(QChar ch) {
    return ch == u'N' || ch == u'S' || ch == u'E' || ch == u'W';
}

QChar AsciiUpper(QChar ch) {
    return (ch >= u'a' && ch <= u'z') ? QChar(ch.unicode() - 32) : ch;
}

// The whole text as a real with "." as decimal separator; on failure the
// position (from 1) of the first character that does not fit.
bool PlainTextToReal(const QString& text, double& value, int& er) {
    const int len = int(text.size());
    int i = 0;
    auto digits = [&] {
        const int from = i;
        while (i < len && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
        return i > from;
    };
    if (i < len && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool mantissa = digits();
    if (i < len && text[i] == u'.') {
        ++i;
        mantissa = digits() || mantissa;
    }
    if (!mantissa) {
        er = i + 1;
        return false;
    }
    if (i < len && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        if (i < len && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (!digits()) {
            er = i + 1;
            return false;
        }
    }
    if (i < len) {
        er = i + 1;
        return false;
    }
    bool ok = false;
    value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        er = len;
        return false;
    }
    er = 0;
    return true;
}

QString DmsText(double angle, bool usePlusMinus, QChar chGrd, QChar chMin, QChar chSec,
                QChar posLetter, QChar negLetter, int carryDecimals,
                const std::function<QString(double)>& secondsText) {
    const double a = std::fabs(angle);
    double d = std::trunc(a);
    double m = std::trunc((a - d) * 60);
    double s = ((a - d) * 60 - m) * 60;
    if (0.5 * std::pow(10.0, -carryDecimals) > 60 - s) {
        s = std::max(s - 60, 0.0);
        m += 1;
    }
    if (m >= 60) {
        d += 1;
        m -= 60;
    }
    QString sec = secondsText(s);
    if (sec.size() > 1 && sec[1] == NumberFormat::decimalSeparator())
        sec.prepend(u'0');
    QString text;
    if (usePlusMinus && angle < 0)
        text += u'-';
    text += QString::number(d, 'f', 0);
    if (!chGrd.isNull())
        text += chGrd;
    text += QString::number(m, 'f', 0).rightJustified(2, u'0');
    if (!chMin.isNull())
        text += chMin;
    text += sec;
    if (!chSec.isNull())
        text += chSec;
    if (!usePlusMinus)
        text += angle < 0 ? negLetter : posLetter;
    return text;
}

QChar PosLetter(bool isLatitude) {
    return isLatitude ? u'N' : u'E';
}
QChar NegLetter(bool isLatitude) {
    return isLatitude ? u'S' : u'W';
}

} // namespace

// Character classes

bool IsTokenChar(QChar ch) {
    if (ch.isLetter() || ch.category() == QChar::Number_DecimalDigit)
        return true;
    switch (ch.category()) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        break;
    }
    const char16_t c = ch.unicode();
    return c == 173 || c == u'$' || c == u'+' || c == u'<' || c == u'=' || c == u'>' || c == 146;
}

bool IsNumberChar(QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'E';
}

bool IsAngleMarkChar(QChar ch) {
    switch (ch.unicode()) {
    case 176:
    case 186:
    case 730:
    case u'd':
    case u'o':
    case 39:
    case 8217:
    case 34:
    case 8221:
    case u'_':
    case u'~':
        return true;
    default:
        break;
    }
    const TAngleConv& conv = AngleConv();
    return ch == conv.ChGrd() || ch == conv.ChMin() || (!ch.isNull() && ch == conv.ChSec());
}

bool HasNoAngleMarks(const QString& text) {
    for (QChar ch : text)
        if (IsAngleMarkChar(ch))
            return false;
    return true;
}

// Angle texts

QString AngleToDms(double angle, bool usePlusMinus, QChar chGrd, QChar chMin, QChar chSec,
                   QChar posLetter, QChar negLetter, int nrZecSec, bool clearZeros) {
    return DmsText(angle, usePlusMinus, chGrd, chMin, chSec, posLetter, negLetter, 9,
                   [&](double s) {
                       return clearZeros ? FloatToTextTrimmed(s, 9, nrZecSec, true)
                                         : FloatToTextFixed(s, 1, 9);
                   });
}

QString AngleToDmsFixed(double angle, bool usePlusMinus, QChar chGrd, QChar chMin, QChar chSec,
                        QChar posLetter, QChar negLetter, int nrZecSec) {
    return DmsText(angle, usePlusMinus, chGrd, chMin, chSec, posLetter, negLetter, nrZecSec,
                   [&](double s) { return FloatToTextFixed(s, 1, nrZecSec); });
}

double TextToAngle(const QString& text, double def, int& er) {
    QString t = TrimSpaces(text);
    bool negative = false;
    if (t.size() > 1) {
        const QChar first = AsciiUpper(t.front());
        const QChar last = AsciiUpper(t.back());
        if (IsHemisphereLetter(first)) {
            negative = first == u'S' || first == u'W';
            t.remove(0, 1);
            if (t.size() > 1 && (t.front() == u' ' || t.front() == u','))
                t.remove(0, 1);
            t = TrimSpaces(t);
        } else if (IsHemisphereLetter(last)) {
            negative = last == u'S' || last == u'W';
            t.chop(1);
            t = TrimSpaces(t);
            if (t.size() > 1 && (t.back() == QChar(176) || t.back() == QChar(186))) {
                t.chop(1);
                t = TrimSpaces(t);
            }
        }
    }
    if (HasNoAngleMarks(t)) {
        double value = 0;
        if (!PlainTextToReal(t, value, er))
            return def;
        return negative ? -value : value;
    }
    er = 1;
    const TAngleConv& conv = AngleConv();
    for (QChar mark : {conv.ChGrd(), conv.ChMin(), conv.ChSec()})
        if (!mark.isNull())
            t.replace(mark, u';');
    for (QChar& ch : t)
        if (IsAngleMarkChar(ch))
            ch = u';';
    t.replace(u',', u'.');
    t.remove(u' ');
    t = ReplaceAll(t, QStringLiteral(";;"), QStringLiteral(";"));
    if (t.endsWith(u';'))
        t.chop(1);
    // Parts beyond the third join the seconds.
    const qsizetype second = t.indexOf(u';', t.indexOf(u';') + 1);
    if (second >= 0)
        t = t.left(second + 1) + QString(t.mid(second + 1)).remove(u';');
    QString degText, minText, secText;
    SplitText3(t, u';', degText, minText, secText);
    if (minText.isEmpty())
        minText = QStringLiteral("0");
    if (secText.isEmpty())
        secText = QStringLiteral("0");
    constexpr int IntMax = 2147483647;
    if (!IsIntTextInRange(degText, -IntMax, IntMax, false) ||
        !IsIntTextInRange(minText, -IntMax, IntMax, false) ||
        !IsRealTextInRange(secText, -CoordLimit, CoordLimit, false))
        return def;
    const double deg = std::fabs(double(TextToInt(degText)));
    const double min = std::fabs(double(TextToInt(minText)));
    const double sec = std::fabs(TextToReal(secText));
    er = 0;
    const double value = (deg * 3600 + min * 60 + sec) / 3600;
    return (negative || degText.startsWith(u'-')) ? -value : value;
}

// TAngleConv

TAngleConv::TAngleConv() : FAngleConvParams(DefAngleConvParams) {}

void TAngleConv::SetAngleConvParams(const TAngleConvParams& p) {
    FAngleConvParams.UseNSEW = p.UseNSEW;
    SetChGrd(p.ChGrd);
    SetChMin(p.ChMin);
    SetChSec(p.ChSec);
    SetNrZecSec(p.NrZecSec);
}

void TAngleConv::SetNrZecSec(int n) {
    FAngleConvParams.NrZecSec = n;
    FAngleConvParams.NrZecGrd = n + 6;
}

void TAngleConv::SetChGrd(QChar c) {
    FAngleConvParams.ChGrd = c.isNull() ? DegreeChar : c;
}

void TAngleConv::SetChMin(QChar c) {
    FAngleConvParams.ChMin = c.isNull() ? MinuteChar : c;
}

void TAngleConv::SetChSec(QChar c) {
    FAngleConvParams.ChSec = c;
}

QString TAngleConv::GetFixedValue(double angle, bool isLatitude) const {
    if (FWriteGrdDec)
        return FloatToTextDec(angle, NrZecGrd());
    return AngleToDmsFixed(angle, !UseNSEW(), ChGrd(), ChMin(), ChSec(), PosLetter(isLatitude),
                           NegLetter(isLatitude), NrZecSec());
}

QString TAngleConv::GetValue(double angle, bool isLatitude) const {
    if (FWriteGrdDec)
        return FloatToTextTrimmed(angle, 15, NrZecGrd(), FClearZeros);
    return GetValueDMS(angle, isLatitude, !UseNSEW());
}

QString TAngleConv::GetValueDMS(double angle, bool isLatitude, bool usePlusMinus) const {
    return AngleToDms(angle, usePlusMinus, ChGrd(), ChMin(), ChSec(), PosLetter(isLatitude),
                      NegLetter(isLatitude), NrZecSec(), FClearZeros);
}

double TAngleConv::GetValue(const QString& strAngle, int& er) const {
    return TextToAngle(strAngle, 0, er);
}

// TCoordConv

TCoordConv::TCoordConv() : FCoordConvParams{4, 3, 6} {}

int TCoordConv::GetNrZec() const {
    switch (FCoordType) {
    case ctGeo:
        return FCoordConvParams.NrZecHe;
    case ctNEH:
        return FCoordConvParams.NrZecNEH;
    default:
        return FCoordConvParams.NrZecXYZ;
    }
}

void TCoordConv::SetNrZec(int n) {
    switch (FCoordType) {
    case ctGeo:
        FCoordConvParams.NrZecHe = n;
        break;
    case ctNEH:
        FCoordConvParams.NrZecNEH = n;
        break;
    default:
        FCoordConvParams.NrZecXYZ = n;
        break;
    }
}

QString TCoordConv::GetFixedValue(double coord) const {
    return FloatToTextDec(coord, GetNrZec());
}

QString TCoordConv::GetValue(double coord) const {
    return FloatToTextTrimmed(coord, FCoordType == ctXYZ ? 9 : 8, GetNrZec(), FClearZeros);
}

double TCoordConv::GetValue(const QString& strCoord) const {
    return TextToRealRange(strCoord, -CoordLimit, CoordLimit, 0);
}

// Shared instances

TAngleConv& AngleConv() {
    static TAngleConv conv;
    return conv;
}

TCoordConv& CoordConv() {
    static TCoordConv conv;
    return conv;
}
