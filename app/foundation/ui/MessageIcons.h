#pragma once

#include <QImage>
#include <QString>

// The program's message pictures, drawn by the program itself: "MSG_WARNING",
// "MSG_ERROR", "MSG_INFO" (64 × 64), "BBHELP" (36 × 36) and "MSG_THANKS"
// (64 × 64). An unknown name gives a null image.
QImage MessageImage(const QString& name);

// The picture drawn proportionally and smoothly into a square of `size` pixels.
QImage MessageImageScaled(const QString& name, int size);
