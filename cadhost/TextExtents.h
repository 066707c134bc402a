#pragma once

#include "Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace cadhost {

// Estimated text sizes in drawing units. The stand-in host has no font files:
// a character takes a share of the text height by its kind (narrow, normal,
// capital, wide), which is close enough to the hosts' stroke fonts for
// selection by window and for laying out tables.

// Width of one line of text at a height and width factor.
double estimateTextWidth(std::string_view text, double height, double widthFactor);

// The box of a one-line text relative to its insertion point at angle 0, as
// the hosts' textbox gives it: from (0, -descent) to (width, height).
struct TextBox {
    Point2 lowerLeft;
    Point2 upperRight;
};
TextBox singleLineTextBox(std::string_view text, double height, double widthFactor);

// The lines of an MTEXT contents without formatting codes ("\P" breaks a line,
// "{...}" groups, "\W0.8;" and the other codes are left out); the width factor
// of each line is the last "\W" code before it.
struct MTextLine {
    std::string text;
    double widthFactor = 1;
};
std::vector<MTextLine> mtextLines(std::string_view contents);

// Width and height an MTEXT takes: lines wrapped at the reference width (none
// when it is 0), line spacing 5/3 of the height times the spacing factor.
struct MTextSize {
    double width = 0;
    double height = 0;
};
MTextSize measureMText(std::string_view contents, double height, double referenceWidth,
                       double lineSpacingFactor);

} // namespace cadhost
