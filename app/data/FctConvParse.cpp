#include "FctConv.h"

#include "FctStrDelimited.h"
#include "FctStrEdit.h"
#include "FctStrNumbers.h"

#include <cfloat>
#include <utility>

namespace {

constexpr double CoordLimit = 1.6E306;

bool ToReal(const QString& text, double& value) {
    if (!IsRealTextInRange(text, -DBL_MAX, DBL_MAX, false))
        return false;
    value = TextToRealRange(text, -DBL_MAX, DBL_MAX, 0);
    return true;
}

int SkipTo(const QString& s, int from, bool (*accept)(QChar)) {
    while (from < s.size() && !accept(s[from]))
        ++from;
    return from;
}

int RunEnd(const QString& s, int from, bool (*accept)(QChar)) {
    while (from < s.size() && accept(s[from]))
        ++from;
    return from;
}

bool IsAngleRunChar(QChar ch) {
    return IsNumberChar(ch) || IsAngleMarkChar(ch);
}

bool IsUpperHemisphereLetter(QChar ch) {
    return ch == u'N' || ch == u'S' || ch == u'E' || ch == u'W';
}

void ClearOutputs(const QString& line, QString& name, double& a, double& b, double& h,
                  QString& code) {
    name = line;
    a = 0;
    b = 0;
    h = 0;
    code.clear();
}

// The name of a blank-separated line: quoted, or the first run of token
// characters, which must not reach the end. pos: where scanning goes on.
bool BlankLineName(const QString& s, QString& name, int& pos, bool checkReserved) {
    if (s.startsWith(u'"')) {
        const int close = int(s.indexOf(u'"', 1));
        if (close < 0)
            return false;
        name = s.mid(1, close - 1);
        pos = close;
    } else {
        const int start = SkipTo(s, 0, IsTokenChar);
        if (start >= s.size())
            return false;
        pos = RunEnd(s, start, IsTokenChar);
        if (pos >= s.size())
            return false;
        name = s.mid(start, pos - start);
    }
    return !(checkReserved && IsGroupCodeName(name));
}

// The optional height (written with a decimal point) and the code that ends a
// blank-separated line, scanning from pos.
void BlankLineHeightAndCode(const QString& s, int pos, double& h, QString& code) {
    h = 0;
    int codeStart = SkipTo(s, pos, IsTokenChar);
    if (codeStart < s.size()) {
        const int end = RunEnd(s, codeStart, IsTokenChar);
        const QString run = s.mid(codeStart, end - codeStart);
        double value = 0;
        if (run.contains(u'.') && ToReal(run, value)) {
            h = value;
            codeStart = SkipTo(s, end, IsTokenChar);
        }
    }
    code = ReplaceChar(s.mid(codeStart), u' ', u'_');
    if (code.isEmpty())
        code = QStringLiteral(" ");
}

// The five fields of a delimited line: name, then four more.
bool SplitDelimLine(const QString& line, QChar preferred, QString (&fields)[5]) {
    QString s = TrimSpaces(ReplaceChar(line, u'\t', u' '));
    QChar sep;
    if (s.isEmpty() || !DetectListSeparator(s, preferred, sep))
        return false;
    if (!s.startsWith(u'"')) {
        SplitText5(s, sep, fields[0], fields[1], fields[2], fields[3], fields[4]);
        return true;
    }
    s.remove(0, 1);
    if (s.isEmpty())
        return false;
    const int close = int(s.indexOf(u'"'));
    if (close < 0) {
        SplitText5(s, sep, fields[0], fields[1], fields[2], fields[3], fields[4]);
        return true;
    }
    QString ignored;
    SplitText5(s.mid(close + 1), sep, ignored, fields[1], fields[2], fields[3], fields[4]);
    fields[0] = TrimSpaces(s.left(close));
    return true;
}

bool ValidName(const QString& name, bool checkReserved) {
    return !name.isEmpty() && !(checkReserved && IsGroupCodeName(name));
}

// A run of number characters and angle marks from pos, with a hemisphere
// letter right after it; false when there is none or it is no angle.
bool BlankLineAngle(const QString& s, int& pos, double& angle, bool needFollower) {
    const int start = SkipTo(s, pos, IsNumberChar);
    if (start >= s.size())
        return false;
    int end = RunEnd(s, start, IsAngleRunChar);
    if (needFollower && end >= s.size())
        return false;
    if (end < s.size() && IsUpperHemisphereLetter(s[end]))
        ++end;
    int er = 0;
    angle = TextToAngle(s.mid(start, end - start), 0, er);
    pos = end;
    return er == 0;
}

} // namespace

bool ParseBlankPointLine(const QString& line, QString& name, double& a, double& b, double& h,
                         QString& code, bool checkReserved) {
    ClearOutputs(line, name, a, b, h, code);
    const QString s = TrimSpaces(line);
    QString pointName;
    int pos = 0;
    if (s.isEmpty() || !BlankLineName(s, pointName, pos, checkReserved))
        return false;
    int start = SkipTo(s, pos, IsNumberChar);
    pos = RunEnd(s, start, IsNumberChar);
    if (start >= s.size() || pos >= s.size() || !ToReal(s.mid(start, pos - start), a))
        return false;
    start = SkipTo(s, pos, IsNumberChar);
    pos = RunEnd(s, start, IsNumberChar);
    if (start >= s.size() || !ToReal(s.mid(start, pos - start), b))
        return false;
    BlankLineHeightAndCode(s, pos, h, code);
    name = pointName;
    return true;
}

bool ParseDelimPointLine(const QString& line, QChar sep, QString& name, double& a, double& b,
                         double& h, QString& code, bool checkReserved) {
    ClearOutputs(line, name, a, b, h, code);
    QString fields[5];
    if (!SplitDelimLine(line, sep, fields) || !ValidName(fields[0], checkReserved) ||
        !ToReal(fields[1], a) || !ToReal(fields[2], b))
        return false;
    if (!ToReal(fields[3], h))
        h = 0;
    name = fields[0];
    code = fields[4];
    return true;
}

bool ParseDelimPointLine4(const QString& line, QChar sep, QString& name, double& a, double& b,
                          QString& code, bool checkReserved) {
    double h = 0;
    ClearOutputs(line, name, a, b, h, code);
    QString fields[5];
    if (!SplitDelimLine(line, sep, fields) || !ValidName(fields[0], checkReserved) ||
        !ToReal(fields[1], a) || !ToReal(fields[2], b))
        return false;
    name = fields[0];
    code = fields[3];
    return true;
}

bool ParseDelimPointLine3(const QString& line, QChar sep, QString& name, double& a, double& b) {
    double h = 0;
    QString code;
    return ParseDelimPointLine(line, sep, name, a, b, h, code, false);
}

bool ParseBlankGeoLine(const QString& line, QString& name, double& lat, double& lon, double& h,
                       QString& code, bool invPL, bool checkReserved) {
    ClearOutputs(line, name, lat, lon, h, code);
    const QString s = TrimSpaces(line);
    QString pointName;
    int pos = 0;
    double first = 0;
    double second = 0;
    if (s.isEmpty() || !BlankLineName(s, pointName, pos, checkReserved) ||
        !BlankLineAngle(s, pos, first, true) || !BlankLineAngle(s, pos, second, false))
        return false;
    if (invPL)
        std::swap(first, second);
    lat = first;
    lon = second;
    BlankLineHeightAndCode(s, pos, h, code);
    name = pointName;
    return true;
}

bool ParseDelimGeoLine(const QString& line, QChar sep, QString& name, double& lat, double& lon,
                       double& h, QString& code, bool invPL, bool checkReserved) {
    ClearOutputs(line, name, lat, lon, h, code);
    QString fields[5];
    if (!SplitDelimLine(line, sep, fields) || !ValidName(fields[0], checkReserved))
        return false;
    name = fields[0];
    int er1 = 0;
    int er2 = 0;
    double first = TextToAngle(fields[1], 0, er1);
    double second = TextToAngle(fields[2], 0, er2);
    if (er1 != 0 || er2 != 0)
        return false;
    if (invPL)
        std::swap(first, second);
    lat = first;
    lon = second;
    if (!ToReal(fields[3], h))
        h = 0;
    code = fields[4];
    return true;
}

bool ParseCooFields(const QString& name, const QString& t1, const QString& t2, const QString& t3,
                    const QString& code, QString& recName, double& x, double& y, double& z,
                    QString& codeOut, bool swap, bool useZ) {
    const QString n = TrimSpaces(name);
    const QString s1 = TrimSpaces(t1);
    const QString s2 = TrimSpaces(t2);
    const QString s3 = TrimSpaces(t3);
    if (n.isEmpty() || !IsRealTextInRange(s1, -CoordLimit, CoordLimit, true) ||
        !IsRealTextInRange(s2, -CoordLimit, CoordLimit, true) ||
        (useZ && !IsRealTextInRange(s3, -CoordLimit, CoordLimit, true)))
        return false;
    const TCoordConv& conv = CoordConv();
    recName = n;
    x = conv.GetValue(swap ? s2 : s1);
    y = conv.GetValue(swap ? s1 : s2);
    z = conv.GetValue(s3);
    codeOut = TrimSpaces(code);
    return true;
}

bool ParseGeoCooFields(const QString& name, const QString& t1, const QString& t2, const QString& t3,
                       const QString& code, bool invPL, QString& recName, double& lat, double& lon,
                       double& h, QString& codeOut) {
    recName = TrimSpaces(name);
    int er1 = 0;
    int er2 = 0;
    const double first = AngleConv().GetValue(TrimSpaces(t1), er1);
    const double second = AngleConv().GetValue(TrimSpaces(t2), er2);
    lat = invPL ? second : first;
    lon = invPL ? first : second;
    h = CoordConv().GetValue(TrimSpaces(t3));
    codeOut = TrimSpaces(code);
    return !recName.isEmpty() && er1 == 0 && er2 == 0 && lat >= -90 && lat <= 90 && lon >= -180 &&
           lon <= 180;
}
