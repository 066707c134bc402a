#include "LispEntityList.h"

#include "EntMakeValues.h"
#include "FisLay.h"
#include "FixedNotation.h"

#include <charconv>

namespace {

// Decimal digits of an int, with its sign.
constexpr int intRoom = 12;

template <typename Text> void AppendInt(Text& text, int value) {
    char digits[intRoom];
    const char* end = std::to_chars(digits, digits + intRoom, value).ptr;
    for (const char* p = digits; p != end; ++p) {
        text.append(QChar(char16_t(*p)));
    }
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

qsizetype LispEntityList::expressionSize() const {
    return groupsSize(evaluated_) + (evaluated_ ? 7 : 3);
}

void LispEntityList::appendQuotedGroups(QString& text) const {
    for (const Group& group : groups_) {
        text += u'(';
        AppendInt(text, group.code);
        text += group.point ? QStringView(u" ") : QStringView(u" . ");
        text.append(values_.constData() + group.from, group.to - group.from);
        text += u')';
    }
}

void LispEntityList::appendConsGroups(QString& text) const {
    for (const Group& group : groups_) {
        text += QStringView(u"(cons ");
        AppendInt(text, group.code);
        text += group.point ? QStringView(u" (list ") : QStringView(u" ");
        text.append(values_.constData() + group.from, group.to - group.from);
        text += group.point ? QStringView(u"))") : QStringView(u")");
    }
}

QString LispEntityList::quotedGroups() const {
    QString text;
    text.reserve(groupsSize(false));
    appendQuotedGroups(text);
    return text;
}

QString LispEntityList::consGroups() const {
    QString text;
    text.reserve(groupsSize(true));
    appendConsGroups(text);
    return text;
}

void LispEntityList::appendExpression(QString& text) const {
    if (evaluated_) {
        text += QStringView(u"(list ");
        appendConsGroups(text);
    } else {
        text += QStringView(u"'(");
        appendQuotedGroups(text);
    }
    text += u')';
}

QString LispEntityList::expression() const {
    QString text;
    text.reserve(expressionSize());
    appendExpression(text);
    return text;
}

QString LispEntityList::entmake(QStringView tail) const {
    QString text;
    appendEntmake(text, tail);
    return text;
}

void LispEntityList::appendEntmake(QString& text, QStringView tail) const {
    text.reserve(text.size() + 9 + expressionSize() + 1 + tail.size());
    text += QStringView(u"(entmake ");
    appendExpression(text);
    text += u')';
    text += tail;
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
    text.reserve(text.size() + 6 + varName.size() + 1 + expressionSize() + 1 + tail.size());
    text += QStringView(u"(setq ");
    text += varName;
    text += u' ';
    appendExpression(text);
    text += u')';
    text += tail;
}
