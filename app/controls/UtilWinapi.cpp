#include "UtilWinapi.h"

#include <QFontMetrics>
#include <QPainter>

void DrawTextBox(QPainter& Canvas, int X, int Y, const QString& Text) {
    const QFontMetrics metrics = Canvas.fontMetrics();
    const QRect box(X, Y, metrics.horizontalAdvance(Text), metrics.height());
    if (box.isEmpty())
        return;
    Canvas.save();
    if (Canvas.brush().style() != Qt::NoBrush)
        Canvas.fillRect(box, Canvas.brush());
    Canvas.setClipRect(box, Qt::IntersectClip);
    Canvas.drawText(box, Qt::AlignLeft | Qt::AlignTop, Text);
    Canvas.restore();
}
