#include "FisLay.h"

#include "FctStrEdit.h"

namespace {

QChar LayerNameChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 1 && u <= 31) {
        return u'_';
    }
    switch (u) {
    case u'/':
    case u'=':
    case u'?':
    case u'\\':
        return u'_';
    case u'"':
    case u'`':
        return u'\'';
    case u'*':
        return u'\u00B7';
    case u',':
    case u';':
        return u'\u00B8';
    case u':':
        return u'-';
    case u'<':
        return u'\u00AB';
    case u'>':
        return u'\u00BB';
    case u'|':
        return u'\u00A6';
    default:
        return c;
    }
}

} // namespace

QString NormalizeLayerName(const QString& text) {
    QString name = TrimSpaces(text);
    for (QChar& c : name) {
        c = LayerNameChar(c);
    }
    if (name.size() > MaxLayerNameLength) {
        const bool splitsPair = name[MaxLayerNameLength - 1].isHighSurrogate();
        name.truncate(splitsPair ? MaxLayerNameLength - 1 : MaxLayerNameLength);
    }
    return name;
}
