#include <core/PrevProfRules.h>

#include <gtest/gtest.h>

#include <limits>

TEST(PrevProfRulesTest, NewReferenceLevelIsCheckedAgainstZminAndTheCurrentValue) {
    struct Case {
        const char* name;
        const char* text;
        double zmin, current;
        TZrefInput result;
        double value;
    };
    const Case cases[] = {
        {"below Zmin", "95.5", 100, 99, TZrefInput::Accept, 95.5},
        {"blanks around it", "  95.5 ", 100, 99, TZrefInput::Accept, 95.5},
        {"equal to Zmin", "100", 100, 99, TZrefInput::Accept, 100},
        {"Zmin + 0.001", "100.001", 100, 99, TZrefInput::AboveZmin, 0},
        {"the current value", "99", 100, 99, TZrefInput::SameValue, 0},
        {"within 1e-8 of it", "99.000000005", 100, 99, TZrefInput::SameValue, 0},
        {"1e-8 away from it", "99.00000002", 100, 99, TZrefInput::Accept, 99.00000002},
        {"no number", "abc", 100, 99, TZrefInput::NotNumber, 0},
        {"empty", "", 100, 99, TZrefInput::NotNumber, 0},
        {"a comma", "95,5", 100, 99, TZrefInput::NotNumber, 0},
        {"beyond the range", "-1e307", 100, 99, TZrefInput::NotNumber, 0},
        {"infinite", "-inf", 100, 99, TZrefInput::NotNumber, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double value = 0;
        EXPECT_EQ(CheckZrefInput(QString::fromLatin1(c.text), c.zmin, c.current, value), c.result);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(PrevProfRulesTest, ExchangeLinesAreHandleAndLevelInAnsiWithCrLf) {
    const QStringList lines = ZrefExchangeLines(
        {{QStringLiteral("2A3"), QStringLiteral("95.500")}, {QStringLiteral("2B0"), QString()}});
    EXPECT_EQ(lines, (QStringList{QStringLiteral("2A3;95.500"), QStringLiteral("2B0;")}));
    EXPECT_EQ(ZrefExchangeBytes(lines), QByteArray("2A3;95.500\r\n2B0;\r\n"));
    // A character outside the code page is replaced, never written as UTF-8;
    // a Latin-1 one takes its single byte.
    EXPECT_EQ(ZrefExchangeBytes({QStringLiteral("\u00e9;\u4e2d")}), QByteArray("\xe9;?\r\n"));
    EXPECT_TRUE(ZrefExchangeBytes({}).isEmpty());
}

TEST(PrevProfRulesTest, FormGoesBelowTheCadWindowDownToTheWorkAreaAndStaysInside) {
    struct Case {
        const char* name;
        TCadWindowPlacement cad;
        std::optional<TPrevProfRect> bounds;
    };
    const TPrevProfRect work{0, 0, 1920, 1040};
    const TPrevProfRect screen{0, 0, 1920, 1080};
    const Case cases[] = {
        {"plain",
         {{100, 50, 1380, 650}, 1280, false, work, false, 0, 300},
         {{100, 650, 1380, 1040}}},
        // A frame of 8 pixels drawn inside the rectangle: 7 off each side, 8
        // off the bottom.
        {"border fix",
         {{100, 50, 1380, 650}, 1264, true, work, false, 0, 300},
         {{107, 642, 1373, 1040}}},
        // The system frame's widening below the work area's bottom: shifted
        // up into it.
        {"system style frame",
         {{100, 50, 1380, 650}, 1280, false, work, true, 4, 300},
         {{97, 648, 1383, 1040}}},
        // The CAD window reaches near the bottom: the form keeps its least
        // height and rises over the CAD window's lower part.
        {"little room below",
         {{0, 0, 1600, 1000}, 1600, false, screen, true, 13, 320},
         {{0, 760, 1624, 1080}}},
        {"CAD window below the work area",
         {{0, 900, 1600, 1300}, 1600, false, work, false, 0, 280},
         {{0, 760, 1600, 1040}}},
        // Wider than the work area (a CAD window larger than the screen):
        // cut to it.
        {"wider than the work area",
         {{-100, 0, 2200, 500}, 2300, false, work, false, 0, 300},
         {{0, 500, 1920, 1040}}},
        {"work area lower than the least height",
         {{0, 0, 800, 300}, 800, false, {0, 0, 960, 540}, false, 0, 600},
         {{0, 0, 800, 540}}},
        {"no CAD rectangle", {{0, 0, 0, 0}, 0, false, work, false, 0, 300}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceBelowCadWindow(c.cad), c.bounds);
    }
}

TEST(PrevProfRulesTest, TheListWidensForItsEntriesUpToItsGreatestWidth) {
    const struct {
        int current, needed, max, width;
    } cases[] = {
        {240, 300, 440, 300}, // widened to the entries
        {240, 600, 440, 440}, // up to the greatest width
        {240, 200, 440, 240}, // wide enough: kept
        {500, 300, 440, 500}, // a wider list the user chose is kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListWidthForEntries(c.current, c.needed, c.max), c.width)
            << c.current << " " << c.needed << " " << c.max;
}

TEST(PrevProfRulesTest, ZrefMenuNeedsAProfileAndSetToZminItsZrefText) {
    struct Case {
        const char* name;
        bool empty, profile, zrefText;
        bool change, toZmin;
    };
    const Case cases[] = {
        {"empty tree", true, false, false, false, false},
        {"group node", false, false, true, false, false},
        {"profile without Zref text", false, true, false, true, false},
        {"profile with Zref text", false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TZrefMenu menu = ZrefMenuState(c.empty, c.profile, c.zrefText);
        EXPECT_EQ(menu.ChangeEnabled, c.change);
        EXPECT_EQ(menu.SetToZminEnabled, c.toZmin);
    }
}
