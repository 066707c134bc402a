#pragma once

#include "PlaneTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace sorvan::plugin {

// The bulges of a quarter and of an eighth of a circle.
inline const double kQuarterBulge = std::tan(kPi / 8);
inline const double kEighthBulge = std::tan(kPi / 16);

inline std::ostream& operator<<(std::ostream& out, const Point2D& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

// Both coordinates within `tolerance`.
inline ::testing::AssertionResult Near(const Point2D& actual, const Point2D& expected,
                                       double tolerance = 1e-12) {
    if (std::abs(actual.x - expected.x) <= tolerance &&
        std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected;
}

} // namespace sorvan::plugin
