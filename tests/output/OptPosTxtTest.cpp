/*
 * Checks TLstTxtRub, which holds texts with a centre and a width and moves crowded centres apart.
 * Texts are added, Optimise sorts and spaces them in place, and the results are read back by
 * index. The height and the margins have to be set before Optimise, which works from them. The
 * later tests cover the index limits and the reuse of places after Clear and Release, which must
 * not bring old texts back.
 */
#include "OptPosTxt.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// DstMgEnd stays at its default of 15, so the cases vary the start margin alone.
std::vector<double> Placed(const std::vector<double>& centres, double height, double marginStart) {
    TLstTxtRub list;
    list.Htxt = height;
    list.DstMgStart = marginStart;
    for (const double x : centres) {
        list.AddTxt(QString::number(x), x, 3);
    }
    list.Optimise();
    std::vector<double> result;
    for (int k = 0; k < list.Count(); ++k) {
        result.push_back(list.GetItemPosTxt(k).Xmc);
    }
    return result;
}

} // namespace

// For a height of 2, crowded neighbours end up 2.125 or 2.25 apart, so 10 and 11 become 9.375 and
// 11.5. With a start margin of 0, the centres 0 and 1 both move right, to 1.25 and 3.375. The
// expected values are multiples of 1/8 and so exact in a double.
TEST(OptPosTxt, PlacesCrowdedRunsApart) {
    const struct {
        std::vector<double> centres;
        double height;
        double marginStart;
        std::vector<double> placed;
    } cases[] = {
        {{10, 11}, 2, 15, {9.375, 11.5}},
        {{11, 10}, 2, 15, {9.375, 11.5}},
        {{10, 10.5, 11}, 2, 15, {8.25, 10.5, 12.625}},
        {{0, 5, 10}, 2, 15, {0, 5, 10}},
        {{0, 1}, 2, 0, {1.25, 3.375}},
        // Nothing changes, not even the order, without a height or a second text.
        {{11, 10}, 1e-9, 15, {11, 10}},
        {{7}, 2, 15, {7}},
        // A run beside separated texts: the next text bounds it on the right.
        {{0, 10, 10.5, 20}, 2, 15, {0, 9.125, 11.25, 20}},
    };
    for (const auto& c : cases) {
        const std::vector<double> placed = Placed(c.centres, c.height, c.marginStart);
        ASSERT_EQ(placed.size(), c.placed.size());
        for (std::size_t k = 0; k < placed.size(); ++k) {
            EXPECT_DOUBLE_EQ(placed[k], c.placed[k])
                << "case starting " << c.centres[0] << ", text " << k;
        }
    }
}

TEST(OptPosTxt, ItemAccessAndClear) {
    TLstTxtRub list;
    EXPECT_EQ(list.DstMgStart, 15);
    EXPECT_EQ(list.DstMgEnd, 15);
    list.AddTxt(QStringLiteral("12.50"), 4, 7.5);
    // Index 5 is past the single text: setting there is ignored, while reading past the end
    // throws.
    list.SetItemPosTxt(5, PosTxtRub{QStringLiteral("x"), 1, 1});
    list.SetItemPosTxt(0, PosTxtRub{QStringLiteral("13.00"), 6, 8});
    const PosTxtRub item = list.GetItemPosTxt(0);
    EXPECT_EQ(item.Txt, QStringLiteral("13.00"));
    EXPECT_EQ(item.Xmc, 6);
    EXPECT_EQ(item.Wtxt, 8);
    EXPECT_THROW(list.GetItemPosTxt(1), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(OptPosTxt, TextsAddedAfterClearTakeTheClearedPlaces) {
    TLstTxtRub list;
    list.Htxt = 2;
    for (const double x : {0.0, 5.0, 10.2}) {
        list.AddTxt(u"12.5", x, 3);
    }
    // A copy of a text taken out keeps it when its place takes another.
    const QString taken = list.GetItemPosTxt(0).Txt;
    list.Clear();
    EXPECT_THROW(list.GetItemPosTxt(0), std::out_of_range);
    // Added as 11 and then 10, the texts must come back sorted, with text and width moving along
    // with their centre.
    list.AddTxt(u"1234567890.123456789", 11, 3);
    list.AddTxt(u"7", 10, 4);
    EXPECT_EQ(taken, QStringLiteral("12.5"));
    ASSERT_EQ(list.Count(), 2);
    // Only the texts added since are placed: the one left at 10.2 is not.
    list.Optimise();
    const PosTxtRub first = list.GetItemPosTxt(0);
    const PosTxtRub second = list.GetItemPosTxt(1);
    EXPECT_EQ(first.Txt, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(first.Xmc, 9.375);
    EXPECT_EQ(first.Wtxt, 4);
    EXPECT_EQ(second.Txt, QStringLiteral("1234567890.123456789"));
    EXPECT_DOUBLE_EQ(second.Xmc, 11.5);
    EXPECT_THROW(list.GetItemPosTxt(2), std::out_of_range);
}

TEST(OptPosTxt, AListAfterOneReleasedStartsWithNoTexts) {
    QString taken;
    {
        // The list is gone after this block; the string copied from it must outlive both Release
        // and the list.
        TLstTxtRub released;
        released.AddTxt(u"12.5", 1, 3);
        released.AddTxt(u"13.5", 2, 3);
        taken = released.GetItemPosTxt(1).Txt;
        released.Release();
        EXPECT_EQ(released.Count(), 0);
    }
    TLstTxtRub next;
    EXPECT_EQ(next.Count(), 0);
    next.AddTxt(u"7", 4, 5);
    ASSERT_EQ(next.Count(), 1);
    EXPECT_EQ(next.GetItemPosTxt(0).Txt, QStringLiteral("7"));
    EXPECT_EQ(next.GetItemPosTxt(0).Xmc, 4);
    EXPECT_EQ(next.GetItemPosTxt(0).Wtxt, 5);
    EXPECT_THROW(next.GetItemPosTxt(1), std::out_of_range);
    EXPECT_EQ(taken, QStringLiteral("13.5"));
}
