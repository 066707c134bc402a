#pragma once

#include <QImage>
#include <QList>
#include <QSize>

// A list of images of one size, drawn into bitmaps by index.
class TImageList {
public:
    TImageList(int width, int height) : size_(width, height) {}

    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }
    int Count() const { return int(images_.size()); }

    // Adds the image, scaled to the list's size when it has another one.
    void Add(const QImage& image);
    // Copies image `index` into the top-left corner of the target (with its
    // alpha); false for an index outside the list or an empty target.
    bool GetBitmap(int index, QImage& target) const;

private:
    QSize size_;
    QList<QImage> images_;
};
