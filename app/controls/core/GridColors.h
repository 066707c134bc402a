#pragma once

#include <QColor>

// The system colours the grid and its columns start with, as the desktop
// shows them without a style.
inline QColor GridColorWindow() {
    return QColor(255, 255, 255);
}
inline QColor GridColorWindowText() {
    return QColor(0, 0, 0);
}
inline QColor GridColorBtnFace() {
    return QColor(240, 240, 240);
}
inline QColor GridColorBtnShadow() {
    return QColor(160, 160, 160);
}
inline QColor GridColorGrayText() {
    return QColor(109, 109, 109);
}
inline QColor GridColorHighlight() {
    return QColor(0, 120, 215);
}
inline QColor GridColorHighlightText() {
    return QColor(255, 255, 255);
}
