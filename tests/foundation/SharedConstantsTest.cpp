/*
 * Checks the language tables and the CAD colour tables against known entries. A language name
 * gives a language byte, and LangTableIndex turns that byte into the position in the code and name
 * tables. A CAD colour is spread over parallel arrays for red, green, blue and name, which count
 * from 0 while the colour numbers count from 1.
 */
#include "CadColors.h"
#include "Languages.h"

#include <gtest/gtest.h>

namespace {

TEST(Languages, NamesAndCodesFollowTheLanguageByte) {
    EXPECT_EQ(GetLangIndexByName(QString::fromUtf8("Română")), LangRomanian);
    EXPECT_EQ(GetLangIndexByName(QString::fromUtf8("Français")), LangFrench);
    EXPECT_EQ(GetLangIndexByName("Deutsch"), LangGerman);
    EXPECT_EQ(GetLangIndexByName("deutsch"), LangNone); // case-sensitive
    EXPECT_EQ(GetLangIndexByName(""), LangNone);
    EXPECT_EQ(GetLangIndexByName("Klingon"), LangNone);

    // The tables are read through LangTableIndex and not with the byte itself, so that a byte
    // without an entry, such as 200, still lands on an empty text.
    EXPECT_TRUE(LangCodes[LangTableIndex(LangNone)].isEmpty());
    EXPECT_TRUE(LangNames[LangTableIndex(LangNone)].isEmpty());
    EXPECT_EQ(LangCodes[LangTableIndex(5)], "po");
    EXPECT_EQ(LangNames[LangTableIndex(LangEnglish)], "English");
    EXPECT_EQ(LangTableIndex(7), 0); // no table entry: the empty one
    EXPECT_EQ(LangTableIndex(200), 0);
}

TEST(CadColors, PaletteHasTheTellingRows) {
    struct Row {
        int index, red, green, blue;
    };
    const Row rows[] = {
        {1, 255, 0, 0},       {2, 255, 255, 0},     {3, 0, 255, 0},       {4, 0, 255, 255},
        {5, 0, 0, 255},       {6, 255, 0, 255},     {7, 0, 0, 0},         {8, 128, 128, 128},
        {9, 192, 192, 192},   {10, 255, 0, 0},      {11, 255, 127, 127},  {12, 204, 0, 0},
        {13, 204, 102, 102},  {14, 153, 0, 0},      {15, 153, 76, 76},    {16, 127, 0, 0},
        {17, 127, 63, 63},    {18, 76, 0, 0},       {19, 76, 38, 38},     {22, 204, 51, 0},
        {35, 153, 114, 76},   {248, 76, 0, 19},     {249, 76, 38, 47},    {250, 51, 51, 51},
        {251, 91, 91, 91},    {252, 132, 132, 132}, {253, 173, 173, 173}, {254, 214, 214, 214},
        {255, 255, 255, 255},
    };
    for (const Row& r : rows) {
        // Colour 255 is read at position 254. The number goes into the message because the loop
        // would otherwise not tell which row failed.
        EXPECT_EQ(AciRed[r.index - 1], r.red) << r.index;
        EXPECT_EQ(AciGreen[r.index - 1], r.green) << r.index;
        EXPECT_EQ(AciBlue[r.index - 1], r.blue) << r.index;
    }
    // Colour 7 is named white although its row above holds 0, 0, 0, so the name can't be derived
    // from the RGB values.
    EXPECT_EQ(CadColorNames[7 - 1], "white");
    EXPECT_EQ(CadColorNames[1 - 1], "red");
}

TEST(CadColors, HueCircleOfTheMiddleIndexes) {
    // Index 10 + 10k runs round the hue circle in 15-degree steps at full
    // brightness: pure green at 120 degrees (index 90), pure blue at 240 (170).
    EXPECT_EQ(AciRed[90 - 1], 0);
    EXPECT_EQ(AciGreen[90 - 1], 255);
    EXPECT_EQ(AciBlue[90 - 1], 0);
    // Index 170 is 10 + 10 * 16, and 16 steps of 15 degrees make 240.
    EXPECT_EQ(AciRed[170 - 1], 0);
    EXPECT_EQ(AciGreen[170 - 1], 0);
    EXPECT_EQ(AciBlue[170 - 1], 255);
    // 300 degrees (index 210) is magenta, 60 degrees (index 50) yellow.
    EXPECT_EQ(AciRed[210 - 1], 255);
    EXPECT_EQ(AciBlue[210 - 1], 255);
    EXPECT_EQ(AciGreen[210 - 1], 0);
    EXPECT_EQ(AciRed[50 - 1], 255);
    EXPECT_EQ(AciGreen[50 - 1], 255);
    EXPECT_EQ(AciBlue[50 - 1], 0);
}

} // namespace
