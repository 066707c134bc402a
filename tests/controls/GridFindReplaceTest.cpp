/*
 * Checks searching and replacing in a grid, from the search flow on the bare core up to the
 * functions that open a dialog. Each test starts with the same four data rows, in which "12"
 * occurs at 1,1, at 2,2 and at 2,3 (column, row), so the expected cursor positions follow from
 * that order. The last search, the find form and the hint box are shared beyond one grid, so they
 * are reset around each test. Questions are answered by a scripted user whose reply has to be
 * queued before the call that asks.
 */
#include "GridFindReplace.h"
#include "GridTestSupport.h"
#include "DialogAnswers.h"
#include "FormFindReplace.h"
#include "GridSearchFlow.h"
#include "SharedHint.h"
#include "XStringGrid.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class GridFindReplace : public ::testing::Test {
protected:
    void SetUp() override {
        Grid.resize(400, 200);
        Grid.SetOptions(Grid.Options() | goEditing | goRangeSelect);
        Grid.Core().SetColCount(3);
        FillRows(Grid.Core(), {{"A12", "x"}, {"B", "12"}, {"C", "y12"}, {"D", "z"}});
        // The last search outlives a test. With a text left over, finding next would search at
        // once instead of opening the dialog.
        FindReplaceLastSearch() = TFindReplaceLastSearch();
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the form goes while the grid it
        // served still exists.
        FreeFormFindReplace();
        FindReplaceLastSearch() = TFindReplaceLastSearch();
        HideHintBox();
    }
    // The column is x and the row is y, in the same order as the arguments of FocusCell.
    QPoint Cursor() const { return {Grid.Core().Col(), Grid.Core().Row()}; }

    TXStringGrid Grid;
    ScriptedDialogAnswers User;
};

TEST_F(GridFindReplace, FlowWrapsAroundOnlyWhenAskedAndTellsWhenNothingOccurs) {
    TXStringGridCore& Core = Grid.Core();
    int Restarts = 0;
    QStringList NotFound;
    bool AnswerYes = false;
    // The first callback answers whether to restart from the top, the second takes the message
    // when nothing occurs. Both capture by reference, so changing AnswerYes later alters the
    // answer of the same Ask.
    const TGridSearchAsk Ask{[&] {
                                 ++Restarts;
                                 return AnswerYes;
                             },
                             [&](const QString& Message) { NotFound << Message; }};
    bool Inside = false;
    Core.FocusCell(2, 3); // on the last hit
    // No hit follows 2,3, so the flow asks. The refusal makes it return false and leave the cursor
    // where it is.
    EXPECT_FALSE(GridFindTextFlow(Core, "12", true, true, false, false, false, false, Inside, Ask));
    EXPECT_TRUE(Inside);
    EXPECT_EQ(Restarts, 1);
    EXPECT_EQ(Cursor(), QPoint(2, 3));
    AnswerYes = true;
    EXPECT_TRUE(GridFindTextFlow(Core, "12", true, true, false, false, false, false, Inside, Ask));
    EXPECT_EQ(Restarts, 2);
    EXPECT_EQ(Cursor(), QPoint(1, 1)); // the first hit from the top
    // The two calls for "Q" differ only in the last flag, which decides whether the message speaks
    // of the selected cells or of the table.
    EXPECT_FALSE(GridFindTextFlow(Core, "Q", true, true, false, false, false, true, Inside, Ask));
    EXPECT_FALSE(GridFindTextFlow(Core, "Q", true, true, false, false, false, false, Inside, Ask));
    EXPECT_EQ(NotFound,
              QStringList({"Search string \u201EQ\u201D was not found in the selected cells.",
                           "Search string \u201EQ\u201D was not found in the table."}));
}

TEST_F(GridFindReplace, FindNextPastTheLastHitAsksToRestart) {
    // A remembered text lets finding next run without opening the form.
    FindReplaceLastSearch().TextToFind = "12";
    Grid.Core().FocusCell(2, 3);
    User.reply("Yes");
    FindNextInGrid(&Grid, false, TFindAllEvent());
    ASSERT_EQ(User.shown().size(), 1);
    EXPECT_TRUE(User.shown()[0].labels.contains("Restart search from the beginning of the table?"));
    EXPECT_EQ(Cursor(), QPoint(1, 1));
    // From 1,1 the next hit is 2,2, found without a wrap, so the number of dialogs shown stays at
    // 1.
    FindNextInGrid(&Grid, false, TFindAllEvent());
    EXPECT_EQ(Cursor(), QPoint(2, 2));
    EXPECT_EQ(User.shown().size(), 1);
}

TEST_F(GridFindReplace, FindNextWithoutEarlierSearchOpensTheDialog) {
    FindNextInGrid(&Grid, false, TFindAllEvent());
    ASSERT_NE(FormFindReplace(), nullptr);
    EXPECT_TRUE(FormFindReplace()->isVisible());
    EXPECT_TRUE(FormFindReplace()->UsedForFindText());
    EXPECT_TRUE(CloseGridFindReplace());
    // The result tells whether there was an open form to close, so the second call gives false.
    EXPECT_FALSE(CloseGridFindReplace());
    ReplaceInGrid(&Grid);
    EXPECT_FALSE(FormFindReplace()->UsedForFindText());
}

TEST_F(GridFindReplace, ReplaceAllShowsTheCountAndOneReplaceChangesTheCurrentCell) {
    // The replace events take no grid argument; this call sets the grid they work on.
    ReplaceInGrid(&Grid);
    GridReplaceAllEvent("12", "34", false, false);
    EXPECT_EQ(DataRowTexts(Grid.Core()), QStringList({"A34|x", "B|34", "C|y34", "D|z"}));
    ASSERT_TRUE(SharedHintBox);
    EXPECT_EQ(SharedHintBox->Caption(), "\r\n    Number of texts replaced: 3    \r\n");
    Grid.Core().FocusCell(2, 3);
    // Only the cursor cell changes, from "y34" to "y5". A34 also holds the text but has to stay.
    GridReplaceEvent("34", "5", false, false);
    EXPECT_EQ(Grid.Core().Cells(2, 3), "y5");
    EXPECT_EQ(Grid.Core().Cells(1, 1), "A34");
}

TEST_F(GridFindReplace, HasSelectionFollowsTheServedGrid) {
    FindInGrid(&Grid, false, TFindAllEvent());
    Grid.Core().FocusCell(1, 1);
    // A single focused cell does not count as a selection; the block of four cells marked next
    // does.
    EXPECT_FALSE(GridHasSelection());
    Grid.MarkSelection(1, 1, 2, 2);
    EXPECT_TRUE(GridHasSelection());
    {
        // This grid is destroyed at the end of the block while it is the served one, so the query
        // after it must not reach a dead grid.
        TXStringGrid Other;
        FindInGrid(&Other, false, TFindAllEvent());
    }
    EXPECT_FALSE(GridHasSelection()); // the served grid is gone
}

} // namespace
