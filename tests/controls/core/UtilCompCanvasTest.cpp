/*
 * Checks that ScalePixelsByPPI gives value * to / from with halves rounded away from zero, and -1
 * when from is zero or the result overflows an int, as MulDiv does.
 */
#include "UtilCompCanvas.h"

#include <gtest/gtest.h>

namespace {

TEST(UtilCompCanvasScalePixelsByPPI, ScalesWithRoundingLikeMulDiv) {
    struct Case {
        int value, from, to, expected;
    };
    const Case cases[] = {
        {1, 96, 96, 1},    {2, 96, 144, 3}, {3, 96, 120, 4}, // 3.75
        {1, 96, 144, 2},                                     // 1.5 rounds away from zero
        {-1, 96, 144, -2}, {2, 0, 96, -1},  {0x7FFFFFFF, 1, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScalePixelsByPPI(c.value, c.from, c.to), c.expected)
            << c.value << " " << c.from << " " << c.to;
}

} // namespace
