/*
 * Checks a growing list of flags and a list of integers, mostly by running a chain of edits and
 * comparing the whole content after them. Two helpers convert between the integer list and plain
 * values so that contents can be compared at once. Many expectations build on the edits before
 * them in the same test, so the order of the calls matters. The last tests cover reading and
 * writing the integers as separated text with ranges, duplicates and shortening.
 */
#include "LstBool.h"
#include "LstInteger.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QList<int> valuesOf(const TIntegerList& list) {
    QList<int> values;
    for (int i = 0; i < list.Count(); ++i) {
        values.append(list.GetInteger(i));
    }
    return values;
}

TIntegerList listOf(std::initializer_list<int> values) {
    TIntegerList list;
    for (int v : values) {
        list.Add(v);
    }
    return list;
}

} // namespace

TEST(LstBool, GrowsOnSetAndReadsFalseOutside) {
    TLstBool list;
    EXPECT_EQ(list.CountChecked(), 0);
    EXPECT_FALSE(list.HasChecked());
    // Setting index 5 of an empty list grows it to 6 entries, and the skipped ones read false.
    // Reading outside the list also gives false, but setting a negative index changes nothing.
    list.SetBool(5, true);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.CountChecked(), 1);
    EXPECT_TRUE(list.GetBool(5));
    EXPECT_FALSE(list.GetBool(4));
    EXPECT_FALSE(list.GetBool(10));
    EXPECT_FALSE(list.GetBool(-1));
    list.SetBool(-1, true);
    EXPECT_EQ(list.Count(), 6);

    // Cutting to 3 entries drops the flag at index 5, the only one that was true.
    list.SetCount(3);
    EXPECT_FALSE(list.HasChecked());
    list.SetCount(4);
    EXPECT_FALSE(list.GetBool(3));
    // A negative count empties the list.
    list.SetCount(-1);
    EXPECT_EQ(list.Count(), 0);
}

TEST(LstBool, AddBoolsAppendsAnotherListOrItselfOnce) {
    TLstBool list;
    list.AddBool(true);
    list.AddBool(false);
    list.AddBools(nullptr);
    // A list appended to itself adds just the entries it had before the call: two become four, not
    // an endless growth.
    list.AddBools(&list);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.GetBool(2));
    EXPECT_FALSE(list.GetBool(3));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(BoolIntegerListsTest, AddingAndDuplicates) {
    TIntegerList list;
    // An empty list answers -1 for its ends and 0 for its extremes. These can also be stored
    // values, so only the count tells the cases apart.
    EXPECT_EQ(list.First(), -1);
    EXPECT_EQ(list.Last(), -1);
    EXPECT_EQ(list.GetMinim(), 0);
    EXPECT_EQ(list.GetMaxim(), 0);
    // With false as second argument a value already present is skipped. Text is trimmed and must
    // be a whole number: "12a" adds nothing, and "$10" is hexadecimal and adds 16. The final 12
    // goes in because duplicates are allowed there.
    list.Add(QStringLiteral(" 12 "), false);
    list.Add(QStringLiteral("12a"), false);
    list.Add(12, false);
    list.Add(QStringLiteral("\t$10\r\n"), false);
    list.Add(12, true);
    EXPECT_EQ(valuesOf(list), QList<int>({12, 16, 12}));
    list.Add(&list);
    list.Add(static_cast<const TIntegerList*>(nullptr));
    EXPECT_EQ(valuesOf(list), QList<int>({12, 16, 12, 12, 16, 12}));
    EXPECT_EQ(list.IndexOf(16), 1);
    EXPECT_EQ(list.IndexOf(99), -1);
}

TEST(BoolIntegerListsTest, InsertDeleteSwapSortCount) {
    TIntegerList list = listOf({3, 1, 2});
    // Inserting at the count appends; one position further, or a negative one, is ignored.
    list.Insert(list.Count(), 9);
    list.Insert(list.Count() + 1, 8);
    list.Insert(-1, 8);
    list.Insert(0, 7);
    EXPECT_EQ(valuesOf(list), QList<int>({7, 3, 1, 2, 9}));
    // Deleting past the end is ignored as well. Removing the leading 7 leaves 3, 1, 2, 9, and the
    // swap then exchanges the two ends.
    list.Delete(10);
    list.Delete(0);
    list.Swap(0, 3);
    EXPECT_EQ(valuesOf(list), QList<int>({9, 1, 2, 3}));
    list.Sort();
    EXPECT_EQ(valuesOf(list), QList<int>({1, 2, 3, 9}));
    list.SetInteger(0, 5);
    EXPECT_EQ(list.First(), 5);
    EXPECT_EQ(list.Last(), 9);
    // Growing fills with zeros, and shrinking cuts from the end.
    list.SetCount(6);
    EXPECT_EQ(valuesOf(list), QList<int>({5, 2, 3, 9, 0, 0}));
    list.SetCount(2);
    EXPECT_EQ(valuesOf(list), QList<int>({5, 2}));
    list.SetCount(0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(BoolIntegerListsTest, IndexErrors) {
    TIntegerList list = listOf({1, 2});
    // Unlike inserting and deleting, reading, writing, swapping and summing throw on an index
    // outside the list.
    EXPECT_THROW(list.GetInteger(2), std::out_of_range);
    EXPECT_THROW(list.SetInteger(-1, 0), std::out_of_range);
    EXPECT_THROW(list.Swap(0, 2), std::out_of_range);
    EXPECT_THROW(list.GetSum(0, 2), std::out_of_range);
    // A range whose start lies after its end is empty and sums to 0.
    EXPECT_EQ(list.GetSum(1, 0), 0);
    EXPECT_EQ(TIntegerList().Sum(), 0);
}

TEST(BoolIntegerListsTest, RangesAndQueries) {
    TIntegerList list = listOf({5, -3, 12, 0, 7});
    EXPECT_EQ(list.Minim(), -3);
    EXPECT_EQ(list.Maxim(), 12);
    EXPECT_EQ(list.Sum(), 21);
    // Both indexes are included: -3 + 12 = 9.
    EXPECT_EQ(list.GetSum(1, 2), 9);
    EXPECT_TRUE(list.HasValuesGreaterThan0());
    // The bounds belong to the range, so the 7 is found. From 8 to 11 there is nothing, as the
    // nearest values are 7 and 12.
    EXPECT_TRUE(list.HasValuesBetween(6, 7));
    EXPECT_FALSE(list.HasValuesBetween(8, 11));
    EXPECT_FALSE(list.AllAreIdentical());
    EXPECT_TRUE(listOf({4, 4}).AllAreIdentical());
    EXPECT_TRUE(TIntegerList().AllAreIdentical());
    EXPECT_FALSE(listOf({0, -1}).HasValuesGreaterThan0());
    EXPECT_EQ(listOf({2147483647, 1}).Sum(), -2147483647 - 1); // wraps modulo 2^32

    TIntegerList kept = list;
    // Keeping values and clearing outside give the same result, with 0 and 7 themselves kept.
    // Clearing inside removes exactly those values and leaves the rest.
    kept.KeepValues(0, 7);
    EXPECT_EQ(valuesOf(kept), QList<int>({5, 0, 7}));
    TIntegerList outside = list;
    outside.ClearOutside(0, 7);
    EXPECT_EQ(valuesOf(outside), valuesOf(kept));
    list.ClearInside(0, 7);
    EXPECT_EQ(valuesOf(list), QList<int>({-3, 12}));
}

TEST(BoolIntegerListsTest, LoadFromCsvString) {
    // Fields that are neither a number nor a rising range are skipped without stopping the rest.
    // In " 3 - 5 ,4" the range already brings 4, so the later field adds nothing when duplicates
    // are off.
    const struct {
        QString csv;
        bool allowDuplicate;
        QList<int> values;
    } cases[] = {
        {"1, 3-5, x, 9", true, {1, 3, 4, 5, 9}},
        {"5-3", true, {}},
        {"2-2", true, {2}},
        {"-4-2", true, {}},
        {"-3", true, {-3}},
        {"1- x", true, {}},
        {" 3 - 5 ,4", false, {3, 4, 5}},
        {"1,1,1-2", true, {1, 1, 1, 2}},
        {"1,1,1-2", false, {1, 2}},
        {"", true, {}},
        {"1-100000", true, {}}, // 100000 values is the most one range may add
        {"1-2000000000", true, {}},
        {"-2147483648--2147483647", true, {}}, // the first "-" leads: a plain field
    };
    for (const auto& c : cases) {
        TIntegerList list;
        list.LoadFromCsvString(c.csv, u',', c.allowDuplicate, true);
        // The table leaves the values of this case empty, and only their number is compared.
        if (c.csv == "1-100000") {
            EXPECT_EQ(list.Count(), TIntegerList::MaxCsvRangeCount) << c.csv.toStdString();
            continue;
        }
        EXPECT_EQ(valuesOf(list), c.values) << c.csv.toStdString();
    }

    TIntegerList list = listOf({7});
    // The last argument decides whether the list is cleared first: false keeps the 7, while true
    // in the next call drops all three values.
    list.LoadFromCsvString("8;9", u';', true, false);
    EXPECT_EQ(valuesOf(list), QList<int>({7, 8, 9}));
    // One value over the limit drops the whole range rather than cutting it, and the following
    // field is still read.
    list.LoadFromCsvString("1-100001;4", u';', true, true);
    EXPECT_EQ(valuesOf(list), QList<int>({4}));
}

TEST(BoolIntegerListsTest, SaveToCsvString) {
    const TIntegerList list = listOf({100, 200, 300, 400, 500});
    // The full text has 19 characters, over the limit of 12, so middle values give way to an
    // ellipsis while the last value stays. The result has 13 characters, so the limit is not a
    // strict bound. A limit of 0 means no shortening.
    EXPECT_EQ(list.SaveToCsvString(u',', 12), QStringLiteral(u"100,200,…,500"));
    EXPECT_EQ(list.SaveToCsvString(u',', 0), QStringLiteral("100,200,300,400,500"));
    EXPECT_EQ(list.SaveToCsvString(u';', 100), QStringLiteral("100;200;300;400;500"));
    EXPECT_EQ(listOf({1, 2, 3}).SaveToCsvString(u',', 0), QStringLiteral("1,2,3"));
    EXPECT_EQ(listOf({4}).SaveToCsvString(u',', 1), QStringLiteral("4"));
    EXPECT_EQ(TIntegerList().SaveToCsvString(u',', 0), QString());
}
