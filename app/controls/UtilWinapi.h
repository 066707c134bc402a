#pragma once

#include "UtilCompCanvas.h" // ScalePixelsByPPI

#include <QString>

class QPainter;

// Draws Text with the painter's font and pen colour into the rectangle at
// (X, Y) of the text's own width and height, clipped to it, left and top
// aligned. A painter brush other than none fills the rectangle first; with no
// brush the background stays as it is.
void DrawTextBox(QPainter& Canvas, int X, int Y, const QString& Text);
