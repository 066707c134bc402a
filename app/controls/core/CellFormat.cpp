/*
 * Judges a cell text against the rule for its CellType and turns valid text into what the grid
 * shows. FormatText first asks IsValidFormat and hands back empty or invalid text unchanged, so
 * its conversions work on accepted text. Both take their limits from LowerInteger, UpperInteger,
 * LowerReal and UpperReal, which keeps checking and display on the same range. The SetCellFormat
 * methods fill the fields that these paths read later; setting them changes no text by itself.
 */
#include "CellFormat.h"

#include "AngleText.h"
#include "UtilCompNumbers.h"
#include "UtilCompText.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double ExcludedEndMargin = 1e-12;
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Shifts the letters a to z alone by 32, so "é" stays as it is.
QString AsciiUpper(const QString& text) {
    QString result = text;
    for (QChar& ch : result)
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - 32);
    return result;
}

QString AsciiLower(const QString& text) {
    QString result = text;
    for (QChar& ch : result)
        ch = LowerCaseAsciiChar(ch);
    return result;
}

QString ApplyCase(const QString& text, TStringCase stringCase) {
    switch (stringCase) {
    case scUpperCase:
        return AsciiUpper(text);
    case scLowerCase:
        return AsciiLower(text);
    case scNormal:
        break;
    }
    return text;
}

} // namespace

TCellFormat::TCellFormat(QObject* Owner, const TDateFormatSettings& DateSettings)
    : FSForDate(DateSettings), FOwner(Owner) {}

void TCellFormat::Assign(const TCellFormat& Source) {
    // The assignment below overwrites every field, FSForDate included, so the own date settings
    // are put aside first and restored afterwards.
    const TDateFormatSettings ownDateSettings = FSForDate;
    *this = Source;
    FSForDate = ownDateSettings;
}

void TCellFormat::AssignTo(TCellFormat& Dest) const {
    Dest.Assign(*this);
}

std::int64_t TCellFormat::LowerInteger() const {
    // Widened before the addition: a MinInteger of 2147483647 with its end excluded gives
    // 2147483648, where 32-bit arithmetic would overflow.
    return IncludeMin ? std::int64_t(MinInteger) : std::int64_t(MinInteger) + 1;
}

std::int64_t TCellFormat::UpperInteger() const {
    return IncludeMax ? std::int64_t(MaxInteger) : std::int64_t(MaxInteger) - 1;
}

double TCellFormat::LowerReal() const {
    return IncludeMin ? MinReal : MinReal + ExcludedEndMargin;
}

double TCellFormat::UpperReal() const {
    return IncludeMax ? MaxReal : MaxReal - ExcludedEndMargin;
}

int TCellFormat::IsValidFormat(const QString& Text) const {
    // An empty cell is valid for every type, whatever the range.
    if (Text.isEmpty())
        return 0;
    switch (CellType) {
    case ctString:
    case ctOnOff:
        return 0;
    case ctReal:
        // A lone "*" passes as a real without a range check; the comparison is exact, so "* " goes
        // to GetRealValidity like other text.
        return Text == u"*" ? 0 : GetRealValidity(Text, LowerReal(), UpperReal());
    case ctAngle:
        return GetAngleValidity(TrimBlanks(Text), AngCharGrd, AngCharMin, AngCharSec, LowerReal(),
                                UpperReal());
    case ctInteger:
        return GetIntValidity(Text, LowerInteger(), UpperInteger());
    case ctHexa:
        return GetHexValidity(Text, LowerInteger(), UpperInteger());
    case ctCadColor:
        return GetCadColorValidity(Text);
    case ctColor:
        // Colour numbers may use the whole signed 32-bit range; MinInteger and MaxInteger play no
        // part.
        return GetIntValidity(Text, Int32Min, Int32Max);
    case ctDate: {
        QDate date;
        // Dates have no range, so the code is 0 or 1 and never 2.
        return TextToDate(Text, FSForDate, date) ? 0 : 1;
    }
    }
    // Reached only when CellType holds a value outside the enumeration.
    return 1;
}

bool TCellFormat::IsValidFormatAndSetText(QString& Text) const {
    const int code = IsValidFormat(Text);
    if (code == 0)
        return true;
    // Colours and dates have one marker whatever the code; for the other types code 1 gives "#NUM"
    // and any other failure "#RANGE".
    switch (CellType) {
    case ctCadColor:
        Text = QStringLiteral("#CADCOLOR");
        break;
    case ctColor:
        Text = QStringLiteral("#COLOR");
        break;
    case ctDate:
        Text = QStringLiteral("#DATE");
        break;
    default:
        Text = code == 1 ? QStringLiteral("#NUM") : QStringLiteral("#RANGE");
        break;
    }
    return false;
}

QString TCellFormat::FormatText(const QString& Text) const {
    if (Text.isEmpty() || IsValidFormat(Text) != 0)
        return Text;
    switch (CellType) {
    case ctString: {
        // Trimming and case come before the layer or point code conversion, and the cut to
        // MaxLengthStr comes last, so the limit holds for the finished text. stNormal and stNrPct
        // get no conversion.
        QString text = ApplyCase(DelSpIniFin ? TrimBlanks(Text) : Text, StringCase);
        if (StringType == stLayer)
            text = MakeLayerNameText(text);
        else if (StringType == stCodPct)
            text = MakePointCodeText(text);
        if (MaxLengthStr > 0)
            text.truncate(MaxLengthStr);
        return text;
    }
    case ctReal:
        return FormatRealText(Text);
    case ctAngle: {
        const double value = TextToAngleInRange(TrimBlanks(Text), AngCharGrd, AngCharMin,
                                                AngCharSec, LowerReal(), UpperReal(), IniReal);
        // The final false keeps trailing zeros, so the seconds show NrZecReal decimals.
        return FormatAngleDMS(value, AngUsePlusMinus, AngCharGrd, AngCharMin, AngCharSec,
                              AngSignPlus, AngSignMinus, NrZecReal, false);
    }
    case ctInteger:
        return QString::number(
            TextToIntInRange(TrimBlanks(Text), LowerInteger(), UpperInteger(), IniInteger));
    case ctHexa:
        return FormatHexaText(Text);
    case ctCadColor:
        return NormalizeCadColorText(TrimBlanks(Text));
    case ctColor:
        return QString::number(TextToIntInRange(TrimBlanks(Text), Int32Min, Int32Max, 0));
    case ctOnOff:
        return NormalizeYesNoText(AsciiUpper(Text));
    case ctDate: {
        QDate date;
        // The result can be ignored: IsValidFormat has already read the same text with the same
        // settings.
        TextToDate(Text, FSForDate, date);
        return DateToText(date, FSForDate);
    }
    }
    return Text;
}

QString TCellFormat::FormatRealText(const QString& Text) const {
    // "*" is no number and has to leave before the conversion, which would put IniReal in its
    // place.
    if (Text == u"*")
        return Text;
    const double lower = LowerReal();
    const double upper = UpperReal();
    // With MaxReal 0.998 and two decimals, "0.996" is valid but rounds to "1.00"; read again, that
    // lies above the maximum, so IniReal is shown instead.
    const double value = TextToRealInRange(TrimBlanks(Text), lower, upper, IniReal);
    // The rounded text read again, so that a value rounding pushes out of the
    // range shows IniReal as well.
    const double rounded =
        TextToRealInRange(FormatRealFixed(value, 1, NrZecReal), lower, upper, IniReal);
    QString text = FormatRealFixed(rounded, 1, NrZecReal);
    // A zero with three decimals shows as "0.0" rather than "0.000"; the test uses the rounded
    // value, so a small number that rounds to zero is shortened too.
    if (UseShortZero && std::fabs(rounded) < 1e-18)
        text = QStringLiteral("0.0");
    return ClearLastZero ? ClearTrailingZeros(text) : text;
}

// Reads the digits into 64 bits and falls back to IniInteger when they can't be read or lie
// outside the bounds. Equal bounds mean no range. A value of -1 comes out as sixteen F digits.
QString TCellFormat::FormatHexaText(const QString& Text) const {
    const std::int64_t lower = LowerInteger();
    const std::int64_t upper = UpperInteger();
    std::int64_t value = 0;
    // Read as for the validity (digits trimmed), but into 64 bits.
    if (!ParseHexText(Text, true, true, value) ||
        !(lower == upper || (lower <= value && value <= upper)))
        value = IniInteger;
    // A negative value as its 64-bit two's complement.
    QString digits = QString::number(static_cast<quint64>(value), 16).toUpper();
    // MaxLengthStr is a minimum width here: 255 with a width of 4 becomes "00FF", while longer
    // numbers are never cut.
    if (MaxLengthStr > digits.size())
        digits = digits.rightJustified(MaxLengthStr, u'0');
    // The digits are already capitals, so scNormal leaves them so and only scLowerCase changes
    // them.
    return ApplyCase(digits, StringCase);
}

void TCellFormat::SetCellFormatReal(int NrZec, double MinRl, double MaxRl) {
    CellType = ctReal;
    // NrZecReal has 8 bits: without the clamp, 300 would wrap to 44 instead of stopping at 255.
    NrZecReal = std::uint8_t(std::clamp(NrZec, 0, 255));
    MinReal = MinRl;
    MaxReal = MaxRl;
}

void TCellFormat::SetCellFormatAngle(bool UseAsReal, bool IsLatitude, bool UseNSEW, int NrZecGrd,
                                     int NrZecSec, QChar ChGrd, QChar ChMin, QChar ChSec,
                                     double MinAng, double MaxAng) {
    // The range is stored before the branch because both kinds of cell check against MinReal and
    // MaxReal.
    MinReal = MinAng;
    MaxReal = MaxAng;
    if (UseAsReal) {
        CellType = ctReal;
        NrZecReal = std::uint8_t(std::clamp(NrZecGrd, 0, 255));
        // The angle signs and letters keep their earlier values, since a real cell doesn't read
        // them.
        return;
    }
    CellType = ctAngle;
    NrZecReal = std::uint8_t(std::clamp(NrZecSec, 0, 255));
    AngUsePlusMinus = !UseNSEW;
    if (!UseNSEW) {
        AngSignPlus = u'+';
        AngSignMinus = u'-';
    } else if (IsLatitude) {
        AngSignPlus = u'N';
        AngSignMinus = u'S';
    } else {
        AngSignPlus = u'E';
        AngSignMinus = u'W';
    }
    AngCharGrd = ChGrd.isNull() ? DegreeChar : ChGrd;
    AngCharMin = ChMin.isNull() ? MinuteChar : ChMin;
    AngCharSec = ChSec;
}
