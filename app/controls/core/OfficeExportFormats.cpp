/*
 * Turns names, fonts, footers and number settings into the forms a worksheet takes, and measures
 * text in millimetres. Footer text has its ampersands doubled before any code is added, so that
 * only the codes put in here act as codes. The formatting functions write solely into the style,
 * range or column they are given. Text widths go through an interface, so a caller can pass its
 * own measurer instead of the shared screen one.
 */
#include "OfficeExportFormats.h"

#include <FontMeasure.h>
#include <ScreenDensity.h>

#include <algorithm>

namespace {

constexpr int MaxSheetNameLength = 31;
constexpr double DefaultPixelsPerInch = 96;
// One pixel at 96 pixels per inch: 25.4 / 96 mm.
constexpr double MmPerPixel = 0.26458333333333334;

QString escapeFooterText(const QString& Text) {
    QString escaped = Text;
    return escaped.replace(u'&', QStringLiteral("&&"));
}

QString fontCodes(const TFontProp& Font) {
    QString name = Font.Name;
    // The name stands between quotes in the code, so a quote inside it would end it early.
    name.remove(u'"');
    QString codes = QStringLiteral("&\"%1\"&%2").arg(name).arg(Font.Size);
    if (Font.IsBold)
        codes += QStringLiteral("&B");
    if (Font.IsItalic)
        codes += QStringLiteral("&I");
    return codes;
}

QString withFontCodes(const TFontProp& Font, const QString& Footer) {
    const QString codes = fontCodes(Font);
    // Without a style letter the codes end in the size, and a footer "2024" after "&9" would read
    // as size 92024. "&B" or "&I" already separates the two.
    if (!Footer.isEmpty() && Footer.front().isDigit() && !codes.endsWith(u'B') &&
        !codes.endsWith(u'I'))
        return codes + u' ' + Footer;
    return codes + Footer;
}

class TScreenTextWidths final : public TOfficeTextWidths {
public:
    double TextWidthMM(const QString& Text, const TFontProp& Font) const override {
        const double pixels = TextWidthOfFontName(Text, Font.Name, Font.Size);
        // 120 pixels on a screen of 144 per inch are 80 at 96 per inch, which is about 21.17 mm.
        return pixels * DefaultPixelsPerInch / ScreenPixelsPerInch() * MmPerPixel;
    }
};

} // namespace

QString SafeSheetName(const QString& Name) {
    QString safe;
    safe.reserve(Name.size());
    for (QChar c : Name) {
        switch (c.unicode()) {
        case u'*':
            safe += u'x';
            break;
        case u'/':
        case u'\\':
            safe += QChar(0x2044);
            break;
        case u':':
            safe += QChar(0x0589);
            break;
        case u'?':
            safe += QChar(0x0294);
            break;
        case u'[':
            safe += u'(';
            break;
        case u']':
            safe += u')';
            break;
        default:
            // No control character: the file cannot hold most of them.
            if (c.unicode() >= 0x20)
                safe += c;
        }
    }
    // Done before the cut, which ends the name in "…" and so cannot bring a new apostrophe to the
    // end.
    if (safe.startsWith(u'\''))
        safe[0] = QChar(0x02BC);
    if (safe.endsWith(u'\''))
        safe[safe.size() - 1] = QChar(0x02BC);
    if (safe.size() > MaxSheetNameLength) {
        qsizetype keep = MaxSheetNameLength - 1;
        // A cut between the halves of a surrogate pair would leave half a character, so one unit
        // less is kept: 29 and the "…".
        if (safe[keep - 1].isHighSurrogate())
            --keep;
        safe = safe.left(keep) + QChar(0x2026);
    }
    // Also the result for a name made up of control characters alone.
    return safe.isEmpty() ? QStringLiteral("Sheet1") : safe;
}

QString FooterFontPrefix(const QString& Text, const TFontProp& Font) {
    return withFontCodes(Font, escapeFooterText(Text));
}

QString PageNumbersFooter(const QString& Pattern, const TFontProp& Font) {
    const QString dots = QStringLiteral("...");
    QString footer;
    qsizetype from = 0;
    for (const QString& code : {QStringLiteral("&P"), QStringLiteral("&N")}) {
        // The search resumes behind the previous dots; a third "..." remains plain text, and a
        // pattern without dots gets no page code.
        const qsizetype at = Pattern.indexOf(dots, from);
        if (at < 0)
            break;
        // Each piece is escaped before its code is appended, as escaping the whole footer would
        // turn "&P" into "&&P".
        footer += escapeFooterText(Pattern.mid(from, at - from)) + code;
        from = at + dots.size();
    }
    footer += escapeFooterText(Pattern.mid(from));
    return withFontCodes(Font, footer);
}

QString NumberFormatCode(int Decimals, bool GroupDigits) {
    const QString zeros(std::max(Decimals, 0), u'0');
    if (Decimals > 0)
        return (GroupDigits ? QStringLiteral("#,##0.") : QStringLiteral("0.")) + zeros;
    // A negative count skips this case and gives "0" even when grouping is asked for.
    if (Decimals == 0 && GroupDigits)
        return QStringLiteral("#,##0");
    return QStringLiteral("0");
}

void SetNumberFormat(TCellStyle& Range, int Decimals, bool GroupDigits) {
    Range.NumberFormat = NumberFormatCode(Decimals, GroupDigits);
}

int SetColumnWidthLimited(TSheetColumn& Column, int Width, int Extra, int MinW, int MaxW) {
    int width = Width + Extra;
    // The upper limit is applied first, so MinW wins if it is greater than MaxW.
    if (width > MaxW)
        width = MaxW;
    if (width < MinW)
        width = MinW;
    Column.Width = width;
    return width;
}

void SetStyleFont(TCellStyle& Style, const TFontProp& Font) {
    Style.FontName = Font.Name;
    Style.FontSize = Font.Size;
    Style.Bold = Font.IsBold;
    Style.Italic = Font.IsItalic;
}

void FormatTitleRange(TSheetRange& Range, const TFontProp& Font, const QString& NumberFormat,
                      TXlHAlign HAlign, TXlVAlign VAlign, bool WrapText, bool MergeCells) {
    SetStyleFont(Range.Style, Font);
    Range.Style.NumberFormat = NumberFormat;
    // With the "none" value the style keeps the alignment it had, whereas the font, number format,
    // wrapping and merging are overwritten.
    if (HAlign != xlHAlignNone)
        Range.Style.HAlign = HAlign;
    if (VAlign != xlVAlignNone)
        Range.Style.VAlign = VAlign;
    Range.Style.WrapText = WrapText;
    Range.MergeCells = MergeCells;
}

const TOfficeTextWidths& ScreenOfficeTextWidths() {
    // Lives until the program ends, so callers may keep the reference. The interface's destructor
    // is protected, so nobody can delete the object through it.
    static const TScreenTextWidths widths;
    return widths;
}

double FontDigitWidthMM(const TFontProp& Font, const TOfficeTextWidths& Widths) {
    return Widths.TextWidthMM(QStringLiteral("0"), Font);
}

double FontDigitWidthMM(const TFontProp& Font) {
    return FontDigitWidthMM(Font, ScreenOfficeTextWidths());
}
