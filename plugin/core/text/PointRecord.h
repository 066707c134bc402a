// A survey point read from the drawing, copied by value into and between the
// plug-in's point lists.
#pragma once

#include <string>

namespace sorvan::plugin {

struct CPointRecord {
    // Longest name, code and description the point lists keep.
    static constexpr std::size_t maxName = 31;
    static constexpr std::size_t maxCode = 20;
    static constexpr std::size_t maxDescription = 22;

    std::u16string name;
    std::u16string code;
    // Taken from the code by the code filter.
    std::u16string description;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    // A value of the operation at hand (a distance along a segment, say).
    double value = 0.0;
};

} // namespace sorvan::plugin
