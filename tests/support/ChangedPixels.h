#pragma once

// Where two grabs of a widget differ: what a change of its state (the focus)
// showed on the screen.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// The bounds of the pixels that differ inside Where, in the widget's
// coordinates; Outside counts those that differ elsewhere.
inline QRect ChangedPart(const QImage& before, const QImage& after, const QRect& where,
                         int& outside) {
    QRect changed;
    outside = 0;
    const qreal ratio = after.devicePixelRatio();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            const QPoint at(int(x / ratio), int(y / ratio));
            if (where.contains(at))
                changed |= QRect(at, QSize(1, 1));
            else
                ++outside;
        }
    return changed;
}
