/*
 * Checks the rules that turn a layer table into text rows for a grid and back, and the rules for
 * what is typed or pasted into the cells. A table made from empty bytes goes through
 * LayTableToRows and GridToLayTable, and its entries are compared with the expected ones. Cell
 * texts, taken names, colours and name notes are first tested on their own. The last test runs
 * several of these rules together through LayCellsEdited, with a callback that plays the user's
 * Yes or No.
 */
#include <core/EditLayRules.h>

#include <FisLay.h>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// Empty bytes still give a table of PointLayerCount entries, so in a saved table the layers that
// come from named rows start at index PointLayerCount.
TLayTable PointLayersOnly() {
    TLayTable table;
    table.LoadLayBytes(QByteArray());
    return table;
}

} // namespace

TEST(EditLayRulesTest, OnlyPointLayersGiveOneEmptyRow) {
    const TLayTable table = PointLayersOnly();
    ASSERT_EQ(table.Lst.size(), PointLayerCount);
    const QList<TLayRow> rows = LayTableToRows(table);
    ASSERT_EQ(rows.size(), 1);
    // The point layers get no rows of their own. This row is a blank one to type in: it has no
    // name, but already shows white and Y for both flags.
    EXPECT_EQ(rows[0], (TLayRow{"", "", "", "white", "Y", "Y"}));
    const TLayTable saved = GridToLayTable(table, rows);
    EXPECT_EQ(saved.Lst, table.Lst) << "a row without a name is not saved";
}

TEST(EditLayRulesTest, CellRules) {
    struct Case {
        const char* name;
        int column;
        QString text, expected;
    } cases[] = {
        {"yes", lcUsed, "yes", "Yes"},
        {"y", lcUsed, "y", "Yes"},
        {"Yellow", lcUsed, "Yellow", "Yes"},
        {"no", lcUsed, "maybe", "No"},
        {"on n", lcOn, "n", "N"},
        {"on y", lcOn, " y ", "Y"},
        {"plot", lcPlot, "x", "N"},
        {"category", lcCategory, "long_plan", "LONG_PLAN"},
        {"unknown category", lcCategory, "roads", "OTHER"},
    };
    // "Yellow" counts as Yes, so the used cell need not hold an exact word; "maybe" falls back to
    // No. On and plot cells fall back to N, and categories are put in upper case before an unknown
    // one becomes OTHER.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayCellText(c.column, c.text), c.expected);
    }
    EXPECT_EQ(NormalizeLayRow({"x", "y", "Roads", "no colour", "n", "y"}),
              (TLayRow{"OTHER", "Yes", "Roads", "white", "N", "Y"}));
    const QList<TLayRow> rows{{"", "", "Roads", "", "", ""}, {"", "", "kerbs", "", "", ""}};
    // Names are compared without outer spaces and without regard to case. The row asked for is
    // left out of the search: row 1 finds "Roads" in row 0, but row 0 does not clash with itself.
    EXPECT_TRUE(LayNameTaken(rows, 1, " ROADS "));
    EXPECT_FALSE(LayNameTaken(rows, 0, "roads"));
}

TEST(EditLayRulesTest, RowsGiveTheTableAndColourThePointLayers) {
    TLayTable table = PointLayersOnly();
    const QString pointName = table.Lst[2].Nume;
    // Three of the four rows have a name, so the save adds three entries and "Odd" lands at
    // PointLayerCount + 2. The second row repeats a point layer's name in lower case, which shows
    // that the match ignores case.
    const QList<TLayRow> rows{
        {"LONG_PLAN", "Yes", "Profiles", "green", "Y", "N"},
        {"", "No", pointName.toLower(), "blue", "N", "Y"},
        {"", "", "", "red", "Y", "Y"},
        {"", "", "Odd", "no colour", "Y", "Y"},
    };
    const TLayTable saved = GridToLayTable(table, rows);
    ASSERT_EQ(saved.Lst.size(), PointLayerCount + 3);
    // The texts become values here: "green" is colour 3, "Yes" is true, and "Y" and "N" are the on
    // and plot flags.
    EXPECT_EQ(saved.Lst[PointLayerCount], (LayRec{"LONG_PLAN", true, "Profiles", 3, true, false}));
    EXPECT_EQ(saved.Lst[2].LCul, 5) << "the point layer takes the row's colour";
    EXPECT_FALSE(saved.Lst[2].OnOff) << "and its on state";
    EXPECT_EQ(saved.Lst[2].PrnOnOff, table.Lst[2].PrnOnOff) << "plot stays";
    EXPECT_EQ(saved.Lst[PointLayerCount + 2].LCul, LayDefaultColor)
        << "a colour not in the list is white, as the row shows it";
    EXPECT_EQ(LayColorTexts().size(), 255);
    // Empty categories are dropped and OTHER is added at the end, so the fallback of the category
    // rule can be chosen from the list.
    EXPECT_EQ(LayCategoryItems({"A", "", "B"}), (QStringList{"A", "B", "OTHER"}));
}

// A colour cell's text starts right of its square, for small and large fonts
// at any density.
TEST(EditLayRulesTest, ColourTextsStartRightOfTheirSquares) {
    for (const int ppi : {96, 120, 144, 192})
        for (const int ascent : {9, 12, 17, 24, 36}) {
            const QRect square = LayColorSquare(QRect(0, 0, 80, 30), ascent, ppi);
            // QRect::right() is the last column inside the square, so right() + 1 is the first one
            // past it. The text must start beyond that, which leaves a gap of at least one pixel.
            EXPECT_GT(LayColorTextOffset(ascent, ppi), square.right() + 1)
                << ascent << " at " << ppi;
        }
    EXPECT_EQ(LayColorTextOffset(12, 96), 2 + 14 + 4);
}

// The colour list shows each text in its colour; "white" is white there,
// though the drawing palette keeps index 7 black.
TEST(EditLayRulesTest, ColourTextsGiveTheColoursTheListShows) {
    EXPECT_EQ(LayColorOfText("white"), 0xFFFFFF);
    // Red sits in the low byte and blue in the high one, the reverse of the usual RRGGBB order. A
    // text that is no colour gives -1, which no real colour can equal.
    EXPECT_EQ(LayColorOfText(" red "), 0x0000FF);
    EXPECT_EQ(LayColorOfText("250"), 0x333333);
    EXPECT_EQ(LayColorOfText("rosu"), -1);
}

// A name the CAD host cannot take is saved changed, and the note names the
// typed name, the saved one and the characters replaced.
TEST(EditLayRulesTest, ChangedLayerNamesAreNamedInTheNote) {
    // The three "..." are filled in order: the typed name without outer spaces, the saved name,
    // then the replaced characters. "<" occurs twice in the name but is listed once.
    const QString note = QStringLiteral("\"...\" saved as \"...\", replaced: ...");
    const QString changed = LayNameChangedNote(note, " BAD<NAME>*<");
    EXPECT_EQ(changed, QStringLiteral("\"BAD<NAME>*<\" saved as \"%1\", replaced: <>*")
                           .arg(NormalizeLayerName("BAD<NAME>*<")));
    // Makes sure the name really is changed; otherwise the expected text above would describe a
    // replacement that never happened.
    EXPECT_NE(NormalizeLayerName("BAD<NAME>*<"), "BAD<NAME>*<");
    EXPECT_EQ(LayNameChangedNote(note, " Roads 2 "), QString()) << "kept as typed";
    EXPECT_EQ(LayNameChangedNote(note, ""), QString());
}

// The cells of a paste, or one typed cell, follow the rules of typed cells,
// also where they keep their text; a named layer emptied is asked about, and
// No keeps its row.
TEST(EditLayRulesTest, EditedCellsFollowTheRulesOfTypedCells) {
    // The third row has no name and an invalid used cell. The cases below use it to show when such
    // a row is left alone and when it is made valid.
    const QList<TLayRow> before{
        {"LONG_PLAN", "Yes", "Profiles", "green", "Y", "N"},
        {"OTHER", "No", "Kerbs", "red", "N", "Y"},
        {"", "maybe", "", "", "", ""},
    };
    using Cells = QList<std::tuple<int, int, QString>>;
    // Builds a grid from the rows above with some cells replaced. A row index past the end first
    // appends empty rows, so cells for rows 3 and 4 stand for rows added by a paste.
    const auto changed = [&before](const Cells& cells) {
        QList<TLayRow> rows = before;
        for (const auto& [row, col, text] : cells) {
            while (rows.size() <= row)
                rows.append(TLayRow());
            rows[row][std::size_t(col)] = text;
        }
        return rows;
    };
    // A row of empty or invalid cells once its name is set.
    const auto namedRow = [](int row, const QString& name) {
        // An empty flag becomes N here, unlike the Y of the blank row that LayTableToRows gives.
        return Cells{{row, lcCategory, "OTHER"}, {row, lcUsed, "No"}, {row, lcName, name},
                     {row, lcColor, "white"},    {row, lcOn, "N"},    {row, lcPlot, "N"}};
    };
    // Cells of one column, rows first ... last.
    const auto column = [](int col, int first, int last) {
        // Columns are x and rows are y. A QRect made from two points includes both corners, so the
        // last row belongs to the edit.
        return QRect(QPoint(col, first), QPoint(col, last));
    };
    struct Case {
        const char* name;
        QList<TLayRow> after;
        QRect edited;
        bool answer;
        QList<TLayRow> rows;
        bool taken;
        QStringList asked;
        int notes;
    } cases[] = {
        {"a name another row has, in another case",
         changed({{1, lcName, "PROFILES"}}),
         column(lcName, 1, 1),
         true,
         changed({{1, lcName, "PROFILES"}}),
         true,
         {},
         0},
        {"a named layer emptied, No",
         changed({{0, lcName, ""}, {0, lcOn, ""}}),
         QRect(QPoint(lcName, 0), QPoint(lcOn, 0)),
         false,
         before,
         false,
         {"Profiles"},
         0},
        {"a named layer emptied, Yes",
         changed({{0, lcName, " "}, {0, lcOn, "n"}}),
         QRect(QPoint(lcName, 0), QPoint(lcOn, 0)),
         true,
         changed({{0, lcName, ""}, {0, lcOn, "N"}}),
         false,
         {"Profiles"},
         0},
        {"on takes its rule; a colour and the cells outside stay",
         changed({{0, lcOn, "n"}, {1, lcColor, "no colour"}}),
         QRect(QPoint(lcColor, 0), QPoint(lcOn, 1)),
         true,
         changed({{0, lcOn, "N"}, {1, lcColor, "no colour"}}),
         false,
         {},
         0},
        {"an invalid cell edited unchanged takes its rule",
         before,
         column(lcUsed, 2, 2),
         true,
         changed({{2, lcUsed, "No"}}),
         false,
         {},
         0},
        {"a name set makes its row valid",
         changed({{2, lcName, " Roads "}}),
         column(lcName, 2, 2),
         true,
         changed(namedRow(2, "Roads")),
         false,
         {},
         0},
        {"a name the host cannot take is noted",
         changed({{1, lcName, "Kerbs*new"}}),
         column(lcName, 1, 1),
         true,
         changed({{1, lcName, NormalizeLayerName("Kerbs*new")}}),
         false,
         {},
         1},
        {"two added rows of one name",
         changed({{3, lcName, "Roads"}, {4, lcName, "ROADS"}}),
         column(lcName, 3, 4),
         true,
         changed(namedRow(3, "Roads") + namedRow(4, "ROADS")),
         true,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList asked;
        const TLayCellEdit edit =
            LayCellsEdited(before, c.after, c.edited, QStringLiteral("... saved as ... (...)"),
                           [&asked, &c](const QString& name) {
                               // Records the names asked about, so that a question in a case that
                               // expects none also fails the test.
                               asked << name;
                               return c.answer;
                           });
        // After a No the whole row comes back, including its emptied on cell. A colour that is not
        // in the list stays as typed, even inside the edited cells.
        EXPECT_EQ(edit.rows, c.rows);
        // A taken name is reported but not undone: the expected rows still hold "PROFILES" beside
        // "Profiles".
        EXPECT_EQ(edit.nameTaken, c.taken);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(edit.notes.size(), c.notes);
    }
}
