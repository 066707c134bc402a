#pragma once

#include "Draw2DTypes.h"

// Colours the profile and page drawings name.

// The CAD colour "by layer".
inline constexpr int CadByLayer = 256;
// Red in the preview.
inline constexpr TColor Red = 0x000000FF;
