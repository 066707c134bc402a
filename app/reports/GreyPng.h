#pragma once

#include <QByteArray>

class QImage;

// A picture as PNG bytes of 16 grey levels (4 bits a pixel, no palette): each
// pixel's grey is brought to the nearest level (0 black ... 15 white); the
// level transparentLevel (0 ... 15), when given, is the transparent one.
// Empty for a picture without pixels.
QByteArray EncodeGrey4Png(const QImage& image, int transparentLevel = -1);

// True for a picture of palette colours that are all among the 16 levels
// (grey k * 17), as such a PNG gives them.
bool IsGrey4Image(const QImage& image);

// The level of a grey (0 ... 255): the nearest of the 16.
int Grey4Level(int grey);
