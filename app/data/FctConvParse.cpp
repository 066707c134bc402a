#include "FctConv.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"

#include <array>
#include <utility>

namespace {

// IsTokenChar with the ASCII range looked up in a table.
bool TokenChar(QChar ch) {
    static const auto table = [] {
        std::array<bool, 128> t{};
        for (char16_t c = 0; c < 128; ++c)
            t[c] = IsTokenChar(QChar(c));
        return t;
    }();
    return ch.unicode() < 128 ? table[ch.unicode()] : IsTokenChar(ch);
}

qsizetype SkipTo(QStringView s, qsizetype from, bool (*accept)(QChar)) {
    while (from < s.size() && !accept(s[from]))
        ++from;
    return from;
}

qsizetype RunEnd(QStringView s, qsizetype from, bool (*accept)(QChar)) {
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

// Delimited lines read tabs as blanks.
QChar TabAsBlank(QChar ch) {
    return ch == u'\t' ? QChar(u' ') : ch;
}

QStringView TrimBlanksAndTabs(QStringView s) {
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && TabAsBlank(s[first]) == u' ')
        ++first;
    while (last > first && TabAsBlank(s[last - 1]) == u' ')
        --last;
    return s.mid(first, last - first);
}

QString TextTabsAsBlanks(QStringView s) {
    QString text = s.toString();
    if (s.contains(u'\t'))
        text.replace(u'\t', u' ');
    return text;
}

void ClearNumbers(double& a, double& b, double& h, QString& code) {
    a = 0;
    b = 0;
    h = 0;
    code.clear();
}

// The name of a blank-separated line: quoted, or the first run of token
// characters, which must not reach the end. pos: where scanning goes on.
bool BlankLineName(QStringView s, QString& name, qsizetype& pos, bool checkReserved) {
    if (s.startsWith(u'"')) {
        const qsizetype close = s.indexOf(u'"', 1);
        if (close < 0)
            return false;
        name = s.mid(1, close - 1).toString();
        pos = close;
    } else {
        const qsizetype start = SkipTo(s, 0, TokenChar);
        if (start >= s.size())
            return false;
        pos = RunEnd(s, start, TokenChar);
        if (pos >= s.size())
            return false;
        name = s.mid(start, pos - start).toString();
    }
    return !(checkReserved && IsGroupCodeName(name));
}

// The optional height (written with a decimal point) and the code that ends a
// blank-separated line, scanning from pos.
void BlankLineHeightAndCode(QStringView s, qsizetype pos, double& h, QString& code) {
    h = 0;
    qsizetype codeStart = SkipTo(s, pos, TokenChar);
    if (codeStart < s.size()) {
        const qsizetype end = RunEnd(s, codeStart, TokenChar);
        const QStringView run = s.mid(codeStart, end - codeStart);
        double value = 0;
        if (run.contains(u'.') && ParseRealText(run, value)) {
            h = value;
            codeStart = SkipTo(s, end, TokenChar);
        }
    }
    if (codeStart >= s.size()) {
        code = QStringLiteral(" ");
        return;
    }
    code = s.mid(codeStart).toString();
    code.replace(u' ', u'_');
}

// The first number of a blank-separated line: a run of number characters that
// does not reach the end.
bool BlankLineNumber(QStringView s, qsizetype& pos, double& value, bool needFollower) {
    const qsizetype start = SkipTo(s, pos, IsNumberChar);
    pos = RunEnd(s, start, IsNumberChar);
    return start < s.size() && !(needFollower && pos >= s.size()) &&
           ParseRealText(s.mid(start, pos - start), value);
}

// The five fields of a delimited line: name, then four more; views into the
// line, tabs still in them.
struct DelimFields {
    QStringView field[5];
};

// At most five fields of text split at sep, each trimmed; missing ones empty.
void SplitFive(QStringView text, QChar sep, DelimFields& fields, int first) {
    qsizetype start = 0;
    for (int k = first; k < 5; ++k) {
        if (start > text.size())
            break;
        qsizetype end = start;
        while (end < text.size() && TabAsBlank(text[end]) != sep)
            ++end;
        fields.field[k] = TrimBlanksAndTabs(text.mid(start, end - start));
        start = end + 1;
    }
}

bool LineHolds(QStringView s, QChar ch) {
    for (const QChar c : s)
        if (TabAsBlank(c) == ch)
            return true;
    return false;
}

bool SplitDelimLine(QStringView line, QChar preferred, DelimFields& fields) {
    QStringView s = TrimBlanksAndTabs(line);
    if (s.isEmpty())
        return false;
    QChar sep;
    bool found = false;
    for (const QChar candidate : {preferred, QChar(u';'), QChar(u',')}) {
        if (LineHolds(s, candidate)) {
            sep = candidate;
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    if (!s.startsWith(u'"')) {
        SplitFive(s, sep, fields, 0);
        return true;
    }
    s = s.mid(1);
    if (s.isEmpty())
        return false;
    const qsizetype close = s.indexOf(u'"');
    if (close < 0) {
        SplitFive(s, sep, fields, 0);
        return true;
    }
    // The text after the closing quote up to the first separator is dropped.
    QStringView rest = s.mid(close + 1);
    qsizetype firstSep = 0;
    while (firstSep < rest.size() && TabAsBlank(rest[firstSep]) != sep)
        ++firstSep;
    if (firstSep < rest.size())
        SplitFive(rest.mid(firstSep + 1), sep, fields, 1);
    fields.field[0] = TrimBlanksAndTabs(s.left(close));
    return true;
}

bool TakeName(QStringView field, bool checkReserved, QString& name) {
    if (field.isEmpty())
        return false;
    name = TextTabsAsBlanks(field);
    return !(checkReserved && IsGroupCodeName(name));
}

// A run of number characters and angle marks from pos, with a hemisphere
// letter right after it; false when there is none or it is no angle.
bool BlankLineAngle(QStringView s, qsizetype& pos, double& angle, bool needFollower) {
    const qsizetype start = SkipTo(s, pos, IsNumberChar);
    if (start >= s.size())
        return false;
    qsizetype end = RunEnd(s, start, IsAngleRunChar);
    if (needFollower && end >= s.size())
        return false;
    if (end < s.size() && IsUpperHemisphereLetter(s[end]))
        ++end;
    int er = 0;
    angle = TextToAngle(s.mid(start, end - start).toString(), 0, er);
    pos = end;
    return er == 0;
}

} // namespace

bool ParseBlankPointLine(QStringView line, QString& name, double& a, double& b, double& h,
                         QString& code, bool checkReserved) {
    ClearNumbers(a, b, h, code);
    const QStringView s = TrimSpacesView(line);
    QString pointName;
    qsizetype pos = 0;
    if (s.isEmpty() || !BlankLineName(s, pointName, pos, checkReserved) ||
        !BlankLineNumber(s, pos, a, true) || !BlankLineNumber(s, pos, b, false)) {
        name = line.toString();
        return false;
    }
    BlankLineHeightAndCode(s, pos, h, code);
    name = std::move(pointName);
    return true;
}

bool ParseBlankPointLine(const QString& line, QString& name, double& a, double& b, double& h,
                         QString& code, bool checkReserved) {
    return ParseBlankPointLine(QStringView(line), name, a, b, h, code, checkReserved);
}

namespace {

// The name and the two coordinates that begin every delimited point line;
// false, with the whole line as name, when one of them does not parse.
bool ParseDelimPointHead(QStringView line, QChar sep, DelimFields& fields, QString& name, double& a,
                         double& b, bool checkReserved) {
    QString pointName;
    if (!SplitDelimLine(line, sep, fields) ||
        !TakeName(fields.field[0], checkReserved, pointName) ||
        !ParseRealText(fields.field[1], a) || !ParseRealText(fields.field[2], b)) {
        name = line.toString();
        return false;
    }
    name = std::move(pointName);
    return true;
}

} // namespace

bool ParseDelimPointLineCodeField(QStringView line, QChar sep, QString& name, double& a, double& b,
                                  double& h, QStringView& codeField, bool checkReserved) {
    a = 0;
    b = 0;
    h = 0;
    codeField = {};
    DelimFields fields;
    if (!ParseDelimPointHead(line, sep, fields, name, a, b, checkReserved))
        return false;
    if (!ParseRealText(fields.field[3], h))
        h = 0;
    codeField = fields.field[4];
    return true;
}

bool ParseDelimPointLine(QStringView line, QChar sep, QString& name, double& a, double& b,
                         double& h, QString& code, bool checkReserved) {
    QStringView codeField;
    const bool parsed =
        ParseDelimPointLineCodeField(line, sep, name, a, b, h, codeField, checkReserved);
    code = parsed ? TextTabsAsBlanks(codeField) : QString();
    return parsed;
}

bool ParseDelimPointLine(const QString& line, QChar sep, QString& name, double& a, double& b,
                         double& h, QString& code, bool checkReserved) {
    return ParseDelimPointLine(QStringView(line), sep, name, a, b, h, code, checkReserved);
}

bool ParseDelimPointLine4(QStringView line, QChar sep, QString& name, double& a, double& b,
                          QString& code, bool checkReserved) {
    double h = 0;
    ClearNumbers(a, b, h, code);
    DelimFields fields;
    if (!ParseDelimPointHead(line, sep, fields, name, a, b, checkReserved))
        return false;
    code = TextTabsAsBlanks(fields.field[3]);
    return true;
}

bool ParseDelimPointLine4(const QString& line, QChar sep, QString& name, double& a, double& b,
                          QString& code, bool checkReserved) {
    return ParseDelimPointLine4(QStringView(line), sep, name, a, b, code, checkReserved);
}

bool ParseDelimPointLine3(QStringView line, QChar sep, QString& name, double& a, double& b) {
    double h = 0;
    QString code;
    return ParseDelimPointLine(line, sep, name, a, b, h, code, false);
}

bool ParseDelimPointLine3(const QString& line, QChar sep, QString& name, double& a, double& b) {
    return ParseDelimPointLine3(QStringView(line), sep, name, a, b);
}

bool ParseBlankGeoLine(const QString& line, QString& name, double& lat, double& lon, double& h,
                       QString& code, bool invPL, bool checkReserved) {
    name = line;
    ClearNumbers(lat, lon, h, code);
    const QStringView s = TrimSpacesView(line);
    QString pointName;
    qsizetype pos = 0;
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
    name = line;
    ClearNumbers(lat, lon, h, code);
    DelimFields fields;
    QString pointName;
    if (!SplitDelimLine(line, sep, fields) || !TakeName(fields.field[0], checkReserved, pointName))
        return false;
    name = pointName;
    int er1 = 0;
    int er2 = 0;
    double first = TextToAngle(TextTabsAsBlanks(fields.field[1]), 0, er1);
    double second = TextToAngle(TextTabsAsBlanks(fields.field[2]), 0, er2);
    if (er1 != 0 || er2 != 0)
        return false;
    if (invPL)
        std::swap(first, second);
    lat = first;
    lon = second;
    if (!ParseRealText(fields.field[3], h))
        h = 0;
    code = TextTabsAsBlanks(fields.field[4]);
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
