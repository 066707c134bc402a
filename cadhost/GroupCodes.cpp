/*
 * Builds the table from group code to DXF kind that dxfKind reads. kindByRanges holds the ranges,
 * and the lambda asks it for every code from 0 to LargestDxfCode and stores the kind as a byte. As
 * the table is constant-initialized, static initializers elsewhere can already read it.
 */
#include "GroupCodes.h"

#include <array>

namespace cadhost {

namespace {

constexpr bool in(int code, int low, int high) {
    return code >= low && code <= high;
}

constexpr std::optional<DxfKind> kindByRanges(int code) {
    if (in(code, 0, 9) || code == 100 || code == 102 || in(code, 300, 309) || in(code, 410, 419) ||
        in(code, 430, 439) || in(code, 470, 479) || code == 1000 || in(code, 1001, 1003))
        return DxfKind::String;
    // 1005 here and 1004 below are cut out of the string codes around them, 1001 to 1003 and 1006
    // to 1009.
    if (code == 105 || in(code, 320, 369) || in(code, 390, 399) || in(code, 480, 481) ||
        code == 1005)
        return DxfKind::Handle;
    if (in(code, 310, 319) || code == 1004)
        return DxfKind::Binary;
    if (in(code, 1006, 1009))
        return DxfKind::String;
    if (in(code, 10, 59) || in(code, 110, 149) || in(code, 210, 239) || in(code, 460, 469) ||
        in(code, 1010, 1059))
        return DxfKind::Real;
    if (in(code, 60, 79) || in(code, 170, 179) || in(code, 270, 299) || in(code, 370, 389) ||
        in(code, 400, 409) || in(code, 1060, 1070))
        return DxfKind::Int16;
    if (in(code, 90, 99) || in(code, 420, 429) || in(code, 440, 459) || code == 1071)
        return DxfKind::Int32;
    if (in(code, 160, 169))
        return DxfKind::Int64;
    if (code == 999)
        return DxfKind::Comment;
    return std::nullopt;
}

} // namespace

// Worked out while the program is built.
constinit const std::array<std::int8_t, LargestDxfCode + 1> dxfKindsByCode = [] {
    std::array<std::int8_t, LargestDxfCode + 1> table{};
    for (int c = 0; c <= LargestDxfCode; ++c) {
        const std::optional<DxfKind> kind = kindByRanges(c);
        // Each entry has to be written, since a zero left by the initializer would mean String.
        // Code 40 stores 1 for Real; code 80 lies in no range and stores -1.
        table[static_cast<std::size_t>(c)] = kind ? static_cast<std::int8_t>(*kind) : -1;
    }
    return table;
}();

} // namespace cadhost
