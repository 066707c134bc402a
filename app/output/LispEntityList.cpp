#include "LispEntityList.h"

#include "EntMakeValues.h"
#include "FisLay.h"
#include "FixedNotation.h"
#include "LispStringBackslashes.h"

#include <algorithm>
#include <charconv>

namespace {

// Decimal digits of an int, with its sign.
constexpr int intRoom = 12;

void AppendInt(QVarLengthArray<QChar, 512>& text, int value) {
    char digits[intRoom];
    const char* end = std::to_chars(digits, digits + intRoom, value).ptr;
    QChar units[intRoom];
    for (const char* p = digits; p != end; ++p) {
        units[p - digits] = QChar(char16_t(*p));
    }
    text.append(units, end - digits);
}

int DigitCount(int value) {
    char digits[intRoom];
    return int(std::to_chars(digits, digits + intRoom, value).ptr - digits);
}

} // namespace

void LispEntityList::startGroup(int code, bool point) {
    groups_.append({code, point, values_.size(), values_.size()});
}

void LispEntityList::add(int code, QStringView atom) {
    startGroup(code, false);
    appendValue(atom);
    groups_.last().to = values_.size();
}

void LispEntityList::addInt(int code, int value) {
    startGroup(code, false);
    AppendInt(values_, value);
    groups_.last().to = values_.size();
}

void LispEntityList::addReal(int code, double value, int decimals) {
    add(code, FixedText(value, 0, decimals).view());
}

void LispEntityList::addString(int code, QStringView value) {
    startGroup(code, false);
    AppendLspString(values_, value);
    groups_.last().to = values_.size();
}

void LispEntityList::addEscapedString(int code, QStringView text) {
    startGroup(code, false);
    values_.append(u'"');
    AppendEscapedQuotes(values_, text);
    values_.append(u'"');
    groups_.last().to = values_.size();
}

void LispEntityList::addPoint(int code, QStringView x, QStringView y, QStringView z) {
    startGroup(code, true);
    appendValue(x);
    values_.append(u' ');
    appendValue(y);
    values_.append(u' ');
    appendValue(z);
    groups_.last().to = values_.size();
}

void LispEntityList::addPoint(int code, double x, double y, double z, int decimals) {
    addPoint(code, FixedText(x, 0, decimals).view(), FixedText(y, 0, decimals).view(),
             FixedText(z, 0, decimals).view());
}

void LispEntityList::addLayer(const QString& layer) {
    if (IsLspExpression(layer)) {
        add(8, layer);
        evaluated_ = true;
        return;
    }
    const QString name = NormalizeLayerName(layer);
    if (!name.isEmpty()) {
        startGroup(8, false);
        values_.append(u'"');
        appendValue(name);
        values_.append(u'"');
        groups_.last().to = values_.size();
    }
}

qsizetype LispEntityList::groupsSize(bool consed) const {
    // "(" code " . " value ")" or "(" code " " x y z ")"; "(cons " code " "
    // value ")" or "(cons " code " (list " x y z "))".
    qsizetype size = 0;
    for (const Group& group : groups_) {
        size += DigitCount(group.code) + (group.to - group.from);
        if (consed) {
            size += group.point ? 15 : 8;
        } else {
            size += group.point ? 3 : 5;
        }
    }
    return size;
}

qsizetype LispEntityList::expressionRoom() const {
    return groupsRoom() + (evaluated_ ? 7 : 3);
}

namespace {

QChar* Write(QChar* out, QStringView text) {
    return std::copy(text.begin(), text.end(), out);
}

QChar* WriteInt(QChar* out, int value) {
    char digits[intRoom];
    const char* end = std::to_chars(digits, digits + intRoom, value).ptr;
    for (const char* p = digits; p != end; ++p) {
        *out++ = QChar(char16_t(*p));
    }
    return out;
}

} // namespace

qsizetype LispEntityList::groupsRoom() const {
    // The longest group frame: "(cons " code " (list " ... "))".
    return values_.size() + groups_.size() * (intRoom + 15);
}

namespace {

// Lets `write` put at most `room` characters at the end of `text` and keeps
// those it wrote: one resize of the string instead of one append a piece.
template <typename Writer> void AppendWritten(QString& text, qsizetype room, Writer write) {
    const qsizetype start = text.size();
    text.resize(start + room);
    QChar* const first = text.data();
    text.resize(write(first + start) - first);
}

} // namespace

QChar* LispEntityList::writeGroups(QChar* out, bool consed) const {
    for (const Group& group : groups_) {
        const QStringView value(values_.constData() + group.from, group.to - group.from);
        if (consed) {
            out = Write(out, u"(cons ");
            out = WriteInt(out, group.code);
            out = Write(out, group.point ? QStringView(u" (list ") : QStringView(u" "));
            out = Write(out, value);
            out = Write(out, group.point ? QStringView(u"))") : QStringView(u")"));
        } else {
            *out++ = u'(';
            out = WriteInt(out, group.code);
            out = Write(out, group.point ? QStringView(u" ") : QStringView(u" . "));
            out = Write(out, value);
            *out++ = u')';
        }
    }
    return out;
}

QChar* LispEntityList::writeExpression(QChar* out) const {
    if (evaluated_) {
        out = Write(out, u"(list ");
        out = writeGroups(out, true);
    } else {
        out = Write(out, u"'(");
        out = writeGroups(out, false);
    }
    *out++ = u')';
    return out;
}

void LispEntityList::appendQuotedGroups(QString& text) const {
    AppendWritten(text, groupsRoom(), [this](QChar* out) { return writeGroups(out, false); });
}

void LispEntityList::appendConsGroups(QString& text) const {
    AppendWritten(text, groupsRoom(), [this](QChar* out) { return writeGroups(out, true); });
}

QString LispEntityList::quotedGroups() const {
    QString text;
    appendQuotedGroups(text);
    return text;
}

QString LispEntityList::consGroups() const {
    QString text;
    appendConsGroups(text);
    return text;
}

QString LispEntityList::expression() const {
    QString text;
    AppendWritten(text, expressionRoom(), [this](QChar* out) { return writeExpression(out); });
    return text;
}

QString LispEntityList::entmake(QStringView tail) const {
    QString text;
    appendEntmake(text, tail);
    return text;
}

void LispEntityList::appendEntmake(QString& text, QStringView tail) const {
    AppendWritten(text, 9 + expressionRoom() + 1 + tail.size(), [&](QChar* out) {
        out = Write(out, u"(entmake ");
        out = writeExpression(out);
        *out++ = u')';
        return Write(out, tail);
    });
}

QString LispEntityList::entmakeOrAssign(const QString& varName, QStringView tail) const {
    QString text;
    appendEntmakeOrAssign(text, varName, tail);
    return text;
}

void LispEntityList::appendEntmakeOrAssign(QString& text, const QString& varName,
                                           QStringView tail) const {
    if (varName.isEmpty()) {
        appendEntmake(text, tail);
        return;
    }
    AppendWritten(text, 6 + varName.size() + 1 + expressionRoom() + 1 + tail.size(),
                  [&](QChar* out) {
                      out = Write(out, u"(setq ");
                      out = Write(out, varName);
                      *out++ = u' ';
                      out = writeExpression(out);
                      *out++ = u')';
                      return Write(out, tail);
                  });
}
