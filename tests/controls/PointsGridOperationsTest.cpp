/*
 * Drives renumbering, column swapping and row count input on a small grid, with queued replies in
 * place of the user. Replies are used up in the order they were queued, so each must be added
 * before the call that opens its dialog. The tests compare both the questions shown and the rows
 * left behind.
 */
#include "PointsGridOperations.h"
#include "GridTestSupport.h"
#include "DialogAnswers.h"
#include "ProgrBarProc.h"
#include "RecordingPorts.h"
#include "XStringGrid.h"

#include <gtest/gtest.h>

namespace {

class PointsGridOperations : public ::testing::Test {
protected:
    void SetUp() override {
        Grid.Core().SetColCount(4);
        // Row b lacks its last value on purpose: renumbering passes over it, and a swap has to
        // move the empty cell too.
        FillRows(Grid.Core(), {{"a", "1", "2"}, {"b", "3", ""}, {"c", "5", "6"}});
        Grid.Core().SetCells(2, 0, "N");
        Grid.Core().SetCells(3, 0, "E");
    }
    QString Asked(int Index) const { return User.shown()[Index].labels.join(u' ').trimmed(); }

    InstalledRecordingPorts Ports;
    TXStringGrid Grid;
    TProgressBarProc Bar;
    ScriptedDialogAnswers User;
};

TEST_F(PointsGridOperations, RenumberingAsksForTheStartText) {
    User.reply(ScriptedReply{"OK", {}, QStringLiteral("P-007b")});
    EXPECT_TRUE(RenumberGridPoints(nullptr, &Grid, &Bar, 1));
    ASSERT_EQ(User.shown().size(), 1);
    EXPECT_EQ(User.shown()[0].title, "Input");
    // P-007b splits into P-, 7 and b. The number loses its leading zeros and goes up by one per
    // complete row, so c becomes P-8b while b keeps its name and uses up no number.
    EXPECT_EQ(DataRowTexts(Grid.Core()), QStringList({"P-7b|1|2", "b|3|", "P-8b|5|6"}));
    User.reply("Cancel");
    EXPECT_FALSE(RenumberGridPoints(nullptr, &Grid, &Bar, 1));
    EXPECT_EQ(Ports.cursor.cursor, TScreenCursor::crDefault);
}

TEST_F(PointsGridOperations, SwapAsksNamingBothColumns) {
    User.reply("No");
    EXPECT_FALSE(SwapGridColumns(&Grid, &Bar, 2, 3));
    EXPECT_EQ(Asked(0), "Switch columns N \u21C4 E from table?");
    User.reply("Yes");
    EXPECT_TRUE(SwapGridColumns(&Grid, &Bar, 2, 3));
    EXPECT_EQ(DataRowTexts(Grid.Core()), QStringList({"a|2|1", "b||3", "c|6|5"}));
    EXPECT_EQ(Grid.Core().Cells(2, 0), "N"); // the header stays
}

TEST_F(PointsGridOperations, RowCountAsksBeforeCuttingData) {
    TXStringGridCore& Core = Grid.Core();
    // The 21 rows are the header and 20 data rows; an input of 10 leaves 11 and would cut off row
    // 15.
    Core.SetRowCount(21);
    Core.SetCells(1, 15, "P15");
    // Cut past rows with data: the question; No keeps the grid.
    User.reply(ScriptedReply{"OK", {}, QStringLiteral("10")});
    User.reply("No");
    InputGridRowCount(nullptr, &Grid);
    ASSERT_EQ(User.shown().size(), 2);
    EXPECT_EQ(User.shown()[0].labels.join(u' ').contains("Number of rows:"), true);
    EXPECT_TRUE(Asked(1).startsWith("By reducing the number of rows data is lost!"));
    EXPECT_EQ(Core.RowCount(), 21);
    // Without data below: no question.
    Core.SetCells(1, 15, QString());
    User.reply(ScriptedReply{"OK", {}, QStringLiteral("10")});
    InputGridRowCount(nullptr, &Grid);
    // Two dialogs came before, so the third is the input alone.
    EXPECT_EQ(User.shown().size(), 3);
    EXPECT_EQ(Core.RowCount(), 11);
    // Nothing for 0 or a text; a refusal shows the grid's limit.
    for (const char* Input : {"0", "many"}) {
        User.reply(ScriptedReply{"OK", {}, QString::fromLatin1(Input)});
        InputGridRowCount(nullptr, &Grid);
        EXPECT_EQ(Core.RowCount(), 11);
    }
    // The limit includes the header, hence 19 data rows at most in the message.
    Core.SetMaxRowCount(20);
    const int Rows = Core.RowCount();
    User.reply(ScriptedReply{"OK", {}, QStringLiteral("40")});
    InputGridRowCount(nullptr, &Grid);
    EXPECT_EQ(Core.RowCount(), Rows);
    EXPECT_TRUE(Asked(User.shown().size() - 1).contains("at most 19"));
}

} // namespace
