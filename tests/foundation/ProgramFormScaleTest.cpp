#include "ProgramForm.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// A form without layouts scales its controls' bounds; the parts a Qt control
// places itself (a spin box's edit) stay where the control puts them.
TEST(ProgramFormScale, ControlsScaleButTheirOwnPartsStayInside) {
    ProgramForm form;
    form.resize(300, 200);
    auto* label = new QLabel(QStringLiteral("Days"), &form);
    label->setGeometry(10, 20, 40, 16);
    auto* spin = new QSpinBox(&form);
    spin->setGeometry(60, 20, 60, 22);
    form.show();
    QCoreApplication::processEvents();
    const QLineEdit* edit = spin->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);

    form.scaleForPPI(144);
    EXPECT_EQ(label->geometry(), QRect(15, 30, 60, 24));
    EXPECT_EQ(spin->geometry(), QRect(90, 30, 90, 33));
    EXPECT_TRUE(spin->rect().contains(edit->geometry())) << "the edit stays in its spin box";
}

// A laid-out form of fixed size (the about box, the first-run message) takes
// the new density's size, and its fixed-height panel and margins grow with it,
// so that its texts keep their room.
TEST(ProgramFormScale, AFixedSizeLaidOutFormGrowsWithItsPanelsAndMargins) {
    ProgramForm form;
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(12, 12, 12, 4);
    auto* panel = new QWidget(&form);
    panel->setFixedHeight(40);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(panel);
    auto* button = new QPushButton(QStringLiteral("Close"), &form);
    button->setMinimumSize(90, 25);
    layout->addWidget(button);
    form.setFixedSize(400, 148);
    form.show();
    QCoreApplication::processEvents();

    form.scaleForPPI(144);
    EXPECT_EQ(form.size(), QSize(600, 222));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "still of fixed size";
    EXPECT_EQ(panel->minimumHeight(), 60);
    EXPECT_EQ(panel->maximumHeight(), 60);
    EXPECT_EQ(button->minimumSize(), QSize(135, 38));
    EXPECT_EQ(button->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(layout->contentsMargins(), QMargins(18, 18, 18, 6));
    EXPECT_EQ(inner->contentsMargins(), QMargins(12, 12, 12, 12));
}

// A minimum the form sets below what its layout needs (a designed one) does
// not let it be made smaller than that: its buttons stay whole, also one
// designed narrower than its caption, and also once a caption got longer.
TEST(ProgramFormScale, AFormIsNeverSmallerThanItsLayoutNeeds) {
    ProgramForm form;
    auto* layout = new QHBoxLayout(&form);
    QList<QPushButton*> buttons;
    for (const char* caption : {"Save to ...", "Help", "Cancel"}) {
        buttons.append(new QPushButton(QString::fromLatin1(caption), &form));
        layout->addWidget(buttons.last());
    }
    buttons[0]->setMinimumWidth(30);
    form.setMinimumSize(100, 20);
    form.show();
    QCoreApplication::processEvents();
    const auto expectWholeWhenNarrowed = [&] {
        form.resize(60, 10);
        QCoreApplication::processEvents();
        EXPECT_GE(form.width(), layout->totalMinimumSize().width());
        EXPECT_GE(form.height(), layout->totalMinimumSize().height());
        for (const QPushButton* button : buttons)
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    };
    expectWholeWhenNarrowed();
    buttons[1]->setText(QStringLiteral("Help for this page"));
    QCoreApplication::processEvents();
    expectWholeWhenNarrowed();
}

// A form that lowers its own minimum once its layout has settled, when it is
// activated (the options form fits it to its panes then) or at any later
// time (a splitter moved), still cannot be made smaller than its layout
// needs: no layout change follows that would raise it again.
class PaneFittedForm : public ProgramForm {
public:
    int fittedWidth = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            setMinimumWidth(fittedWidth);
        return ProgramForm::event(event);
    }
};

TEST(ProgramFormScale, AMinimumLoweredAfterTheLayoutSettledCutsNoCaption) {
    PaneFittedForm form;
    form.fittedWidth = 100;
    auto* layout = new QHBoxLayout(&form);
    for (const char* caption : {"Save to ...", "Load from ...", "Help", "OK", "Cancel"})
        layout->addWidget(new QPushButton(QString::fromLatin1(caption), &form));
    const QSize least = layout->totalMinimumSize();
    ASSERT_GT(least.width(), 2 * form.fittedWidth);
    form.resize(least.width() + 200, least.height() + 50);
    form.show();
    QCoreApplication::processEvents();
    form.activateWindow();
    for (int round = 0; round < 50 && !form.isActiveWindow(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(form.isActiveWindow());
    const auto narrowed = [&] {
        form.resize(60, 10);
        QCoreApplication::processEvents();
        return form.width();
    };
    EXPECT_GE(narrowed(), least.width()) << "after its activation";
    form.resize(least.width() + 200, least.height() + 50);
    form.setMinimumWidth(form.fittedWidth);
    EXPECT_GE(narrowed(), least.width()) << "after a later change of its own minimum";
}
