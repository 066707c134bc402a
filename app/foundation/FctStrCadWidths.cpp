/*
 * Estimates how wide a text is drawn by adding up per-character widths from tables built at
 * compile time. GetCadFontClass turns a font name into a class number, EstimateTextWidth uses that
 * number to pick a table and, for class 2, a scale factor, and EstimateLabelWidth applies this to
 * a label's text, its formatted value or the wider of the two. The class numbers tie the first two
 * functions together, so a change in one needs the same change in the other.
 */
#include "FctStrCadWidths.h"

#include "FctStrNumbers.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The characters of one width in a table.
struct WidthGroup {
    double width;
    // Each byte is one table index, so only single-byte characters belong here; one written as
    // several bytes would set several unrelated entries.
    std::string_view chars;
};

// Per-character widths of the first 256 code units; characters of no group and
// every code unit from 256 up take the table's default.
class WidthTable {
public:
    template <std::size_t N>
    constexpr WidthTable(double defaultWidth, const std::array<WidthGroup, N>& groups)
        : defaultWidth_(defaultWidth) {
        // The default goes in first because the groups below overwrite it. A character listed in
        // two groups would keep the width of the later one.
        widths_.fill(defaultWidth);
        // The index is cast to unsigned char because a plain char may be signed and would turn
        // bytes above 127 into negative indexes.
        for (const WidthGroup& group : groups)
            for (char ch : group.chars)
                widths_[static_cast<unsigned char>(ch)] = group.width;
    }

    // Works on UTF-16 units, so a character stored as a surrogate pair counts as two default
    // widths.
    constexpr double width(char16_t unit) const {
        return unit < widths_.size() ? widths_[unit] : defaultWidth_;
    }

private:
    // Kept beside the table because units from 256 up have no entry in it.
    double defaultWidth_;
    std::array<double, 256> widths_{};
};

// STANDARD and TXT.
constexpr WidthTable standardWidths(0.9666666666666, std::array<WidthGroup, 5>{{
                                                         {0.63333333333333, "\"()12I[]{}"},
                                                         {0.8, "0>?jn"},
                                                         {0.3, "!,.:;i|"},
                                                         {0.46666666666666, "'`l"},
                                                         {1, " "},
                                                     }});

// ROMANS and ROMAND.
constexpr WidthTable romansWidths(1, std::array<WidthGroup, 17>{{
                                         {0.95, "$0123456789SXZ"},
                                         {0.855, "?AFVYce"},
                                         {1, " #BCDGKPR"},
                                         {0.762, "*JTvy"},
                                         {0.38, "Iil|"},
                                         {1.047, "/HNOQU\\^w"},
                                         {1.142, "%<>MW_"},
                                         {0.809, "Lksxz"},
                                         {0.9, "Eabdghnopqu"},
                                         {1.426, "m"},
                                         {0.475, "!,.:;j'`"},
                                         {0.57, "ft"},
                                         {0.618, "r"},
                                         {0.665, "()[]{}"},
                                         {0.713, "\""},
                                         {1.237, "&+-=~"},
                                         {1.284, "@"},
                                     }});

// ROMANT and every other font.
constexpr WidthTable romantWidths(0.95174583, std::array<WidthGroup, 17>{{
                                                  {1.14419914, "%<>HNUWw"},
                                                  {1.09608581, "/Ghnu"},
                                                  {1.04797249, "BDKOPQRY\\^k"},
                                                  {1, " #CEbdp"},
                                                  {1.23721824, "&M~"},
                                                  {0.90363251, "?cegy"},
                                                  {0.85872674, "Lvz"},
                                                  {0.81061341, "s"},
                                                  {1.61891729, "m"},
                                                  {0.76250009, "*"},
                                                  {0.71438676, "\"t"},
                                                  {0.66627343, "()[]f{}"},
                                                  {0.61816011, "j"},
                                                  {0.57004678, "Iil"},
                                                  {0.52514101, "!,.:;'`"},
                                                  {0.38080104, "|"},
                                                  {1.28533156, "@"},
                                              }});

// ROMAND strokes are slightly wider than ROMANS.
constexpr double romandFactor = 1.01055;

// No spacing is added between characters: "10" in the standard table is 0.633 + 0.8 = 1.433 text
// heights.
double sumWidths(const WidthTable& table, const QString& text) {
    double sum = 0;
    for (QChar ch : text)
        sum += table.width(ch.unicode());
    return sum;
}

} // namespace

int GetCadFontClass(const QString& fontName) {
    // The order of the tests matters for names that fit more than one: "ROMANTXT" is class 0,
    // since TXT is looked for before ROMANT.
    if (fontName.contains(u"STANDARD") || fontName.contains(u"TXT"))
        return 0;
    if (fontName.contains(u"ROMANS"))
        return 1;
    if (fontName.contains(u"ROMAND"))
        return 2;
    if (fontName.contains(u"ROMANT"))
        return 3;
    return 4;
}

double EstimateTextWidth(int fontClass, const QString& text) {
    switch (fontClass) {
    case 0:
        return sumWidths(standardWidths, text);
    case 1:
        return sumWidths(romansWidths, text);
    case 2:
        // The digit 5 is 0.95 wide in ROMANS and 0.95 * 1.01055 = 0.960 here.
        return sumWidths(romansWidths, text) * romandFactor;
    case 3:
    case 4:
        return sumWidths(romantWidths, text);
    default:
        return 0;
    }
}

double EstimateLabelWidth(int mode, int fontClass, int decimals, const QString& text,
                          double value) {
    // Formats the value only in the modes that call it. Blanks are taken out first, so any that
    // the formatted number holds add no width.
    const auto valueWidth = [&] {
        return EstimateTextWidth(fontClass, FloatToTextDec(value, decimals).remove(u' '));
    };
    switch (mode) {
    case 0:
    case 3:
        return EstimateTextWidth(fontClass, text);
    case 1:
    case 4:
        return valueWidth();
    case 2:
        return std::max(EstimateTextWidth(fontClass, text), valueWidth());
    default:
        return 0;
    }
}
