/*
 * Pins the filling of "..." placeholders in messages, the splitting and joining of delimited
 * lines, and the resizing of a grid of texts. The placeholder and quoting checks are independent
 * calls. The grid test is one sequence instead: each step starts from the rows and cells the
 * previous one left, so its order matters.
 */
#include "FctStrDelimited.h"
#include "FctStrGrid.h"
#include "FctStrMessages.h"

#include <gtest/gtest.h>

TEST(FctStrTextsPlaceholders, FillInOrder) {
    EXPECT_EQ(FillPlaceholder("File „...” of ...", "a.txt"), QStringLiteral("File „a.txt” of ..."));
    EXPECT_EQ(FillPlaceholder("no value", "x"), QStringLiteral("no value"));
    // An empty value leaves the placeholder in place.
    EXPECT_EQ(FillPlaceholderIf("P ...", ""), QStringLiteral("P ..."));
    EXPECT_EQ(FillPlaceholderIf("P ...", "x"), QStringLiteral("P x"));
    EXPECT_EQ(FillAllPlaceholders("... and ...", "x"), QStringLiteral("x and x"));

    // With false an empty value skips its placeholder, which stays visible, and "z" still lands in
    // the third. With true the empty text is filled in.
    EXPECT_EQ(FillPlaceholders("P ... Q ... R ...", {"x", "", "z"}, false),
              QStringLiteral("P x Q ... R z"));
    EXPECT_EQ(FillPlaceholders("P ... Q ... R ...", {"x", "", "z"}, true),
              QStringLiteral("P x Q  R z"));
    // Surplus values are ignored, and surplus placeholders stay.
    EXPECT_EQ(FillPlaceholders("P ...", {"x", "y"}, false), QStringLiteral("P x"));
    EXPECT_EQ(FillPlaceholders("P ... Q ...", {"x"}, false), QStringLiteral("P x Q ..."));
    // A value holding "..." receives the next value.
    EXPECT_EQ(FillPlaceholders("P ... Q ...", {"a...", "b"}, false), QStringLiteral("P ab Q ..."));
    // After a skip, every "~~~" becomes "..." again, the template's own too.
    EXPECT_EQ(FillPlaceholders("~~~ ... ...", {"", "y"}, false), QStringLiteral("... ... y"));
    EXPECT_EQ(EscapeAmpersand("Save & close"), QStringLiteral("Save && close"));
}

TEST(FctStrTextsDelimitedLines, DetectListSeparator) {
    QChar sep;
    EXPECT_TRUE(DetectListSeparator("a\tb;c", u'\t', sep));
    EXPECT_EQ(sep, QChar(u'\t'));
    // The suggested tab does not occur, so the semicolon is taken, although the comma comes first
    // in the text.
    EXPECT_TRUE(DetectListSeparator("a,b;c", u'\t', sep));
    EXPECT_EQ(sep, QChar(u';'));
    EXPECT_TRUE(DetectListSeparator("a,b", u'\t', sep));
    EXPECT_EQ(sep, QChar(u','));
    // On failure the output still receives the suggested separator.
    EXPECT_FALSE(DetectListSeparator("a b", u'\t', sep));
    EXPECT_EQ(sep, QChar(u'\t'));
}

TEST(FctStrTextsDelimitedLines, SplitDelimitedLine) {
    const struct {
        QString line;
        QStringList items;
    } cases[] = {
        {"a;\"b;c\";d", {"a", "b;c", "d"}},
        {"a;;b", {"a", "", "b"}},
        {"a;", {"a"}},
        {";", {""}},
        {"\"\";x", {"", "x"}},
        {"\"a;b\";\"c;d\"", {"a;b", "c;d"}},
        {"x\"a;b\"y;z", {"x\"a;b\"y", "z"}}, // quotes inside a field are kept
        {"\"open;end", {"\"open", "end"}},   // an unclosed quote protects nothing
        // A literal U+222B comes back as itself.
        {QStringLiteral(u"∫x;\"a∫;b\";c"), {QStringLiteral(u"∫x"), QStringLiteral(u"a∫;b"), "c"}},
    };
    for (const auto& c : cases) {
        // The old entry shows that a split replaces the list instead of adding to it.
        TStringsArray items{"stale"};
        // A separator at the end opens no further field: "a;" has one item, and ";" has one empty
        // item.
        EXPECT_EQ(SplitDelimitedLine(c.line, u';', items), c.items.size()) << c.line.toStdString();
        EXPECT_EQ(items, c.items) << c.line.toStdString();
    }
    // An empty line returns 0 without touching the list.
    TStringsArray kept{"kept"};
    EXPECT_EQ(SplitDelimitedLine("", u';', kept), 0);
    EXPECT_EQ(kept, QStringList{"kept"});
}

TEST(FctStrTextsDelimitedLines, QuotingAndJoining) {
    EXPECT_EQ(QuoteText("a b"), QStringLiteral("\"a b\""));
    EXPECT_EQ(UnquoteText("\"a b\""), QStringLiteral("a b"));
    EXPECT_EQ(UnquoteText("\"a b"), QStringLiteral("\"a b"));
    // A single quote character cannot be both opening and closing quote, so it stays.
    EXPECT_EQ(UnquoteText("\""), QStringLiteral("\""));
    EXPECT_EQ(UnquoteText("\"\""), QString());
    // With false the separator also follows the last text.
    EXPECT_EQ(JoinTexts(u';', {"a", "b"}, false), QStringLiteral("a;b;"));
    EXPECT_EQ(JoinTexts(u';', {"a", "b"}, true), QStringLiteral("a;b"));
    EXPECT_EQ(JoinTexts(u';', {}, true), QString());
}

TEST(FctStrTextsStringsGrid, RowsColumnsAndFill) {
    TStringsGrid grid;
    // Columns exist only as cells of rows. With no rows there is nothing to widen and the 3 is not
    // remembered, so the rows added below start empty.
    SetGridColCount(grid, 3);
    EXPECT_EQ(GetGridRowCount(grid), 0);
    FillGrid(grid, "x");
    EXPECT_TRUE(grid.isEmpty());

    SetGridRowCount(grid, 2);
    FillGrid(grid, "x"); // the first row has no cells yet
    EXPECT_EQ(grid, TStringsGrid({{}, {}}));

    SetGridColCount(grid, 2);
    FillGrid(grid, "x");
    EXPECT_EQ(grid, TStringsGrid({{"x", "x"}, {"x", "x"}}));

    SetGridRowCount(grid, 3);
    EXPECT_EQ(GetGridRowCount(grid), 3);
    // A new row gets no cells, even though the others have two.
    EXPECT_TRUE(grid[2].isEmpty());
    SetGridColCount(grid, 1);
    // Setting the column count evens out the rows: the long ones are cut, and the empty one grows
    // by an empty cell.
    EXPECT_EQ(grid, TStringsGrid({{"x"}, {"x"}, {""}}));
    // A negative count acts as 0; the rows remain, without cells.
    SetGridColCount(grid, -1);
    EXPECT_EQ(grid, TStringsGrid({{}, {}, {}}));
    SetGridRowCount(grid, -1);
    EXPECT_EQ(GetGridRowCount(grid), 0);
}
