/*
 * Writes lists, grids, column widths, ticks and variants to a settings file and reads them back,
 * checking both the restored objects and the raw keys. A stored list consists of keys built from a
 * prefix and a number, often with a count beside them, so the tests watch for keys left over from
 * longer lists and for counts that can't be right. Most tests share one open TIniFis within the
 * test; the last one uses routines that take a file name and open the file anew on each call.
 */
#include "FileTestFixture.h"
#include "IniControlFakes.h"
#include "MyIniFis.h"

#include <QPoint>

namespace {

class MyIniFisListsIniTest : public FileTest {
protected:
    MyIniFisListsIniTest() { folder.writeFile(QStringLiteral("s.ini"), QByteArray()); }
    // The base class is built before this member, so path() can already be used here.
    TIniFis ini{path(QStringLiteral("s.ini")), true};
};

} // namespace

TEST_F(MyIniFisListsIniTest, BoolItemsRemoveTheKeysBeyondTheNewCount) {
    TLstBool five;
    for (bool b : {true, false, true, true, false})
        five.AddBool(b);
    // Stores five items, so the shorter list written next has B2, B3 and B4 to remove.
    ini.WriteBoolItems("S", "B", &five);
    TLstBool two;
    two.AddBool(false);
    two.AddBool(true);
    ini.WriteBoolItems("S", "B", &two);
    EXPECT_EQ(ini.ReadSection("S"), (QStringList{"B_Count", "B0", "B1"}));
    EXPECT_EQ(ini.ReadString("S", "B_Count", ""), "2");

    TLstBool read;
    // An item already in the list must be replaced: had the reader appended, the count would be 3.
    read.AddBool(true);
    ini.ReadBoolItems("S", "B", &read);
    ASSERT_EQ(read.Count(), 2);
    EXPECT_FALSE(read.GetBool(0));
    EXPECT_TRUE(read.GetBool(1));
    // A null list is accepted, and the call simply returns.
    ini.ReadBoolItems("S", "B", nullptr);
}

TEST_F(MyIniFisListsIniTest, CountsFromACorruptFileAreBounded) {
    // No item keys are written, so the limit has to act on the count itself and not on the values
    // found.
    ini.WriteString("S", "B_Count", "2000000000");
    ini.WriteString("S", "G_Count", "2000000000");
    TLstBool bools;
    ini.ReadBoolItems("S", "B", &bools);
    EXPECT_EQ(bools.Count(), TIniFis::MaxStoredItemCount);
    MemoryGrid grid(3, 1, 1, 1);
    ini.ReadValueGrid("S", "G", grid);
    // Each row takes two values, one for each non-fixed column, so the bounded count fills half as
    // many rows; the 1 is the fixed row.
    EXPECT_EQ(grid.rowCount(), TIniFis::MaxStoredItemCount / 2 + 1);
}

TEST_F(MyIniFisListsIniTest, GridCellsAreStoredRowByRowOverTheNonFixedCells) {
    // 1 fixed row and 1 fixed column; 3 rows and 2 non-fixed columns.
    MemoryGrid grid(3, 3, 1, 1);
    // This cell lies in the fixed column, so its text must not turn up among the stored values.
    grid.setCell(0, 1, "fixed");
    grid.setCell(1, 1, "a");
    grid.setCell(2, 1, "b");
    grid.setCell(1, 2, "c");
    grid.setCell(2, 2, "d");
    // Six values stand for an earlier, larger grid; the four cells written next must remove
    // G_Value4 and G_Value5.
    for (int i = 0; i < 6; ++i)
        ini.WriteString("S", QStringLiteral("G_Value%1").arg(i), "stale");
    ini.WriteInteger("S", "G_Count", 6);
    ini.WriteValueGrid("S", "G", grid);
    EXPECT_EQ(ini.ReadSection("S"),
              (QStringList{"G_Count", "G_Value0", "G_Value1", "G_Value2", "G_Value3"}));
    EXPECT_EQ(ini.ReadInteger("S", "G_Count", 0), 4);
    // The column runs fastest: cell (2, 1) is value 1, and cell (1, 2), the first of the next row,
    // is value 2.
    EXPECT_EQ(ini.ReadString("S", "G_Value1", ""), "b");
    EXPECT_EQ(ini.ReadString("S", "G_Value2", ""), "c");

    // Starts with the fixed row alone and must grow to 1 + 4 / 2 = 3 rows.
    MemoryGrid read(3, 1, 1, 1);
    ini.ReadValueGrid("S", "G", read);
    ASSERT_EQ(read.rowCount(), 3);
    EXPECT_EQ(read.cell(1, 1), "a");
    EXPECT_EQ(read.cell(2, 2), "d");
    EXPECT_EQ(read.cell(0, 1), "");

    // Nothing happens without the section or without non-fixed columns.
    MemoryGrid untouched(1, 1, 1, 1);
    // With its single column fixed, the grid has nowhere to put a value, so no row count can be
    // worked out from the four stored.
    ini.ReadValueGrid("S", "G", untouched);
    ini.ReadValueGrid("None", "G", read);
    EXPECT_EQ(untouched.rowCount(), 1);
    EXPECT_EQ(read.rowCount(), 3);
}

TEST_F(MyIniFisListsIniTest, ColumnWidthsAreScaledFromTheStoredDensity) {
    MemoryGrid grid(3, 1, 0, 0);
    grid.setColWidth(0, 10);
    grid.setColWidth(1, 20);
    grid.setColWidth(2, 30);
    ini.WriteIntItems("S", "W", grid);
    ini.WriteInteger("S", "W1", 100);
    ini.DeleteKey("S", "W2");
    // Changed after writing, so a column that was read after all would show the stored 10 scaled
    // to 15 and not 99.
    grid.setColWidth(0, 99);
    // Widths are multiplied by 144 / 96, that is by 1.5, and the last argument names the column to
    // leave alone.
    ini.ReadIntItems("S", "W", 144, 96, grid, 0);
    EXPECT_EQ(grid.colWidth(0), 99);  // the avoided column
    EXPECT_EQ(grid.colWidth(1), 150); // stored 100
    EXPECT_EQ(grid.colWidth(2), 45);  // missing: its own width scaled

    MemoryColumns columns({30, 40});
    ini.WriteIntItems("S", "L", columns);
    // Has one column more than was stored: the first takes the stored 30 as 45, the third scales
    // its own 50 to 75.
    MemoryColumns wider({1, 2, 50});
    ini.ReadIntItems("S", "L", 144, 96, wider);
    EXPECT_EQ(wider.columnWidth(0), 45);
    EXPECT_EQ(wider.columnWidth(2), 75);

    TIntegerArray items{10, 20};
    ini.WriteIntItems("S", "I", items);
    items = {1, 2, 3};
    // The factor is 2 / 1, and the third item, which has no key, doubles its own 3 to 6.
    ini.ReadIntItems("S", "I", 2, 1, items);
    EXPECT_EQ(items, (TIntegerArray{20, 40, 6}));
}

TEST_F(MyIniFisListsIniTest, TickedItemsByTextOrByIndex) {
    MemoryCheckList list({"Alpha", "Beta", "Gamma"});
    list.setChecked(0, true);
    list.setChecked(2, true);
    // The flag chooses what is stored: true keeps the captions of the ticked items, false their
    // indexes. Either way the keys are numbered without gaps, so Gamma, item 2 of the list, is
    // stored under number 1.
    ini.WriteValueItems("S", "T", true, list);
    ini.WriteValueItems("S", "N", false, list);
    EXPECT_EQ(CountTickedItems(list), 2);
    EXPECT_EQ(ini.ReadString("S", "T_Value1", ""), "Gamma");
    EXPECT_EQ(ini.ReadString("S", "N_Checked1", ""), "2");

    // The captions differ in order and case from those stored, and "x" starts ticked, so reading
    // must match without regard to case and clear ticks that aren't in the file.
    MemoryCheckList other({"gamma", "beta", "ALPHA", "x"});
    other.setChecked(3, true);
    ini.ReadValueItems("S", "T", true, other);
    EXPECT_TRUE(other.isChecked(0));
    EXPECT_FALSE(other.isChecked(1));
    EXPECT_TRUE(other.isChecked(2));
    EXPECT_FALSE(other.isChecked(3));

    // Indexes outside the list are ignored.
    MemoryCheckList shorter({"only", "two"});
    // The stored indexes are 0 and 2, and a list of two items has no item 2.
    ini.ReadValueItems("S", "N", false, shorter);
    EXPECT_TRUE(shorter.isChecked(0));
    EXPECT_FALSE(shorter.isChecked(1));

    // A shorter selection removes the keys of the longer one.
    list.setChecked(2, false);
    ini.WriteValueItems("S", "T", true, list);
    EXPECT_FALSE(ini.ValueExists("S", "T_Value1"));
}

TEST_F(MyIniFisListsIniTest, SectionsByPattern) {
    for (const char* name :
         {"Point0", "Point1", "Point3", "FormA setting", "Other setting", "setting X"})
        ini.WriteString(name, "k", "v");
    struct Case {
        const char* pattern;
        QStringList expected;
    };
    // "#" follows the numbers from 0 and stops at the first gap, so Point3 is not listed when
    // Point2 is absent. A star matches any text at its end of the name, and a pattern without
    // either must match exactly.
    const Case cases[] = {
        {"Point#", {"Point0", "Point1"}},
        {"*setting", {"FormA setting", "Other setting"}},
        {"setting*", {"setting X"}},
        {"Point3", {"Point3"}},
        {"Point7", {}},
        {"*", {"Point0", "Point1", "Point3", "FormA setting", "Other setting", "setting X"}},
    };
    for (const Case& c : cases) {
        // The old entry must go even when nothing matches, as for Point7.
        QStringList list{"stale"};
        ini.ListSections(c.pattern, &list);
        EXPECT_EQ(list, c.expected) << c.pattern;
    }
}

TEST_F(MyIniFisListsIniTest, VariantsAreWrittenByTheirType) {
    // Integers are cut to 32 signed bits: 0x100000005 keeps its low half, 5, and 4294967295
    // becomes -1.
    ini.WriteVariant("S", "int", QVariant(qint64(0x100000005)));
    ini.WriteVariant("S", "uint", QVariant(4294967295u));
    ini.WriteVariant("S", "real", QVariant(2.5));
    ini.WriteVariant("S", "bool", QVariant(true));
    // The blanks at both ends must survive writing and reading.
    ini.WriteVariant("S", "text", QVariant(QStringLiteral(" t ")));
    ini.WriteVariant("S", "date", QVariant(QDate(2023, 12, 1)));
    // A point has no stored form, so no key is made for it.
    ini.WriteVariant("S", "other", QVariant(QPoint(1, 2)));
    EXPECT_EQ(ini.ReadString("S", "int", ""), "5");
    EXPECT_EQ(ini.ReadString("S", "uint", ""), "-1");
    EXPECT_EQ(ini.ReadString("S", "real", ""), "2.5");
    EXPECT_EQ(ini.ReadString("S", "bool", ""), "1");
    EXPECT_EQ(ini.ReadString("S", "text", ""), " t ");
    EXPECT_EQ(ini.ReadDate("S", "date", QDate()), QDate(2023, 12, 1));
    EXPECT_FALSE(ini.ValueExists("S", "other"));
}
// Has no open TIniFis of its own, as the routines tested here open the file themselves.
class MyIniFisListsFileTest : public FileTest {};

TEST_F(MyIniFisListsFileTest, FileNameRoutinesOpenAndSaveTheirOwnInstance) {
    const QString file = path(QStringLiteral("r.ini"));
    WriteIniValue(file, "General setting", "VclStyle", QStringLiteral("Dark"));
    // Each call must save before it returns, or the next one, opening the file afresh, would lose
    // the value.
    WriteIniValue(file, "General setting", "Count", 12);
    WriteIniValue(file, "Point0", "x", 1.5);
    WriteIniValue(file, "Point1", "x", true);

    EXPECT_EQ(ReadIniValue(file, "General setting", "VclStyle", QStringLiteral("Light")),
              QVariant(QStringLiteral("Dark")));
    // The type of the default decides how the stored text is read, so a default of 0 brings back
    // the integer 12 and not a string.
    EXPECT_EQ(ReadIniValue(file, "General setting", "Count", 0), QVariant(12));
    EXPECT_EQ(ReadIniValue(file, "General setting", "Missing", 7), QVariant(7));
    EXPECT_EQ(ReadIniValue(file, "Point0", "x", 0.0), QVariant(1.5));
    EXPECT_EQ(ReadIniValue(file, "Point1", "x", false), QVariant(true));
    // The key exists, but a point is not a type that can be read, so the default comes back.
    EXPECT_EQ(ReadIniValue(file, "Point1", "x", QPoint()), QVariant(QPoint()));
    EXPECT_EQ(ReadIniValue(file, "None", "x", 3), QVariant(3));
    // A missing file counts as one without the key, and the check at the end shows that it raises
    // no error message.
    EXPECT_EQ(ReadIniValue(path("missing.ini"), "S", "x", 3), QVariant(3));

    QStringList sections;
    ListIniSections(file, "Point#", &sections);
    EXPECT_EQ(sections, (QStringList{"Point0", "Point1"}));
    EraseIniSection(file, "Point0");
    // A star needs no unbroken run of numbers, so it still finds Point1 once Point0 is gone.
    ListIniSections(file, "Point*", &sections);
    EXPECT_EQ(sections, QStringList{"Point1"});
    EXPECT_TRUE(messages.errors.isEmpty());
}
