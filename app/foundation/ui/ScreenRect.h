#pragma once

#include <QPoint>
#include <QRect>

// A screen rectangle as the placement arithmetic uses it: left and top inside,
// right and bottom just outside, so width = right − left.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool isEmpty() const { return width() <= 0 || height() <= 0; }
    constexpr QPoint center() const { return {(left + right) / 2, (top + bottom) / 2}; }

    constexpr ScreenRect moved(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    // The same size with its centre on c.
    constexpr ScreenRect centeredOn(QPoint c) const {
        const int l = c.x() - width() / 2;
        const int t = c.y() - height() / 2;
        return {l, t, l + width(), t + height()};
    }
    constexpr ScreenRect withSize(int w, int h) const { return {left, top, left + w, top + h}; }
    constexpr ScreenRect withTopLeft(int l, int t) const {
        return {l, t, l + width(), t + height()};
    }

    constexpr bool contains(const ScreenRect& r) const {
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }
    // Shifted into the area where it sticks out (right and bottom first).
    constexpr ScreenRect shiftedInto(const ScreenRect& area) const {
        const int dx = right > area.right ? area.right - right
                       : left < area.left ? area.left - left
                                          : 0;
        const int dy = bottom > area.bottom ? area.bottom - bottom
                       : top < area.top     ? area.top - top
                                            : 0;
        return moved(dx, dy);
    }

    static constexpr ScreenRect fromXYWH(int x, int y, int w, int h) {
        return {x, y, x + w, y + h};
    }
    static ScreenRect fromQRect(const QRect& r) {
        return fromXYWH(r.x(), r.y(), r.width(), r.height());
    }
    QRect toQRect() const { return {left, top, width(), height()}; }

    friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};
