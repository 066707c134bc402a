#pragma once

#include "ColorValues.h"
#include "TImageList.h"

#include <QImage>
#include <QRect>

#include <cstdint>

class QPainter;

// Bitmaps are QImages: a 32-bit bitmap is QImage::Format_ARGB32 (alpha not
// premultiplied), a 24-bit one QImage::Format_RGB888.

// True for no bitmap or one of zero width or height.
bool IsBitmapEmpty(const QImage* bitmap);

// Copies the source rectangle into the destination rectangle, stretched with
// smooth (halftone) interpolation.
void StretchCopyHalftone(QPainter& destination, const QRect& destinationRect, const QImage& source,
                         const QRect& sourceRect);

// Sets every pixel of a 32-bit bitmap to the colour with that alpha; any other
// bitmap is filled solidly with the colour. Nothing for an empty bitmap.
void FillBitmap(QImage* bitmap, TColor color, std::uint8_t alpha);

// Blends the whole bitmap into the rectangle with a constant alpha, and with
// its own per-pixel alpha when it is 32-bit. Nothing for an empty bitmap.
void AlphaBlendBitmap(const QImage* bitmap, QPainter& destination, int x, int y, int width,
                      int height, std::uint8_t constantAlpha);
void AlphaBlendBitmapToBitmap(const QImage* bitmap, QImage* destination, int x, int y, int width,
                              int height, std::uint8_t constantAlpha);

// Inverts the colour bytes of every pixel of a 24-bit bitmap and of every
// pixel with a non-zero alpha of a 32-bit one; other formats stay as they are.
void InvertBitmapColors(QImage* bitmap);

// Makes the bitmap a transparent 32-bit width × height image and draws image
// `index` of the list into it, stretched when the sizes differ. True when the
// list delivered the image.
bool GetImageListBitmap32(const TImageList* list, int index, int width, int height, QImage* bitmap);
