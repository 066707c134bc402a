/*
 * Draws short texts with DrawTextBox into a white image and counts the pixels that changed inside
 * and outside the box the font metrics give. With no brush just the glyphs may mark the image;
 * with a solid brush the box is filled and its corners show the colour. Both tests end the painter
 * before they read pixels.
 */
#include "UtilWinapi.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class UtilWinapiDrawTextBox : public ::testing::Test {
protected:
    void SetUp() override { image.fill(Qt::white); }

    // Pixels differing from white inside and outside the rectangle.
    std::pair<int, int> changedInsideOutside(const QRect& box) const {
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ++(box.contains(x, y) ? inside : outside);
        return {inside, outside};
    }

    // RGB32 pixels read back with full alpha, so they can be compared directly with qRgb values.
    QImage image{200, 60, QImage::Format_RGB32};
};

TEST_F(UtilWinapiDrawTextBox, ClearBrushDrawsOnlyTheTextInsideItsBox) {
    QPainter canvas(&image);
    canvas.setFont(QFont("DejaVu Sans", 12));
    canvas.setPen(Qt::black);
    canvas.setBrush(Qt::NoBrush);
    const QFontMetrics metrics(canvas.font());
    DrawTextBox(canvas, 10, 10, "Station");
    canvas.end();

    const QRect box(10, 10, metrics.horizontalAdvance("Station"), metrics.height());
    const auto [inside, outside] = changedInsideOutside(box);
    // A lower limit instead of an exact number, because the glyph shapes depend on the font in
    // use.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // The background between the letters stays.
    EXPECT_EQ(image.pixel(box.topLeft()), qRgb(255, 255, 255));
}

TEST_F(UtilWinapiDrawTextBox, SolidBrushFillsTheBoxFirst) {
    QPainter canvas(&image);
    canvas.setFont(QFont("DejaVu Sans", 12));
    canvas.setPen(Qt::black);
    canvas.setBrush(QColor(Qt::yellow));
    const QFontMetrics metrics(canvas.font());
    DrawTextBox(canvas, 10, 10, "Km");
    canvas.end();

    const QRect box(10, 10, metrics.horizontalAdvance("Km"), metrics.height());
    EXPECT_EQ(image.pixel(box.topLeft()), QColor(Qt::yellow).rgb());
    // QRect's bottomRight is the last pixel inside the box, so this shows that the fill reaches
    // the full width and height.
    EXPECT_EQ(image.pixel(box.bottomRight()), QColor(Qt::yellow).rgb());
    EXPECT_EQ(changedInsideOutside(box).second, 0);
}

} // namespace
