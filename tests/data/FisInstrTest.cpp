/*
 * Checks TTradCoo, which turns points into an instrument's lines of text and back, following a
 * model such as "PPP NNNNnn/". In a model, runs of letters are fields, a slash ends a line and
 * other characters such as blanks and commas stand for themselves. Reading goes one character at a
 * time through AddCh, which reports when a point is complete; writing starts from the setters and
 * asks GetLinCooTx for one model line at a time. Converters are created from the shared InstrList,
 * which is emptied after a test.
 */
#include "FisInstr.h"

#include <gtest/gtest.h>

namespace {

// Each test fills the instrument list with the definitions it needs.
class FisInstrTest : public ::testing::Test {
protected:
    void TearDown() override { InstrList().clear(); }

    // Replaces the whole shared list by a single definition and creates the converter at index 0.
    // The result is null when the model has no usable line.
    static std::unique_ptr<TTradCoo> Converter(const QString& format, bool supress0 = false,
                                               bool alpha = false, const QString& mask1 = {},
                                               const QString& mask2 = {}) {
        InstrRec rec;
        rec.Nume = QStringLiteral("Test");
        rec.FormatData = format;
        rec.Supress0 = supress0;
        rec.AcceptAlphaChar = alpha;
        rec.TextMask1 = mask1;
        rec.TextMask2 = mask2;
        InstrList() = {rec};
        return TTradCoo::Create(0);
    }

    // Feeds text; the number of points it completed.
    static int Feed(TTradCoo& conv, const QString& text) {
        int points = 0;
        for (QChar ch : text)
            points += conv.AddCh(ch) ? 1 : 0;
        return points;
    }

    static QString Write(const TTradCoo& conv, int lin) {
        // Starts as true, so the check below proves that a successful call clears the flag itself.
        bool errNoSpace = true;
        QString line = conv.GetLinCooTx(lin, errNoSpace);
        EXPECT_FALSE(errNoSpace);
        return line;
    }
};

TEST_F(FisInstrTest, FixedFieldsReadAndWriteBack) {
    // Small letters are the decimals: NNNNNNNnnn takes ten digits, the last three after the point,
    // so 0512345678 reads as 512345.678. The name loses its leading zeros on reading and gets them
    // back on writing.
    auto conv = Converter(QStringLiteral("PPPPPP NNNNNNNnnn EEEEEEEeee/"));
    ASSERT_TRUE(conv);
    const QString line = QStringLiteral("000012 0512345678 0234567890\n");
    ASSERT_EQ(Feed(*conv, line), 1);
    EXPECT_EQ(conv->DP(), "12");
    EXPECT_DOUBLE_EQ(conv->N(), 512345.678);
    EXPECT_DOUBLE_EQ(conv->E(), 234567.89);
    EXPECT_EQ(Write(*conv, 0), line);

    // With Supress0 the zeros give way to blanks: the name is aligned left in its six columns, the
    // numbers right in their ten.
    auto padded = Converter(QStringLiteral("PPPPPP NNNNNNNnnn EEEEEEEeee/"), true);
    padded->setDP(QStringLiteral("12"));
    padded->setN(512345.678);
    padded->setE(-34567.89);
    EXPECT_EQ(Write(*padded, 0), "12      512345678  -34567890\n");
}

TEST_F(FisInstrTest, NumberFieldsRoundSignAndOverflow) {
    struct Case {
        const char* model;
        double value;
        bool fits;
        const char* text;
    };
    // The width must hold the sign: -1234.50 needs seven characters and fails in NNNNnn, but fits
    // once s gives the sign its own column. Rounding may carry, as 12.9996 to 13.000. Without
    // small letters a number gets a point and three decimals, so even 1, as 1.000, is too long for
    // NNNN. A lone N takes whatever width is needed.
    const Case cases[] = {
        {"NNnnn/", 12.9996, true, "13000\n"},  {"NNNNnn/", -123.4, true, "-12340\n"},
        {"NNNNnn/", -1234.5, false, ""},       {"sNNNNnn/", -1234.5, true, "-123450\n"},
        {"sNNNNnn/", 5, true, "+000500\n"},    {"NNNN/", 1, false, ""},
        {"NNNNNNN/", -1.5, true, "-01.500\n"}, {"N;/", -2.25, true, "-2.250;\n"},
    };
    for (const Case& c : cases) {
        auto conv = Converter(QString::fromLatin1(c.model));
        ASSERT_TRUE(conv);
        conv->setN(c.value);
        // Set against the outcome of the fitting cases only; the case that does not fit must raise
        // it and return an empty line.
        bool errNoSpace = false;
        EXPECT_EQ(conv->GetLinCooTx(0, errNoSpace), c.text) << c.model;
        EXPECT_EQ(errNoSpace, !c.fits) << c.model;
    }
}

TEST_F(FisInstrTest, SignedFieldReadsBack) {
    auto conv = Converter(QStringLiteral("PPP sNNNNnn sEEEEee ZZZzz/"));
    conv->setDP(QStringLiteral("7"));
    conv->setN(-1234.5);
    // With no whole degrees of magnitude the sign could get lost; it has to survive as -000025.
    conv->setE(-0.25);
    conv->setZ(3.5);
    const QString line = Write(*conv, 0);
    EXPECT_EQ(line, "007 -123450 -000025 00350\n");
    // A second converter reads the line, so the values cannot be left over from the setters above.
    auto reader = Converter(QStringLiteral("PPP sNNNNnn sEEEEee ZZZzz/"));
    ASSERT_EQ(Feed(*reader, line), 1);
    EXPECT_EQ(reader->DP(), "7");
    EXPECT_DOUBLE_EQ(reader->N(), -1234.5);
    EXPECT_DOUBLE_EQ(reader->E(), -0.25);
    EXPECT_DOUBLE_EQ(reader->Z(), 3.5);
}

TEST_F(FisInstrTest, VariableWidthFieldsShiftTheLine) {
    // The single letters P, N, E and Z stretch to their values, and the comma after each ends it
    // on reading. CCCC keeps its four columns, so AB is written as 00AB and loses the zeros again
    // when read.
    auto conv = Converter(QStringLiteral("P,N,E,Z,CCCC/"), false, true);
    conv->setDP(QStringLiteral("STATION12"));
    conv->setN(100.5);
    conv->setE(-7);
    conv->setZ(0);
    conv->setCP(QStringLiteral("AB"));
    const QString line = Write(*conv, 0);
    EXPECT_EQ(line, "STATION12,100.500,-7.000,0.000,00AB\n");
    auto reader = Converter(QStringLiteral("P,N,E,Z,CCCC/"), false, true);
    ASSERT_EQ(Feed(*reader, line), 1);
    EXPECT_EQ(reader->DP(), "STATION12");
    EXPECT_DOUBLE_EQ(reader->N(), 100.5);
    EXPECT_DOUBLE_EQ(reader->E(), -7);
    EXPECT_EQ(reader->CP(), "AB");
}

TEST_F(FisInstrTest, PointOverTwoLinesWithMasksAndRepeatedCode) {
    // Two model lines make one point, and each mask marks which incoming line belongs to which
    // model line. The A line alone completes nothing.
    auto conv = Converter(QStringLiteral("A PPPP CCC/B NNNNnn EEEEee/"), false, false,
                          QStringLiteral("A/B"));
    ASSERT_EQ(conv->GetCountLinMax(), 2);
    EXPECT_EQ(Feed(*conv, QStringLiteral("A 0005 001\n")), 0);
    EXPECT_EQ(Feed(*conv, QStringLiteral("B 001000 002000\n")), 1);
    EXPECT_EQ(conv->DP(), "5");
    EXPECT_EQ(conv->CP(), "001");
    EXPECT_DOUBLE_EQ(conv->N(), 10);
    // A blank code field keeps the code of the previous point.
    EXPECT_EQ(Feed(*conv, QStringLiteral("A 0006    \n")), 0);
    EXPECT_EQ(conv->CP(), "001");
    EXPECT_EQ(Feed(*conv, QStringLiteral("B 003000 004000\n")), 1);
    EXPECT_EQ(conv->DP(), "6");
    EXPECT_DOUBLE_EQ(conv->E(), 40);
    // No mask matches X, so the line is ignored: the name written below is still 0006, not 0007.
    EXPECT_EQ(Feed(*conv, QStringLiteral("X 0007 002\n")), 0);

    conv->setCP(QStringLiteral("12"));
    EXPECT_EQ(Write(*conv, 0), "A 0006 12 \n");
    EXPECT_EQ(Write(*conv, 1), "B 003000 004000\n");
    bool errNoSpace = true;
    // An index past the last model line gives an empty text without raising the error flag.
    EXPECT_EQ(conv->GetLinCooTx(2, errNoSpace), "");
    EXPECT_FALSE(errNoSpace);
}

TEST_F(FisInstrTest, LastLineCompletesWithAutomaticNumbers) {
    // The model has no name field, so the converter numbers the points itself, beginning with 1.
    auto conv = Converter(QStringLiteral("NNNnn EEEee/"));
    EXPECT_EQ(Feed(*conv, QStringLiteral("00150 00250\n")), 1);
    EXPECT_EQ(conv->DP(), "1");
    EXPECT_EQ(conv->NrPctGol(), 1);
}

TEST_F(FisInstrTest, RepeatedNumberDoesNotOverwriteBeforeCompletion) {
    // N stands in the first and the third line. The value of the first, 11, holds until the point
    // is complete; the 22 that follows is passed over while E is still taken from the same line.
    auto conv = Converter(QStringLiteral("L1 NNNN/L2 PPP/L3 NNNN EEEE/"), false, false,
                          QStringLiteral("L1/L2/L3"));
    EXPECT_EQ(Feed(*conv, QStringLiteral("L1 0011\nL2 009\nL3 0022 0033\n")), 1);
    EXPECT_DOUBLE_EQ(conv->N(), 11);
    EXPECT_DOUBLE_EQ(conv->E(), 33);
}

TEST_F(FisInstrTest, OverlongLineIsDroppedUpToItsLineFeed) {
    auto conv = Converter(QStringLiteral("PPPP NNNN EEEE/"));
    // The excess is discarded until the line feed, so the next line starts afresh.
    const QString overlong = QString(300, u'1') + u'\n';
    EXPECT_EQ(Feed(*conv, overlong), 0);
    EXPECT_EQ(Feed(*conv, QStringLiteral("0002 0003 0004\n")), 1);
    EXPECT_EQ(conv->DP(), "2");
    // Null characters are skipped without filling the line: a thousand of them do not make it
    // overlong.
    EXPECT_EQ(Feed(*conv, QString(1000, QChar()) + QStringLiteral("0005 0006 0007\n")), 1);
    EXPECT_EQ(conv->DP(), "5");
}

TEST_F(FisInstrTest, CreateNeedsAnEntryWithModelLines) {
    // Relies on the list being empty here. The next check leaves one entry in it, whose model
    // consists of empty lines only, so index 1 is then just past the end.
    EXPECT_FALSE(TTradCoo::Create(0));
    EXPECT_FALSE(Converter(QStringLiteral("//")));
    EXPECT_FALSE(TTradCoo::Create(1));
    EXPECT_FALSE(TTradCoo::Create(-1));
}

TEST_F(FisInstrTest, InitialAndFinalTexts) {
    InstrRec rec;
    rec.FormatData = QStringLiteral("PPPP/");
    rec.LinIniTx = QStringLiteral("BEGIN^/");
    InstrList() = {rec};
    auto conv = TTradCoo::Create(0);
    // In these texts ^ stands for a carriage return and / for a line feed. A text that is not
    // given comes back empty.
    EXPECT_EQ(conv->GetLinIniTx(), "BEGIN\r\n");
    EXPECT_EQ(conv->GetLinFinTx(), "");
}

} // namespace
