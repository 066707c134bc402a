#include "ContentSizedScrollBox.h"

#include "GridTyping.h"

#include <QApplication>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

// A low box of options: Tab passes from the edit before it to the first
// option, never to the box itself, and each option Tab reaches scrolls into
// view.
TEST(ContentSizedScrollBox, TabSkipsTheBoxAndScrollsTheFocusedOptionIntoView) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    layout->addWidget(before);
    auto* box = new TContentSizedScrollBox(&window);
    auto* content = new QWidget;
    auto* options = new QVBoxLayout(content);
    QLineEdit* edits[12];
    for (QLineEdit*& edit : edits) {
        edit = new QLineEdit(content);
        options->addWidget(edit);
    }
    box->setWidget(content);
    layout->addWidget(box);
    box->setMaximumHeight(3 * edits[0]->sizeHint().height());
    ASSERT_TRUE(ActivateForTyping(window));
    const auto inView = [box](const QWidget* edit) {
        return box->viewport()->rect().contains(
            QRect(edit->mapTo(box->viewport(), QPoint(0, 0)), edit->size()));
    };
    QScrollBar& bar = *box->verticalScrollBar();
    bar.setValue(bar.maximum());
    ASSERT_GT(bar.value(), 0);
    before->setFocus(Qt::TabFocusReason);
    for (QLineEdit* edit : edits) {
        PressKey(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), edit);
        EXPECT_TRUE(inView(edit));
    }
    // Focused otherwise, by a click or by the program, too.
    edits[0]->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(inView(edits[0]));
}
