// Boxes around texts: the corners of a text's box and the frame drawn
// around the last text of the drawing.
#include "EntityAccess.h"
#include "EntityBuilders.h"
#include "ExtendedData.h"
#include "TextFrames.h"

#include <algorithm>
#include <cmath>

namespace sorvan::plugin {

namespace {

// The bulge of a quarter arc turning left: tan(pi / 8).
const double kQuarterArcBulge = std::sqrt(2.0) - 1.0;
// Shorter edges have no direction of their own.
constexpr double kShortestEdge = 1e-12;

// The point lying distance from from in the direction of unit; a negative distance goes backwards.
// unit must have length 1, or the distance is scaled by its length.
Point2D along(const Point2D& from, const Point2D& unit, double distance) {
    return {from.x + unit.x * distance, from.y + unit.y * distance};
}

// Corners of the box from (left, bottom) to (right, top) in the frame at
// origin turned by angle.
void turnedBox(const Point2D& origin, double angle, double left, double bottom, double right,
               double top, Point2D corners[4]) {
    // u runs along the turned base line and v is u turned a quarter to the left, so steps along
    // both turn the box without distorting it. With angle at a quarter turn, the local corner (2,
    // 1) lands at origin + (-1, 2).
    const Point2D u{std::cos(angle), std::sin(angle)};
    const Point2D v{-u.y, u.x};
    const double xs[4] = {left, right, right, left};
    const double ys[4] = {bottom, bottom, top, top};
    for (int i = 0; i < 4; ++i) {
        corners[i] = along(along(origin, u, xs[i]), v, ys[i]);
    }
}

bool mtextCorners(const ResultBuffer* list, Point2D corners[4]) {
    const Point3D at = GetListPoint(list, 10);
    const double width = GetListReal(list, 42);
    const double height = GetListReal(list, 43);
    int attachment = GetListInt(list, 71);
    // A value outside 1 to 9, such as 0, counts as 1 (top left), which keeps column and row within
    // 0 to 2.
    if (attachment < 1 || attachment > 9) {
        attachment = 1;
    }
    const int column = (attachment - 1) % 3;
    const int row = (attachment - 1) / 3;
    const Point3D direction = GetListPoint(list, 11);
    // A missing direction, or one too short to have an angle, falls back to the rotation in group
    // 50.
    const double angle = FindGroup(list, 11) && std::hypot(direction.x, direction.y) > kShortestEdge
                             ? std::atan2(direction.y, direction.x)
                             : GetListReal(list, 50);
    // The insertion point is the local origin. Each column moves the box left by half its width,
    // and each row lifts it by half its height from hanging below the point. Attachment 5 with
    // width 10 and height 4 gives column 1, row 1, left -5 and bottom -2: a box centred on the
    // point.
    const double left = -width * column / 2.0;
    const double bottom = -height + height * row / 2.0;
    turnedBox({at.x, at.y}, angle, left, bottom, left + width, bottom + height, corners);
    return true;
}

bool textCorners(const ResultBuffer* list, Point2D corners[4]) {
    SdkPoint lowerLeft = {0, 0, 0};
    SdkPoint upperRight = {0, 0, 0};
    if (acedTextBox(list, lowerLeft, upperRight) != RTNORM) {
        return false;
    }
    // acedTextBox measures the text as if it stood unrotated at the origin, so its corners are
    // offsets that still need the insertion point and the rotation.
    const Point3D at = GetListPoint(list, 10);
    turnedBox({at.x, at.y}, GetListReal(list, 50), lowerLeft[0], lowerLeft[1], upperRight[0],
              upperRight[1], corners);
    return true;
}

// The unit vector from a to b; fallback when they meet.
Point2D unitFrom(const Point2D& a, const Point2D& b, const Point2D& fallback) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    return length > kShortestEdge ? Point2D{(b.x - a.x) / length, (b.y - a.y) / length} : fallback;
}

} // namespace

int TextBoxCorners(const SdkName entity, Point2D corners[4]) {
    const ResultList list(acdbEntGet(entity));
    const std::u16string type = GetListText(list.get(), 0);
    if (type == u"TEXT" || type == u"ATTDEF") {
        return textCorners(list.get(), corners) ? 1 : 0;
    }
    if (type == u"MTEXT") {
        return mtextCorners(list.get(), corners) ? 1 : 0;
    }
    return 0;
}

void FrameLastEntity(int rounded, double margin, double width, double minimumLength) {
    SdkName last = {0, 0};
    Point2D box[4];
    // An empty drawing, or a last entity without a text box, leaves the drawing as it is.
    if (acdbEntLast(last) != RTNORM || TextBoxCorners(last, box) != 1) {
        return;
    }
    const ResultList list(acdbEntGet(last));
    // The directions come from the box's corners, so TEXT and MTEXT need no separate handling
    // here. A box without width counts as lying along x.
    const Point2D u = unitFrom(box[0], box[1], {1, 0});
    const Point2D v{-u.y, u.x};
    const double length = std::hypot(box[1].x - box[0].x, box[1].y - box[0].y);
    const double height = std::hypot(box[3].x - box[0].x, box[3].y - box[0].y);
    // Half of what the length with its margins still lacks, added at both ends so that the text
    // stays centred. Length 10, margin 1 and minimum 20 give 4, hence a frame length of 20; a
    // minimum already met gives 0.
    const double grow = std::max(0.0, (minimumLength - length - 2.0 * margin) / 2.0);
    const double frameLength = length + 2.0 * (margin + grow);
    const double frameHeight = height + 2.0 * margin;
    const Point2D start = along(along(box[0], u, -(margin + grow)), v, -margin);
    const Point2D corners[4] = {start, along(start, u, frameLength),
                                along(along(start, u, frameLength), v, frameHeight),
                                along(start, v, frameHeight)};
    // Sides run counter-clockwise: along u, v, -u, -v.
    const Point2D sides[4] = {u, v, {-u.x, -u.y}, {-v.x, -v.y}};
    const std::u16string layer = GetListLayer(list.get());
    const int colour = GetListColour(list.get(), 0);
    const bool round = rounded == 1;
    const double radius =
        round ? std::clamp(margin, 0.0, std::min(frameLength, frameHeight) / 2.0) : 0.0;
    BeginLwPolyline(round ? 8 : 4, layer, u"", 1.0, colour, 0.0, width, 0.0, 0, 1);
    for (int i = 0; i < 4; ++i) {
        if (round) {
            const Point2D& side = sides[i];
            // Each side is a straight run from radius past its corner to radius short of the next.
            // A bulge shapes the segment after its vertex, so it belongs on the run's end, where
            // it rounds the next corner.
            const Point2D from = along(corners[i], side, radius);
            const Point2D to = along(corners[(i + 1) % 4], side, -radius);
            AddLwPolylineVertex(from.x, from.y, 0.0, width);
            AddLwPolylineVertex(to.x, to.y, kQuarterArcBulge, width);
        } else {
            AddLwPolylineVertex(corners[i].x, corners[i].y, 0.0, width);
        }
    }
    if (round) {
        AddLwPolylineXdata(siblingApplication, 2);
    }
    EndLwPolyline();
}

} // namespace sorvan::plugin
