#include "GridCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int CursorSize = 32;

// A thick arrow whose tip is the hot spot, pointing in the direction of the
// angle (0: right, 90: down, 45: down and right).
QPainterPath ArrowPath(double Angle) {
    QPainterPath Path;
    Path.moveTo(0, 0);
    Path.lineTo(-9, -7);
    Path.lineTo(-9, -3);
    Path.lineTo(-20, -3);
    Path.lineTo(-20, 3);
    Path.lineTo(-9, 3);
    Path.lineTo(-9, 7);
    Path.closeSubpath();
    QTransform Turn;
    Turn.rotate(Angle);
    return Turn.map(Path);
}

QCursor MakeArrowCursor(double Angle, QPoint HotSpot, bool WithSwap) {
    QPixmap Pixmap(CursorSize, CursorSize);
    Pixmap.fill(Qt::transparent);
    QPainter Painter(&Pixmap);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.translate(HotSpot);
    Painter.setPen(QPen(Qt::white, 1.5));
    Painter.setBrush(Qt::black);
    Painter.drawPath(ArrowPath(Angle));
    if (WithSwap) {
        // Two small opposed marks beside the arrow: the two values trade places.
        Painter.resetTransform();
        Painter.setPen(QPen(Qt::black, 2));
        Painter.drawLine(20, 22, 29, 22);
        Painter.drawLine(26, 19, 29, 22);
        Painter.drawLine(20, 27, 29, 27);
        Painter.drawLine(20, 27, 23, 30);
    }
    Painter.end();
    return QCursor(Pixmap, HotSpot.x(), HotSpot.y());
}

} // namespace

const QCursor& GridCursor(TGridCursor Cursor) {
    // Tip at the hot spot; the arrow points into the cells it selects.
    static const QCursor All = MakeArrowCursor(45, QPoint(24, 24), false);
    static const QCursor Col = MakeArrowCursor(90, QPoint(16, 26), false);
    static const QCursor Row = MakeArrowCursor(0, QPoint(26, 16), false);
    static const QCursor Inv = MakeArrowCursor(90, QPoint(10, 26), true);
    switch (Cursor) {
    case TGridCursor::SelectAll:
        return All;
    case TGridCursor::SelectCol:
        return Col;
    case TGridCursor::SelectRow:
        return Row;
    case TGridCursor::Invert:
        break;
    }
    return Inv;
}
