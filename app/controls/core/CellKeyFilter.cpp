/*
 * Decides, key by key, what a cell editor inserts: the typed character, a changed one, or a null
 * character as refusal. FilterCellKey picks the test by cell type, and only the angle case looks
 * at the text already present. Passing the filter doesn't make the whole text valid; colour and
 * date cells, for instance, admit every key.
 */
#include "AngleText.h"
#include "CellFormat.h"
#include "UtilCompKeys.h"
#include "UtilCompText.h"

namespace {

QChar Refused() {
    return QChar();
}

QChar UpperAsciiKey(QChar key) {
    return (key >= u'a' && key <= u'z') ? QChar(key.unicode() - 32) : key;
}

// A blank in an angle cell types the first sign the text does not hold yet;
// refused in an empty text and when the text holds all three.
QChar AngleKey(QChar key, const QString& text, QChar chGrd, QChar chMin, QChar chSec) {
    if (!IsAngleKeyChar(key, chGrd, chMin, chSec))
        return Refused();
    // Hemisphere letters are typed as capitals; other admitted letters, such as the mark "d", stay
    // as typed.
    if (key != u' ')
        return (key == u'e' || key == u'n' || key == u's' || key == u'w') ? UpperAsciiKey(key)
                                                                          : key;
    if (text.isEmpty())
        return Refused();
    // With the signs °, ' and ", a blank after "12°30" types the minute sign. A null sign returned
    // here counts as a refusal.
    for (const QChar sign : {chGrd, chMin, chSec})
        if (!text.contains(sign))
            return sign;
    return Refused();
}

} // namespace

QChar FilterCellKey(QChar Key, const QString& Text, QChar ChGrd, QChar ChMin, QChar ChSec,
                    TCellType CellType, TStringCase StringCase) {
    switch (CellType) {
    case ctString:
        if (StringCase == scUpperCase)
            return UpperAsciiKey(Key);
        if (StringCase == scLowerCase)
            return LowerCaseAsciiChar(Key);
        return Key;
    case ctReal:
        return IsRealKeyChar(Key) ? Key : Refused();
    case ctAngle:
        return AngleKey(Key, Text, ChGrd, ChMin, ChSec);
    case ctInteger:
        return IsIntegerKeyChar(Key) ? Key : Refused();
    case ctHexa:
        return IsHexKeyChar(Key) ? Key : Refused();
    case ctOnOff:
        return IsYesNoKeyChar(Key) ? Key : Refused();
    case ctCadColor:
    case ctColor:
    case ctDate:
        return Key;
    }
    return Refused();
}
