#include "FormDisplay.h"
#include "FctStyle.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

struct FrozenForm {
    ProgramForm form;
    QLabel* first = new QLabel(&form);
    QLabel* second = new QLabel(&form);
    QWidget* canvas = new QWidget(&form);

    FrozenForm() { form.show(); }
};

} // namespace

TEST(FormDisplay, UnderADarkStyleTheFormStaysInvisibleUntilUnfrozen) {
    ApplyVclStyle(nullptr, QStringLiteral("Windows10 Dark"));
    FrozenForm f;
    FreezeFormDisplay(&f.form, f.canvas, f.first, f.second);
    EXPECT_TRUE(f.form.transparentColor());
    EXPECT_EQ(f.form.windowOpacity(), 0.0);
    EXPECT_TRUE(f.first->isHidden());
    EXPECT_TRUE(f.second->isHidden());
    EXPECT_FALSE(f.canvas->updatesEnabled());

    UnfreezeFormDisplay(&f.form, f.first, f.second, true);
    EXPECT_FALSE(f.form.transparentColor());
    EXPECT_EQ(f.form.windowOpacity(), 1.0);
    EXPECT_TRUE(f.first->isVisible());
    EXPECT_TRUE(f.second->isVisible());
    EXPECT_TRUE(f.canvas->updatesEnabled());
    ApplyVclStyle(nullptr, QStringLiteral("Windows"));
}

TEST(FormDisplay, UnderALightStyleOnlyTheControlsAreHidden) {
    FrozenForm f;
    FreezeFormDisplay(&f.form, f.canvas, f.first, nullptr);
    EXPECT_FALSE(f.form.transparentColor());
    EXPECT_TRUE(f.first->isHidden());
    EXPECT_TRUE(f.canvas->updatesEnabled());
    UnfreezeFormDisplay(&f.form, f.first, nullptr, false);
    EXPECT_TRUE(f.first->isVisible());
}
