#pragma once

#include <limits>

// The special values tests feed to numeric code.
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Inf = std::numeric_limits<double>::infinity();
