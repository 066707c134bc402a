#pragma once

// The program's range of reals: text-to-real conversion accepts values within it.
inline constexpr double RealMaxVal = 1.6e306;
inline constexpr double RealMinVal = -1.6e306;

// The tolerance for comparing reals of page setups and of the configuration.
inline constexpr double RealTol = 1e-12;
