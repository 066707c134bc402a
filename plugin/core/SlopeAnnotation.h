// The slope annotation and end ticks of a profile band, text width fitting
// and rectangle corners, shared by the band functions.
#pragma once

#include "PlaneTypes.h"

#include <string_view>

namespace sorvan::plugin {

// (b - a) in percent (per mille with the flag) of |run| * scale; 0 for a run
// of 1e-10 or less.
double SlopeValue(double a, double b, double run, double scale, int perMille);
// A slope triangle whose hypotenuse ends at x: the hypotenuse from x - run to
// x, the slope text above it, the run text below it and the vertical leg
// from y1 to y2. Nothing for a run below 1e-10.
void DrawSlopeAnnotation(double x, double slope, double run, double y1, double y2,
                         std::u16string_view style, double height, double widthFactor,
                         int runDecimals, int perMille, int slopeDecimals);
// Two ticks of that length at x, hanging from top and standing on bottom.
void DrawEndTicks(double x, double top, double bottom, double length);
// The width factor that makes the text fit the maximum width; the factor as
// given when the text fits or when fitting would take it below 0.5.
double FitWidthFactor(std::u16string_view text, double height, double widthFactor,
                      std::u16string_view style, double maximumWidth);
// The corners of the rectangle about the centre: back right, front right,
// front left, back left, "front" being along the direction.
void RectangleCorners(double cx, double cy, double direction, double width, double length,
                      Point2D corners[4]);

} // namespace sorvan::plugin
