/*
 * Checks the settings shared by the office exports and the helpers that turn them into sheet
 * names, footer codes, number formats, column widths, paper codes and line widths.
 * OfficeExportSettings() hands out one shared object by reference, so tests that change it put the
 * defaults back at the end. The helpers are checked with tables of inputs and expected results,
 * each case traced by name or value.
 */
#include "OfficeExportSettings.h"
#include "OfficeExportFormats.h"
#include "OfficePaperSizes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TFontProp font(const char* name, int size, bool bold = false, bool italic = false) {
    TFontProp f;
    f.Name = QString::fromUtf8(name);
    f.Size = size;
    f.IsBold = bold;
    f.IsItalic = italic;
    return f;
}

} // namespace

TEST(OfficeExportSettings, DefaultsAndTheTwoSetters) {
    // The object is shared by the whole process, so an earlier test could have left other values
    // in it.
    OfficeExportSettings() = TOfficeExportSettings();
    // A reference, not a copy: the checks after the two setters read their effect through it.
    const TOfficeExportSettings& s = OfficeExportSettings();
    EXPECT_EQ(s.OfficeLeftMarginMode, 2);
    EXPECT_TRUE(s.OfficeHeaderRow && s.OfficeDrawBorders && s.OfficeDoubleOuterLines);
    EXPECT_EQ(s.OfficeTableFont.Name, "Courier New");
    EXPECT_EQ(s.OfficeTitleFont.Size, 12);
    EXPECT_EQ(s.OfficeFooterFont.Name, "Times New Roman");
    EXPECT_DOUBLE_EQ(s.OfficeMarginLeftInch, 25 / 25.4);
    EXPECT_EQ(s.OfficeSheetName, "Sheet1");
    EXPECT_EQ(s.OfficePageFooterPattern, "Page ... of ...");
    // Splitting at the four "..." marks leaves five pieces; a text with one mark fewer would lose
    // a number of the message.
    EXPECT_EQ(s.OfficeTooManyRowsMsg.split(QStringLiteral("...")).size(), 5) << "four placeholders";
    EXPECT_EQ(s.OfficeExcelPaper, 9);
    EXPECT_EQ(s.OfficeExcelOrientation, 1);
    EXPECT_EQ(s.OfficeWordPaper, 7);
    EXPECT_FALSE(s.ExcelInstalled || s.WordInstalled);

    TPrnPaper paper;
    paper.PrinterName = QStringLiteral("P");
    // Eight flags in a row are passed by position, so two swapped ones would still compile; the
    // mix of true and false, and the checks below, tie them to their fields.
    SetOfficeExportOptions(1, 4.5, 80, false, true, false, false, true, true, true, true,
                           font("Arial", 10, true), font("Arial", 8), paper);
    EXPECT_EQ(s.OfficeLeftMarginMode, 1);
    EXPECT_DOUBLE_EQ(s.OfficeExtraLeftMM, 4.5);
    EXPECT_DOUBLE_EQ(s.OfficeTablePercent, 80);
    EXPECT_FALSE(s.OfficeHeaderRow || s.OfficeDrawBorders || s.OfficeDoubleOuterLines);
    EXPECT_TRUE(s.OfficeFillHeader && s.OfficeUseFormattedCells && s.OfficeGroupDigits);
    EXPECT_TRUE(s.OfficeWriteLeftFooter && s.OfficeWritePageNumbers);
    EXPECT_TRUE(s.OfficeTableFont.IsBold);
    EXPECT_EQ(s.OfficeFooterFont.Size, 8);
    EXPECT_EQ(s.OfficePrnPaper.PrinterName, "P");
    EXPECT_EQ(s.OfficeTitleFont.Size, 12) << "the title font keeps its default";

    SetOfficeExportTexts("S", "W", "T1", "T2", "Sub", "Com", "Au", "P ...", "RL", "XL");
    // Ten different texts joined in field order: two swapped arguments change the joined line.
    EXPECT_EQ(
        QStringList({s.OfficeSheetName, s.OfficeWordCaption, s.OfficeTitle1, s.OfficeTitle2,
                     s.OfficeSubject, s.OfficeComments, s.OfficeAuthor, s.OfficePageFooterPattern,
                     s.OfficeRtfLeftFooter, s.OfficeExcelLeftFooter})
            .join(u','),
        "S,W,T1,T2,Sub,Com,Au,P ...,RL,XL");
    // Leaves the defaults for the tests that run after this one.
    OfficeExportSettings() = TOfficeExportSettings();
}

TEST(OfficeExportSettings, SafeSheetName) {
    struct Case {
        const char* name;
        QString in, out;
    };
    // A name holds at most 31 UTF-16 units: 40 letters become 30 and an ellipsis. In the last case
    // 29 letters and two pairs make 33 units; a cut after 30 would split the first pair, so it
    // falls after 29 and the result has 30 units.
    const std::vector<Case> cases = {
        {"forbidden characters replaced in place", "a/b:c?d[e]f*g\\h",
         QString::fromUtf8("a\u2044b\u0589c\u0294d(e)fxg\u2044h")},
        {"40 letters cut to 30 and an ellipsis", QString(40, u'L'),
         QString(30, u'L') + QChar(0x2026)},
        {"31 characters stay whole", QString(31, u'M'), QString(31, u'M')},
        {"empty becomes Sheet1", "", "Sheet1"},
        {"only forbidden characters", "*/:?[]\\", QString::fromUtf8("x\u2044\u0589\u0294()\u2044")},
        {"apostrophes at the ends", "'quoted'", QString::fromUtf8("\u02BCquoted\u02BC")},
        {"apostrophe inside stays", "it's", "it's"},
        {"control characters go before the ends are looked at", "\x01'a\tb'\x1f",
         QString::fromUtf8("\u02BCab\u02BC")},
        {"only control characters", "\x01\x02", "Sheet1"},
        {"no surrogate pair cut", QString(29, u'a') + QString::fromUtf8("\U0001F600\U0001F600"),
         QString(29, u'a') + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SafeSheetName(c.in), c.out);
        // The limit must hold after replacing and cutting, not just for the input.
        EXPECT_LE(SafeSheetName(c.in).size(), 31);
    }
}

TEST(OfficeExportSettings, FooterFontCodes) {
    struct Case {
        const char* name;
        QString text;
        TFontProp font;
        QString out;
    };
    // The prefix is font name, size, then bold or italic code. Without the blank, size 8 followed
    // by "2024" would read as size 82024; after &B the digits cannot join the size.
    const std::vector<Case> cases = {
        {"bold", "Page 1", font("Times New Roman", 9, true), "&\"Times New Roman\"&9&BPage 1"},
        {"italic", "x", font("Arial", 10, false, true), "&\"Arial\"&10&Ix"},
        {"an ampersand of the text is doubled", "R&D &P", font("Arial", 8), "&\"Arial\"&8R&&D &&P"},
        {"a leading digit is set off from the size", "2024", font("Arial", 8), "&\"Arial\"&8 2024"},
        {"no blank after a bold code", "2024", font("Arial", 8, true), "&\"Arial\"&8&B2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FooterFontPrefix(c.text, c.font), c.out);
    }
    // The first "..." becomes the page number code, the second the page count code; an ampersand
    // of the text itself is doubled so that it does not start a code.
    EXPECT_EQ(PageNumbersFooter("Page ... of ... & more", font("Arial", 8)),
              "&\"Arial\"&8Page &P of &N && more");
    EXPECT_EQ(PageNumbersFooter("... / ...", font("Arial", 8)), "&\"Arial\"&8&P / &N");
}

TEST(OfficeExportSettings, NumberFormatsAreInvariantCodes) {
    struct Case {
        int decimals;
        bool group;
        const char* code;
    };
    // Negative decimals give the plain "0", even when grouping is asked for.
    for (const Case& c : std::vector<Case>{{2, true, "#,##0.00"},
                                           {2, false, "0.00"},
                                           {0, true, "#,##0"},
                                           {0, false, "0"},
                                           {3, false, "0.000"},
                                           {-1, true, "0"}}) {
        SCOPED_TRACE(testing::Message() << c.decimals << (c.group ? " grouped" : ""));
        TCellStyle style;
        SetNumberFormat(style, c.decimals, c.group);
        EXPECT_EQ(style.NumberFormat, c.code);
    }
}

TEST(OfficeExportSettings, ColumnWidthLimited) {
    struct Case {
        int width, extra, minW, maxW, expected;
    };
    // The extra is added before limiting: 30 + 2 = 32 falls to 24, 1 + 2 = 3 rises to 6, 10 + 3 =
    // 13 stays.
    for (const Case& c : std::vector<Case>{
             {30, 2, 6, 24, 24}, {1, 2, 6, 24, 6}, {10, 3, 6, 24, 13}, {37, 3, 6, 40, 40}}) {
        SCOPED_TRACE(testing::Message() << c.width << "+" << c.extra);
        TSheetColumn column;
        EXPECT_EQ(SetColumnWidthLimited(column, c.width, c.extra, c.minW, c.maxW), c.expected);
        // The width returned must also be the one stored in the column.
        EXPECT_EQ(column.Width, c.expected);
    }
}

TEST(OfficeExportSettings, EqualPaperSize) {
    struct Case {
        const char* name;
        const TPaperSizeTable& table;
        int code;
        bool found;
        int result;
    };
    // The search takes a later entry of the same size, so 9 leads to 10 but 10 leads nowhere. A
    // custom size may be the result, as for code 20 of the second table, but is no starting point.
    const std::vector<Case> cases = {
        {"spreadsheet A4 gives A4 Small", ExcelPaperSizes, 9, true, 10},
        {"spreadsheet user-defined is no starting point", ExcelPaperSizes, 256, false, 256},
        {"spreadsheet code not in the table", ExcelPaperSizes, 50, false, 50},
        {"spreadsheet A4 Small has no later equal", ExcelPaperSizes, 10, false, 10},
        {"spreadsheet Letter gives Letter Small", ExcelPaperSizes, 1, true, 2},
        {"word custom size is no starting point", WordPaperSizes, 41, false, 41},
        {"word A4 gives A4 Small", WordPaperSizes, 7, true, 8},
        {"word Note gives the custom size", WordPaperSizes, 20, true, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the search overwrites the code it is given when it finds an equal size
        // and leaves it alone otherwise.
        int code = c.code;
        EXPECT_EQ(FindEqualPaperSize(c.table, code), c.found);
        EXPECT_EQ(code, c.result);
    }
    EXPECT_EQ(ExcelPaperSizes[3].id, 9);
    EXPECT_EQ(ExcelPaperSizes[3].Name, "A4 (210 mm x 297 mm)");
    EXPECT_EQ(WordPaperSizes[7].Name, "A4 (210 mm x 297 mm)");
    EXPECT_DOUBLE_EQ(WordPaperSizes[31].WpagInch, 6.9291);
    EXPECT_DOUBLE_EQ(ExcelPaperSizes[27].WpagInch, 33);
    // In this table the position is the code, unlike the spreadsheet table, where code 9 stands at
    // position 3.
    for (std::size_t i = 0; i < WordPaperSizes.size(); ++i)
        EXPECT_EQ(WordPaperSizes[i].id, static_cast<int>(i));
}

TEST(OfficeExportSettings, LineWidthFromPercentAndTextHeight) {
    struct Case {
        double percent, mm;
    };
    // The widths follow steps, not a proportion: 60 percent gives 0.1 pt, 80 gives 0.5 pt, 90
    // gives 1 pt, 100 and 105 both 2 pt, and 200 gives 4 pt, all turned into millimetres.
    for (const Case& c : std::vector<Case>{{100, 0.7055555555555555},
                                           {50, 0},
                                           {200, 1.411111111111111},
                                           {60, 0.035277777777777776},
                                           {80, 0.17638888888888887},
                                           {90, 0.35277777777777775},
                                           {105, 0.7055555555555555}}) {
        SCOPED_TRACE(c.percent);
        EXPECT_DOUBLE_EQ(GetLineWidthMMFromPercent(c.percent), c.mm);
    }
    // Without an argument the percentage comes from the shared settings.
    OfficeExportSettings().OfficeTablePercent = 200;
    EXPECT_DOUBLE_EQ(GetLineWidthMMFromPercent(), 1.411111111111111);
    OfficeExportSettings() = TOfficeExportSettings();
    // The sign of the font size is dropped: -9 gives 9 × 32 × 3 / 72 / 3.3, about 3.64 mm.
    EXPECT_DOUBLE_EQ(FontSizeToTextHeightMM(-9), 9.0 * 32 * 3 / 72 / 3.3);
}
