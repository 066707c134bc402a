#include "GridColumns.h"
#include "CellEditor.h"
#include "GridTestSupport.h"
#include "XStringGridCore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An image list that only knows how many images it has; the column's search for the next image
// text needs no pictures.
class TImages : public TGridImageList {
public:
    explicit TImages(int Count) : FCount(Count) {}
    int Count() const override { return FCount; }

private:
    int FCount;
};

class TComboEditor : public TCellEditor {
public:
    TComboEditor(const QString& Name, const QStringList& Items)
        : TCellEditor(Name), FItems(Items) {}
    const QStringList* DropDownItems() const override { return &FItems; }

private:
    QStringList FItems;
};

} // namespace

TEST(GridColumns, CaptionLineBreaks) {
    struct Case {
        QString Written;
        QString Stored;
    };
    // The written captions hold a backslash and an "n" as two characters. Each pair is stored as a
    // real line break, and a space in front of it is dropped, so "Cota \nteren" and "Cota\nteren"
    // are stored alike.
    const std::vector<Case> Cases = {
        {"Cota \\nteren", "Cota\r\nteren"},
        {"Cota\\nteren", "Cota\r\nteren"},
        {"a \\n\\nb", "a\r\n\r\nb"},
        {"plain", "plain"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Written.toStdString());
        TXStringGridCore Grid;
        Grid.Columns().Items(1).SetCaption(C.Written);
        EXPECT_EQ(Grid.Cells(1, 0), C.Stored);
        EXPECT_EQ(Grid.Columns().Items(1).Caption(), C.Stored);
    }
    TXStringGridCore Grid;
    // The language interface reaches the same header cell as SetCaption.
    TLangTarget& Target = Grid.Columns().Items(2);
    Target.SetLangCaption(QStringLiteral("Est"));
    EXPECT_EQ(Grid.Cells(2, 0), QStringLiteral("Est"));
}

TEST(GridColumns, NumberingColumnStaysLocked) {
    TXStringGridCore Grid;
    Grid.SetNumberingForCol(0);
    // The call is accepted but has no effect on the numbering column. Column 1 below shows that
    // others can be unlocked.
    Grid.Columns().Items(0).SetLockedForChanges(false);
    EXPECT_TRUE(Grid.Columns().Items(0).LockedForChanges());
    Grid.Columns().Items(1).SetLockedForChanges(true);
    Grid.Columns().Items(1).SetLockedForChanges(false);
    EXPECT_FALSE(Grid.Columns().Items(1).LockedForChanges());
}

TEST(GridColumns, MarginsAreStoredAtTheGridDensity) {
    TXStringGridCore Grid(QString(), 144);
    TXStringColumnItem& Item = Grid.Columns().Items(1);
    // 144 PPI is one and a half times 96, so 18 is stored as 27 device pixels, and reading divides
    // by the same factor.
    Item.SetSpaceLeft(18);
    Item.SetHeaderSpaceRight(18);
    EXPECT_EQ(Item.SpaceLeft(), 18);
    EXPECT_EQ(Item.HeaderSpaceRight(), 18);
    // The new density does not convert the stored margins. At 96 PPI the factor is 1, so the
    // stored 27 is what is read.
    Grid.SetPPI(96);
    EXPECT_EQ(Item.SpaceLeft(), 27) << "stored in device pixels";
    EXPECT_EQ(Item.HeaderSpaceRight(), 27);
}

TEST(GridColumns, NextImageStringAndNextValue) {
    TXStringGridCore Grid;
    TXStringColumnItem& Item = Grid.Columns().Items(1);
    // Each text belongs to the image at the same position; the empty one at position 1 has none to
    // offer and is skipped.
    Item.SetImagesStrings({"a", "", "c"});
    EXPECT_EQ(Item.GetNextImageString("a"), "a") << "no images";
    TImages Images(3);
    Item.SetImages(&Images);
    struct Case {
        QString From;
        QString Next;
    };
    // The search goes forward and wraps around: "a" skips the empty text to "c", and "c" returns
    // to "a". An empty cell starts at the first text, even though the list holds an empty one, and
    // an unknown text stays as it is.
    for (const Case& C : {Case{"a", "c"}, Case{"c", "a"}, Case{"", "a"}, Case{"zz", "zz"}}) {
        SCOPED_TRACE(C.From.toStdString());
        EXPECT_EQ(Item.GetNextImageString(C.From), C.Next);
        EXPECT_EQ(Item.GetNextValue(C.From), C.Next);
    }
    // With nothing but empty texts there is no next one; the search must still end and give back
    // what it got.
    Item.SetImagesStrings({"", ""});
    EXPECT_EQ(Item.GetNextImageString("q"), "q");
    EXPECT_EQ(Item.GetNextImageString(""), "");

    TComboEditor YesNo(QStringLiteral("YesNo"), {"No", "Yes"});
    TComboEditor Three(QStringLiteral("Three"), {"a", "b", "c"});
    TXStringColumnItem& Combo = Grid.Columns().Items(2);
    Combo.SetEditor(&YesNo);
    // A list of two items works as a switch, and a text outside it goes to the first item. With
    // three items or no editor there is no next value, and the result is empty.
    for (const Case& C : {Case{"No", "Yes"}, Case{"Yes", "No"}, Case{"maybe", "No"}}) {
        SCOPED_TRACE(C.From.toStdString());
        EXPECT_EQ(Combo.GetNextValue(C.From), C.Next);
    }
    Combo.SetEditor(&Three);
    EXPECT_EQ(Combo.GetNextValue("a"), QString());
    EXPECT_EQ(Grid.Columns().Items(3).GetNextValue("a"), QString()) << "no editor";
}

TEST(GridColumns, EditorBinding) {
    TXStringGridCore Grid(QStringLiteral("GridPct"));
    TXStringGridCore Other(QStringLiteral("GridOther"));
    TCellEditor Editor(QStringLiteral("EditNume"));
    // One editor may serve several columns of a grid, and References counts those columns.
    for (int Col = 1; Col <= 3; ++Col)
        Grid.Columns().Items(Col).SetEditor(&Editor);
    EXPECT_EQ(Editor.References(), 3);
    EXPECT_EQ(Editor.Grid(), &Grid);
    Grid.Columns().Items(1).SetEditor(&Editor);
    EXPECT_EQ(Editor.References(), 3) << "the same editor again changes nothing";

    TCellEditor Previous(QStringLiteral("EditOld"));
    // The other column gets an editor first, so that the failed change can be seen to leave the
    // old one in place.
    Other.Columns().Items(1).SetEditor(&Previous);
    try {
        // An editor already bound to another grid is refused before anything changes: both
        // reference counts and the column's editor stay as they were.
        Other.Columns().Items(1).SetEditor(&Editor);
        FAIL() << "no error";
    } catch (const ECellEditorError& Error) {
        EXPECT_EQ(Error.Message(), QStringLiteral("EditNume is allready assigned to GridPct"));
    }
    EXPECT_EQ(Other.Columns().Items(1).Editor(), &Previous);
    EXPECT_EQ(Previous.References(), 1);
    EXPECT_EQ(Editor.References(), 3);

    Grid.Columns().Items(1).SetEditor(nullptr);
    Grid.Columns().Items(2).SetEditor(nullptr);
    EXPECT_EQ(Editor.Grid(), &Grid);
    // Three columns are 0 to 2, so column 3, the last one holding the editor, is freed. Only when
    // the count reaches 0 does the editor forget its grid and become free for another.
    Grid.SetColCount(3);
    EXPECT_EQ(Editor.References(), 0) << "a freed column releases its editor";
    EXPECT_EQ(Editor.Grid(), nullptr);
    Other.Columns().Items(2).SetEditor(&Editor);
    EXPECT_EQ(Editor.Grid(), &Other);
}

TEST(GridColumns, DestroyedEditorLeavesItsColumns) {
    TXStringGridCore Grid;
    {
        // The inner block destroys the editor while the grid lives on. The columns must drop their
        // pointers by themselves, since nobody calls SetEditor(nullptr).
        TCellEditor Editor(QStringLiteral("Temp"));
        Grid.Columns().Items(1).SetEditor(&Editor);
        Grid.Columns().Items(2).SetEditor(&Editor);
    }
    EXPECT_EQ(Grid.Columns().Items(1).Editor(), nullptr);
    EXPECT_EQ(Grid.Columns().Items(2).Editor(), nullptr);
}

TEST(GridColumns, AutoFitToContents) {
    struct Case {
        const char* Name;
        int PPI;
        QString Caption;
        QString Cell;
        int HeaderLines;
        int Width;
    };
    // Five pixels a character.
    const std::vector<Case> Cases = {
        {"empty column, empty caption", 96, "", "", 1, 28},
        {"very long text", 96, "", QString(1000, u'x'), 1, 2048},
        {"caption", 96, "Denumire punct", "", 1, 8 + 70},
        {"caption over two lines", 96, "Denumire punct", "", 2, 8 + 40},
        {"caption with a line break", 96, "Cota\\nteren mediu", "", 1, 8 + 55},
        {"cell text", 96, "", "1234567", 1, 8 + 35},
        {"at 192 PPI", 192, "", "", 1, 56},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TXStringGridCore Grid(QString(), C.PPI);
        TFixedAdvanceMeasurer Measurer(5);
        Grid.SetMeasurer(Measurer);
        TXStringColumnItem& Item = Grid.Columns().Items(1);
        Item.SetCaption(C.Caption);
        Grid.SetCells(1, 3, C.Cell);
        Item.AutoFitToContents(C.HeaderLines);
        EXPECT_EQ(Item.Width(), C.Width);
    }
}

TEST(GridColumns, ItemQueriesAndAssign) {
    TXStringGridCore Grid;
    TXStringColumnItem& Item = Grid.Columns().Items(2);
    // The argument says whether the header counts: with only a caption set, the column is not
    // empty with true and still empty with false.
    EXPECT_TRUE(Item.IsEmpty(true));
    Item.SetCaption(QStringLiteral("Nord"));
    EXPECT_FALSE(Item.IsEmpty(true));
    EXPECT_TRUE(Item.IsEmpty(false));
    Grid.SetCells(2, 3, QStringLiteral("P1"));
    EXPECT_EQ(Item.FindRow(QStringLiteral("P1")), 3);
    // The search is case-sensitive, and the next check shows that it leaves out the header row.
    EXPECT_EQ(Item.FindRow(QStringLiteral("p1")), -1);
    EXPECT_EQ(Item.FindRow(QStringLiteral("Nord")), -1);

    Item.SetAlignment(Qt::AlignRight);
    Item.SetColor(QColor(1, 2, 3));
    Item.SetWidth(120);
    TXStringColumnItem& Copy = Grid.Columns().Items(3);
    Copy.Assign(Item);
    EXPECT_EQ(Copy.Caption(), QStringLiteral("Nord"));
    EXPECT_EQ(Copy.Alignment(), Qt::AlignRight);
    EXPECT_EQ(Copy.Color(), QColor(1, 2, 3));
    EXPECT_EQ(Copy.Width(), 64) << "the width is not copied";

    Item.SetFont(QFont(), QColor(10, 20, 30));
    // Disabling changes only the colour that is reported. The column keeps its own one and shows
    // it again once enabled.
    Item.SetEnabled(false);
    EXPECT_EQ(Item.FontColor(), Item.XclGrayText());
    Item.SetEnabled(true);
    EXPECT_EQ(Item.FontColor(), QColor(10, 20, 30));
    EXPECT_EQ(Grid.Columns().Items(4).OriginalIndex(), -1);
}

TEST(GridColumns, StyleColorsReplaceOnlyTheColoursKeptFromCreation) {
    TGridStyleColors Style;
    Style.Grid = QColor(30, 30, 30);
    Style.GridItemText = QColor(220, 220, 220);
    // The cells have 30, the shadow 40 and the face 60, so the face is further away, and the grid
    // line is expected to take it.
    Style.BtnFace = QColor(60, 60, 60);
    Style.BtnShadow = QColor(40, 40, 40);
    Style.ButtonText = QColor(250, 250, 0);
    Style.GrayText = QColor(120, 120, 120);
    Style.Highlight = QColor(0, 90, 200);
    Style.HighlightText = QColor(255, 255, 255);
    struct Case {
        const char* Name;
        bool ButtonTextOnFixedCells;
        bool Custom;   // the last column was made under colours of the grid's own
        bool Disabled; // the grid is disabled while the style changes
    };
    for (const Case& C : {Case{"default colours", false, false, false},
                          Case{"fixed cells as buttons", true, false, false},
                          Case{"own colours kept", false, true, false},
                          Case{"disabled grid", false, false, true}}) {
        SCOPED_TRACE(C.Name);
        TXStringGridCore Grid;
        const QColor Own(200, 0, 0);
        if (C.Custom) {
            // Later changes count for nothing: the grid had the window colours at creation.
            Grid.SetColor(Own);
            Grid.SetFixedColor(Own);
            Grid.SetFont(Grid.Font(), Own);
            // A column takes its colours from the grid when it is made. Dropping the last column
            // and adding it again makes it under the new colours, while columns 0 and 1 still date
            // from before.
            Grid.SetColCount(2);
            Grid.SetColCount(3);
        }
        // Disabled before the style arrives, so that the style has to reach the saved colours
        // while the grey text is the one shown.
        Grid.SetEnabled(!C.Disabled);
        Style.ButtonTextOnFixedCells = C.ButtonTextOnFixedCells;
        Grid.SetStyleColors(Style);
        const TXStringColumnItem& Fixed = Grid.Columns().Items(0);
        const TXStringColumnItem& Data = Grid.Columns().Items(Grid.ColCount() - 1);
        EXPECT_EQ(Grid.Color(), Style.Grid);
        EXPECT_EQ(Grid.XclHighlight(), Style.Highlight);
        EXPECT_EQ(Grid.XclHighlightText(), Style.HighlightText);
        EXPECT_EQ(Data.XclGrayText(), Style.GrayText);
        const QColor Text = C.ButtonTextOnFixedCells ? Style.ButtonText : Style.GridItemText;
        // The style replaces a colour only where the column still has the one the window gave it.
        // The column made again holds 200, 0, 0 and keeps it, although the grid's own colour does
        // change.
        EXPECT_EQ(Data.Color(), C.Custom ? Own : Style.Grid);
        EXPECT_EQ(Data.HeaderColor(), C.Custom ? Own : Style.BtnFace);
        EXPECT_EQ(Data.SavedHeaderFontColor(), C.Custom ? Own : Text);
        EXPECT_EQ(Data.SavedFontColor(), C.Custom ? Own : Style.GridItemText);
        EXPECT_EQ(Fixed.SavedFontColor(), Text) << "column 0 was made with the window colours";
        // FontColor gives what is drawn now and SavedFontColor what returns on enabling, so the
        // two differ only in the disabled case.
        EXPECT_EQ(Data.FontColor(), C.Disabled ? Style.GrayText : Data.SavedFontColor());
        EXPECT_EQ(Grid.FontColor(), C.Disabled ? Style.GrayText : Style.GridItemText);
        // The grid line takes the one of shadow and face further from the cells.
        EXPECT_EQ(Grid.GridLineColor(), Style.BtnFace);
        Grid.SetEnabled(true);
        EXPECT_EQ(Data.FontColor(), C.Custom ? Own : Style.GridItemText)
            << "enabled again, the column shows the style's colour";
        EXPECT_EQ(Grid.FontColor(), Style.GridItemText);
    }
    // A grid line colour given before the style is kept.
    TXStringGridCore Lined;
    Lined.SetGridLineColor(QColor(1, 2, 3));
    Lined.SetStyleColors(Style);
    EXPECT_EQ(Lined.GridLineColor(), QColor(1, 2, 3));
}
