/*
 * Measures and paints with the same flags, so a label sized by the measurement fits its text when
 * both use the same font and width.
 */
#include "WrappedTextLabel.h"

#include <QPainter>

WrappedTextLabel::WrappedTextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QRect WrappedTextLabel::TextSizeFor(const QFont& font, const QString& text, int width) {
    // The zero height is no limit: the returned rectangle grows downwards with the wrapped lines.
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 0), TextFlags, text);
}

void WrappedTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // The side is left out of the shared flags because it depends on the widget's layout
    // direction.
    const int side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(rect(), TextFlags | side, text());
}
