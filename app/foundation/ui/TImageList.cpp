/*
 * Converts and scales each image once when it is added, so that drawing by index is a plain copy.
 */
#include "TImageList.h"

#include <QPainter>

void TImageList::Add(const QImage& image) {
    QImage stored = image.convertToFormat(QImage::Format_ARGB32);
    if (stored.size() != size_)
        stored = stored.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images_.append(stored);
}

bool TImageList::GetBitmap(int index, QImage& target) const {
    if (index < 0 || index >= images_.size() || target.isNull())
        return false;
    QPainter painter(&target);
    // Source mode replaces the target's pixels, alpha included, instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, images_[index]);
    return true;
}
