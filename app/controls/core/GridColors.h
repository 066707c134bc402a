#pragma once

#include "SystemColors.h"

#include <QColor>

// The system colours the grid and its columns start with: those of the
// program's own desktop palette.
inline QColor GridSystemColor(std::uint32_t number) {
    const std::uint32_t rgb = ResolveSystemColor(0xFF000000u | number);
    return QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF));
}
inline QColor GridColorWindow() {
    return GridSystemColor(5);
}
inline QColor GridColorWindowText() {
    return GridSystemColor(8);
}
inline QColor GridColorBtnFace() {
    return GridSystemColor(15);
}
inline QColor GridColorBtnShadow() {
    return GridSystemColor(16);
}
inline QColor GridColorGrayText() {
    return GridSystemColor(17);
}
inline QColor GridColorHighlight() {
    return GridSystemColor(13);
}
inline QColor GridColorHighlightText() {
    return GridSystemColor(14);
}
