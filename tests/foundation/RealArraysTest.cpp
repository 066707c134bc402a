/*
 * Checks that an empty sum is 0 and that ScaleArray multiplies in place, leaving an empty array
 * and a single element as they were.
 */
#include <RealArrays.h>

#include <gtest/gtest.h>

namespace {

TEST(RealArrays, SumAndScale) {
    EXPECT_EQ(SumArray({}), 0);
    EXPECT_EQ(SumArray({1.5, 2, -0.5}), 3);

    TExtendedArray empty;
    ScaleArray(empty, 3);
    EXPECT_TRUE(empty.isEmpty());
    TExtendedArray one{2};
    ScaleArray(one, 3);
    EXPECT_EQ(one, TExtendedArray{2}); // a single element is not scaled
    TExtendedArray two{2, 4};
    ScaleArray(two, 0.5);
    EXPECT_EQ(two, (TExtendedArray{1, 2}));
}

} // namespace
