/*
 * Checks the bitmap helpers on tiny images whose pixels can be worked out by hand: the test for
 * emptiness, filling, inverting, blending, stretching and taking an image out of an image list.
 * Most tests read one pixel that must change and one that must not. Small tolerances appear where
 * blending or scaling may round.
 */
#include "FctBitmap.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage image32(int w, int h, QRgb fill) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

} // namespace

TEST(FctBitmap, EmptyBitmapsAreLeftAlone) {
    // Empty means no pixels: a missing image, a null one or one of height 0. A single fully
    // transparent pixel already counts as content.
    EXPECT_TRUE(IsBitmapEmpty(nullptr));
    QImage none;
    EXPECT_TRUE(IsBitmapEmpty(&none));
    QImage flat(5, 0, QImage::Format_ARGB32);
    EXPECT_TRUE(IsBitmapEmpty(&flat));
    QImage one = image32(1, 1, 0);
    EXPECT_FALSE(IsBitmapEmpty(&one));

    FillBitmap(nullptr, 0, 0);
    FillBitmap(&none, 0x00FFFFFF, 255);
    InvertBitmapColors(&none);
    EXPECT_TRUE(none.isNull());
}

TEST(FctBitmap, FillBitmapSetsStraightAlphaOn32BitAndSolidColourOtherwise) {
    QImage argb = image32(3, 2, 0);
    // The colour is stored unchanged beside its alpha, not multiplied by it: 10, 20, 30 stays so
    // at alpha 40. A format without alpha ignores the 40 and takes the solid colour.
    FillBitmap(&argb, RGBColor(10, 20, 30), 40);
    EXPECT_EQ(argb.pixel(2, 1), qRgba(10, 20, 30, 40));

    QImage rgb(3, 2, QImage::Format_RGB888);
    FillBitmap(&rgb, RGBColor(10, 20, 30), 40);
    EXPECT_EQ(rgb.pixelColor(1, 1), QColor(10, 20, 30));
}

TEST(FctBitmap, InvertBitmapColorsSkipsTransparentPixelsAndOtherFormats) {
    QImage argb = image32(2, 1, qRgba(10, 20, 30, 0));
    // Each channel becomes 255 minus itself, so 10 gives 245, and the alpha of 7 is kept. Only
    // alpha 0 exempts a pixel.
    argb.setPixel(1, 0, qRgba(10, 20, 30, 7));
    InvertBitmapColors(&argb);
    EXPECT_EQ(argb.pixel(0, 0), qRgba(10, 20, 30, 0));
    EXPECT_EQ(argb.pixel(1, 0), qRgba(245, 235, 225, 7));

    QImage rgb(2, 1, QImage::Format_RGB888);
    rgb.fill(QColor(10, 20, 30));
    InvertBitmapColors(&rgb);
    EXPECT_EQ(rgb.pixelColor(1, 0), QColor(245, 235, 225));

    // Grayscale is a format the inversion does not handle, and its pixels stay as they are.
    QImage gray(2, 1, QImage::Format_Grayscale8);
    gray.fill(QColor(10, 10, 10));
    InvertBitmapColors(&gray);
    EXPECT_EQ(gray.pixelColor(0, 0), QColor(10, 10, 10));
}

TEST(FctBitmap, AlphaBlendUsesConstantAndPerPixelAlpha) {
    QImage target = image32(4, 4, qRgba(0, 0, 0, 255));
    const QImage white(2, 2, QImage::Format_RGB888);
    QImage opaqueWhite = white;
    opaqueWhite.fill(Qt::white);
    // The 2 by 2 source is stretched over the upper two rows. White at alpha 128 over black gives
    // about 128, and row 3 lies outside the rectangle.
    AlphaBlendBitmapToBitmap(&opaqueWhite, &target, 0, 0, 4, 2, 128);
    EXPECT_NEAR(qRed(target.pixel(3, 1)), 128, 1);
    EXPECT_EQ(qRed(target.pixel(3, 3)), 0);

    // Full constant alpha does not override the pixels' own alpha of 0, so the target stays black.
    QImage invisible = image32(2, 2, qRgba(255, 255, 255, 0));
    AlphaBlendBitmapToBitmap(&invisible, &target, 0, 2, 4, 2, 255);
    EXPECT_EQ(qRed(target.pixel(3, 3)), 0);
    AlphaBlendBitmapToBitmap(nullptr, &target, 0, 2, 4, 2, 255);
}

TEST(FctBitmap, StretchCopyHalftoneFillsTheDestinationRectangle) {
    QImage source = image32(2, 2, qRgba(0, 0, 255, 255));
    QImage target = image32(8, 8, qRgba(0, 0, 0, 255));
    {
        // The inner block ends the painter before the target is read.
        QPainter painter(&target);
        StretchCopyHalftone(painter, QRect(2, 2, 4, 4), source, QRect(0, 0, 2, 2));
    }
    EXPECT_EQ(target.pixel(4, 4), qRgba(0, 0, 255, 255));
    EXPECT_EQ(target.pixel(0, 0), qRgba(0, 0, 0, 255));
}

TEST(FctBitmap, GetImageListBitmap32CopiesOrStretchesTheImage) {
    TImageList list(2, 2);
    list.Add(image32(2, 2, qRgba(200, 0, 0, 100)));

    QImage bitmap;
    EXPECT_FALSE(GetImageListBitmap32(nullptr, 0, 2, 2, &bitmap));
    EXPECT_FALSE(GetImageListBitmap32(&list, 0, 2, 2, nullptr));

    ASSERT_TRUE(GetImageListBitmap32(&list, 0, 2, 2, &bitmap));
    EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32);
    EXPECT_EQ(bitmap.pixel(1, 1), qRgba(200, 0, 0, 100));

    ASSERT_TRUE(GetImageListBitmap32(&list, 0, 6, 4, &bitmap));
    EXPECT_EQ(bitmap.size(), QSize(6, 4));
    EXPECT_NEAR(qAlpha(bitmap.pixel(5, 3)), 100, 1);
    EXPECT_NEAR(qRed(bitmap.pixel(5, 3)), 200, 2);

    // Index 3 does not exist, so the call returns false, yet the output is replaced by a
    // transparent image of the requested size. Callers must go by the result and not by whether
    // the bitmap is null.
    EXPECT_FALSE(GetImageListBitmap32(&list, 3, 4, 4, &bitmap));
    EXPECT_EQ(bitmap.size(), QSize(4, 4));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgba(0, 0, 0, 0));
}
