#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// A colour as the program stores it: 0x00BBGGRR for an RGB colour, 0xFF0000nn
// for system colour nn.
using TColor = std::uint32_t;

constexpr TColor clNone = 0x1FFFFFFF; // "no colour"
constexpr TColor SystemColorFlag = 0xFF000000;

// System colours by their numbers.
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clBtnShadow = 0xFF000010;
constexpr TColor clGradientActiveCaption = 0xFF00001B;

constexpr bool IsSystemColor(TColor color) {
    return (color & 0xFF000000) == SystemColorFlag;
}

constexpr TColor RGBColor(int red, int green, int blue) {
    return TColor(red & 0xFF) | TColor(green & 0xFF) << 8 | TColor(blue & 0xFF) << 16;
}

// The desktop's own colours, which system colours stand for: the palette of the
// plain "Windows" style, whatever style is active.
const QPalette& SystemPalette();

// The colour with a system colour resolved to its RGB value.
TColor ColorToRGB(TColor color);
// The bytes of the colour after system colours are resolved to RGB.
void ColorToRGBBytes(TColor color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);

QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor& color);
