/*
 * Checks how a band table is split into grid rows for the predefined bands and the added ones, and
 * how GridsToTable joins them again. Both directions take the same texts, because a row holds its
 * kind as words and the table holds it as a number. The last test covers the hint for a predefined
 * band.
 */
#include <core/EditRtbRules.h>

#include <gtest/gtest.h>

namespace {

// Lmb1, Lmb2 and Tlin are parallel lists: one index means one band, so each step appends to all
// three.
TRtbTable TwelveBands() {
    TRtbTable table;
    for (int i = 0; i < RubFixedCount; ++i) {
        table.Lmb1.append(QStringLiteral("Band %1").arg(i));
        table.Lmb2.append(QString());
        table.Tlin.append(0);
    }
    return table;
}

} // namespace

TEST(EditRtbRulesTest, TwelveBandsOpenWithOneEmptyLowerRow) {
    const TEditRtbTexts texts;
    const TRtbGridRows rows = TableToGrids(TwelveBands(), texts);
    ASSERT_EQ(rows.Fixed.size(), RubFixedCount);
    // The kind shown for a predefined band comes from GetRubFixedLineKind, not from the 0 stored
    // in Tlin.
    EXPECT_EQ(rows.Fixed[0][2], RtbKindText(texts, GetRubFixedLineKind(0, 0)));
    ASSERT_EQ(rows.Added.size(), 1);
    EXPECT_EQ(rows.Added[0], TRtbRow{});
    const TRtbTable saved = GridsToTable(rows, texts);
    EXPECT_EQ(saved.Lmb1.size(), RubFixedCount) << "saved unchanged: 12 lines";
    EXPECT_EQ(saved.RubFileBytes(), TwelveBands().RubFileBytes());
}

TEST(EditRtbRulesTest, AddedRowsKeepTheirKindsAndSemicolonsBecomeCommas) {
    const TEditRtbTexts texts;
    TRtbGridRows rows = TableToGrids(TwelveBands(), texts);
    rows.Fixed[3][0] = " Levels; new ";
    rows.Fixed[3][2] = "pasted kind";
    // One name in either language is enough to keep a row. The second row has just a kind and is
    // dropped, so "Only two" moves up to index 13 and "Odd" to 14, where its unknown kind becomes
    // 0.
    rows.Added = {{"Drainage", "Drenaj", texts.Kinds[3]},
                  {"", "", texts.Kinds[2]},
                  {"", "Only two", texts.Kinds[1]},
                  {"Odd", "", "no such kind"}};
    const TRtbTable table = GridsToTable(rows, texts);
    ASSERT_EQ(table.Lmb1.size(), RubFixedCount + 3) << "a row without names is not saved";
    EXPECT_EQ(table.Lmb1[3], "Levels, new");
    EXPECT_EQ(table.Tlin[3], 0) << "predefined bands keep kind 0 in the table";
    EXPECT_EQ(table.Lmb1[12], "Drainage");
    EXPECT_EQ(table.Tlin[12], 3);
    EXPECT_EQ(table.Lmb1[13], "");
    EXPECT_EQ(table.Lmb2[13], "Only two");
    EXPECT_EQ(table.Tlin[13], 1);
    EXPECT_EQ(table.Tlin[14], 0);
    EXPECT_EQ(table.Lmb1.size(), table.Tlin.size());
    EXPECT_EQ(table.Lmb2.size(), table.Tlin.size());
}

TEST(EditRtbRulesTest, HintOfThePredefinedBands) {
    TEditRtbTexts texts;
    texts.FRtbUsedIn = "Used in";
    texts.FRtbAllocFor = "Allocated for:";
    texts.FRtbMsgDenPL = "longitudinal profiles";
    texts.FRtbMsgDenPT = "cross sections";
    texts.FRtbAllocRub[2] = "gradients";
    texts.FRtbAllocRub[9] = "chainage";
    // Bands count from 1 here and FRtbAllocRub from 0, so band 3 reads entry 2 and band 10 entry
    // 9. Numbers outside the twelve bands, such as 0 and 13, give an empty hint.
    EXPECT_EQ(RtbFixedHint(texts, 3),
              "Used in: cross sections & longitudinal profiles\rAllocated for: gradients");
    EXPECT_EQ(RtbFixedHint(texts, 10), "Used in: longitudinal profiles\rAllocated for: chainage");
    EXPECT_EQ(RtbFixedHint(texts, 0), "");
    EXPECT_EQ(RtbFixedHint(texts, 13), "");
}
