#include "OperCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Runs `count` single operations the way a bar of `maxUnits` units counts
// them: on every due step the threshold follows the bar position before the
// step. Returns the operations at which the bar stepped.
std::vector<std::uint32_t> stepsOfCount(std::uint32_t maxUnits, std::uint32_t count,
                                        std::uint32_t& barPosition) {
    TOperCounter counter;
    counter.InitProces(maxUnits, count, 0);
    barPosition = 0;
    std::vector<std::uint32_t> steps;
    for (std::uint32_t op = 1; op <= count; ++op)
        if (counter.CresteProces(1)) {
            counter.SetNextPosition(static_cast<std::int32_t>(barPosition));
            ++barPosition;
            steps.push_back(op);
        }
    return steps;
}

TEST(OperCounter, ClearGivesTheNeutralCounter) {
    TOperCounter counter;
    counter.InitProces(50, 7, 3);
    counter.Clear();
    EXPECT_EQ(counter.Position, 0u);
    EXPECT_EQ(counter.NextPosition, 0u);
    EXPECT_EQ(counter.CountOper, 100u);
    EXPECT_EQ(counter.FactRedProc, 1.0);
}

TEST(OperCounter, StepsOfAnnouncedCounts) {
    struct Case {
        const char* name;
        std::uint32_t maxUnits, count;
        std::uint32_t lastThreshold;
        std::vector<std::uint32_t> firstSteps;
        std::uint32_t lastStep;
        std::uint32_t finalBar;
    };
    const Case cases[] = {
        {"1000 on 100 units", 100, 1000, 990, {1, 2, 11, 21, 31}, 981, 100},
        {"250 on 100 units", 100, 250, 247, {1, 2, 3, 6}, 246, 100},
        {"50 on 50 units", 50, 50, 49, {1, 2, 3, 4}, 48, 48},
        {"100 on 100 units", 100, 100, 99, {1, 2, 3}, 98, 98},
        {"1 on 1 unit", 1, 1, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOperCounter counter;
        counter.InitProces(c.maxUnits, c.count, 0);
        EXPECT_EQ(counter.CountOper, c.lastThreshold);
        std::uint32_t bar = 0;
        const std::vector<std::uint32_t> steps = stepsOfCount(c.maxUnits, c.count, bar);
        ASSERT_GE(steps.size(), c.firstSteps.size());
        EXPECT_EQ(std::vector(steps.begin(), steps.begin() + c.firstSteps.size()), c.firstSteps);
        EXPECT_EQ(steps.empty() ? 0u : steps.back(), c.lastStep);
        EXPECT_EQ(bar, c.finalBar);
    }
}

TEST(OperCounter, StartsAtTheInitialOperation) {
    TOperCounter counter;
    counter.InitProces(100, 1000, 500);
    EXPECT_EQ(counter.Position, 500u);
    EXPECT_EQ(counter.NextPosition, 500u);
    EXPECT_TRUE(counter.CresteProces(1));
    EXPECT_EQ(counter.Position, 501u);
}

TEST(OperCounter, ArithmeticIsUnsignedWithTruncation) {
    TOperCounter counter;
    // A tiny factor becomes 1.
    counter.InitProces(100, 0, 0);
    EXPECT_EQ(counter.FactRedProc, 1.0);
    EXPECT_EQ(counter.CountOper, 99u);
    // A negative increment wraps the position around.
    counter.InitProces(100, 1000, 0);
    EXPECT_FALSE(counter.CresteProces(-1));
    EXPECT_EQ(counter.Position, std::numeric_limits<std::uint32_t>::max());
    // Thresholds are truncated (2.5 × 3 = 7.5 gives 7); a negative bar
    // position wraps modulo 2^32.
    counter.InitProces(100, 250, 0);
    counter.SetNextPosition(3);
    EXPECT_EQ(counter.NextPosition, 7u);
    counter.SetNextPosition(-1);
    EXPECT_EQ(counter.NextPosition, std::numeric_limits<std::uint32_t>::max() - 1u);
    // No units at all: the last unit wraps to 2^32 − 1 and the factor is
    // infinite; the threshold stays a defined value.
    counter.InitProces(0, 5, 0);
    EXPECT_EQ(counter.CountOper, TruncToCardinal(9.2e18));
    EXPECT_EQ(TruncToCardinal(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(TruncToCardinal(4294967296.0 + 7.9), 7u);
}

} // namespace
