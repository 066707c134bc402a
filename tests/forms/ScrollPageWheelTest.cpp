#include "ScrollPageWheel.h"

#include "WheelTurn.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A low window whose scrolling page holds a combo box and a spin box among
// enough space to scroll.
struct WheelPage {
    WheelPage() {
        window.resize(300, 200);
        auto* layout = new QVBoxLayout(&window);
        page = new QScrollArea(&window);
        page->setWidgetResizable(true);
        layout->addWidget(page);
        auto* content = new QWidget;
        auto* fields = new QVBoxLayout(content);
        combo = new QComboBox(content);
        combo->addItems({QStringLiteral("Language 1"), QStringLiteral("Languages 1 and 2"),
                         QStringLiteral("Language 2")});
        spin = new QSpinBox(content);
        spin->setRange(0, 10);
        spin->setValue(5);
        fields->addWidget(combo);
        fields->addWidget(spin);
        fields->addSpacing(1000);
        page->setWidget(content);
        KeepWheelForScrollPage(page);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QScrollArea* page;
    QComboBox* combo;
    QSpinBox* spin;
};

} // namespace

// An unfocused box keeps its value and the page scrolls; the focused box
// takes the turn and the page stays.
TEST(ScrollPageWheelTest, OnlyTheFocusedBoxTakesTheWheel) {
    WheelPage on;
    const std::pair<QWidget*, std::function<int()>> boxes[] = {
        {on.combo, [&on] { return on.combo->currentIndex(); }},
        {on.spin, [&on] { return on.spin->value(); }}};
    QScrollBar* bar = on.page->verticalScrollBar();
    for (const auto& [box, value] : boxes) {
        SCOPED_TRACE(box->metaObject()->className());
        on.page->setFocus();
        bar->setValue(0);
        const int before = value();
        TurnWheel(box, -120);
        EXPECT_EQ(value(), before) << "unfocused";
        EXPECT_GT(bar->value(), 0) << "the page scrolled";
        // A real turn would first give a box of wheel focus the focus.
        EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);

        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        bar->setValue(0);
        TurnWheel(box, -120);
        EXPECT_NE(value(), before) << "focused";
        EXPECT_EQ(bar->value(), 0);
    }
}
