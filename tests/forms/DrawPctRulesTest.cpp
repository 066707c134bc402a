/*
 * Checks the rules for numbering, marking, drawing and exporting survey points, apart from any
 * window. Row 0 of a grid or name list is the header throughout, so row numbers in results count
 * from 1 and 0 can stand for no row. The tests of run options and export texts set distinct inputs
 * and follow each to the field it ends in. One test changes the shared language texts and has to
 * put them back.
 */
#include <core/DrawPctRules.h>

#include <FisCod.h>
#include <LangSharedTexts.h>
#include <ProfCfgFile.h>
#include <UnitSystems.h>
#include <XStringGridCore.h>

#include <gtest/gtest.h>

TEST(DrawPctRulesTest, TheNextPointNumberRisesOnlyForHigherNumbers) {
    struct Case {
        const char* name;
        const char* text;
        int last;
        std::optional<int> next;
    };
    // A number equal to the last one is accepted, while a lower one gives no value. 2147483647 is
    // the largest 32-bit int; one more is refused instead of wrapping to a negative number.
    const Case cases[] = {
        {"a number", "17", 1, 17},
        {"blanks around", " 17 ", 1, 17},
        {"below the last", "5", 12, std::nullopt},
        {"equal to the last", "12", 12, 12},
        {"letters", "17a", 1, std::nullopt},
        {"negative", "-3", 0, std::nullopt},
        {"too large", "2147483648", 1, std::nullopt},
        {"the largest", "2147483647", 1, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextPointNumber(QString::fromLatin1(c.text), c.last), c.next);
    }
}

TEST(DrawPctRulesTest, DuplicateMarkCoversTheBlockOfEqualNames) {
    struct Case {
        const char* name;
        QStringList names;
        int r1, r2, last;
        const char* placeholder;
    };
    // The marked block runs on from the first row while the names stay equal, so rows 1 and 2 with
    // an equal row 3 give a last row of 3, and the dots tell of the further row. Equal names that
    // lie apart mark the first row only; the other appears just in the text.
    const Case cases[] = {
        {"two", {"", "1", "10", "10", "11"}, 2, 3, 3, " 2 - 3"},
        {"three in a row", {"", "10", "10", "10", "2"}, 1, 2, 3, " 1 - 2 ... "},
        {"apart", {"", "10", "2", "10"}, 1, 3, 1, " 1 - 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDuplicateMark mark = DuplicateMark(c.names, c.r1, c.r2);
        EXPECT_EQ(mark.FirstRow, c.r1);
        EXPECT_EQ(mark.LastRow, c.last);
        EXPECT_EQ(mark.Placeholder, QString::fromLatin1(c.placeholder));
    }
}

TEST(DrawPctRulesTest, DuplicateMarkInOrderNamesTheFirstTwoRowsAndMarksTheBlockFromTheFirst) {
    struct Case {
        const char* name;
        QStringList names;
        int first, last;
        const char* placeholder;
    };
    // Here the rows are found from the name, with blanks around it ignored: " 10" in row 3
    // matches. Rows 1, 3 and 4 give "1 - 3 ..." but mark only row 1, as row 2 breaks the block. A
    // name found once is no duplicate and gives rows 0 and an empty text.
    const Case cases[] = {
        {"apart, more after", {"", "10", "2", " 10", "10"}, 1, 1, " 1 - 3 ... "},
        {"a block of three", {"", "1", "10", "10", "10"}, 2, 4, " 2 - 3 ... "},
        {"only once", {"", "10", "2"}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDuplicateMark mark = DuplicateMarkInOrder(c.names, QStringLiteral("10"));
        EXPECT_EQ(mark.FirstRow, c.first);
        EXPECT_EQ(mark.LastRow, c.last);
        EXPECT_EQ(mark.Placeholder, QString::fromLatin1(c.placeholder));
    }
}

TEST(DrawPctRulesTest, FileKindsAndTemporaryPointFiles) {
    EXPECT_EQ(PointFileKindOfFilter(1), CooTipBlank);
    EXPECT_EQ(PointFileKindOfFilter(2), CooTipBlank);
    EXPECT_EQ(PointFileKindOfFilter(3), CooTipCsv);
    EXPECT_TRUE(IsTemporaryPointFile(QStringLiteral("/x/pts.TMP")));
    EXPECT_TRUE(IsTemporaryPointFile(QStringLiteral("/x/pts.tmp")));
    EXPECT_FALSE(IsTemporaryPointFile(QStringLiteral("/x/pts.coo")));
    // Only the suffix counts, so a file that is merely named "tmp" is not temporary.
    EXPECT_FALSE(IsTemporaryPointFile(QStringLiteral("/x/tmp")));
}

TEST(DrawPctRulesTest, TheRunsOptionsComeFromTheConfiguration) {
    TProfCfgFile cfg;
    // The inputs mostly differ from one another, so a value copied from the wrong field shows up.
    cfg.CfgPlan.tipnez = 1;
    cfg.CfgPlan.Scpl = 500;
    cfg.CfgUnits.NrZecCoo = 2;
    cfg.CfgUnits.NrZecCote = 4;
    cfg.CfgPuncte.TipText = 3;
    cfg.CfgPuncte.codOptPcte = true;
    cfg.CfgPuncte.DrawText = false;
    CfgRapRec r = DrawPctCfgRap(cfg, 2);
    EXPECT_EQ(r.tipnez, 1);
    // The plan type comes from the points' text type, and the font from the second argument.
    EXPECT_EQ(r.tipplan, 3);
    EXPECT_EQ(r.TipFont, 2);
    // The decimals of the levels are used here, 4, not the 2 set for the coordinates.
    EXPECT_EQ(r.nrzeccoo_cota, 4);
    EXPECT_EQ(r.scpl, 500);
    EXPECT_FALSE(r.codOptPcte) << "no texts, nothing to optimise";
    EXPECT_FALSE(r.codDrawSymb);
    EXPECT_EQ(r.FactRedLaScPl, 1000);
    cfg.CfgUnits.TipSysUnits = UnitSystemImperial;
    cfg.CfgPuncte.DrawText = true;
    r = DrawPctCfgRap(cfg, 0);
    EXPECT_TRUE(r.codOptPcte);
    // The factor turns the drawing's ground unit into its paper unit: 12 inches to a foot, against
    // 1000 millimetres to a metre.
    EXPECT_EQ(r.FactRedLaScPl, 12);
}

TEST(DrawPctRulesTest, TheCodeHintTranslatesTheCodeColumnOfDataRows) {
    TCodTable codes;
    codes.LoadCodBytes("ST=Station\nX=Fence\n");
    struct Case {
        const char* name;
        int col, row;
        const char* cell;
        const char* hint;
    };
    // Only column 5 below the header gives a hint. The cell is split at blanks, each code is
    // translated on its own, and the parts are joined with "-".
    const Case cases[] = {
        {"known codes", 5, 1, "ST X", "Station-Fence"},
        {"an unknown code stays", 5, 3, "Q", "Q"},
        {"empty code", 5, 2, " ", ""},
        {"header row", 5, 0, "ST", ""},
        {"other column", 4, 1, "ST", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodeHintText(codes, c.col, c.row, QString::fromLatin1(c.cell)),
                  QString::fromLatin1(c.hint));
    }
}

TEST(DrawPctRulesTest, ExportTextsNameTheInputAndTheProgram) {
    const TDrawPctExportTexts texts = DrawPctExportTexts(
        QStringLiteral("/x/site.survey.coo"), QStringLiteral("Sorvan"), QStringLiteral("1.2.0"));
    // Only the last suffix is cut, so a dot inside the file name stays.
    EXPECT_EQ(texts.WordCaption, QStringLiteral("site.survey"));
    // Just the end is compared, because the words before the program name come from the language
    // texts.
    EXPECT_TRUE(texts.Author.endsWith(QStringLiteral("Sorvan V1.2.0")))
        << texts.Author.toStdString();
    EXPECT_EQ(texts.PageFooterPattern.count(QStringLiteral("...")), 2);
    EXPECT_EQ(DrawPctPlainUnit(UnitSystemImperial), puIntlFoot);
}

TEST(DrawPctRulesTest, ExportTextsComeFromTheLanguage) {
    const TFormFileTexts kept = FormFileTexts();
    FormFileTexts().tableSheetName = QStringLiteral("Puncte");
    FormFileTexts().tableAuthor = QStringLiteral("Creat cu ...");
    FormFileTexts().tableFooter = QStringLiteral("Pagina ... din ...");
    const TDrawPctExportTexts texts = DrawPctExportTexts(
        QStringLiteral("/x/a.coo"), QStringLiteral("Sorvan"), QStringLiteral("1.2.0"));
    // The texts are shared by the whole program, so they are restored before the checks; the
    // results must already hold their own strings.
    FormFileTexts() = kept;
    EXPECT_EQ(texts.SheetName, QStringLiteral("Puncte"));
    EXPECT_EQ(texts.Author, QStringLiteral("Creat cu Sorvan V1.2.0"));
    // The author's dots are filled in at once, while the footer keeps both of its places open.
    EXPECT_EQ(texts.PageFooterPattern, QStringLiteral("Pagina ... din ..."));
}

TEST(DrawPctRulesTest, TheHighestPointNumberOfTheGridsNames) {
    TXStringGridCore grid;
    grid.SetColCount(6);
    grid.SetRowCount(5);
    grid.SetCells(1, 0, QStringLiteral("99"));
    grid.SetCells(1, 1, QStringLiteral("3"));
    grid.SetCells(1, 2, QStringLiteral("B70"));
    grid.SetCells(1, 3, QStringLiteral(" 12 "));
    // "B70" is no number and is skipped, and " 12 " counts despite its blanks. The second argument
    // is a lower bound: 5 gives way to 12, while 20 stays.
    EXPECT_EQ(HighestPointNumber(grid, 5), 12) << "the header row is no name";
    EXPECT_EQ(HighestPointNumber(grid, 20), 20);
}
