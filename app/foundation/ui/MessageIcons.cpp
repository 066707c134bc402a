/*
 * Draws the message pictures with QPainter on transparent images, so no image files are needed.
 * MessageImage picks the drawing by name and MessageImageScaled fits the result to the size a
 * dialog asks for. The round pictures share badge, which lets them draw in a fixed 64-unit square
 * whatever the pixel size; the warning triangle is drawn directly in 64 pixels. Nothing is cached:
 * each call paints anew.
 */
#include "MessageIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage canvas(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined content, so it must be cleared before anything is drawn with
    // blending.
    image.fill(Qt::transparent);
    return image;
}

// A round badge with a glyph drawn by `glyph` in a 64-unit square.
template <typename Glyph> QImage badge(int size, QColor fill, Glyph glyph) {
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 36 one unit is 0.5625 pixels. The circle spans units 3 to 61 and its outline, 2
    // wide, reaches 2 to 62, so it stays inside the image.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(QPen(fill.darker(140), 2));
    p.setBrush(fill);
    p.drawEllipse(QRectF(3, 3, 58, 58));
    glyph(p);
    return image;
}

// Centres the text in the 64-unit square. The pixel size counts in the painter's units and is
// scaled with them.
void drawText(QPainter& p, const QString& text, int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, text);
}

QImage warning() {
    QImage image = canvas(64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(32, 4);
    triangle.lineTo(61, 58);
    triangle.lineTo(3, 58);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(0xB0, 0x80, 0x00), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xFF, 0xC8, 0x20));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRoundedRect(QRectF(29, 20, 6, 23), 3, 3);
    p.drawEllipse(QRectF(28.5, 46, 7, 7));
    return image;
}

QImage error() {
    return badge(64, QColor(0xD8, 0x32, 0x2C), [](QPainter& p) {
        p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(21, 21), QPointF(43, 43));
        p.drawLine(QPointF(43, 21), QPointF(21, 43));
    });
}

QImage information() {
    return badge(64, QColor(0x1E, 0x78, 0xD2), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(28, 13, 8, 8));
        p.drawRoundedRect(QRectF(28.5, 26, 7, 26), 3, 3);
    });
}

QImage question() {
    // The glyph size of 42 units comes out at about 24 pixels on this 36-pixel badge.
    return badge(36, QColor(0x2E, 0x7D, 0x32),
                 [](QPainter& p) { drawText(p, QStringLiteral("?"), 42); });
}

QImage thanks() {
    return badge(64, QColor(0x2E, 0x9E, 0x4A), [](QPainter& p) {
        p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(18, 33);
        tick.lineTo(28, 43);
        tick.lineTo(46, 22);
        p.drawPath(tick);
    });
}

} // namespace

QImage MessageImage(const QString& name) {
    if (name == u"MSG_WARNING")
        return warning();
    if (name == u"MSG_ERROR")
        return error();
    if (name == u"MSG_INFO")
        return information();
    if (name == u"BBHELP")
        return question();
    if (name == u"MSG_THANKS")
        return thanks();
    return {};
}

QImage MessageImageScaled(const QString& name, int size) {
    const QImage image = MessageImage(name);
    // A null image has nothing to scale. With a size of 0 or less the picture is returned in its
    // own size, not as a null image.
    if (image.isNull() || size <= 0)
        return image;
    // The drawn picture is resampled, not painted at the new size: 64 pixels become 48 for an icon
    // at 144 pixels per inch.
    return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
