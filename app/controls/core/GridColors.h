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

// The colours of the active style that the grid and its columns take.
struct TGridStyleColors {
    QColor Grid;          // data cell background
    QColor GridItemText;  // data cell text
    QColor BtnFace;       // header background
    QColor BtnShadow;     // a grid line candidate
    QColor ButtonText;    // text on the style's buttons
    QColor GrayText;      // disabled text
    QColor Highlight;     // selection background
    QColor HighlightText; // selected text
    // The style paints fixed cells as buttons, so their texts take the
    // button text colour.
    bool ButtonTextOnFixedCells = false;
};
