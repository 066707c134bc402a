/*
 * Fills, blends and inverts QImages and fetches list images at a wanted size. Only ARGB32 counts
 * as 32-bit here; the functions check for that format before they touch alpha. Scaling and
 * blending go through QPainter, and painters passed in get their state back.
 */
#include "FctBitmap.h"

#include <QPainter>

namespace {

bool is32Bit(const QImage& image) {
    return image.format() == QImage::Format_ARGB32;
}

QImage transparent32(int width, int height) {
    // A new QImage has undefined pixels, so it must be cleared before anything is blended onto it.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

bool IsBitmapEmpty(const QImage* bitmap) {
    return !bitmap || bitmap->width() == 0 || bitmap->height() == 0;
}

void StretchCopyHalftone(QPainter& destination, const QRect& destinationRect, const QImage& source,
                         const QRect& sourceRect) {
    destination.save();
    destination.setRenderHint(QPainter::SmoothPixmapTransform);
    destination.drawImage(destinationRect, source, sourceRect);
    destination.restore();
}

void FillBitmap(QImage* bitmap, TColor color, std::uint8_t alpha) {
    if (IsBitmapEmpty(bitmap))
        return;
    const QColor rgb = ColorToQColor(color);
    // The qRgba value is stored as the raw pixel, which fits ARGB32. Other formats need the QColor
    // overload, which converts the colour, and the alpha argument has no effect on them.
    if (is32Bit(*bitmap))
        bitmap->fill(qRgba(rgb.red(), rgb.green(), rgb.blue(), alpha));
    else
        bitmap->fill(rgb);
}

void AlphaBlendBitmap(const QImage* bitmap, QPainter& destination, int x, int y, int width,
                      int height, std::uint8_t constantAlpha) {
    if (IsBitmapEmpty(bitmap))
        return;
    destination.save();
    // The opacity multiplies the alpha of each pixel: 255 gives 1.0 and keeps it, 51 gives 0.2, 0
    // draws nothing.
    destination.setOpacity(constantAlpha / 255.0);
    destination.setRenderHint(QPainter::SmoothPixmapTransform);
    destination.setCompositionMode(QPainter::CompositionMode_SourceOver);
    destination.drawImage(QRect(x, y, width, height), *bitmap);
    destination.restore();
}

void AlphaBlendBitmapToBitmap(const QImage* bitmap, QImage* destination, int x, int y, int width,
                              int height, std::uint8_t constantAlpha) {
    if (IsBitmapEmpty(bitmap) || IsBitmapEmpty(destination))
        return;
    QPainter painter(destination);
    AlphaBlendBitmap(bitmap, painter, x, y, width, height, constantAlpha);
}

void InvertBitmapColors(QImage* bitmap) {
    if (IsBitmapEmpty(bitmap))
        return;
    if (bitmap->format() == QImage::Format_RGB888) {
        for (int y = 0; y < bitmap->height(); ++y) {
            uchar* line = bitmap->scanLine(y);
            // Counts the bytes of the pixels only, as scan lines are padded to 4 bytes: a width of
            // 5 uses 15 of 16.
            for (int i = 0; i < bitmap->width() * 3; ++i)
                line[i] = uchar(~line[i]);
        }
    } else if (is32Bit(*bitmap)) {
        for (int y = 0; y < bitmap->height(); ++y) {
            // The mask flips the colour bits and keeps alpha: 0x80FF0000 becomes 0x8000FFFF.
            // Pixels with alpha 0 keep their hidden colour.
            auto* line = reinterpret_cast<QRgb*>(bitmap->scanLine(y));
            for (int x = 0; x < bitmap->width(); ++x)
                if (qAlpha(line[x]) != 0)
                    line[x] ^= 0x00FFFFFF;
        }
    }
}

bool GetImageListBitmap32(const TImageList* list, int index, int width, int height,
                          QImage* bitmap) {
    if (!list || !bitmap)
        return false;
    *bitmap = transparent32(width, height);
    if (width == list->Width() && height == list->Height())
        return list->GetBitmap(index, *bitmap);
    // For another size the image is fetched at the list's own size and then stretched; if the
    // fetch fails, the caller's bitmap stays transparent.
    QImage image = transparent32(list->Width(), list->Height());
    if (!list->GetBitmap(index, image))
        return false;
    AlphaBlendBitmapToBitmap(&image, bitmap, 0, 0, width, height, 255);
    return true;
}
