/*
 * Drives the shared colour dialog through its life: create, reset, execute, free. Both tests work
 * on one global pointer, so both free the dialog at the end, and the pointer must then be null.
 */
#include "SharedColorDialog.h"
#include "DialogAnswers.h"

#include <gtest/gtest.h>

TEST(SharedColorDialog, ResetCustomColorsGivesSixteenWhiteEntries) {
    ResetCustomColors(); // without a dialog nothing happens
    CreateSharedColorDialog();
    ResetCustomColors();
    const QStringList& colors = SharedColorDialog->CustomColors;
    ASSERT_EQ(colors.size(), 16);
    EXPECT_EQ(colors.first(), QStringLiteral("ColorA=FFFFFF"));
    EXPECT_EQ(colors.last(), QStringLiteral("ColorP=FFFFFF"));
    FreeSharedColorDialog();
    EXPECT_EQ(SharedColorDialog, nullptr);
}

TEST(SharedColorDialog, ExecuteKeepsTheCustomColoursInTheirBlueGreenRedDigits) {
    CreateSharedColorDialog();
    ResetCustomColors();
    SharedColorDialog->CustomColors[1] = QStringLiteral("ColorB=0000FF");
    // An entry without digits comes back as FFFFFF. The entry before it, 0000FF, is red in
    // blue-green-red order, so reading and writing it with different orders would return FF0000.
    SharedColorDialog->CustomColors[2] = QStringLiteral("ColorC=");
    ScriptedDialogAnswers answers; // closes the dialog
    TColor color = RGBColor(1, 2, 3);
    EXPECT_FALSE(SharedColorDialog->Execute(color));
    EXPECT_EQ(color, RGBColor(1, 2, 3));
    EXPECT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(SharedColorDialog->CustomColors[1], QStringLiteral("ColorB=0000FF"));
    EXPECT_EQ(SharedColorDialog->CustomColors[2], QStringLiteral("ColorC=FFFFFF"));
    FreeSharedColorDialog();
}
