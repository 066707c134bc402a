#pragma once

#include "Draw2D.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

inline constexpr TColor White = 0x00FFFFFF;
inline constexpr TColor Black = 0x00000000;

// A canvas of 200 × 100 pixels on a white background, shown on the offscreen
// screen, showing the world window (0, 0)–(20, 10): 10 pixels per unit.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.resize(200, 100);
        canvas.SetColor(White);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        canvas.SetWorldExtent(0, 0, 20, 10);
    }

    QImage picture() { return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Pixels of the picture that are not the background.
    static int inkCount(const QImage& image, const QRect& area) {
        int count = 0;
        for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
            for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1);
                 ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ++count;
        return count;
    }

    // The rectangle around every pixel that is not the background.
    static QRect inkBounds(const QImage& image) {
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    TDraw2D canvas;
};
