/*
 * Checks the rules behind a dialog that offers ways to go on when a profile does not fit. A table
 * of arguments and remembered choices goes through OptAranjView, and the item texts, enabled
 * items, selection and apply-all state are compared. A second test runs the apply-all rule alone
 * over the item numbers.
 */
#include <core/OptAranjRules.h>

#include <gtest/gtest.h>

namespace {

// The profile name and length are fixed, so the expected texts can spell out "P4" and "120.0mm".
TArrangeChoiceArgs ChoiceFor(bool profLong, bool banda, bool cutSplit, int nextType) {
    TArrangeChoiceArgs args;
    args.UseAtProfLong = profLong;
    args.UseBanda = banda;
    args.UseCutSplit = cutSplit;
    args.NextType = nextType;
    args.NrProf = QStringLiteral("P4");
    args.SLngMax = QStringLiteral("120.0mm");
    return args;
}

} // namespace

TEST(OptAranjRulesTest, ItemsSelectionAndApplyAllFollowTheProfile) {
    struct Case {
        const char* name;
        TArrangeChoiceArgs args;
        int optIni;
        QString shorten, band, moveOn;
        int selected;
        bool applyAll;
    };
    const TOptAranjTexts t;
    // With UseBanda the length goes on the band item, otherwise on the shorten item, even when
    // that one is disabled. NextType 0, 1 and 2 give new row, column and page. A remembered choice
    // whose item is disabled falls back to item 0: 1 without UseCutSplit, 2 without UseBanda.
    const Case cases[] = {
        {"cross section: the length on the cut", ChoiceFor(false, false, true, 2), 1,
         t.FSCutProf + " = 120.0mm", t.FSIncBndProf, t.FSNewPage, 1, true},
        {"band: the length on the band, not on the split", ChoiceFor(true, true, true, 0), 2,
         t.FSSplitProf, t.FSIncBndProf + " = 120.0mm", t.FSNewRow, 2, false},
        {"remembered shorten not possible falls back", ChoiceFor(true, false, false, 1), 1,
         t.FSSplitProf + " = 120.0mm", t.FSIncBndProf, t.FSNewColumn, 0, true},
        {"remembered band not possible falls back", ChoiceFor(true, false, true, 1), 2,
         t.FSSplitProf + " = 120.0mm", t.FSIncBndProf, t.FSNewColumn, 0, true},
        {"unknown next step keeps the design text", ChoiceFor(true, false, true, 7), 4,
         t.FSSplitProf + " = 120.0mm", t.FSIncBndProf, t.DesignMoveOn, 4, false},
        {"no remembered choice selects nothing", ChoiceFor(true, false, true, 0), -1,
         t.FSSplitProf + " = 120.0mm", t.FSIncBndProf, t.FSNewRow, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TOptAranjView view = OptAranjView(c.args, t, c.optIni);
        EXPECT_EQ(view.Items[acContinue], t.FSContinue);
        EXPECT_EQ(view.Items[acShorten], c.shorten);
        EXPECT_EQ(view.Items[acFitBand], c.band);
        EXPECT_EQ(view.Items[acByHand], t.FSManual);
        EXPECT_EQ(view.Items[acMoveOn], c.moveOn);
        EXPECT_EQ(view.Enabled[acShorten], c.args.UseCutSplit);
        EXPECT_EQ(view.Enabled[acFitBand], c.args.UseBanda);
        EXPECT_EQ(view.Selected, c.selected);
        EXPECT_EQ(view.ApplyAllEnabled, c.applyAll);
        EXPECT_EQ(view.ProfCaption, QStringLiteral("Profilul: P4"));
    }
}

TEST(OptAranjRulesTest, OnlyTheFirstTwoChoicesApplyToAll) {
    // Runs from -1, nothing selected, to one past the last item, so both ends outside the list
    // must give false.
    for (int item = -1; item <= OptAranjItemCount; ++item)
        EXPECT_EQ(OptAranjApplyAllEnabled(item), item == acContinue || item == acShorten) << item;
}
