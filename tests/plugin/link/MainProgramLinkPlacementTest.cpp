// The CAD main window parked in the upper part of the work area and put
// back, the throttled user break, and the wide formatting of the link.
#include "FormatWideString.h"
#include "LinkTestHost.h"

#include <clocale>
#include <cwchar>
#include <string>

namespace {

using platform::WindowRect;
using sorvan::plugin::FormatWideString;
using sorvan::plugin::RestoreCadWindowPlacement;
using sorvan::plugin::SaveCadWindowPlacement;

class MainProgramLinkPlacement : public LinkTestHost {
protected:
    void SetUp() override {
        LinkTestHost::SetUp();
        // Sixty percent of the height of 1040 is 624, the bottom edge the parked window is
        // expected to reach.
        desktop().setWorkArea({0, 0, 1920, 1040});
        // The window is 1000 wide and 700 high; the second rectangle is 16 narrower and 8 lower,
        // which leaves room for borders.
        mainWindow().setRect({100, 50, 1100, 750}, {0, 0, 984, 692});
    }

    static platform::HostWindow& frameWindow() {
        return *desktop().findWindow(host().windows()->frameWindow(*host().currentDocument()));
    }
};

TEST_F(MainProgramLinkPlacement, ParksTheWindowInTheUpperSixtyPercent) {
    // Parking keeps the width of 1000 and moves the window to the top left. With borders corrected
    // it grows by 7 on the left and right and by 8 below, 624 + 8 = 632. That applies when asked
    // for, or for versions 210000 to 230100, both included.
    const struct {
        const char* name;
        int correctBorders;
        int hostVersion;
        WindowRect parked;
    } cases[] = {
        {"bordered version", 0, 220000, {-7, 0, 1007, 632}},
        {"asked for", 1, 240000, {-7, 0, 1007, 632}},
        {"first bordered version", 0, 210000, {-7, 0, 1007, 632}},
        {"last bordered version", 0, 230100, {-7, 0, 1007, 632}},
        {"before", 0, 209999, {0, 0, 1000, 624}},
        {"after", 0, 230101, {0, 0, 1000, 624}},
    };
    const platform::WindowPlacement before = mainWindow().placement();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the maximizing of the row before, so the check below sees the work of this call.
        frameWindow().show(platform::ShowState::Normal);
        EXPECT_EQ(SaveCadWindowPlacement(c.correctBorders, c.hostVersion), 1);
        EXPECT_EQ(mainWindow().placement().normalPosition, c.parked);
        EXPECT_EQ(mainWindow().placement().state, platform::ShowState::Normal);
        EXPECT_EQ(mainWindow().rect(), c.parked);
        EXPECT_EQ(frameWindow().placement().state, platform::ShowState::Maximized);
        EXPECT_EQ(session().SavedPlacement.normalPosition, before.normalPosition);

        // Set by hand, so that the check after the restore shows that a success clears it.
        session().PlacementSaved = 1;
        EXPECT_EQ(RestoreCadWindowPlacement(), 1);
        EXPECT_EQ(session().PlacementSaved, 0);
        EXPECT_EQ(mainWindow().placement().normalPosition, before.normalPosition);
    }
}

TEST_F(MainProgramLinkPlacement, FailingPlacementCallsGiveZero) {
    mainWindow().setPlacementFails(true);
    EXPECT_EQ(SaveCadWindowPlacement(1, 0), 0);
    // When parking fails, the drawing's frame must not be left maximized.
    EXPECT_NE(frameWindow().placement().state, platform::ShowState::Maximized);
    session().PlacementSaved = 1;
    EXPECT_EQ(RestoreCadWindowPlacement(), 0);
    // A failed restore keeps the mark, so the saved placement still counts as not put back.
    EXPECT_EQ(session().PlacementSaved, 1);
    mainWindow().setPlacementFails(false);
}

TEST_F(MainProgramLinkPlacement, UserBreakAsksTheHostOnlyOnEveryHundredthCall) {
    host().breakAfter = 2;
    session().BreakCounter = 0;
    session().BreakLimit = 100;
    int breaks = 0;
    // The host is asked on calls 100 and 200, and its second answer is the break. The counter
    // restarts after each question, so 250 calls leave it at 50.
    for (int call = 1; call <= 250; ++call) {
        if (sorvan::plugin::UserBreakThrottled()) {
            ++breaks;
            EXPECT_EQ(call, 200);
        }
    }
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(host().breakChecks, 2);
    EXPECT_EQ(session().BreakCounter, 50);
}

TEST(MainProgramLinkPlacementFormat, FormatsIntoAGrowingTextWithAPointAlways) {
    std::u16string text = u"old";
    EXPECT_EQ(FormatWideString(text, u"%u", 4294967295u), 10);
    EXPECT_EQ(text, u"4294967295");

    const std::wstring longArgument(5000, L'a');
    EXPECT_EQ(FormatWideString(text, u"<%ls>", longArgument.c_str()), 5002);
    EXPECT_EQ(text, u"<" + std::u16string(5000, u'a') + u">");

    // The result counts UTF-16 units: the emoji takes two, so 2 + 1 + 2 + 1 + 1 = 7.
    EXPECT_EQ(FormatWideString(text, u"\U0001F600 %d \u00e9", -5), 7);
    EXPECT_EQ(text, u"\U0001F600 -5 \u00e9");

    // A comma locale where one is installed; "." whatever it says.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The first installed locale wins. "C" at the end is always there, so the check runs anywhere,
    // though then without a comma to resist.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C"}) {
        if (std::setlocale(LC_ALL, name)) {
            break;
        }
    }
    EXPECT_EQ(FormatWideString(text, u"%.2f", 1.5), 4);
    EXPECT_EQ(text, u"1.50");
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(MainProgramLinkPlacementFormat, AFormattingErrorGivesMinusOne) {
    std::u16string text = u"kept";
    // The byte 0xFF never occurs in UTF-8, so the argument cannot be converted, and the old text
    // has to survive.
    const char invalid[] = {char(0xFF), 0};
    EXPECT_EQ(FormatWideString(text, u"%s", invalid), -1);
    EXPECT_EQ(text, u"kept");
    EXPECT_EQ(FormatWideString(text, nullptr), -1);
}

} // namespace
