#pragma once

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

// The kind of a group code that DXF defines; nothing for a code outside every
// range of the reference.
std::optional<DxfKind> dxfKind(int code);

// Codes whose value is a point: the code of the X coordinate (10 to 18, 110
// to 112, 210, 1010 to 1013). Y is code + 10, Z code + 20.
bool isPointCode(int code);

// Object pointers and handles that name other objects of a file
// (105, 320 to 369, 390 to 399, 480 to 481).
bool isPointerCode(int code);

// Extended-data codes (1000 to 1071).
bool isExtendedDataCode(int code);

} // namespace cadhost
