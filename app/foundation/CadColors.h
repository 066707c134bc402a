#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The CAD host's colour index palette (indexes 1 to 255). Entry n - 1 of each
// table belongs to index n. Index 7 (named "white") is stored as black, the
// way the program shows it.

extern const std::array<QString, 7> CadColorNames; // "red" ... "white", indexes 1 to 7

namespace cadcolors_detail {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Share of the full brightness for one component at hue h (degrees, any
// turn): the red curve of the hue circle.
constexpr double hueShare(double h) {
    while (h < 0)
        h += 360;
    while (h >= 360)
        h -= 360;
    if (h < 60)
        return 1;
    if (h < 120)
        return (120 - h) / 60;
    if (h < 240)
        return 0;
    if (h < 300)
        return (h - 240) / 60;
    return 1;
}

constexpr Rgb paletteEntry(int n) {
    constexpr Rgb firstNine[] = {{255, 0, 0},   {255, 255, 0},   {0, 255, 0},
                                 {0, 255, 255}, {0, 0, 255},     {255, 0, 255},
                                 {0, 0, 0},     {128, 128, 128}, {192, 192, 192}};
    constexpr std::uint8_t greys[] = {51, 91, 132, 173, 214, 255};
    if (n <= 9)
        return firstNine[n - 1];
    if (n >= 250) {
        const std::uint8_t g = greys[n - 250];
        return {g, g, g};
    }
    const double hue = 15.0 * ((n - 10) / 10);
    constexpr double brightness[] = {255, 204, 153, 127, 76};
    const double v = brightness[(n % 10) / 2];
    const double low = n % 2 == 0 ? 0 : v / 2;
    const auto component = [&](double h) {
        return static_cast<std::uint8_t>(low + (v - low) * hueShare(h));
    };
    return {component(hue), component(hue - 120), component(hue - 240)};
}

enum class Component { Red, Green, Blue };

constexpr std::array<std::uint8_t, 255> paletteTable(Component c) {
    std::array<std::uint8_t, 255> table{};
    for (int n = 1; n <= 255; ++n) {
        const Rgb rgb = paletteEntry(n);
        table[n - 1] = c == Component::Red ? rgb.red : c == Component::Green ? rgb.green : rgb.blue;
    }
    return table;
}

} // namespace cadcolors_detail

inline constexpr std::array<std::uint8_t, 255> AciRed =
    cadcolors_detail::paletteTable(cadcolors_detail::Component::Red);
inline constexpr std::array<std::uint8_t, 255> AciGreen =
    cadcolors_detail::paletteTable(cadcolors_detail::Component::Green);
inline constexpr std::array<std::uint8_t, 255> AciBlue =
    cadcolors_detail::paletteTable(cadcolors_detail::Component::Blue);
