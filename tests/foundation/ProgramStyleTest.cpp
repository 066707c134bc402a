#include "ProgramStyle.h"

#include "ChangedPixels.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>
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

// A button's panel with and without the keyboard focus: a default button
// shows it as a plain one does, with the outline it always has.
TEST(ProgramStyleTest, ADefaultButtonShowsTheKeyboardFocus) {
    ProgramStyle style;
    const auto panel = [&style](bool isDefault, bool focused) {
        QImage image(90, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QStyleOptionButton button;
        button.rect = image.rect();
        button.palette = style.standardPalette();
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        if (focused)
            button.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        if (isDefault)
            button.features = QStyleOptionButton::DefaultButton;
        QPainter painter(&image);
        style.drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter);
        return image;
    };
    for (const bool isDefault : {false, true}) {
        SCOPED_TRACE(isDefault ? "default" : "plain");
        const QImage plain = panel(isDefault, false);
        const QImage focused = panel(isDefault, true);
        int outside = 0;
        const QRect changed = ChangedPart(plain, focused, plain.rect(), outside);
        EXPECT_GE(changed.width(), plain.width() - 4);
        EXPECT_GE(changed.height(), plain.height() - 4);
        // The middle keeps the button's face.
        EXPECT_EQ(plain.pixel(45, 15), focused.pixel(45, 15));
    }
}
