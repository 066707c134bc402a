/*
 * Checks rounding, small arithmetic helpers and index conversion on single values, chiefly at the
 * places where sign, halves or range change the result.
 */
#include "PlaneScalars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sorvan::plugin;

// The fraction is cut off and one is added only when it exceeds one half, so 2.5 gives 2 and
// negative values move towards zero: -2.7 gives -2. RoundToInt clamps to the int range and turns
// NaN into 0.
TEST(PlaneGeometryScalars, RoundingGoesUpOnlyAboveOneHalf) {
    const struct {
        double x;
        int rounded;
    } cases[] = {
        {2.5, 2},
        {2.51, 3},
        {2.49, 2},
        {-2.7, -2},
        {-2.5, -2},
        {-0.9, 0},
        {0.0, 0},
        {3.0, 3},
        {1e10, std::numeric_limits<int>::max()},
        {-1e10, std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(RoundToInt(c.x), c.rounded);
        if (std::isfinite(c.x) && std::fabs(c.x) < 1e9) {
            EXPECT_EQ(RoundToWhole(c.x), c.rounded);
        }
    }
    EXPECT_DOUBLE_EQ(RoundToDecimals(1.2351, 2), 1.24);
    EXPECT_DOUBLE_EQ(RoundToDecimals(1.2349, 2), 1.23);
    EXPECT_DOUBLE_EQ(RoundToDecimals(-1.239, 2), -1.23);
    // Negative decimals round left of the point: 1250 / 100 = 12.5, which gives 12 and then 1200.
    EXPECT_DOUBLE_EQ(RoundToDecimals(1250.0, -2), 1200.0);
}

TEST(PlaneGeometryScalars, SmallOperations) {
    EXPECT_TRUE(RealEqual(1.0, 1.5, 0.5));
    EXPECT_FALSE(RealEqual(1.0, 1.5, 0.4999));
    EXPECT_EQ(LargerOf(-1.0, 2.0), 2.0);
    EXPECT_EQ(SmallerOf(-1.0, 2.0), -1.0);
    EXPECT_EQ(MeanOf(1.0, 4.0), 2.5);
    EXPECT_EQ(Square(-3.0), 9.0);
    EXPECT_EQ(BitAnd(6, 3), 2);
    // The remainder of -3 by 2 is -1 in C++, so a test for 1 would miss negative odd numbers.
    EXPECT_TRUE(IsOdd(-3));
    EXPECT_TRUE(IsEven(-4));
    EXPECT_FALSE(IsEven(7));
    EXPECT_EQ(WordToUnsigned(-1), 65535);
    EXPECT_EQ(WordToUnsigned(-32768), 32768);
    EXPECT_EQ(WordToUnsigned(300), 300);
    // Vertex (row 2, column 3) of a mesh with 4 columns.
    EXPECT_EQ(MeshVertexIndex(2, 3, 4), 6);
    EXPECT_EQ(MeshVertexIndex(1, 1, 4), 0);

    Point3D p{1, 2, 3}, q{4, 5, 6};
    SwapPoints(p, q);
    EXPECT_EQ(p.z, 6.0);
    EXPECT_EQ(q.x, 1.0);
}
