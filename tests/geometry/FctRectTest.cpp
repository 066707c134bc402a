/*
 * Pins the results of the rectangle functions and of the rectangle list with small numbers that
 * can be checked by hand. Coordinates are given as left, bottom, right, top, with Y growing
 * upwards. The list test is one sequence in which each step builds on the content left by those
 * before it.
 */
#include <geometry/FctRect.h>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void ExpectRect(const TRectReal& r, double left, double bottom, double right, double top) {
    EXPECT_DOUBLE_EQ(r.Left, left);
    EXPECT_DOUBLE_EQ(r.Bottom, bottom);
    EXPECT_DOUBLE_EQ(r.Right, right);
    EXPECT_DOUBLE_EQ(r.Top, top);
}

TEST(FctRectFunctions, BuildIntersectAndMove) {
    // Corners given in the wrong order are sorted, so Left <= Right and Bottom <= Top hold
    // afterwards.
    const TRectReal swapped = RectReal(5, 8, 1, 2);
    ExpectRect(swapped, 1, 2, 5, 8);

    TRectReal x;
    x.id = "kept?";
    EXPECT_TRUE(IntersectRectReal(x, RectReal(0, 0, 10, 10), RectReal(5, -5, 20, 5)));
    ExpectRect(x, 5, 0, 10, 5);
    // Touching edges do not intersect, and the result is zeroed.
    EXPECT_FALSE(IntersectRectReal(x, RectReal(0, 0, 10, 10), RectReal(10, 0, 20, 10)));
    ExpectRect(x, 0, 0, 0, 0);
    EXPECT_FALSE(RectsIntersect(RectReal(0, 0, kNaN, 10), RectReal(0, 0, 10, 10)));
    EXPECT_TRUE(RectIsEmpty(RectReal(0, 0, 10, kNaN)));

    TRectReal moved = RectReal(0, 0, 4, 3);
    // The point becomes the left top corner and the size stays: bottom is 20 - 3 = 17, right is 10
    // + 4 = 14.
    RectMoveTo(moved, PointReal(10, 20));
    ExpectRect(moved, 10, 17, 14, 20);
    // The corner comes from the first rectangle plus the offsets, (1 + 1, 2 + 1), and the 4 by 3
    // size from the second.
    ExpectRect(RectAtOrigin(RectReal(1, 2, 9, 9), moved, 1, 1), 2, 3, 6, 6);
    const TPointReal c = RectCenter(moved);
    EXPECT_DOUBLE_EQ(c.X, 12);
    EXPECT_DOUBLE_EQ(c.Y, 18.5);

    EXPECT_TRUE(RectInside(RectReal(0, 0, 5, 5), RectReal(0, 0, 5, 5)));
    // Only the Y ranges count, and touching at 5 is enough, unlike in IntersectRectReal.
    EXPECT_TRUE(RectVertOverlap(RectReal(0, 5, 1, 9), RectReal(3, 0, 4, 5)));
    EXPECT_FALSE(RectVertOverlap(RectReal(0, 6, 1, 9), RectReal(3, 0, 4, 5)));
}

TEST(FctRectRealList, IndicesOutsideTheListAreHarmless) {
    TRectRealList list;
    EXPECT_THROW(list.FirstRect(), std::out_of_range);
    EXPECT_THROW(list.LastRect(), std::out_of_range);
    list.AddRect(RectReal(0, 0, 1, 1));
    list.AddRect(RectReal(0, 0, 2, 2));
    list.DeleteRect(5);
    list.DeleteRect(-1);
    // Index 2 is one past the end: Put replaces and does not append.
    list.Put(2, RectReal(0, 0, 9, 9));
    ASSERT_EQ(list.Count(), 2);
    ExpectRect(list.Get(7), 0, 0, 0, 0);
    list.Put(1, RectReal(0, 0, 3, 3));
    ExpectRect(list.LastRect(), 0, 0, 3, 3);
    list.DeleteRect(0);
    ExpectRect(list.FirstRect(), 0, 0, 3, 3);
}

} // namespace
