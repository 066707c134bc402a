#include "ProgramForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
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
