#include "ProgramStyle.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

namespace {

QImage DrawnSeparator(const QString& caption) {
    ProgramStyle style;
    QImage image(120, 12, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOptionMenuItem item;
    item.menuItemType = QStyleOptionMenuItem::Separator;
    item.text = caption;
    item.rect = image.rect();
    item.palette = style.standardPalette();
    QPainter painter(&image);
    style.drawControl(QStyle::CE_MenuItem, &item, &painter);
    return image;
}

} // namespace

// A separator keeps "-" as its caption; the menu shows the line alone.
TEST(ProgramStyleTest, AMenuSeparatorIsALineWithoutItsCaption) {
    const QImage bare = DrawnSeparator(QString());
    EXPECT_EQ(DrawnSeparator(QStringLiteral("-")), bare);
    QImage blank(bare.size(), bare.format());
    blank.fill(Qt::white);
    EXPECT_NE(bare, blank) << "the line is drawn";
}
