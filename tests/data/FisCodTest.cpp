/*
 * Checks how a code file becomes a table and how that table translates code texts and picks
 * symbols. The fixture writes lines to one file in a temporary folder, loads it into its table and
 * wraps the translation call. Several tests load more than once, and a load replaces the previous
 * codes, so expectations belong to the latest load. The free functions that trim, split and search
 * code texts are tested without a table.
 */
#include "FisCod.h"

#include "FileReadError.h"
#include "TempProgramFolder.h"
#include <TextFileTestSupport.h>

#include <gtest/gtest.h>

namespace {

class FisCodCodeFile : public ::testing::Test {
protected:
    int Load(const QStringList& lines,
             platform::TextEncoding encoding = platform::TextEncoding::Utf16LE) {
        // The same file name is written anew on each call, so a test can load several contents one
        // after another.
        return table_.LoadCodFile(
            folder_.writeTextFile(QStringLiteral("codes.cod"), lines, encoding));
    }

    QString Translate(const QString& text, int* degree = nullptr) const {
        QString translated;
        // TradCod has to set the degree, even for empty text; -1 would show that it did not.
        int d = -1;
        table_.TradCod(text, translated, d);
        if (degree)
            *degree = d;
        return translated;
    }

    TempProgramFolder folder_;
    TCodTable table_;
};

} // namespace

TEST_F(FisCodCodeFile, ResultsOfLoading) {
    // An empty name is no error: it gives an empty table and counts as loaded, unlike a name whose
    // file is missing.
    EXPECT_EQ(table_.LoadCodFile(QString()), CodFileLoaded);
    EXPECT_EQ(table_.CodNr(), 0);
    // Loads a code first, so that the zero count after the missing file proves the table was
    // emptied and not just left alone.
    EXPECT_EQ(Load({QStringLiteral("A=B")}), CodFileLoaded);
    EXPECT_EQ(table_.LoadCodFile(folder_.filePath(QStringLiteral("none.cod"))), CodFileMissing);
    EXPECT_EQ(table_.CodNr(), 0);
    EXPECT_EQ(table_.CodGradMax(), 1);
    // A group line of the editor is never a code, whatever follows its ">".
    EXPECT_EQ(Load({QStringLiteral("; comment=with=fields"), QStringLiteral("Group>Roads"),
                    QStringLiteral(" group > Trees=Tree=2"), QString(),
                    QStringLiteral("  =Orphan=2"), QStringLiteral("K1=  ")}),
              CodFileWithoutCodes);
    // None of the lines counts: the comment and the group lines are skipped whatever fields
    // follow, one line has no code before its "=", and K1 has only blanks as its translation.
    EXPECT_EQ(table_.CodNr(), 0);
    EXPECT_THROW(table_.LoadCodFile(UnreadableFile), FileReadError);
    EXPECT_EQ(table_.CodNr(), 0);
}

TEST_F(FisCodCodeFile, FieldsTakeTheirFallbacks) {
    ASSERT_EQ(Load(
                  {
                      QStringLiteral(" B1 = Bench = 3 = blk = BENCH "),
                      QStringLiteral("L1=Line=3=LIN=DASHED"),
                      QStringLiteral("K1=Kerb==LIN=DASHED=0.25"),
                      QStringLiteral("S1=Shape=10=Shp=TREE=-2"),
                      QStringLiteral("I1=Info=x=iNfO=NUMBER=0.000000001"),
                      QStringLiteral("O1=Other=4=POINT=P=2.5=more=fields"),
                      QStringLiteral("E1=Empty=0=SHP=E=1,5"),
                  },
                  platform::TextEncoding::Ansi),
              CodFileLoaded);
    // Fields are trimmed and the kind ignores case; an unknown kind such as POINT becomes
    // CodKindNone. A degree that is missing, no number or outside 1 to 9 takes the highest valid
    // degree of the whole file, here the 4 of O1, even for K1, which stands before it. A scale
    // that is missing, unreadable, negative or tiny becomes 1, but a linetype without one gets 0,
    // as L1 shows.
    const CodRec expected[] = {
        {QStringLiteral("B1"), QStringLiteral("Bench"), 3, CodKindBlock, QStringLiteral("BENCH"),
         1},
        {QStringLiteral("L1"), QStringLiteral("Line"), 3, CodKindLinetype, QStringLiteral("DASHED"),
         0},
        {QStringLiteral("K1"), QStringLiteral("Kerb"), 4, CodKindLinetype, QStringLiteral("DASHED"),
         0.25},
        {QStringLiteral("S1"), QStringLiteral("Shape"), 4, CodKindShape, QStringLiteral("TREE"), 1},
        {QStringLiteral("I1"), QStringLiteral("Info"), 4, CodKindInfo, QStringLiteral("NUMBER"), 1},
        {QStringLiteral("O1"), QStringLiteral("Other"), 4, CodKindNone, QStringLiteral("P"), 2.5},
        {QStringLiteral("E1"), QStringLiteral("Empty"), 4, CodKindShape, QStringLiteral("E"), 1},
    };
    ASSERT_EQ(table_.CodNr(), std::size(expected));
    for (int i = 0; i < table_.CodNr(); ++i)
        EXPECT_EQ(table_.Cod(i), expected[i]) << i;
    EXPECT_EQ(table_.CodGradMax(), 4);

    // Without any valid degree, codes take degree 1.
    ASSERT_EQ(Load({QStringLiteral("K1=Kerb")}), CodFileLoaded);
    EXPECT_EQ(table_.Cod(0).CodGrad, 1);
}

TEST_F(FisCodCodeFile, AtMost1000CodesAreRead) {
    QStringList lines;
    for (int i = 0; i < 1005; ++i)
        lines << QStringLiteral("C%1=T%1=%2").arg(i).arg(i == 1002 ? 9 : 2);
    ASSERT_EQ(Load(lines), CodFileLoaded);
    EXPECT_EQ(table_.CodNr(), TCodTable::MaxCodes);
    EXPECT_EQ(table_.Cod(999).CodCod, QStringLiteral("C999"));
    EXPECT_EQ(table_.CodGradMax(), 2);
    // C1000 is the first code left out, so it stays as written while C5 is translated.
    EXPECT_EQ(Translate(QStringLiteral("C1000 C5")), QStringLiteral("C1000-T5"));
}

TEST_F(FisCodCodeFile, TranslationOfCodeTexts) {
    // An empty table gives the normalised text and the highest degree.
    int degree = 0;
    // Separators at the ends are cut and each inner one becomes a dash without merging, so the
    // semicolon and the blank give two.
    EXPECT_EQ(Translate(QStringLiteral(" ,AX; STL_ "), &degree), QStringLiteral("AX--STL"));
    EXPECT_EQ(degree, 1);

    // The highest degree is the 5 of K. NR is an INFO code, which takes the code after it as its
    // value.
    ASSERT_EQ(Load({QStringLiteral("STL=Pole=2=BLK=POLE=1"),
                    QStringLiteral("NR=No.=1=INFO=NUMBER=0"), QStringLiteral("AX=Axis=3"),
                    QStringLiteral("AX=Second=1"), QStringLiteral("K=  Kerb =5")}),
              CodFileLoaded);
    // The result is the lowest degree among the codes found, or 5 if none is. In "STL, NR 17 x"
    // the 17 is swallowed by NR, x stays as written, and of the degrees 2 and 1 the 1 wins. In the
    // second row AX counts with 3 from its first entry, so STL gives 2.
    const struct {
        const char* text;
        const char* translated;
        int degree;
    } cases[] = {
        {"STL, NR 17 x", "Pole-No.-x", 1},
        {"__AX;;STL-", "Axis-Pole", 2}, // the first entry of a code wins
        {"ax-stl", "ax-stl", 5},        // codes compare with case
        {"STL NR", "Pole-No.", 1},      // an INFO code without value
        {"", "", 5},
        {" ,;- ", "-", 5}, // only separators
        {"K K", "Kerb-Kerb", 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Translate(QString::fromLatin1(c.text), &degree),
                  QString::fromLatin1(c.translated))
            << c.text;
        EXPECT_EQ(degree, c.degree) << c.text;
    }

    // Only the first 16 codes of a text are used. STL is the sixteenth and is translated, AX the
    // seventeenth and dropped, so 16 parts joined by 15 dashes remain.
    QStringList codes;
    for (int i = 1; i <= 20; ++i)
        codes << (i == 16   ? QStringLiteral("STL")
                  : i == 17 ? QStringLiteral("AX")
                            : QStringLiteral("c%1").arg(i));
    const QString translated = Translate(codes.join(u' '), &degree);
    EXPECT_TRUE(translated.endsWith(QStringLiteral("c15-Pole"))) << translated.toStdString();
    EXPECT_EQ(translated.count(u'-'), 15);
    EXPECT_EQ(degree, 2);
}

TEST_F(FisCodCodeFile, SymbolOfTheFirstCodeThatHasOne) {
    ASSERT_EQ(
        Load({QStringLiteral("AX=Axis=1"), QStringLiteral("AX=Axis line=1=LIN=DASHED=0.5"),
              QStringLiteral("NR=No.=1=INFO=NUMBER=2"), QStringLiteral("TR=Tree=1=SHP=TREE=3"),
              QStringLiteral("TR=Tree block=1=BLK=TREE_B=4")}),
        CodFileLoaded);
    // The search takes the first code whose entry has a symbol. The second AX and TR entries are
    // ignored, so AX has none although its later line names a linetype. In "AX-NR-17" the search
    // passes AX, takes the block of NR and returns 17 as its info. In "x TR NR 5" it stops at TR,
    // so the 5 is not returned.
    const struct {
        const char* text;
        const char* block;
        const char* shape;
        const char* info;
        double scale;
    } cases[] = {
        {"AX-NR-17", "NUMBER", "", "17", 2},
        {"AX NR", "NUMBER", "", "", 2},
        {"x TR NR 5", "", "TREE", "", 3},
        {"AX", "", "", "", 1},
        {"", "", "", "", 1},
    };
    for (const auto& c : cases) {
        // The question marks show that all three texts are overwritten, also when no code has a
        // symbol; the scale is then 1.
        QString block = QStringLiteral("?"), shape = block, info = block;
        double scale = 0;
        table_.GetCodSymbol(QString::fromLatin1(c.text), block, shape, info, scale);
        EXPECT_EQ(block, QString::fromLatin1(c.block)) << c.text;
        EXPECT_EQ(shape, QString::fromLatin1(c.shape)) << c.text;
        EXPECT_EQ(info, QString::fromLatin1(c.info)) << c.text;
        EXPECT_EQ(scale, c.scale) << c.text;
    }
}

TEST_F(FisCodCodeFile, ACopyKeepsItsCodesWhenTheTableIsLoadedAgain) {
    ASSERT_EQ(Load({QStringLiteral("A=Alpha=2")}), CodFileLoaded);
    // A copy must hold its own codes: after the reload it still translates A as Alpha, does not
    // know B and keeps its degree 2.
    const TCodTable job = table_;
    ASSERT_EQ(Load({QStringLiteral("A=Other=1"), QStringLiteral("B=Beta=1")}), CodFileLoaded);
    QString translated;
    int degree = 0;
    job.TradCod(QStringLiteral("A B"), translated, degree);
    EXPECT_EQ(translated, QStringLiteral("Alpha-B"));
    EXPECT_EQ(degree, 2);
}

TEST(FisCodCodeTexts, TrimmingNormalisingAndSplitting) {
    const struct {
        const char* text;
        const char* trimmed;
        const char* normalized;
    } cases[] = {
        {"  __AX;;STL-  ", "AX;;STL", "AX--STL"},
        {" ,,- ", "-", "-"},
        {"- A B -", "A B", "A-B"},
        {"", "", ""},
        {"\tA\t", "\tA\t", "\tA\t"}, // tabs are no separators
    };
    // Trimming " ,,- " leaves one dash, not an empty text, so callers cannot use emptiness alone
    // to detect a text made of separators.
    for (const auto& c : cases) {
        EXPECT_EQ(TrimCodeText(QString::fromLatin1(c.text)), QString::fromLatin1(c.trimmed))
            << c.text;
        EXPECT_EQ(NormalizeCodeSeparators(TrimCodeText(QString::fromLatin1(c.text))),
                  QString::fromLatin1(c.normalized))
            << c.text;
    }
    // The old entry shows that SplitCodes replaces the list instead of adding to it.
    QStringList codes = {QStringLiteral("old")};
    EXPECT_EQ(SplitCodes(QStringLiteral("A,,B;C_D E--F"), codes), 6);
    EXPECT_EQ(codes.join(u'|'), QStringLiteral("A|B|C|D|E|F"));
    EXPECT_EQ(SplitCodes(QStringLiteral(" - "), codes), 0);
    EXPECT_TRUE(codes.isEmpty());
    // This builds 40 one-letter codes separated by blanks; the split stops at 16, the limit that
    // also applies to translation.
    EXPECT_EQ(SplitCodes(QString(40, u'x').split(QString()).join(u' '), codes), 16);

    EXPECT_TRUE(CodTextHasCode(QStringLiteral("STL"), QStringLiteral("AX-STL-K1")));
    // The code searched for is trimmed first, so stray blanks and underscores around it do not
    // matter.
    EXPECT_TRUE(CodTextHasCode(QStringLiteral(" _K1 "), QStringLiteral("AX STL,K1")));
    // Whole codes are compared, so ST is not found inside STL. A code that is empty or made only
    // of separators matches nothing, even in a text that is itself a dash.
    EXPECT_FALSE(CodTextHasCode(QStringLiteral("ST"), QStringLiteral("AX-STL")));
    EXPECT_FALSE(CodTextHasCode(QString(), QStringLiteral("AX-STL")));
    EXPECT_FALSE(CodTextHasCode(QStringLiteral("--"), QStringLiteral("-")));
}
