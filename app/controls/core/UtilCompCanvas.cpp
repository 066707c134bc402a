/*
 * Scales pixel values between resolutions, measures text in a font and lays a colour over a
 * rectangle.
 */
#include "UtilCompCanvas.h"

#include "FontMeasure.h"
#include "MulDiv.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

std::int32_t ScalePixelsByPPI(std::int32_t Value, std::int32_t FromPPI, std::int32_t ToPPI) {
    // For example, 10 pixels at 96 become 15 at 144.
    return MulDiv(Value, ToPPI, FromPPI);
}

QSize GetTextExtentOfFont(const QString& Text, const QFont& Font) {
    return {TextWidthOfFont(Text, Font), QFontMetrics(Font).height()};
}

void FillRectWithOpacity(QPainter* Canvas, const QRect& Rect, const QColor& Color, int Opacity) {
    if (Canvas == nullptr)
        return;
    Canvas->save();
    // Values outside 0 to 255 are clamped first.
    Canvas->setOpacity(std::clamp(Opacity, 0, 255) / 255.0);
    Canvas->fillRect(Rect, Color);
    Canvas->restore();
}
