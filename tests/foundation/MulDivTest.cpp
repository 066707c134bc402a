/*
 * Runs MulDiv over a table of products and quotients, checking rounding, signs, the 32-bit limits
 * and the -1 given for a zero divisor or a result out of range.
 */
#include "MulDiv.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct MulDivCase {
    std::int32_t number, numerator, denominator, expected;
};

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

} // namespace

TEST(MulDiv, RoundsHalvesAwayFromZeroAndReportsFailuresAsMinusOne) {
    // 10 * 3 / 4 is 7.5 and gives 8, while -7.5 gives -8. Max * 2 / 2 fits again after division,
    // so the product needs more than 32 bits.
    const MulDivCase cases[] = {
        {600, 144, 96, 900}, {50, 96, 144, 33},    {10, 3, 4, 8},    {-10, 3, 4, -8},
        {5, 1, 2, 3},        {-5, 1, 2, -3},       {5, -1, 2, -3},   {5, 1, -2, -3},
        {-5, -1, 2, 3},      {1, 1, 3, 0},         {2, 1, 3, 1},     {7, 0, 5, 0},
        {7, 3, 0, -1},       {Max, 2, 1, -1},      {Max, 2, 2, Max}, {Min, 1, 1, Min},
        {Min, -1, 1, -1},    {Max, Max, Max, Max}, {Min, 3, 2, -1},
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}
