/*
 * Checks the LISP source that LspEntText and LspEntMText return as strings; nothing is executed
 * here. Whole results are compared where the exact form matters, single groups where one argument
 * is varied, and ScanLisp reads the source back where quoting could break it. The helpers Text and
 * MText fix the arguments a test does not care about. The decimal separator and the count of
 * non-finite numbers outlive a single call, so the test that touches them restores the first and
 * compares the second by difference.
 */
#include "EntMakeTexts.h"
#include "LispTextCheck.h"
#include "OutputTestFixture.h"

#include "FixedNotation.h"
#include "NumberFormat.h"

#include <limits>
#include <numbers>

using EntMakeTextsTest = OutputTest;

namespace {

// The text stands at (100, 50) with the offsets 0.1, 0.4 and 0.5, so the x of group 10 shows which
// offset was applied.
QString Text(const QString& txt, int alignH, const QString& style, bool shx) {
    return LspEntText(100, 50, 0, 2.5, 1, 0, 0.1, 0.4, 0.5, alignH, 0, 256, txt, style, {}, {}, shx,
                      {});
}

QString MText(const QString& txt, double widthFactor = 1, bool justified = false) {
    return LspEntMText(0, 0, 0, 2.5, widthFactor, 50, 0, justified, 1, 256, txt, L("ARIAL"), {},
                       {});
}

// The value of group 1 as the drawing program's reader gives it.
QString MTextValue(const QString& lisp) {
    // Index 3 fits the short form without a layer, where MTEXT, AcDbEntity and AcDbMText come
    // before the text. A layer name, or the pieces of a long text, would shift it.
    const LispScan scan = ScanLisp(lisp);
    EXPECT_TRUE(scan.balanced) << lisp.toStdString();
    return scan.strings.size() > 3 ? scan.strings[3] : QString();
}

} // namespace

TEST_F(EntMakeTextsTest, LeftAlignedText) {
    // Left alignment moves x back by the first offset, 100 - 0.1 = 99.9, in both groups 10 and 11.
    // Colour 256 writes no group 62.
    EXPECT_EQ(
        LspEntText(100, 50, 0, 2.5, 1, 0, 0.1, 0, 0, 0, 0, 256, L("KM 0+100"), L("ROMANS"),
                   L("PRF_TAB"), {}, false, {}),
        L(R"((entmake '((0 . "TEXT")(8 . "PRF_TAB")(10 99.9 50.0 0.0)(40 . 2.5)(1 . "KM 0+100")(50 . 0.0)(41 . 1.0)(7 . "ROMANS")(72 . 0)(11 99.9 50.0 0.0)(73 . 0))))"));
}

TEST_F(EntMakeTextsTest, InsertionPointFollowsTheFontMetrics) {
    // Right-aligned texts move right by 0.4, but "KM 1" in ROMANS or ROMAND_B by only 0.1; the
    // style name is matched with its case, so "romans" gets 0.4. The shx flag drops the right
    // shift yet keeps the left one, and centred text stays at 100.
    const struct {
        const char* txt;
        int alignH;
        const char* style;
        bool shx;
        const char* point;
    } cases[] = {
        {"KM 1", 2, "ROMANS", false, "(10 100.1 50.0 0.0)"},
        {"KM 1", 2, "ROMAND_B", false, "(10 100.1 50.0 0.0)"},
        {"KM 1", 2, "ARIAL", false, "(10 100.4 50.0 0.0)"},
        {"KM 2", 2, "ROMANS", false, "(10 100.4 50.0 0.0)"},
        {"KM 1", 2, "romans", false, "(10 100.4 50.0 0.0)"},
        {"KM 1", 2, "ROMANS", true, "(10 100.0 50.0 0.0)"},
        {"KM 1", 1, "ARIAL", false, "(10 100.0 50.0 0.0)"},
        {"KM 1", 0, "ARIAL", true, "(10 99.9 50.0 0.0)"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Text(L(c.txt), c.alignH, L(c.style), c.shx).contains(L(c.point)))
            << c.txt << " " << c.style;
    }
    // Bottom alignment moves down by the descent, across the text's direction.
    const QString up = LspEntText(10, 10, 5, 1, 1, std::numbers::pi / 2, 0, 0, 0.5, 1, 1, 256,
                                  L("A"), L("ARIAL"), {}, {}, false, {});
    // At 90 degrees "down" for the text points along +x, so the descent of 0.5 changes x from 10
    // to 10.5 and leaves y alone.
    EXPECT_TRUE(up.contains(L("(10 10.5 10.0 5.0)"))) << up.toStdString();
    EXPECT_TRUE(up.contains(L("(11 10.5 10.0 5.0)")));
    EXPECT_TRUE(up.contains(L("(50 . 1.570796326794897)")));
    EXPECT_TRUE(up.contains(L("(72 . 1)")));
    EXPECT_TRUE(up.contains(L("(73 . 1)")));
}

TEST_F(EntMakeTextsTest, TextValuesAndVariants) {
    // An empty text, a zero height or a zero width factor each give an empty string instead of an
    // entity.
    EXPECT_EQ(Text(QString(), 0, L("S"), true), QString());
    EXPECT_EQ(LspEntText(0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 256, L("A"), L("S"), {}, {}, true, {}),
              QString());
    EXPECT_EQ(LspEntText(0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 256, L("A"), L("S"), {}, {}, true, {}),
              QString());
    EXPECT_TRUE(Text(L(R"(6" pipe)"), 0, L("S"), true).contains(L(R"((1 . "6\" pipe"))")));
    // A variable name as last argument stores the group list with setq instead of calling entmake,
    // and the extra LISP text follows directly after it.
    EXPECT_EQ(
        LspEntText(0, 0, 0, 1, 0.8, 0, 0, 0, 0, 0, 0, 1, L("A"), L("S"), {}, L("(princ)"), true,
                   L("txl")),
        L(R"((setq txl '((0 . "TEXT")(62 . 1)(10 0.0 0.0 0.0)(40 . 1.0)(1 . "A")(50 . 0.0)(41 . 0.8)(7 . "S")(72 . 0)(11 0.0 0.0 0.0)(73 . 0)))(princ))"));
    // A layer given as a LISP expression must be evaluated, which a quoted list would prevent, so
    // the groups are built with list and cons.
    EXPECT_EQ(
        LspEntText(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 256, L("A"), L("S"), L(R"((getvar "CLAYER"))"),
                   {}, true, {}),
        L(R"((entmake (list (cons 0 "TEXT")(cons 8 (getvar "CLAYER"))(cons 10 (list 0.0 0.0 0.0))(cons 40 1.0)(cons 1 "A")(cons 50 0.0)(cons 41 1.0)(cons 7 "S")(cons 72 0)(cons 11 (list 0.0 0.0 0.0))(cons 73 0))))"));
}

TEST_F(EntMakeTextsTest, BackslashesCannotEndTextStrings) {
    // Backslashes the user typed stay LISP escapes unless they would swallow
    // the closing quote or the escape of a quote.
    const struct {
        const char* txt;
        // The characters expected between the quotes in the LISP source. An odd run of backslashes
        // before a quote or the end gains one, so three become four, while an even run stays; a
        // quote inside the text then gets its own escape.
        const char* value;
    } cases[] = {
        {R"(C:\dir)", R"(C:\dir)"},
        {R"(end\)", R"(end\\)"},
        {R"(end\\)", R"(end\\)"},
        {R"(end\\\)", R"(end\\\\)"},
        {R"(a\"b)", R"(a\\\"b)"},
        {R"(a\\"b)", R"(a\\\"b)"},
        {R"(\"); (command "ERASE" "ALL" "") (princ ")",
         R"(\\\"); (command \"ERASE\" \"ALL\" \"\") (princ \")"},
    };
    for (const auto& c : cases) {
        const QString lisp = Text(L(c.txt), 1, L("S"), true);
        EXPECT_TRUE(lisp.contains(L("(1 . \"") + L(c.value) + L("\")"))) << lisp.toStdString();
        const LispScan scan = ScanLisp(lisp);
        EXPECT_TRUE(scan.balanced) << c.txt;
        // The three strings are TEXT, the value and the style; a value that closed its string
        // early would change the count.
        EXPECT_EQ(scan.strings.size(), 3) << c.txt;
    }
}

TEST_F(EntMakeTextsTest, ShortMText) {
    // Double quotes become single ones, and the typed characters \r\n become the MTEXT line break
    // \P, whose backslash is doubled in the source.
    EXPECT_EQ(
        LspEntMText(1, 2, 0, 2.5, 1, 50, 0, false, 5, 3, L(R"(Line "1"\r\nLine 2)"), L("ARIAL"),
                    L("MT"), L("(princ)")),
        L(R"((entmake '((0 . "MTEXT")(100 . "AcDbEntity")(8 . "MT")(62 . 3)(100 . "AcDbMText")(10 1.0 2.0 0.0)(40 . 2.5)(1 . "Line '1'\\PLine 2")(50 . 0.0)(41 . 50.0)(7 . "ARIAL")(71 . 5)))(princ))"));
    EXPECT_EQ(MTextValue(MText(L("abc"), 0.8)), L(R"(\W0.80;abc)"));
    // A factor this close to 1 counts as 1 and gets no \W code.
    EXPECT_EQ(MTextValue(MText(L("abc"), 1.0000000001)), L("abc"));
    EXPECT_EQ(MTextValue(MText(L("abc"), 0.8, true)), L(R"(\pxqj;\W0.80;abc)"));
    EXPECT_EQ(MText(QString()), QString());
    EXPECT_EQ(LspEntMText(0, 0, 0, 0, 1, 50, 0, false, 1, 256, L("A"), L("S"), {}, {}), QString());
    EXPECT_EQ(LspEntMText(0, 0, 0, 1, 1, 0, 0, false, 1, 256, L("A"), L("S"), {}, {}), QString());
}

TEST_F(EntMakeTextsTest, LongMTextIsCutIntoPieces) {
    // Group 1 refers to the variable Txt here, so the list form is needed to have it evaluated.
    const QString entity = L(
        R"((entmake (list (cons 0 "MTEXT")(cons 100 "AcDbEntity")(cons 100 "AcDbMText")(cons 10 (list 0.0 0.0 0.0))(cons 40 2.5)(cons 1 Txt)(cons 50 0.0)(cons 41 50.0)(cons 7 "ARIAL")(cons 71 1))))");
    // The long form starts at 1024 characters, even when a single piece is enough.
    EXPECT_FALSE(MText(QString(1023, u'a')).contains(L("S_1")));
    EXPECT_EQ(MText(QString(1024, u'a')), L("(setq S_1 \"") + QString(1024, u'a') +
                                              L("\")\r\n(setq Txt (strcat S_1))\r\n") + entity);
    EXPECT_EQ(MText(QString(2048, u'a') + u'b'),
              L("(setq S_1 \"") + QString(1024, u'a') + L("\")\r\n(setq S_2 \"") +
                  QString(1024, u'a') + L("\")\r\n(setq S_3 \"b\")\r\n") +
                  L("(setq Txt (strcat S_1 S_2 S_3))\r\n") + entity);
    // The codes in front count; a line break split between two pieces stays.
    const QString split = MText(QString(1014, u'a') + L(R"(\r\nb)"), 0.8);
    // The width code takes 8 characters in the source, so 8 + 1014 + 2 = 1024 ends the piece
    // between \r and \n. Breaks are replaced piece by piece, so neither half is recognised.
    EXPECT_TRUE(split.contains(L(R"((setq S_1 "\\W0.80;)") + QString(1014, u'a') + L(R"(\r"))") +
                               L("\r\n(setq S_2 \"") + L(R"(\nb"))")));
    // A piece never ends inside a LISP escape: the backslash moves to the next.
    const QString moved = MText(QString(1015, u'a') + L(R"(\r\nb)"), 0.8);
    // With one more character the backslash of \r would be the 1024th. It moves on, the second
    // piece holds the whole \r\n, and that becomes \P.
    EXPECT_TRUE(moved.contains(L(R"((setq S_1 "\\W0.80;)") + QString(1015, u'a') +
                               L("\")\r\n(setq S_2 \"") + L(R"(\\Pb"))")));
    const QString joined = MText(QString(1000, u'a') + L(R"(\r\nb)") + QString(100, u'c'));
    EXPECT_TRUE(joined.contains(QString(1000, u'a') + L(R"(\\Pb)")));
    EXPECT_TRUE(MText(QString(2000, u'a'), 1, false).contains(L("(setq Txt (strcat S_1 S_2))")));
    const QString layered = LspEntMText(0, 0, 0, 1, 1, 1, 0, false, 1, 2, QString(1500, u'x'),
                                        L("S"), L(R"((getvar "CLAYER"))"), {});
    EXPECT_TRUE(layered.contains(L(R"((cons 8 (getvar "CLAYER"))(cons 62 2))")));
}

// Texts one after another, alike but for one value each time: the groups
// from the angle to the justification follow every change, also of a style
// name changed in its own buffer and of the decimal separator; a value that
// is not finite is counted for every text that holds it.
TEST_F(EntMakeTextsTest, StyleGroupsFollowEveryValueOfTheText) {
    QString style = L("ARIAL");
    const auto text = [&](double angle, double widthFactor, int alignH) {
        return LspEntText(0, 0, 0, 1, widthFactor, angle, 0, 0, 0, alignH, 2, 256, L("A"), style,
                          {}, {}, true, {});
    };
    const auto expectGroups = [&](const QString& lisp, const char* groups) {
        EXPECT_TRUE(lisp.contains(L(groups))) << lisp.toStdString();
    };
    const char* const arial = R"((50 . 0.0)(41 . 1.0)(7 . "ARIAL")(72 . 1)(11 )";
    expectGroups(text(0, 1, 1), arial);
    // The same call again must give the same groups.
    expectGroups(text(0, 1, 1), arial);
    expectGroups(text(std::numbers::pi / 2, 1, 1),
                 R"((50 . 1.570796326794897)(41 . 1.0)(7 . "ARIAL")(72 . 1)(11 )");
    expectGroups(text(0, 0.85, 1), R"((50 . 0.0)(41 . 0.85)(7 . "ARIAL")(72 . 1)(11 )");
    expectGroups(text(0, 1, 2), R"((50 . 0.0)(41 . 1.0)(7 . "ARIAL")(72 . 2)(11 )");
    expectGroups(text(0, 1, 1), arial);
    // Changes the content of the name but not its length.
    style[4] = u'K';
    expectGroups(text(0, 1, 1), R"((50 . 0.0)(41 . 1.0)(7 . "ARIAK")(72 . 1)(11 )");
    style = L("A\\B");
    expectGroups(text(0, 1, 1), R"((50 . 0.0)(41 . 1.0)(7 . "A\\B")(72 . 1)(11 )");
    style = L("ARIAL");
    NumberFormat::setSeparators(QChar(u','), QChar());
    expectGroups(text(0, 1, 1), R"((50 . 0,0)(41 . 1,0)(7 . "ARIAL")(72 . 1)(11 )");
    // Puts the point back for the check below and for later tests.
    SetPointDecimalSeparator();
    expectGroups(text(0, 1, 1), arial);
    const int counted = NonFiniteNumberTexts();
    text(std::numeric_limits<double>::quiet_NaN(), 1, 1);
    text(std::numeric_limits<double>::quiet_NaN(), 1, 1);
    text(0, std::numeric_limits<double>::infinity(), 1);
    // Two of the three calls are identical, and both still count.
    EXPECT_EQ(NonFiniteNumberTexts(), counted + 3);
    expectGroups(text(0, 1, 1), arial);
}

TEST_F(EntMakeTextsTest, BackslashesCannotEndMTextStrings) {
    EXPECT_EQ(MTextValue(MText(L(R"(C:\)"))), L(R"(C:\)"));
    EXPECT_EQ(MTextValue(MText(L(R"(a\\)"))), L(R"(a\)"));
    // Every piece of the long form reads as a whole string, wherever the
    // user's backslashes fall.
    for (int before : {1020, 1021, 1022, 1023}) {
        for (int run : {1, 2, 3, 5, 1500}) {
            const QString txt = QString(before, u'a') + QString(run, u'\\') + L("b\"c") +
                                QString(1030, u'd') + u'\\';
            const QString lisp = MText(txt);
            const LispScan scan = ScanLisp(lisp);
            ASSERT_TRUE(scan.balanced) << before << " " << run;
            // The pieces, then the four names of the entity list.
            QString joined;
            // The last four strings, MTEXT, AcDbEntity, AcDbMText and the style, are not part of
            // the text.
            for (qsizetype i = 0; i + 4 < scan.strings.size(); ++i) {
                EXPECT_LE(scan.strings[i].size(), 1024);
                joined += scan.strings[i];
            }
            // Two backslashes read back as one and an odd one left over still gives one, so a run
            // of 5 reads as 3. Added to that are the 3 characters of b"c, the 1030 d and the final
            // backslash.
            EXPECT_EQ(joined.size(), before + (run + 1) / 2 + 3 + 1030 + 1) << before << " " << run;
        }
    }
}
