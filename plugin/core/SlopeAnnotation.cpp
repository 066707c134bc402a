/*
 * Computes slopes and draws them as labelled triangles, and holds small geometry helpers for
 * bands. A run too short to divide by gives a zero slope and no drawing. Lines go through one
 * helper that fixes elevation 0 and linetype BYLAYER, while texts are placed by polar offsets from
 * the middle of the hypotenuse.
 */
#include "EntityBuilders.h"
#include "PlaneAngles.h"
#include "SlopeAnnotation.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

constexpr double kTinyRun = 1e-10;

void drawLine(double x1, double y1, double x2, double y2) {
    MakeLine(x1, y1, 0.0, x2, y2, 0.0, -1, u"", u"BYLAYER");
}

} // namespace

// The sign comes from b - a alone, whichever way the run points: a = 10, b = 12, run = -50 and
// scale = 1 give 2 * 100 / 50 = 4 percent.
double SlopeValue(double a, double b, double run, double scale, int perMille) {
    if (std::fabs(run) <= kTinyRun)
        return 0.0;
    return (b - a) * (perMille ? 1000.0 : 100.0) / (std::fabs(run) * scale);
}

void DrawSlopeAnnotation(double x, double slope, double run, double y1, double y2,
                         std::u16string_view style, double height, double widthFactor,
                         int runDecimals, int perMille, int slopeDecimals) {
    if (std::fabs(run) < kTinyRun)
        return;
    const double x0 = x - run;
    const double midX = (x0 + x) / 2.0;
    const double midY = (y1 + y2) / 2.0;
    double ya = midY;
    double yb = midY;
    // A rising slope runs from y1 to y2 and a falling one from y2 to y1; a level one keeps both
    // ends at the middle height.
    if (std::fabs(slope) > kTinyRun) {
        ya = slope > 0.0 ? y1 : y2;
        yb = slope > 0.0 ? y2 : y1;
    }
    drawLine(x0, ya, x, yb);

    // Texts read from left to right whichever way the hypotenuse points.
    double r = Angle2D(x0, ya, x, yb);
    // A negative run puts the start right of x, so an angle of 170 degrees becomes 350 and the
    // text is not upside down.
    if (r > kPi / 2.0 && r < 3.0 * kPi / 2.0)
        r = NormalizeAngle(r - kPi);
    const double d = height / 3.0;

    const std::u16string slopeText =
        RealToString(slope, slopeDecimals) + (perMille ? u"\u2030" : u"%");
    const double above = r + kPi / 2.0;
    const double slopeX = PolarOffsetX(midX, above, d);
    const double slopeY = PolarOffsetY(midY, above, d);
    if (perMille) {
        const double referenceWidth =
            GetTextWidth(slopeText, height, widthFactor, style) + 1.6 * height * widthFactor;
        MakeMText(style, -1, 8, slopeX, slopeY, 0.0, height, r, widthFactor, referenceWidth,
                  slopeText, u"");
    } else {
        MakeText(style, -1, 1, 0, slopeX, slopeY, 0.0, height, r, widthFactor, slopeText, u"");
    }

    const double below = r - kPi / 2.0;
    MakeText(style, -1, 1, 3, PolarOffsetX(midX, below, d), PolarOffsetY(midY, below, d), 0.0,
             height, r, widthFactor, RealToString(std::fabs(x - x0), runDecimals), u"");
    drawLine(x, y1, x, y2);
}

void DrawEndTicks(double x, double top, double bottom, double length) {
    drawLine(x, top, x, top - length);
    drawLine(x, bottom + length, x, bottom);
}

double FitWidthFactor(std::u16string_view text, double height, double widthFactor,
                      std::u16string_view style, double maximumWidth) {
    const double width = GetTextWidth(text, height, widthFactor, style);
    if (width <= maximumWidth)
        return widthFactor;
    // Width grows in proportion to the factor: at factor 1, a text 12 wide with 9 allowed gets
    // 0.75, but with 5 allowed 0.42 is refused and 1 is kept.
    const double fitted = widthFactor * maximumWidth / width;
    return fitted < 0.5 ? widthFactor : fitted;
}

void RectangleCorners(double cx, double cy, double direction, double width, double length,
                      Point2D corners[4]) {
    const auto move = [](const Point2D& p, double angle, double distance) {
        return Point2D{PolarOffsetX(p.x, angle, distance), PolarOffsetY(p.y, angle, distance)};
    };
    // With centre (0, 0), direction 0, width 2 and length 4, the walk starts at (-2, 0) and fills
    // corners 3 to 0 with (-2, 1), (2, 1), (2, -1) and (-2, -1).
    const Point2D back = move({cx, cy}, direction, -length / 2.0);
    corners[3] = move(back, direction + kPi / 2.0, width / 2.0);
    corners[2] = move(corners[3], direction, length);
    corners[1] = move(corners[2], direction - kPi / 2.0, width);
    corners[0] = move(corners[1], direction, -length);
}

} // namespace sorvan::plugin
