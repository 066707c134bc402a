#include "SystemColors.h"

#include <array>

namespace {

constexpr std::uint32_t Rgb(int red, int green, int blue) {
    return std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
}

constexpr std::uint32_t Face = Rgb(239, 239, 239);
constexpr std::uint32_t Dark = Rgb(159, 159, 159);
constexpr std::uint32_t Mid = Rgb(184, 184, 184);
constexpr std::uint32_t Shadow = Rgb(118, 118, 118);
constexpr std::uint32_t Highlight = Rgb(48, 140, 198);
constexpr std::uint32_t White = Rgb(255, 255, 255);
constexpr std::uint32_t Black = Rgb(0, 0, 0);

// System colours 0 to 30.
constexpr std::array<std::uint32_t, 31> SystemColorTable{{
    Face,               // 0 scroll bar
    Dark,               // 1 desktop background
    Highlight,          // 2 active caption
    Mid,                // 3 inactive caption
    Face,               // 4 menu
    White,              // 5 window
    Shadow,             // 6 window frame
    Black,              // 7 menu text
    Black,              // 8 window text
    White,              // 9 caption text
    Face,               // 10 active border
    Face,               // 11 inactive border
    Mid,                // 12 application workspace
    Highlight,          // 13 highlight
    White,              // 14 highlighted text
    Face,               // 15 button face
    Dark,               // 16 button shadow
    Rgb(190, 190, 190), // 17 grey text
    Black,              // 18 button text
    Black,              // 19 inactive caption text
    White,              // 20 button highlight
    Shadow,             // 21 3-D dark shadow
    Rgb(202, 202, 202), // 22 3-D light
    Black,              // 23 hint text
    Rgb(255, 255, 220), // 24 hint background
    Black,              // 25 not used
    Rgb(0, 0, 255),     // 26 hot-tracked item
    Highlight,          // 27 active caption gradient
    Rgb(247, 247, 247), // 28 inactive caption gradient
    Highlight,          // 29 menu highlight
    Face,               // 30 menu bar
}};

} // namespace

std::uint32_t ResolveSystemColor(std::uint32_t color) {
    if ((color & 0xFF000000) != 0xFF000000)
        return color & 0x00FFFFFF;
    const std::uint32_t number = color & 0x00FFFFFF;
    return number < SystemColorTable.size() ? SystemColorTable[number] : Black;
}
