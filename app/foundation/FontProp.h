#pragma once

#include <QString>

#include <cstdint>

// A font as settings store it and the reports use it: face name, size in
// points, bold and italic, and optionally a colour (0x00BBGGRR, or 0xFF0000nn
// for system colour nn).
struct TFontProp {
    QString Name;
    std::int32_t Size = 0;
    bool IsBold = false;
    bool IsItalic = false;
    bool HasColor = false;
    std::uint32_t Color = 0;
};
