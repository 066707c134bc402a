/*
 * Applies two font descriptions in turn to one QFont and QColor: face and styles are taken over,
 * while a size of 0 or an absent colour leaves the earlier value.
 */
#include "FontPropAssign.h"

#include <gtest/gtest.h>

namespace {

TEST(FontPropAssign, FaceSizeStyleAndColourWhenGiven) {
    QFont font("DejaVu Sans", 20);
    font.setUnderline(true);
    font.setItalic(true);
    QColor color(Qt::green);
    AssignFontProp({"Courier New", 9, true, false, false, 0x0000FF}, font, color);
    EXPECT_EQ(font.family(), "Liberation Mono");
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_EQ(color, QColor(Qt::green)) << "no colour in the description";

    // Starts from what the first call left, hence the 9 expected below.
    AssignFontProp({"Times New Roman", 0, false, true, true, 0x0000FF}, font, color);
    EXPECT_EQ(font.family(), "Liberation Serif");
    EXPECT_EQ(font.pointSize(), 9) << "no size keeps the size";
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(color, QColor(255, 0, 0)) << "0x00BBGGRR";
}

} // namespace
