/*
 * Draws the canvas cursors at run time and hands them out by number. CanvasCursor picks a figure
 * and its hot spot, and outlinedCursor runs that figure's drawing function twice on a transparent
 * pixmap. Nothing is kept between calls, so asking again for a drawn figure builds a new pixmap.
 */
#include "Draw2DCursors.h"

#include "Draw2D.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int CursorSize = 32;

// Draws the shape twice: a white halo, then the black figure, so that the
// cursor shows on dark and light drawings alike.
template <typename Shape> QCursor outlinedCursor(Shape shape, int hotX, int hotY) {
    QPixmap pixmap(CursorSize, CursorSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::white, 3));
    shape(painter);
    painter.setPen(QPen(Qt::black, 1));
    // The one-pixel black line runs along the middle of the three-pixel white one, which leaves a
    // white pixel on either side.
    shape(painter);
    painter.end();
    return QCursor(pixmap, hotX, hotY);
}

void crosshair(QPainter& painter) {
    painter.drawLine(15, 2, 15, 12);
    painter.drawLine(15, 18, 15, 28);
    painter.drawLine(2, 15, 12, 15);
    painter.drawLine(18, 15, 28, 15);
    painter.drawRect(13, 13, 4, 4);
}

void lens(QPainter& painter, bool plus) {
    painter.drawEllipse(2, 2, 16, 16);
    painter.drawLine(16, 16, 27, 27);
    painter.drawLine(6, 10, 14, 10);
    if (plus)
        painter.drawLine(10, 6, 10, 14);
}

void hand(QPainter& painter) {
    // Four fingers, a thumb and the palm.
    for (const int x : {9, 13, 17, 21})
        painter.drawRect(x, 4 + (x == 9 || x == 21 ? 3 : 0), 3, 12);
    painter.drawLine(5, 14, 9, 18);
    painter.drawRect(9, 16, 15, 10);
}

} // namespace

QCursor CanvasCursor(int number) {
    switch (number) {
    case crDrawNorm:
        return outlinedCursor(crosshair, 15, 15);
    case crZoomOut:
        // The circle's box starts at 2 and is 16 wide, so its centre, 2 + 8 = 10, is the hot spot.
        return outlinedCursor([](QPainter& p) { lens(p, false); }, 10, 10);
    case crZoomIn:
        return outlinedCursor([](QPainter& p) { lens(p, true); }, 10, 10);
    case crDrawPan:
        return outlinedCursor(hand, 16, 16);
    case crNone:
        return QCursor(Qt::BlankCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}
