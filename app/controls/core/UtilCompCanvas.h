#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class QPainter;

// Value designed at FromPPI pixels per inch, scaled to ToPPI: MulDiv(Value,
// ToPPI, FromPPI), rounded with halves away from zero; −1 when FromPPI is 0 or
// the result does not fit in 32 bits.
std::int32_t ScalePixelsByPPI(std::int32_t Value, std::int32_t FromPPI, std::int32_t ToPPI);

// Width and height in screen pixels of the text drawn with the font.
QSize GetTextExtentOfFont(const QString& Text, const QFont& Font);

// Lays Color over Rect with the opacity (0 transparent to 255 opaque) without
// changing the painter's own state; nothing without a painter.
void FillRectWithOpacity(QPainter* Canvas, const QRect& Rect, const QColor& Color, int Opacity);
