/*
 * Runs one fuzz input through the cell text routines and checks properties that must hold for any
 * text, since no expected output is known. The first four bytes select options, a key and a number
 * of decimals, and the rest is the text. That text is tried as every cell type, with and without
 * bounds, for validation, display and pasting. The angle, real, hex and key routines are then
 * checked directly.
 */
#include "CellTextFuzzTarget.h"

#include "CellFormat.h"
#include "FuzzInput.h"
#include "PastedCellText.h"
#include "UtilComp.h"

#include <QString>

#include <cmath>

namespace {

// These markers are what an invalid text may be replaced by; CheckFormat accepts nothing else in
// its place.
bool IsMarker(const QString& text) {
    for (const char* marker : {"#NUM", "#RANGE", "#CADCOLOR", "#COLOR", "#DATE"})
        if (text == QLatin1String(marker))
            return true;
    return false;
}

void CheckFormat(const TCellFormat& format, const QString& text) {
    const int code = format.IsValidFormat(text);
    FuzzCheck(code >= 0 && code <= 2);
    // The check works on a copy because the call may overwrite its argument, and a valid text must
    // come out unchanged.
    QString marked = text;
    FuzzCheck(format.IsValidFormatAndSetText(marked) == (code == 0));
    FuzzCheck(code == 0 ? marked == text : IsMarker(marked));
    const QString shown = format.FormatText(text);
    // Invalid and empty texts are shown as they are, so the checks by type below only deal with
    // valid, non-empty text.
    if (code != 0 || text.isEmpty()) {
        FuzzCheck(shown == text);
        return;
    }
    switch (format.CellType) {
    case ctInteger:
        // What the grid shows for a valid text is valid again, unless it is
        // the fallback value.
        FuzzCheck(format.IsValidFormat(shown) == 0 || shown == QString::number(format.IniInteger));
        break;
    case ctReal:
    case ctCadColor:
    case ctColor:
    case ctDate:
        FuzzCheck(format.IsValidFormat(shown) == 0);
        break;
    case ctAngle: {
        // The shown angle reads back to the value within half a unit of its
        // last second decimal.
        const double value = TextToAngleInRange(
            TrimBlanks(text), format.AngCharGrd, format.AngCharMin, format.AngCharSec,
            format.LowerReal(), format.UpperReal(), format.IniReal);
        // With many decimals the tolerance below shrinks towards 1e-6 / 3600, about 2.8e-10.
        // Doubles just under 1e6 lie about 1.2e-10 apart, so much larger values could not be held
        // to it.
        if (std::fabs(value) < 1e6) {
            int err = 0;
            const double back = ParseAngleText(shown, format.AngCharGrd, format.AngCharMin,
                                               format.AngCharSec, 0, err);
            // Division by 3600 turns seconds into the unit of the value. With two decimals this is
            // (0.005 + 0.000001) / 3600, about 1.39e-6.
            const double tolerance = (0.5 * std::pow(10.0, -format.NrZecReal) + 1e-6) / 3600;
            FuzzCheck(err == 0 && std::fabs(back - value) <= tolerance);
        }
        break;
    }
    case ctOnOff:
        FuzzCheck(shown == u"Y" || shown == u"N");
        break;
    case ctString:
    case ctHexa:
        break;
    }
}

// A pasted text ends without control characters, no longer than the text and
// an angle's last sign, and holding only number characters in a number cell.
void CheckPasted(const TCellFormat& format, const QString& text) {
    const QString pasted = CleanPastedCellText(text, format);
    FuzzCheck(pasted.size() <= text.size() + 1);
    for (const QChar ch : pasted) {
        FuzzCheck(ch.category() != QChar::Other_Control);
        if (format.CellType == ctReal || format.CellType == ctInteger)
            FuzzCheck(QStringLiteral("+-.0123456789Ee").contains(ch));
    }
}

// Tries the key with every cell type and letter case. The filter may refuse it with a null
// character, pass it, change its case, or turn a blank into one of the angle signs; it must not
// produce anything else.
void CheckKey(QChar key, const QString& text) {
    for (int type = ctString; type <= ctDate; ++type)
        for (int stringCase = scNormal; stringCase <= scLowerCase; ++stringCase) {
            const QChar typed = FilterCellKey(key, text, DegreeChar, MinuteChar, SecondChar,
                                              TCellType(type), TStringCase(stringCase));
            FuzzCheck(typed.isNull() || typed == key || typed.toLower() == key.toLower() ||
                      (key == u' ' &&
                       (typed == DegreeChar || typed == MinuteChar || typed == SecondChar)));
        }
}

} // namespace

int FuzzCellText(const std::uint8_t* data, std::size_t size) {
    // The options take four bytes, so a shorter input has nothing to test.
    if (size < 4)
        return 0;
    const bool utf16 = (data[0] & 1) != 0;
    const bool excludeBounds = (data[0] & 2) != 0;
    // The low byte comes first: 0x41 then 0x00 is the letter A.
    const QChar key(char16_t(data[1] | (data[2] << 8)));
    // Between 0 and 19, used both as the maximum text length and as the number of angle decimals.
    const int decimals = data[3] % 20;
    const QString text = FuzzText(utf16, data + 4, size - 4);

    TCellFormat format;
    format.IncludeMin = !excludeBounds;
    format.IncludeMax = !excludeBounds;
    format.MaxLengthStr = decimals;
    for (int type = ctString; type <= ctDate; ++type) {
        for (const bool bounded : {false, true}) {
            format.MinInteger = bounded ? -1000 : 0;
            format.MaxInteger = bounded ? 1000 : 2147483647;
            format.MinReal = bounded ? -90 : 0;
            format.MaxReal = bounded ? 90 : 0;
            format.StringType = bounded ? stLayer : stCodPct;
            format.ClearLastZero = bounded;
            format.UseShortZero = bounded;
            format.SetCellFormatAngle(false, true, bounded, 0, decimals, QChar(), QChar(),
                                      SecondChar, format.MinReal, format.MaxReal);
            // Assigned after SetCellFormatAngle, so the type under test holds whatever that call
            // sets.
            format.CellType = TCellType(type);
            CheckFormat(format, text);
            CheckPasted(format, text);
        }
    }

    int err = 0;
    const double angle = ParseAngleText(text, DegreeChar, MinuteChar, SecondChar, 7, err);
    // The default 7 must come back on an error, and a successful parse must never give NaN.
    FuzzCheck(err != 0 ? angle == 7 : !std::isnan(angle));
    // Near 1e9 neighbouring doubles are about 1.2e-7 apart, which leaves room within the 1e-6
    // allowed below. At 1e10 the spacing alone would exceed it.
    if (err == 0 && std::fabs(angle) < 1e9) {
        const QString written =
            FormatAngleDMS(angle, true, DegreeChar, MinuteChar, SecondChar, u'+', u'-', 9, false);
        const double back = ParseAngleText(written, DegreeChar, MinuteChar, SecondChar, 7, err);
        FuzzCheck(err == 0 && std::fabs(back - angle) < 1e-6);
    }
    const int realCode = GetRealValidity(text, -1, 1);
    FuzzCheck(realCode >= 0 && realCode <= 2);
    // The default lies outside the range, so a result of 4096 can only mean that the text was
    // refused.
    const std::int64_t hex = HexTextToIntInRange(text, -255, 255, 4096);
    FuzzCheck(hex == 4096 || (hex >= -255 && hex <= 255));
    CheckKey(key, text);
    return 0;
}
