/*
 * Turns the loose text and numbers of a layer record into values the layer table can hold, and
 * back into text. Category, name and colour each pass through a function that replaces an unusable
 * value by a fallback instead of reporting it, so callers have no error to handle. Nothing is kept
 * between calls, so the functions can be used in any order.
 */
#include "FisLay.h"

#include "AsciiCase.h"
#include "CadColors.h"
#include "FctStrEdit.h"
#include "FctStrNumbers.h"

#include <algorithm>

const QStringList LayCategories = {
    QStringLiteral("PCT"),       QStringLiteral("CAR"),        QStringLiteral("ARR"),
    QStringLiteral("PLAN"),      QStringLiteral("PAGE"),       QStringLiteral("IMG"),
    QStringLiteral("M3D"),       QStringLiteral("CNT-M3D"),    QStringLiteral("DIM"),
    QStringLiteral("VOL"),       QStringLiteral("SRN_POINTS"), QStringLiteral("TRAN_SECT"),
    QStringLiteral("LONG_PLAN"), QStringLiteral("TRAN_PLAN"),  QStringLiteral("PRF_TAB"),
    QStringLiteral("PRF_CODES"), QStringLiteral("PRF_PAGE"),
};

namespace {

// Maps one UTF-16 unit to exactly one unit, so a name keeps its length and the halves of a
// surrogate pair pass through unchanged.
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

bool StartsWithY(const QString& text) {
    return text.startsWith(u'Y') || text.startsWith(u'y');
}

} // namespace

QString NormalizeLayerName(const QString& text) {
    // Trimming comes first so that leading blanks do not use up part of the 31 units.
    QString name = TrimSpaces(text);
    // A valid name is kept as it is, without a copy.
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return LayerNameChar(c) != c; })) {
        for (QChar& c : name) {
            c = LayerNameChar(c);
        }
    }
    if (name.size() > MaxLayerNameLength) {
        // Units 0 to 30 are kept. When unit 30 is the first half of a pair, its second half would
        // be cut off, so only 30 units stay.
        const bool splitsPair = name[MaxLayerNameLength - 1].isHighSurrogate();
        name.truncate(splitsPair ? MaxLayerNameLength - 1 : MaxLayerNameLength);
        // The cut may leave blanks at the end, which a name never has.
        name = TrimSpaces(name);
    }
    return name;
}

QString NormalizeLayCategory(const QString& text) {
    const QString category = AsciiUpperCase(text);
    return LayCategories.contains(category) ? category : QStringLiteral("OTHER");
}

std::uint32_t AciToColor(int index) {
    // The palette arrays start at 0: index 1 reads entry 0, while 0 or 256 falls back to index 7
    // and reads entry 6.
    const int entry = (index >= 1 && index <= 255 ? index : LayDefaultColor) - 1;
    return std::uint32_t(AciRed[entry]) | std::uint32_t(AciGreen[entry]) << 8 |
           std::uint32_t(AciBlue[entry]) << 16;
}

QString AciToText(int index) {
    if (index >= 1 && index <= int(CadColorNames.size()))
        return CadColorNames[index - 1];
    if (index > int(CadColorNames.size()) && index <= 255)
        return IntToText(index);
    // The last name doubles as the fallback, so the list must not be empty and "white" must stay
    // at its end.
    return CadColorNames.back();
}

QString LayBoolToYesNo(bool value) {
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString LayBoolToYN(bool value) {
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

QString LayPrnOnOffToYN(bool value) {
    return LayBoolToYN(value);
}

bool LayYesNoToBool(const QString& text) {
    return StartsWithY(text);
}

bool LayYNToBool(const QString& text) {
    return StartsWithY(text);
}

bool LayPrnOnOffFromYN(const QString& text) {
    return StartsWithY(text);
}

QString LayColorToText(int color) {
    return IntToText(color >= 1 && color <= 255 ? color : LayDefaultColor);
}

int LayColorFromText(const QString& text) {
    return TextToIntRange(text, 1, 255, LayDefaultColor);
}
