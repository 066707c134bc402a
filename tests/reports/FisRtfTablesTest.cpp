/*
 * Checks the RTF that TRtfWriter produces for tables, mostly by comparing exact lines or counting
 * control words. A header call such as AddCapTabel() writes the header row and then the definition
 * for the data rows, so a plain AddRowTabel() adds only cell texts and the row end. The writer
 * remembers the table's columns and where its last row began, and AddFinalTabel() can use that
 * place to put a closing definition before the row. Header, rows and close must therefore come in
 * this order. Lengths go in as mm and come out as twips, 1440 per inch.
 */
#include "RtfTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// 2 points of paragraph spacing, "\sb40\sa40".
constexpr double TwoPoints = 0.7055555555555556;

// The arguments of a table header, with a plain three-column table as default.
struct TableHeader {
    TAlignment align = taCenter;
    double left = 0;
    double up = TwoPoints, down = TwoPoints;
    int nrCol = 3;
    bool bold = false, fill = false, borders = true, doubleLines = true;
    TExtendedArray widths{20, 30, 25};
    QList<TAlignment> aligns{taCenter};
    QStringList top{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    QStringList middle, bottom;
    bool keep = true;
    QString aDesc;
    int aFrom = -1, aTo = -1;

    // Only the first column group can be set from the fields. The other two are passed with an
    // empty description and -1 for both columns, which means no group.
    void AddTo(TRtfWriter& writer) const {
        writer.AddCapTabel(align, left, up, down, nrCol, bold, fill, borders, doubleLines, widths,
                           aligns, TVerticalAlignment::taVerticalCenter,
                           TVerticalAlignment::taAlignTop, top, middle, bottom, keep, aDesc, aFrom,
                           aTo, QString(), -1, -1, QString(), -1, -1);
    }
};

// Row head of a centred, bordered table with the default gap; a test that changes one of these
// must not compare with it. The row's own lines are single even in a table with double outer
// lines, since the double ones are set cell by cell.
const QByteArray BorderedHead = "\\trowd \\trqc\\trgaph102\\trleft0\\trkeep"
                                "\\trbrdrt\\brdrs\\brdrw15 \\trbrdrl\\brdrs\\brdrw15 "
                                "\\trbrdrb\\brdrs\\brdrw15 \\trbrdrr\\brdrs\\brdrw15 "
                                "\\trbrdrh\\brdrs\\brdrw15 \\trbrdrv\\brdrs\\brdrw15 ";

// Lets a test list its texts as plain literals; they are read as Latin-1.
QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromLatin1(text));
    return list;
}

} // namespace

// A whole table: header with double outer lines, a data row, the last row
// with the kept definition (double bottom lines) and the close.
TEST(FisRtfTablesTest, TableWithDoubleOuterLines) {
    TRtfWriter writer = ReportWriter();
    TableHeader header;
    header.nrCol = 2;
    header.widths = {20, 30};
    header.top = Texts({"N", "E"});
    header.AddTo(writer);
    // Writes only its two texts and the row end. The definition expected before them was already
    // written by the header call.
    writer.AddRowTabel(false, TwoPoints, TwoPoints, {taRightJustify}, Texts({"1", "2"}));
    // The true marks the last row, which gets a definition of its own with double bottom lines.
    // AddFinalTabel(false) then has nothing to put in and only resets the font.
    writer.AddRowTabel(true, TwoPoints, TwoPoints, {taRightJustify}, Texts({"3", "4"}));
    writer.AddFinalTabel(false);
    const QByteArray dataCell = "\\pard \\qr\\ri0\\nowidctlpar\\intbl\\adjustright \\sb40\\sa40 "
                                "{\\f1\\cgrid0 ";
    const QByteArray rowEnd = "\\pard \\nowidctlpar\\widctlpar\\intbl\\adjustright {\\f1\\cgrid0 "
                              "\\row }";
    // Column edges add up the widths: 20 mm is 1134 and 20 + 30 = 50 mm is 2835. The first cell
    // has the double left line and the last one the double right line; the line between them stays
    // single.
    const QList<QByteArray> expected = {
        "\\pard\\plain \\fs18 ",
        BorderedHead,
        "\\clvertalc\\clbrdrt\\brdrdb\\brdrw20 \\clbrdrl\\brdrdb\\brdrw20 "
        "\\clbrdrb\\brdrdb\\brdrw20 \\clbrdrr\\brdrs\\brdrw15 \\cltxlrtb \\cellx1134",
        "\\clvertalc\\clbrdrt\\brdrdb\\brdrw20 \\clbrdrl\\brdrs\\brdrw15 "
        "\\clbrdrb\\brdrdb\\brdrw20 \\clbrdrr\\brdrdb\\brdrw20 \\cltxlrtb \\cellx2835",
        "\\pard \\qc\\ri0\\nowidctlpar\\intbl\\adjustright\\sb40\\sa40 {\\f1\\cgrid0 N\\cell }",
        "\\pard \\qc\\ri0\\nowidctlpar\\intbl\\adjustright\\sb40\\sa40 {\\f1\\cgrid0 E\\cell }",
        rowEnd,
        BorderedHead,
        "\\clvertalt\\clbrdrt\\brdrs\\brdrw15 \\clbrdrl\\brdrdb\\brdrw20 "
        "\\clbrdrb\\brdrs\\brdrw15 \\clbrdrr\\brdrs\\brdrw15 \\cltxlrtb \\cellx1134",
        "\\clvertalt\\clbrdrt\\brdrs\\brdrw15 \\clbrdrl\\brdrs\\brdrw15 "
        "\\clbrdrb\\brdrs\\brdrw15 \\clbrdrr\\brdrdb\\brdrw20 \\cltxlrtb \\cellx2835",
        dataCell + "1\\cell }",
        dataCell + "2\\cell }",
        rowEnd,
        BorderedHead,
        "\\clvertalt\\clbrdrt\\brdrs\\brdrw15 \\clbrdrl\\brdrdb\\brdrw20 "
        "\\clbrdrb\\brdrdb\\brdrw20 \\clbrdrr\\brdrs\\brdrw15 \\cltxlrtb \\cellx1134",
        "\\clvertalt\\clbrdrt\\brdrs\\brdrw15 \\clbrdrl\\brdrs\\brdrw15 "
        "\\clbrdrb\\brdrdb\\brdrw20 \\clbrdrr\\brdrdb\\brdrw20 \\cltxlrtb \\cellx2835",
        dataCell + "3\\cell }",
        dataCell + "4\\cell }",
        rowEnd,
        "\\pard\\plain \\fs18 ",
    };
    EXPECT_EQ(RtfLines(writer.StrStream()), expected);
}

TEST(FisRtfTablesTest, RowHeadsAndColumnEdges) {
    // The left position counts only for a left-aligned table. The last case ends its text with the
    // line break to show that no border words follow when borders are off.
    const struct {
        const char* name;
        TAlignment align;
        bool borders;
        const char* head;
    } cases[] = {
        {"left at 10 mm", taLeftJustify, true,
         "\\trowd \\trql\\trgaph102\\trleft567\\trkeep\\trbrdrt"},
        {"centred", taCenter, true, "\\trowd \\trqc\\trgaph102\\trleft0\\trkeep\\trbrdrt"},
        {"right, no borders", taRightJustify, false,
         "\\trowd \\trqr\\trgaph102\\trleft0\\trkeep \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRtfWriter writer = ReportWriter();
        TableHeader header;
        header.align = c.align;
        header.left = 10;
        header.borders = c.borders;
        header.nrCol = 2;
        header.widths = {20, 30};
        header.AddTo(writer);
        EXPECT_TRUE(writer.StrStream().contains(c.head));
        // Left-aligned, the edges include the 10 mm: 10 + 20 = 30 mm is 1701 and 10 + 50 = 60 mm
        // is 3402. Otherwise they start from 0 and give 1134 and 2835.
        const bool left = c.align == taLeftJustify;
        EXPECT_TRUE(writer.StrStream().contains(left ? "\\cellx1701" : "\\cellx1134"));
        EXPECT_TRUE(writer.StrStream().contains(left ? "\\cellx3402" : "\\cellx2835"));
    }
}

TEST(FisRtfTablesTest, NoColumnsNoTable) {
    TRtfWriter writer = ReportWriter();
    TableHeader header;
    // Zero columns turn the whole table off: the header writes nothing, and neither do the row
    // calls and the close after it, even those that bring their own widths.
    header.nrCol = 0;
    header.AddTo(writer);
    writer.AddRowTabel(true, 0, 0, {}, Texts({"x"}));
    writer.AddRowTabelMultiText(false, 0, 0, 1, {}, {}, Texts({"x"}));
    writer.AddRowTabelSup(taCenter, 0, 0, 0, 50, true, true, TVerticalAlignment::taAlignTop,
                          QStringLiteral("x"));
    writer.AddRowTabelMultiCols(taCenter, 0, 0, 0, {10}, true, true, {},
                                TVerticalAlignment::taAlignTop, Texts({"x"}), false);
    writer.AddFinalTabel(true);
    EXPECT_TRUE(writer.IsEmpty());
}

// The room between a cell's lines and its text (1.8 mm unless given) is the
// rows' gap.
TEST(FisRtfTablesTest, RowsTakeTheGapBetweenLinesAndText) {
    for (const auto& [gapMM, word] :
         {std::pair{1.8, "\\trgaph102"}, std::pair{3.0, "\\trgaph170"}}) {
        SCOPED_TRACE(word);
        TRtfWriter writer = ReportWriter();
        // Set before the header, because the header call writes the gap into the row head. 1.8 mm
        // gives 102 twips and 3 mm gives 170.
        writer.SetSpLinToTextMM(gapMM);
        TableHeader().AddTo(writer);
        EXPECT_TRUE(writer.StrStream().contains(word));
    }
}

TEST(FisRtfTablesTest, HeaderTextsAndTheirSpacing) {
    TRtfWriter writer = ReportWriter();
    TableHeader header;
    header.nrCol = 2;
    // The two header lines complement each other: column 0 has only a top text and column 1 only a
    // middle one. An empty top text still takes its line, hence the \par before x, while an empty
    // middle text after N adds nothing.
    header.top = Texts({"N", ""});
    header.middle = Texts({"", "x"});
    header.AddTo(writer);
    // A middle line makes every header line a third of the spacing.
    EXPECT_TRUE(writer.StrStream().contains("\\sb13\\sa13 {\\f1\\cgrid0 N\\cell }"));
    EXPECT_TRUE(writer.StrStream().contains("\\sb13\\sa13 {\\f1\\cgrid0 \\par x\\cell }"));
}

TEST(FisRtfTablesTest, ColumnGroupMakesASecondHeaderRow) {
    TRtfWriter writer = ReportWriter();
    TableHeader header;
    header.aDesc = QStringLiteral("G");
    // Column numbers count from 0 and include both ends, so the group covers B and C.
    header.aFrom = 1;
    header.aTo = 2;
    header.bold = true;
    header.AddTo(writer);
    const QList<QByteArray> lines = RtfLines(writer.StrStream());
    // Font line, then the first header row (head, 2 cells, 2 texts, end), then the second (head, 3
    // cells, 3 texts, end): 1 + 6 + 8 = 15 lines. The data rows' definition follows them.
    ASSERT_GE(lines.size(), 15);
    // First row: column 0 starts a vertical merge, one cell spans the group.
    EXPECT_TRUE(lines[2].startsWith("\\clvmgf\\clvertalc\\clbrdrt\\brdrdb"));
    EXPECT_TRUE(
        lines[3].startsWith("\\clvertalc\\clbrdrt\\brdrdb\\brdrw20 \\clbrdrl\\brdrs\\brdrw15 "
                            "\\clbrdrb\\brdrs\\brdrw15 "));
    // The group's cell ends where column 2 does: 20 + 30 + 25 = 75 mm, or 4252 twips.
    EXPECT_TRUE(lines[3].endsWith("\\cellx4252"));
    EXPECT_TRUE(lines[4].endsWith("\\b {\\f1\\cgrid0 A\\cell }"));
    EXPECT_TRUE(lines[5].endsWith("\\b {\\f1\\cgrid0 G\\cell }"));
    // Bold is switched off again at the row end, so it does not run on into the next row.
    EXPECT_EQ(lines[6],
              "\\pard \\nowidctlpar\\widctlpar\\intbl\\adjustright\\b0 {\\f1\\cgrid0 \\row }");
    // Second row: column 0 continues the merge, the group's columns show
    // their texts, centred.
    EXPECT_EQ(lines[7], BorderedHead);
    // A merged cell must be repeated in each row it covers. It keeps the double top line, while B
    // and C lie under the group's cell and get a single one.
    EXPECT_TRUE(lines[8].startsWith("\\clvmrg\\clvertalc\\clbrdrt\\brdrdb\\brdrw20 "));
    EXPECT_TRUE(lines[9].startsWith("\\clvertalc\\clbrdrt\\brdrs\\brdrw15 "));
    EXPECT_TRUE(lines[10].startsWith("\\clvertalc\\clbrdrt\\brdrs\\brdrw15 "));
    // The text of column 0 stands in the first row; the continued cell is still written, but
    // empty.
    EXPECT_EQ(lines[11], "\\pard \\qc\\ri0\\nowidctlpar\\intbl\\adjustright\\sb40\\sa40\\b "
                         "{\\f1\\cgrid0 \\cell }");
    EXPECT_TRUE(lines[12].endsWith("{\\f1\\cgrid0 B\\par \\cell }"));
    EXPECT_TRUE(lines[13].endsWith("{\\f1\\cgrid0 C\\par \\cell }"));
    // The data rows' definition has no row end yet, so only the two header rows count.
    EXPECT_EQ(CountOf(writer.StrStream(), "\\row }"), 2);

    // A group without a description is no group: one header row.
    TRtfWriter plain = ReportWriter();
    // The column numbers stay at 1 and 2; the empty description alone makes the writer ignore
    // them.
    header.aDesc.clear();
    header.AddTo(plain);
    EXPECT_FALSE(plain.StrStream().contains("\\clvmgf"));
    EXPECT_EQ(CountOf(plain.StrStream(), "\\row }"), 1);
}

TEST(FisRtfTablesTest, LastRowGetsDoubleBottomLinesOnlyWithDoubleOuterLines) {
    for (const bool doubleLines : {true, false}) {
        SCOPED_TRACE(doubleLines);
        TRtfWriter writer = ReportWriter();
        TableHeader header;
        header.doubleLines = doubleLines;
        header.AddTo(writer);
        // The header call ends with the data rows' definition, so cutting here leaves only what
        // the rows and the close add.
        const qsizetype headerEnd = writer.StrStream().size();
        writer.AddRowTabel(false, 0, 0, {}, Texts({"1"}));
        writer.AddRowTabel(false, 0, 0, {}, Texts({"last"}));
        // Neither row was marked as the last, so the close itself puts a definition before the row
        // written last. That is why the text 1 comes before the definition and the text last after
        // it.
        writer.AddFinalTabel(true);
        const QByteArray rows = writer.StrStream().mid(headerEnd);
        const qsizetype definition = rows.indexOf(BorderedHead);
        ASSERT_EQ(definition >= 0, true);
        EXPECT_LT(rows.indexOf("{\\f1\\cgrid0 1\\cell }"), definition);
        EXPECT_GT(rows.indexOf("{\\f1\\cgrid0 last\\cell }"), definition);
        // The inserted definition is the only one in this part, so its three cells give three
        // bottom lines, double or single as the table asks.
        EXPECT_EQ(CountOf(rows, "\\clbrdrb\\brdrdb\\brdrw20 "), doubleLines ? 3 : 0);
        EXPECT_EQ(CountOf(rows, "\\clbrdrb\\brdrs\\brdrw15 "), doubleLines ? 0 : 3);
    }
}

TEST(FisRtfTablesTest, CloseRightAfterTheHeaderWritesOnlyTheFontLine) {
    TRtfWriter writer = ReportWriter();
    TableHeader().AddTo(writer);
    const QByteArray header = writer.StrStream();
    // Without a data row there is no row to put a definition before, even though one is asked for.
    // Only the font is reset.
    writer.AddFinalTabel(true);
    EXPECT_EQ(writer.StrStream(), header + "\\pard\\plain \\fs18 \r\n");
}

// A table closed without its final line leaves its last row's place behind;
// the next table must not put its row definition there.
TEST(FisRtfTablesTest, NextTableForgetsThePreviousLastRow) {
    TRtfWriter writer = ReportWriter();
    TableHeader().AddTo(writer);
    writer.AddRowTabel(false, 0, 0, {}, Texts({"1"}));
    writer.AddFinalTabel(false);
    TableHeader second;
    second.nrCol = 1;
    second.widths = {40};
    second.AddTo(writer);
    const QByteArray before = writer.StrStream();
    // The second table has no rows, so its close may add only the font line. A place left over
    // from the first table would change the text before it.
    writer.AddFinalTabel(true);
    EXPECT_EQ(writer.StrStream(), before + "\\pard\\plain \\fs18 \r\n");
}

TEST(FisRtfTablesTest, AlignmentsRepeatTheirLastElement) {
    TRtfWriter writer = ReportWriter();
    TableHeader().AddTo(writer);
    // Two alignments for three columns: a is left, b is centred, and c takes the centre from the
    // last entry.
    writer.AddRowTabel(false, 0, 0, {taLeftJustify, taCenter}, Texts({"a", "b", "c"}));
    // An empty list has no last entry to repeat, so no alignment word is written. The row still
    // has three cells, two of them empty.
    writer.AddRowTabel(false, 0, 0, {}, Texts({"d"}));
    const QByteArray rtf = writer.StrStream();
    EXPECT_TRUE(rtf.contains("\\pard \\ql\\ri0\\nowidctlpar\\intbl\\adjustright \\sb0\\sa0 "
                             "{\\f1\\cgrid0 a\\cell }"));
    EXPECT_TRUE(rtf.contains("\\pard \\qc\\ri0\\nowidctlpar\\intbl\\adjustright \\sb0\\sa0 "
                             "{\\f1\\cgrid0 c\\cell }"));
    // No alignment word, and empty cells past the end of the texts.
    EXPECT_TRUE(rtf.contains("\\pard \\ri0\\nowidctlpar\\intbl\\adjustright \\sb0\\sa0 "
                             "{\\f1\\cgrid0 d\\cell }"));
    EXPECT_EQ(CountOf(rtf, "\\pard \\ri0\\nowidctlpar\\intbl\\adjustright \\sb0\\sa0 "
                           "{\\f1\\cgrid0 \\cell }"),
              2);
}

// Arrays shorter than the columns they describe read as empty texts, no
// alignment, no width and unset flags (the plain design read past their end).
TEST(FisRtfTablesTest, ShortArraysAreReadAsEmpty) {
    TRtfWriter writer = ReportWriter();
    TableHeader header;
    header.widths = {20};
    header.top = Texts({"A"});
    header.aligns.clear();
    header.AddTo(writer);
    // Three header cells and three in the data rows' definition make 6. Columns 1 and 2 have no
    // width, so they end at the same 20 mm as column 0.
    EXPECT_EQ(CountOf(writer.StrStream(), "\\cellx1134"), 6);
    // Texts fill the cells column by column, two lines each: a and b, then c and an empty line,
    // then an empty cell. The cell has no alignment word, but each of its lines is right-aligned.
    writer.AddRowTabelMultiText(false, 0, 0, 2, {}, {taRightJustify}, Texts({"a", "b", "c"}));
    EXPECT_TRUE(writer.StrStream().contains(
        "\\pard \\ri0\\nowidctlpar\\intbl\\adjustright\\sb0\\sa0 {\\f1\\cgrid0 "
        "\\pard\\intbl\\nowidctlpar\\ri0\\qr a\\par \\pard\\intbl\\nowidctlpar\\ri0\\qr b\\cell "
        "}"));
    EXPECT_TRUE(writer.StrStream().contains(
        "\\pard\\intbl\\nowidctlpar\\ri0\\qr c\\par \\pard\\intbl\\nowidctlpar\\ri0\\qr \\cell }"));
    // The empty list says that no column starts a merge here, so the flagged columns 0 and 2
    // continue one and column 1 is an ordinary cell. That gives the two continued cells counted
    // below.
    writer.AddMergedVertRowsTabel(false, {}, taCenter, 0, 0, 0, 0, 3, true, false, {10},
                                  {true, false, true}, {}, TVerticalAlignment::taAlignTop, {});
    EXPECT_EQ(CountOf(writer.StrStream(), "\\clvmrg\\clvertalt"), 2);
    EXPECT_TRUE(RtfBracesBalanced(writer.StrStream()));
}

TEST(FisRtfTablesTest, VerticallyMergedRows) {
    TRtfWriter writer = ReportWriter();
    // Needs no table header, since the call brings its own columns. Both columns are flagged as
    // merged; the first list makes column 0 start its merge and column 1 continue one.
    writer.AddMergedVertRowsTabel(false, {true, false}, taLeftJustify, 10, 0, 0, 10, 2, false,
                                  false, {20, 30}, {true, true}, {taCenter},
                                  TVerticalAlignment::taVerticalCenter, Texts({"x", "y"}));
    QList<QByteArray> lines = RtfLines(writer.StrStream());
    ASSERT_EQ(lines.size(), 6);
    // The height of 10 mm and the left position of 10 mm both become 567, the one in \trrh, the
    // other in \trleft.
    EXPECT_EQ(lines[0], "\\trowd \\trql\\trgaph102\\trrh567\\trleft567\\trkeep ");
    EXPECT_EQ(lines[1], "\\clvmgf\\clvertalc\\cltxlrtb \\cellx1701");
    EXPECT_EQ(lines[2], "\\clvmrg\\clvertalc\\cltxlrtb \\cellx3402");
    EXPECT_EQ(lines[3], "\\pard \\qc\\ri0\\nowidctlpar\\intbl\\adjustright \\sb0\\sa0 "
                        "{\\f1\\cgrid0 x\\cell }");

    // The last row has no height of its own.
    writer.AddMergedVertRowsTabel(true, {}, taLeftJustify, 10, 0, 0, 10, 2, false, false, {20, 30},
                                  {}, {}, TVerticalAlignment::taVerticalCenter, {});
    // The count is over both calls, so the single height word is that of the first row.
    EXPECT_EQ(CountOf(writer.StrStream(), "\\trrh"), 1);
}

TEST(FisRtfTablesTest, TwoCellRowsAndTheAreaRow) {
    TRtfWriter writer = ReportWriter();
    TableHeader().AddTo(writer);
    const qsizetype start = writer.StrStream().size();
    // Two cells that look like one: the line between them is left out on both sides (\clbrdrr and
    // \clbrdrl without a style), and the outer edges stay double. The first text is centred and
    // the second is right-aligned.
    writer.AddRowTabelSupPerim(taCenter, 0, 0, 0, 20, 30, true, true,
                               TVerticalAlignment::taAlignTop, QStringLiteral("S"),
                               QStringLiteral("P"));
    QList<QByteArray> lines = RtfLines(writer.StrStream().mid(start));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1], "\\clvertalt\\clbrdrt\\brdrs\\brdrw15 \\clbrdrl\\brdrdb\\brdrw20 "
                        "\\clbrdrb\\brdrdb\\brdrw20 \\clbrdrr \\cltxlrtb \\cellx1134");
    EXPECT_EQ(lines[2], "\\clvertalt\\clbrdrt\\brdrs\\brdrw15 \\clbrdrl \\clbrdrb\\brdrdb\\brdrw20 "
                        "\\clbrdrr\\brdrdb\\brdrw20 \\cltxlrtb \\cellx2835");
    EXPECT_EQ(lines[3], "\\pard \\qc\\ri0\\nowidctlpar\\intbl\\adjustright\\sb0\\sa0 "
                        "{\\f1\\cgrid0 S\\cell }");
    EXPECT_TRUE(lines[4].startsWith("\\pard \\qr\\ri0"));

    const qsizetype twoCols = writer.StrStream().size();
    // The same pair with single outer lines, an alignment for each text and, by the last argument,
    // bold letters.
    writer.AddRowTabelTwoCols(taCenter, 0, 0, 0, 20, 30, true, false, taLeftJustify, taCenter,
                              TVerticalAlignment::taAlignTop, QStringLiteral("L"),
                              QStringLiteral("R"), true);
    lines = RtfLines(writer.StrStream().mid(twoCols));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[1].endsWith("\\clbrdrr\\brdrs\\brdrw15 \\cltxlrtb \\cellx1134"));
    EXPECT_TRUE(lines[2].contains("\\clbrdrl \\clbrdrb\\brdrs\\brdrw15 "));
    EXPECT_EQ(lines[3], "\\pard \\ql\\ri0\\nowidctlpar\\intbl\\adjustright\\sb0\\sa0 "
                        "{\\f1\\b\\cgrid0 L\\cell }");

    const qsizetype area = writer.StrStream().size();
    // One cell across the given width: 10 + 50 = 60 mm is 3402. Without borders the cell has no
    // border words at all, so four lines remain: head, cell, text and end.
    writer.AddRowTabelSup(taLeftJustify, 10, 0, 0, 50, false, false,
                          TVerticalAlignment::taAlignBottom, QStringLiteral("Area"));
    lines = RtfLines(writer.StrStream().mid(area));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "\\clvertalb\\cltxlrtb \\cellx3402");
    EXPECT_EQ(lines[2], "\\pard \\ql\\ri0\\nowidctlpar\\intbl\\adjustright\\sb0\\sa0 "
                        "{\\f1\\cgrid0 Area\\cell }");
}

TEST(FisRtfTablesTest, RowOfItsOwnColumns) {
    TRtfWriter writer = ReportWriter();
    TableHeader().AddTo(writer);
    for (const int cells : {2, 3}) {
        SCOPED_TRACE(cells);
        const qsizetype start = writer.StrStream().size();
        // Parentheses are needed: they make as many 10 mm columns as cells says, where braces
        // would list two widths. With 2 cells the third text is not used.
        writer.AddRowTabelMultiCols(taCenter, 0, 0, 0, TExtendedArray(cells, 10), true, true,
                                    {taCenter}, TVerticalAlignment::taAlignTop,
                                    Texts({"a", "b", "c"}), false);
        const QByteArray row = writer.StrStream().mid(start);
        // The outer right line only where the table's last column ends.
        EXPECT_EQ(CountOf(row, "\\clbrdrr\\brdrdb\\brdrw20 "), cells == 3 ? 1 : 0);
        EXPECT_EQ(CountOf(row, "\\clbrdrl\\brdrdb\\brdrw20 "), 1);
        EXPECT_EQ(CountOf(row, "\\cell }"), cells);
    }
}

TEST(FisRtfTablesTest, FirstRowOfTextsAndTheShortForms) {
    TRtfWriter writer = ReportWriter();
    // Unlike the table header above, this first row has a single bottom line and no vertical
    // alignment word in its cells. It also ends with the definition for the rows that follow,
    // hence 10 lines with the second head at index 7.
    writer.AddCapTabelRow0(taCenter, 0, 0, 0, 2, true, true, {20, 30}, {taCenter},
                           TVerticalAlignment::taAlignTop, Texts({"N", "E"}));
    const QList<QByteArray> lines = RtfLines(writer.StrStream());
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[2],
              "\\clbrdrt\\brdrdb\\brdrw20 \\clbrdrl\\brdrdb\\brdrw20 "
              "\\clbrdrb\\brdrs\\brdrw15 \\clbrdrr\\brdrs\\brdrw15 \\cltxlrtb \\cellx1134");
    EXPECT_EQ(lines[4], "\\pard \\qc\\ri0\\nowidctlpar\\intbl\\adjustright \\sb0\\sa0 "
                        "{\\f1\\cgrid0 N\\cell }");
    EXPECT_EQ(lines[7], BorderedHead);

    // The office export settings' defaults: centred, borders, double lines.
    TRtfWriter office = ReportWriter();
    // The short forms leave out alignment, left position, borders and double lines. One 40 mm
    // column ends at 2268, and being the last one it has the double right line.
    office.AddCapTabelRow0(0, 0, 1, {40}, {}, TVerticalAlignment::taAlignTop, Texts({"x"}));
    office.AddRowTabelSup(0, 0, 40, TVerticalAlignment::taAlignTop, QStringLiteral("Area"));
    EXPECT_TRUE(office.StrStream().contains("\\trowd \\trqc"));
    EXPECT_TRUE(office.StrStream().contains("\\clbrdrr\\brdrdb\\brdrw20 \\cltxlrtb \\cellx2268"));
}
