/*
 * Compares the RTF that a TRtfWriter builds with exact expected bytes, and checks its unit
 * conversion and escaping helpers. A test takes a writer from ReportWriter(), calls its Add
 * methods and reads StrStream(), to which the calls append in turn, so the call order is the
 * document order. A group may stay open across calls: AddAntet opens the document and AddFinalPage
 * writes the brace that ends it. Lengths go in as millimetres or page units and come out as twips,
 * 1440 to the inch and 20 to the point. The writer turns characters beyond ASCII into escapes
 * itself, but braces and backslashes in paragraph and cell texts must pass through RtfEscapeText
 * first.
 */
#include "RtfTestSupport.h"

#include <RecordingMessageSink.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TPrnPaper InchPaper() {
    TPrnPaper paper;
    paper.Init(puInch, false);
    return paper;
}

// A4 exactly 210 mm wide, side margins 25 and 10 mm.
TPrnPaper A4Paper() {
    // With side margins of 25 and 10 mm an exact 210 mm leaves a text area of 175 mm, the figure
    // that the margin and footer frame tests compute from.
    TPrnPaper paper;
    paper.WpagInch = 210 / 25.4;
    paper.HpagInch = 297 / 25.4;
    return paper;
}

} // namespace

TEST(FisRtfWriter, TextParagraphIsTheDesignedLine) {
    TRtfWriter writer = ReportWriter();
    // The 10 mm indent gives 10 / 25.4 * 1440 = 566.9, written as \ri567. The spacing of 0.70556
    // mm is two points, hence \sb40 and \sa40. \fs18 counts half points, so the text is 9 points
    // high.
    writer.AddLineText(10, 0.7055555555555556, 0.7055555555555556, taRightJustify,
                       QStringLiteral("Total"), true);
    EXPECT_EQ(writer.StrStream(),
              QByteArray("\\pard\\plain \\ri567\\qr\\nowidctlpar\\adjustright\\sb40\\sa40\\fs18 "
                         "\\b{\\f3\\cgrid0 Total\\par }\r\n"));
}

TEST(FisRtfWriter, ParagraphKinds) {
    // Each case starts from a fresh writer, and the capture-free lambdas convert to plain function
    // pointers. The expected line leaves out the closing CR LF, which the loop adds, because each
    // of these calls ends its output with one.
    const struct {
        const char* name;
        void (*add)(TRtfWriter&);
        const char* line;
    } cases[] = {
        {"title", [](TRtfWriter& w) { w.AddLineTitlu(0, 0, QStringLiteral("T"), false); },
         "\\pard\\plain \\s15\\qc\\nowidctlpar\\adjustright\\sb0\\sa0\\fs24 \\cgrid {\\f2\\cgrid0 "
         "T\\par }"},
        {"justified",
         [](TRtfWriter& w) { w.AddLineTextJustify(5, 0, 0, QStringLiteral("J"), false); },
         "\\pard\\plain \\li283\\qj\\nowidctlpar\\adjustright\\sb0\\sa0\\fs18 {\\f3\\cgrid0 "
         "J\\par }"},
        {"box above",
         [](TRtfWriter& w) { w.AddTextBoxAlignRight(-10, 5, 0, 0, QStringLiteral("R")); },
         "\\pard\\plain \\ltrpar\\qr \\pvpara\\posxr\\posnegy-567 \\ri283\\sb0\\sa0\\fs18 "
         "\\qr{\\f3\\cgrid0 R\\par }"},
        {"page break", [](TRtfWriter& w) { w.AddPageBreak(0, taCenter); },
         "\\pard\\plain \\li0\\qc\\nowidctlpar\\adjustright\\sb0\\sa0\\fs18 {\\f3\\cgrid0 \\page "
         "\\par }"},
        {"final brace", [](TRtfWriter& w) { w.AddFinalPage(); }, "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRtfWriter writer = ReportWriter();
        c.add(writer);
        EXPECT_EQ(writer.StrStream(), QByteArray(c.line) + "\r\n");
    }
}

TEST(FisRtfWriter, CharactersFrom128UpBecomeUnicodeEscapes) {
    TRtfWriter writer = ReportWriter();
    writer.AddLineText(0, 0, 0, taLeftJustify, QStringLiteral(u"ă"), false);
    EXPECT_TRUE(writer.StrStream().contains("{\\f3\\cgrid0 \\uc2\\u259a \\par }"));
}

TEST(FisRtfWriter, HeaderAndPageFormat) {
    TRtfWriter writer = ReportWriter();
    // The language code fills both \deflang and \deflangfe. The document group stays open here,
    // since AddFinalPage is not called.
    writer.AddAntet(QStringLiteral("1033"));
    writer.AddFormatPage();
    const QList<QByteArray> lines = RtfLines(writer.StrStream());
    // An assertion that stops the test, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QByteArray("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1033\\deflangfe1033"
                                   "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}"
                                   "{\\f1\\fswiss\\fcharset0\\fprq2 Courier New;}"
                                   "{\\f2\\fswiss\\fcharset0\\fprq2 Courier New;}"
                                   "{\\f3\\fswiss\\fcharset0\\fprq2 Courier New;}}"
                                   "{\\colortbl;\\red230\\green230\\blue230;}"));
    EXPECT_EQ(lines[1], QByteArray("\\pard\\plain \\fs18 "));
    // Margins of 25, 10 and 15 mm come to 1417.3, 566.9 and 850.4 twips, each rounded to the
    // nearest whole twip.
    EXPECT_EQ(lines[2], QByteArray("\\paperw11905\\paperh16838\\margl1417\\margr567\\margt850"
                                   "\\margb850 "));
    // 15 mm bottom margin less 13 points of footer less 3 mm.
    EXPECT_EQ(lines[3], QByteArray("\\sectd \\footery420 "));
    // The footer distance is 15 - 13 * 0.35278 - 3 = 7.4139 mm. It is added to the 9 that
    // FooterTotMM() holds for a cleared writer.
    EXPECT_NEAR(writer.FooterTotMM(), 7.4139 + 9, 1e-3);
}

TEST(FisRtfWriter, MarginsInThePagesUnitAndLandscape) {
    // With inches as the page's unit the margins are 1 and 0.4 inch: 1440 and 0.4 * 1440 = 576
    // twips.
    TRtfWriter inches = ReportWriter(InchPaper());
    inches.AddFormatPage();
    EXPECT_TRUE(inches.StrStream().contains("\\margl1440\\margr576"));

    TPrnPaper landscape = A4Paper();
    landscape.Orientation = 1;
    TRtfWriter turned = ReportWriter(landscape);
    // The caller passes the turned size itself, 297 mm wide and 210 mm high, although the paper
    // still holds its upright measures and only its Orientation says landscape.
    turned.AddFormatPage(297 / 25.4, 210 / 25.4);
    EXPECT_TRUE(turned.StrStream().contains("\\margl1417"));
    EXPECT_TRUE(turned.StrStream().contains("\\sectd \\lndscpsxn\\footery"));
    // The text area is the paper's height less the side margins.
    EXPECT_NEAR(turned.GetRemainsLeftMg_mm(0, taRightJustify), 297 - 35, 1e-9);
}

TEST(FisRtfWriter, RemainingLeftMargin) {
    const TRtfWriter writer = ReportWriter(A4Paper());
    // 175 mm of text area less a 100 mm object leaves 75 mm. Centring puts half of it, 37.5 mm, on
    // the left; right alignment puts all of it there, and left alignment none.
    EXPECT_NEAR(writer.GetRemainsLeftMg_mm(100, taCenter), 37.5, 1e-9);
    EXPECT_NEAR(writer.GetRemainsLeftMg_mm(100, taRightJustify), 75, 1e-9);
    EXPECT_EQ(writer.GetRemainsLeftMg_mm(100, taLeftJustify), 0);
    EXPECT_NEAR(writer.GetTextHeightMM(rfTexts), 3.6364, 1e-4);
}

TEST(FisRtfWriter, TwipsRoundHalvesToEvenWithinRange) {
    // Exact halves go to the even neighbour: 0.5 becomes 0 but 1.5 becomes 2, and negative values
    // mirror this.
    EXPECT_EQ(InchToTwips(0.5 / 1440), 0);
    EXPECT_EQ(InchToTwips(1.5 / 1440), 2);
    EXPECT_EQ(InchToTwips(-1.5 / 1440), -2);
    EXPECT_EQ(MMToTwips(25), 1417);
    // Values beyond the int range are clamped before the conversion, which would otherwise be
    // undefined in C++. The lower limit is -2147483647, the mirror of the upper one, not the
    // smallest int. NaN has no nearest value and gives 0.
    EXPECT_EQ(MMToTwips(1e300), 2147483647);
    EXPECT_EQ(MMToTwips(-std::numeric_limits<double>::infinity()), -2147483647);
    EXPECT_EQ(MMToTwips(std::nan("")), 0);
}

// The document information escapes its characters from 128 to 255 as "\'hh",
// and (unlike the plain design) braces and backslashes, so that a title cannot
// close the group.
TEST(FisRtfWriter, DocumentInformationIsEscaped) {
    TRtfWriter writer = ReportWriter();
    writer.AddPropDoc(QStringLiteral(u"Café"), QStringLiteral("a}b{"), QStringLiteral("c\\d"),
                      QStringLiteral(u"Ţ"));
    EXPECT_EQ(writer.StrStream(),
              QByteArray("{\\info{\\title Caf\\'e9}{\\author a\\}b\\{}{\\operator c\\\\d}"
                         "{\\company \\uc2\\u354T }}\r\n"));
    // The getter returns the text as it was given; the escaping applies only to what goes into the
    // stream.
    EXPECT_EQ(writer.Author(), QStringLiteral("a}b{"));
    EXPECT_TRUE(RtfBracesBalanced(writer.StrStream()));
}

TEST(FisRtfWriter, EscapeOfDataTexts) {
    const struct {
        const char16_t* text;
        const char* escaped;
    } cases[] = {
        {u"a\\b{c}", "a\\\\b\\{c\\}"},
        {u"x\ty", "x\\tab y"},
        {u"1\r\n2\r3\n4", "1\\line 2\\line 3\\line 4"},
        {u"\u0103", "\u0103"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(RtfEscapeText(text), QString::fromUtf8(c.escaped));
    }
    // NUL, BEL and DEL each become one space, so the text keeps its length: three control
    // characters give three spaces.
    const QString controls = QStringLiteral("a") + QChar(0) + QChar(7) + QChar(0x7F) + u'b';
    EXPECT_EQ(RtfEscapeText(controls), QStringLiteral("a   b"));
}

TEST(FisRtfWriter, FooterWithPageNumberAndCount) {
    TRtfWriter writer = ReportWriter();
    // The first "..." of the page text becomes the PAGE field and the second the NUMPAGES field;
    // the pieces around them, "Page " and " of ", get groups of their own. The last argument,
    // true, closes the footer's group in the same call.
    writer.AddFooter(false, true, false, false, false, QString(), QString(),
                     QStringLiteral("Page ... of ..."), true);
    EXPECT_EQ(writer.StrStream(),
              QByteArray("{\\footerr \\ltrpar \\pard\\plain \\ltrpar\\ql {\\par }\r\n"
                         "\\pard\\plain \\ltrpar\\ql \\pvpara\\posxr\\posy42 \\fs18 {Page }"
                         "{\\field{\\*\\fldinst { PAGE 0 }}}\\sectd { of }"
                         "{\\field{\\*\\fldinst { NUMPAGES 0 }}}\r\n"
                         "\\sectd {\\par }\\pard \\ltrpar\\ql \\fs18 {\\par }}\r\n"));
}

// With fewer than two placeholders the page text's group is closed too (the
// plain design left it open, and the footer took the rest of the document).
TEST(FisRtfWriter, FooterClosesItsGroupsWhateverThePlaceholders) {
    const struct {
        const char* pageText;
        bool page, count;
    } cases[] = {
        {"Page ... of ...", true, true}, {"Page ...", true, false}, {"Page", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageText);
        TRtfWriter writer = ReportWriter();
        writer.AddFooter(true, true, false, false, true, QStringLiteral("left.rtf"), QString(),
                         QString::fromLatin1(c.pageText), true);
        const QByteArray footer = writer.StrStream();
        EXPECT_TRUE(RtfBracesBalanced(footer));
        // "PAGE 0" does not match inside "NUMPAGES 0", where an S stands before the space, so the
        // two fields are checked independently.
        EXPECT_EQ(footer.contains("PAGE 0"), c.page);
        EXPECT_EQ(footer.contains("NUMPAGES 0"), c.count);
        EXPECT_TRUE(footer.contains("\\li0\\brdrt\\brdrs\\brdrw10\\brsp20 \\fs18 {\\par }}"));
    }
}

TEST(FisRtfWriter, FooterTextsAndPageInTheLeftText) {
    TRtfWriter nothing = ReportWriter();
    // With the first two flags false nothing is written, whatever the other flags and texts say.
    nothing.AddFooter(false, false, true, true, true, QStringLiteral("L"), QStringLiteral("R"),
                      QStringLiteral("P"), true);
    EXPECT_TRUE(nothing.IsEmpty());

    // A4 with 35 mm of side margins: the left frame is 175 - 40 mm wide.
    TRtfWriter writer = ReportWriter(A4Paper());
    // The third flag sends the page number to the "..." of the left text, so the page text "p" is
    // not in the expected start. The frame is 135 mm wide: 135 / 25.4 * 1440 = 7653.5, written as
    // \absw7654. The last argument, false, leaves the footer open for more content, and
    // CloseFooter() must then follow.
    writer.AddFooter(true, true, true, false, false, QStringLiteral("Sheet ..."), QString(),
                     QStringLiteral("p"), false);
    EXPECT_TRUE(writer.StrStream().startsWith(
        "{\\footerr \\ltrpar \\pard\\plain \\ltrpar\\ql \\pvpara\\posxl\\posy42\\absw7654 \\fs18 "
        "{Sheet }\\fs18  {\\field{\\*\\fldinst { PAGE 0 }}}\\sectd {}{\\par }"));
    EXPECT_FALSE(RtfBracesBalanced(writer.StrStream())) << "the footer stays open";
    writer.CloseFooter();
    EXPECT_TRUE(RtfBracesBalanced(writer.StrStream()));

    TRtfWriter right = ReportWriter();
    // The fourth flag does the same for the right text: its "..." becomes the PAGE field.
    right.AddFooter(true, false, false, true, false, QStringLiteral("L"), QStringLiteral("R ..."),
                    QString(), true);
    EXPECT_TRUE(right.StrStream().contains(
        "\\fs18 \\qr{R }\\fs18  {\\field{\\*\\fldinst { PAGE 0 }}}\\sectd {}\r\n"));
    EXPECT_TRUE(RtfBracesBalanced(right.StrStream()));
}

TEST(FisRtfWriter, ClearKeepsFontsAndPaper) {
    TRtfWriter writer = ReportWriter(InchPaper());
    writer.SetFontTabIndex(3);
    writer.AddPropDoc(QStringLiteral("T"), QString(), QString(), QString());
    writer.AddFormatPage();
    // Clear() drops the content, the title and the accumulated footer height, which returns to 9.
    // The font index and the paper's unit are settings and survive, so a writer can be reused
    // without being set up again.
    writer.Clear();
    EXPECT_TRUE(writer.IsEmpty());
    EXPECT_TRUE(writer.Title().isEmpty());
    EXPECT_EQ(writer.FooterTotMM(), 9);
    EXPECT_EQ(writer.FontTabIndex(), 3);
    EXPECT_EQ(writer.PrnPaper().PageUM(), puInch);
    writer.AddLineText(0, 0, 0, taLeftJustify, QStringLiteral("x"), false);
    EXPECT_TRUE(writer.StrStream().contains("\\fs18 {\\f3"));
}

TEST(FisRtfWriter, TextAccessAndLastBrace) {
    TRtfWriter writer = ReportWriter();
    // SetText stores the text in its escaped form, so GetText does not give back ă itself. Braces
    // are taken as RTF and stay unescaped.
    writer.SetText(QStringLiteral(u"{a}ă}"));
    EXPECT_EQ(writer.GetText(), QStringLiteral("{a}\\uc2\\u259a }"));
    // Only the closing brace at the end goes and the one after "a" stays. A text without a brace
    // is left alone, as the last check shows.
    writer.DeleteLastParantAcolada();
    EXPECT_EQ(writer.GetText(), QStringLiteral("{a}\\uc2\\u259a "));
    writer.SetText(QStringLiteral("no brace"));
    writer.DeleteLastParantAcolada();
    EXPECT_EQ(writer.GetText(), QStringLiteral("no brace"));
}

TEST(FisRtfWriter, SavesAndLoadsFiles) {
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("report.rtf"));
    TRtfWriter writer = ReportWriter();
    writer.AddAntet(QStringLiteral("1033"));
    writer.AddFinalPage();
    ASSERT_TRUE(writer.SaveToFile(name));
    TRtfWriter reader = ReportWriter();
    ASSERT_TRUE(reader.LoadFromFile(name));
    EXPECT_EQ(reader.StrStream(), writer.StrStream());
    // A failed load returns false and keeps the content loaded before.
    EXPECT_FALSE(reader.LoadFromFile(folder.filePath(QStringLiteral("missing.rtf"))));
    EXPECT_EQ(reader.StrStream(), writer.StrStream());

    // The sink is not handed to the writer, yet it collects the message of the failed save, so it
    // has to exist before SaveToFile is called.
    RecordingMessageSink messages;
    const QString unwritable = folder.filePath(QStringLiteral("no/such/folder/report.rtf"));
    EXPECT_FALSE(writer.SaveToFile(unwritable));
    EXPECT_EQ(messages.cannotSave, QStringList{unwritable});
    EXPECT_FALSE(writer.IsEmpty());
}

// Every UTF-16 code unit, lone surrogates and a pair among them, reaches the
// document as 7-bit text that keeps its groups.
TEST(FisRtfWriter, EveryCharacterOfAnEscapedText) {
    QString text;
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit)
        text += QChar(char16_t(unit));
    text += QString::fromUcs4(U"\U0001F600");
    TRtfWriter writer = ReportWriter();
    writer.AddLineText(0, 0, 0, taLeftJustify, RtfEscapeText(text), false);
    // Cells are written by another method than paragraphs, so the same text goes through both.
    writer.AddRowTabel(false, 0, 0, {}, {RtfEscapeText(text)});
    const QByteArray rtf = writer.StrStream();
    EXPECT_TRUE(RtfBracesBalanced(rtf));
    EXPECT_TRUE(RtfBytesPlain(rtf));
    // U+1F600 is the surrogate pair D83D DE00, decimal 55357 and 56832. Each half gets its own
    // escape with "?" as the fallback. In the loop's ascending run these two units are not
    // neighbours, so the match can come only from the appended pair.
    EXPECT_TRUE(rtf.contains("\\uc2\\u55357? \\uc2\\u56832? "));
}
