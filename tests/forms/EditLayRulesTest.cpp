#include <core/EditLayRules.h>

#include <gtest/gtest.h>

namespace {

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayCellText(c.column, c.text), c.expected);
    }
    EXPECT_EQ(NormalizeLayRow({"x", "y", "Roads", "no colour", "n", "y"}),
              (TLayRow{"OTHER", "Yes", "Roads", "white", "N", "Y"}));
    const QList<TLayRow> rows{{"", "", "Roads", "", "", ""}, {"", "", "kerbs", "", "", ""}};
    EXPECT_TRUE(LayNameTaken(rows, 1, " ROADS "));
    EXPECT_FALSE(LayNameTaken(rows, 0, "roads"));
}

TEST(EditLayRulesTest, RowsGiveTheTableAndColourThePointLayers) {
    TLayTable table = PointLayersOnly();
    const QString pointName = table.Lst[2].Nume;
    const QList<TLayRow> rows{
        {"LONG_PLAN", "Yes", "Profiles", "green", "Y", "N"},
        {"", "No", pointName.toLower(), "blue", "N", "Y"},
        {"", "", "", "red", "Y", "Y"},
        {"", "", "Odd", "no colour", "Y", "Y"},
    };
    const TLayTable saved = GridToLayTable(table, rows);
    ASSERT_EQ(saved.Lst.size(), PointLayerCount + 3);
    EXPECT_EQ(saved.Lst[PointLayerCount], (LayRec{"LONG_PLAN", true, "Profiles", 3, true, false}));
    EXPECT_EQ(saved.Lst[2].LCul, 5) << "the point layer takes the row's colour";
    EXPECT_FALSE(saved.Lst[2].OnOff) << "and its on state";
    EXPECT_EQ(saved.Lst[2].PrnOnOff, table.Lst[2].PrnOnOff) << "plot stays";
    EXPECT_EQ(saved.Lst[PointLayerCount + 2].LCul, LayDefaultColor)
        << "a colour not in the list is white, as the row shows it";
    EXPECT_EQ(LayColorTexts().size(), 255);
    EXPECT_EQ(LayCategoryItems({"A", "", "B"}), (QStringList{"A", "B", "OTHER"}));
}

// A colour cell's text starts right of its square, for small and large fonts
// at any density.
TEST(EditLayRulesTest, ColourTextsStartRightOfTheirSquares) {
    for (const int ppi : {96, 120, 144, 192})
        for (const int ascent : {9, 12, 17, 24, 36}) {
            const QRect square = LayColorSquare(QRect(0, 0, 80, 30), ascent, ppi);
            EXPECT_GT(LayColorTextOffset(ascent, ppi), square.right() + 1)
                << ascent << " at " << ppi;
        }
    EXPECT_EQ(LayColorTextOffset(12, 96), 2 + 14 + 4);
}

// The colour list shows each text in its colour; "white" is white there,
// though the drawing palette keeps index 7 black.
TEST(EditLayRulesTest, ColourTextsGiveTheColoursTheListShows) {
    EXPECT_EQ(LayColorOfText("white"), 0xFFFFFF);
    EXPECT_EQ(LayColorOfText(" red "), 0x0000FF);
    EXPECT_EQ(LayColorOfText("250"), 0x333333);
    EXPECT_EQ(LayColorOfText("rosu"), -1);
}

// A name the CAD host cannot take is saved changed, and the note names the
// typed name, the saved one and the characters replaced.
TEST(EditLayRulesTest, ChangedLayerNamesAreNamedInTheNote) {
    const QString note = QStringLiteral("\"...\" saved as \"...\", replaced: ...");
    const QString changed = LayNameChangedNote(note, " BAD<NAME>*<");
    EXPECT_EQ(changed, QStringLiteral("\"BAD<NAME>*<\" saved as \"%1\", replaced: <>*")
                           .arg(NormalizeLayerName("BAD<NAME>*<")));
    EXPECT_NE(NormalizeLayerName("BAD<NAME>*<"), "BAD<NAME>*<");
    EXPECT_EQ(LayNameChangedNote(note, " Roads 2 "), QString()) << "kept as typed";
    EXPECT_EQ(LayNameChangedNote(note, ""), QString());
}
