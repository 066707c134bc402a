#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace cadhost {

// How a group code's value is written in a DXF file, by the ranges of the DXF
// reference.
enum class DxfKind {
    String,  // text
    Real,    // floating-point number (also each coordinate of a point)
    Int16,   // 16-bit integer (also the 8-bit and boolean ranges)
    Int32,   // 32-bit integer
    Int64,   // 64-bit integer
    Handle,  // hexadecimal handle or object pointer
    Binary,  // hexadecimal binary chunk
    Comment, // group 999
};

constexpr int LargestDxfCode = 1071;
// By code, from 0 to LargestDxfCode, the kind, or -1 for none: read through
// dxfKind. A byte each, so that a kind is read in one load.
extern const std::array<std::int8_t, LargestDxfCode + 1> dxfKindsByCode;

// The kind of a group code that DXF defines; nothing for a code outside every
// range of the reference.
inline std::optional<DxfKind> dxfKind(int code) {
    if (code < 0 || code > LargestDxfCode)
        return std::nullopt;
    const std::int8_t kind = dxfKindsByCode[static_cast<std::size_t>(code)];
    return kind < 0 ? std::nullopt : std::optional<DxfKind>(static_cast<DxfKind>(kind));
}

// Codes whose value is a point: the code of the X coordinate (10 to 18, 110
// to 112, 210, 1010 to 1013). Y is code + 10, Z code + 20.
inline bool isPointCode(int code) {
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
           (code >= 1010 && code <= 1013);
}

// Object pointers and handles that name other objects of a file
// (105, 320 to 369, 390 to 399, 480 to 481).
inline bool isPointerCode(int code) {
    return code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
           code == 480 || code == 481;
}

} // namespace cadhost
