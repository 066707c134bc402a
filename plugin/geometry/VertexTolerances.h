#pragma once

namespace sorvan::plugin {

// Two vertices closer than this are one.
inline constexpr double kSameVertex = 1e-8;
// The ends of a line or alignment meet, and it closes, within this distance.
inline constexpr double kEndsMeet = 1e-6;

} // namespace sorvan::plugin
