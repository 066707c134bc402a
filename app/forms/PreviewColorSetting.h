#pragma once

#include <cstdint>

class TIniFis;

// The background of the profile previews: a setting of the profile options
// form, read by the preview forms too. One default for all of them, so that
// the options form shows the colour the previews paint and its OK keeps it.
inline constexpr std::uint32_t DefaultPreviewColor = 0xFFFFFF;

// The stored colour; the default where none or one out of range is stored.
std::uint32_t ReadPreviewColor(const TIniFis& ini);
void WritePreviewColor(TIniFis& ini, std::uint32_t color);
