/*
 * Checks where forms land on two fake monitors of different density: a rectangle or point picks
 * the monitor, the bounds are fitted into or centred in its work area, and the form is rescaled if
 * its density differs. Coordinates span the whole desktop, so a left edge of 1920 or more lies on
 * monitor 1. The main form and the start point are shared state that steers later calls, so tests
 * set them before the calls that depend on them and the fixture clears them. The screen font test
 * runs without the fixture.
 */
#include "FormPlacement.h"
#include "ScreenFonts.h"
#include "StartPoint.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <TestMonitors.h>
#include <gtest/gtest.h>

namespace {

// Monitor 0: 1920 × 1080 at 96 pixels per inch, primary, a 40-pixel panel at
// the bottom. Monitor 1 to its right: 2880 × 1620 at 144 pixels per inch.
class FormPlacementTest : public ::testing::Test {
protected:
    // Both settings outlive a test body, whose local forms are already destroyed here; left set,
    // they would steer the placement in the next test.
    void TearDown() override {
        ProgramForm::setMainForm(nullptr);
        ClearStartPoint();
    }

    // As a fixture member it exists before the test body creates a form and outlives the forms
    // created there.
    FakeMonitorSet monitors{{MonitorWithPanel({0, 0, 1920, 1080}, 96, true),
                             MonitorWithPanel({1920, 0, 4800, 1620}, 144, false)}};
    // 1080 less the 40-pixel panel leaves a bottom edge of 1040.
    const ScreenRect workArea0{0, 0, 1920, 1040};
};

} // namespace

TEST_F(FormPlacementTest, MonitorsAreFoundByOverlapThenByDistance) {
    // The larger overlap decides, not the left edge: 1800 to 2200 has 120 pixels on monitor 0 and
    // 280 on monitor 1. From 1700 it is 220 against 180, so monitor 0 wins.
    EXPECT_EQ(GetMonitorOfRect(ScreenRect::fromXYWH(1800, 100, 400, 300)).index, 1);
    EXPECT_EQ(GetMonitorOfRect(ScreenRect::fromXYWH(1700, 100, 400, 300)).index, 0);
    EXPECT_EQ(GetMonitorOfRect(ScreenRect::fromXYWH(9000, 100, 400, 300)).index, 1);
    EXPECT_EQ(GetMonitorOfRect(ScreenRect::fromXYWH(-900, -900, 40, 30)).index, 0);
    EXPECT_EQ(GetMonitorOfPoint({2000, 10}).index, 1);
    EXPECT_EQ(GetMonitorOfPoint({-5, 10}).index, 0);
    EXPECT_EQ(MonitorOfWidget(nullptr).index, 0);
}

TEST_F(FormPlacementTest, FitRectInWorkAreaCutsAndShiftsIntoTheWorkArea) {
    struct Case {
        ScreenRect rect, expected;
    };
    // A side is cut only when it exceeds the work area; otherwise the rectangle just moves. The
    // shifted positions are 1920 − 400 = 1520 and 1040 − 300 = 740.
    const Case cases[] = {
        // Wider than the work area: cut to its width at its left edge.
        {ScreenRect::fromXYWH(300, 100, 2500, 500), ScreenRect::fromXYWH(0, 100, 1920, 500)},
        // Partly right of it: shifted left until the right edges meet.
        {ScreenRect::fromXYWH(1700, 100, 400, 300), ScreenRect::fromXYWH(1520, 100, 400, 300)},
        // Above and left of it: shifted right and down.
        {ScreenRect::fromXYWH(-50, -20, 400, 300), ScreenRect::fromXYWH(0, 0, 400, 300)},
        // Below it: shifted up to the panel.
        {ScreenRect::fromXYWH(10, 900, 400, 300), ScreenRect::fromXYWH(10, 740, 400, 300)},
        // Taller than it: the work area's height.
        {ScreenRect::fromXYWH(10, 10, 400, 2000), ScreenRect::fromXYWH(10, 0, 400, 1040)},
        // Inside: unchanged.
        {ScreenRect::fromXYWH(10, 10, 400, 300), ScreenRect::fromXYWH(10, 10, 400, 300)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRectInWorkArea(nullptr, c.rect, workArea0), c.expected) << c.rect.left;
}

TEST_F(FormPlacementTest, FitRectInWorkAreaCentresOnTheMainFormOrOwnerFirst) {
    ProgramForm main;
    main.setGeometry(100, 100, 1000, 800);
    ProgramForm::setMainForm(&main);
    ProgramForm form(&main);
    // The form is both main form and owner here, so both positions give the same result: its
    // centre is (600, 500), and 200 × 100 around that starts at (500, 450). The left and top
    // passed in play no part.
    form.setPosition(TPosition::poMainFormCenter);
    EXPECT_EQ(FitRectInWorkArea(&form, ScreenRect::fromXYWH(1500, 900, 200, 100), workArea0),
              ScreenRect::fromXYWH(500, 450, 200, 100));
    form.setPosition(TPosition::poOwnerFormCenter);
    EXPECT_EQ(FitRectInWorkArea(&form, ScreenRect::fromXYWH(1500, 900, 200, 100), workArea0),
              ScreenRect::fromXYWH(500, 450, 200, 100));
    // With no centring asked for, the rectangle stays, as it already ends at (1700, 1000) inside
    // the work area.
    form.setPosition(TPosition::poDesigned);
    EXPECT_EQ(FitRectInWorkArea(&form, ScreenRect::fromXYWH(1500, 900, 200, 100), workArea0),
              ScreenRect::fromXYWH(1500, 900, 200, 100));
}

TEST_F(FormPlacementTest, CenterRectHelpers) {
    const ScreenRect r = ScreenRect::fromXYWH(0, 0, 200, 100);
    // Without a monitor the primary one's work area is used: (1920 − 200) / 2 = 860 and (1040 −
    // 100) / 2 = 470.
    EXPECT_EQ(CenterRectInWorkArea(nullptr, r), ScreenRect::fromXYWH(860, 470, 200, 100));
    const MonitorInfo second = Monitors::all()[1];
    // The width is cut to 2880 before centring. The top of 740 is (1580 − 100) / 2, as this
    // monitor's work area is 40 pixels lower than its 1620 too.
    EXPECT_EQ(CenterRectInWorkArea(&second, ScreenRect::fromXYWH(0, 0, 5000, 100)),
              ScreenRect::fromXYWH(1920, 740, 2880, 100));
    EXPECT_EQ(CenterRectOnMonitor(ScreenRect::fromXYWH(4000, 10, 200, 100)),
              ScreenRect::fromXYWH(3260, 740, 200, 100));
    // With no main form set there is nothing to centre on, and the rectangle comes back unchanged;
    // a null control below does the same.
    EXPECT_EQ(CenterRectOnMainForm(r), r);
    ProgramForm main;
    main.setGeometry(100, 100, 400, 300);
    ProgramForm::setMainForm(&main);
    EXPECT_EQ(CenterRectOnMainForm(r), ScreenRect::fromXYWH(200, 200, 200, 100));
    EXPECT_EQ(CenterRectOnControl(r, nullptr), r);
}

TEST_F(FormPlacementTest, RestoringOntoADenserMonitorScalesTheFormAndKeepsTheSavedBounds) {
    ProgramForm form;
    form.resize(400, 300);
    // 600 × 450 is already the form's 400 × 300 at 144/96. The saved size is in the target
    // monitor's pixels, so scaling it again with the form would give 900 × 675.
    const ScreenRect saved = ScreenRect::fromXYWH(2500, 200, 600, 450);
    RestoreFormBoundsNormal(&form, saved);
    EXPECT_EQ(form.pixelsPerInch(), 144);
    EXPECT_EQ(form.bounds(), saved);
    EXPECT_EQ(form.defaultMonitor(), TDefaultMonitor::dmDesktop);
}

TEST_F(FormPlacementTest, CentringOnAnOwnerOnAnotherMonitorKeepsThePhysicalSize) {
    // Saved on the 144-pixel monitor, the owner on the 96-pixel one: 96/144.
    ProgramForm owner;
    owner.setGeometry(200, 100, 1000, 800);
    ProgramForm form(&owner);
    form.resize(900, 600);
    // 900 × 600 times 96/144 is 600 × 400; around the owner's centre (700, 500) it starts at (400,
    // 300).
    CenterBoundsOnOwner(&form, ScreenRect::fromXYWH(2500, 200, 900, 600));
    EXPECT_EQ(form.bounds(), ScreenRect::fromXYWH(400, 300, 600, 400));
    EXPECT_EQ(form.pixelsPerInch(), 96);
    EXPECT_EQ(form.position(), TPosition::poDesigned);

    // The start point wins over the owner.
    SetStartPoint({3000, 800});
    // The rectangle comes from the 96-pixel monitor and the start point lies on the 144-pixel one,
    // so 600 × 400 grows to 900 × 600, centred on (3000, 800).
    CenterBoundsOnOwner(&form, ScreenRect::fromXYWH(100, 100, 600, 400));
    EXPECT_EQ(form.bounds(), ScreenRect::fromXYWH(2550, 500, 900, 600));
    EXPECT_EQ(form.pixelsPerInch(), 144);
}

TEST_F(FormPlacementTest, RestoreFormBoundsRescalesToTheMonitorOfAnOwnerCentredForm) {
    ProgramForm owner;
    owner.setGeometry(2200, 200, 1000, 800);
    ProgramForm form(&owner);
    form.setPosition(TPosition::poOwnerFormCenter);
    // The saved position lies on monitor 0, but the owner's monitor sets the density. Position
    // ends as poDesigned, with the centring already contained in the bounds.
    RestoreFormBounds(&form, TWindowState::wsNormal, ScreenRect::fromXYWH(100, 100, 400, 200));
    // 400 × 200 at 96 becomes 600 × 300 at 144, centred on the owner.
    EXPECT_EQ(form.bounds(), ScreenRect::fromXYWH(2400, 450, 600, 300));
    EXPECT_EQ(form.pixelsPerInch(), 144);
    EXPECT_EQ(form.position(), TPosition::poDesigned);
}

TEST_F(FormPlacementTest, CenterFormAtPointScalesToTheMonitorAndCentres) {
    ProgramForm form;
    form.resize(400, 200);
    // Without a start point the form keeps its density of 96.
    CenterFormAtStartPoint(&form);
    EXPECT_EQ(form.pixelsPerInch(), 96);

    SetStartPoint({3000, 800});
    EXPECT_EQ(GetStartMonitorPPI(), 144);
    CenterFormAtStartPoint(&form);
    EXPECT_EQ(form.pixelsPerInch(), 144);
    // 400 × 200 scaled by 144/96 is 600 × 300, so the corner is (3000 − 300, 800 − 150).
    EXPECT_EQ(form.bounds(), ScreenRect::fromXYWH(2700, 650, 600, 300));
    ClearStartPoint();
    EXPECT_EQ(GetStartMonitorPPI(), 96);
}

TEST_F(FormPlacementTest, KeepFormInWorkAreaAndWindowState) {
    ProgramForm form;
    form.setGeometry(1500, 1000, 400, 300);
    // Only the top moves: the right edge at 1900 fits, while the bottom at 1300 has to rise to
    // 1040.
    KeepFormInWorkArea(&form);
    EXPECT_EQ(form.bounds(), ScreenRect::fromXYWH(1500, 740, 400, 300));

    // The state is passed by reference and corrected for the caller as well: a form saved
    // minimized comes back normal.
    TWindowState state = TWindowState::wsMinimized;
    RestoreFormWindowState(&form, state);
    EXPECT_EQ(state, TWindowState::wsNormal);
    EXPECT_EQ(form.windowStateValue(), TWindowState::wsNormal);
    state = TWindowState::wsMaximized;
    RestoreFormWindowState(&form, state);
    EXPECT_EQ(form.windowStateValue(), TWindowState::wsMaximized);
}

TEST_F(FormPlacementTest, GetFormNormalBoundsNeedsTheWindow) {
    ProgramForm form;
    form.setGeometry(10, 20, 300, 200);
    TWindowState state = TWindowState::wsMaximized;
    ScreenRect rect{1, 2, 3, 4};
    // Before the form is shown, the state is set to normal but the rectangle is left alone, so a
    // caller must have given it a value beforehand.
    GetFormNormalBounds(&form, state, rect);
    EXPECT_EQ(state, TWindowState::wsNormal);
    EXPECT_EQ(rect, (ScreenRect{1, 2, 3, 4}));
    form.show();
    // Taken after showing and before maximizing, since these are the bounds expected back while
    // the form is maximized.
    const ScreenRect normal = form.bounds();
    form.setWindowStateValue(TWindowState::wsMaximized);
    GetFormNormalBounds(&form, state, rect);
    EXPECT_EQ(state, TWindowState::wsMaximized);
    EXPECT_EQ(rect, normal);
}

TEST_F(FormPlacementTest, DefaultBoundsFollowTheMainFormsDensityOnlyWithoutSavedBounds) {
    const ScreenRect design = ScreenRect::fromXYWH(10, 20, 400, 300);
    EXPECT_EQ(DefaultFormBoundsPPI({0, 0, 0, 0}, design), design);
    ProgramForm main;
    main.scaleForPPI(144);
    ProgramForm::setMainForm(&main);
    // A width of 100 is enough to count as saved bounds even with a height of 0, so the design is
    // not scaled. Below, {7, 7, 7, 7} has neither width nor height: the size grows by 144/96 and
    // the position stays.
    EXPECT_EQ(DefaultFormBoundsPPI(ScreenRect::fromXYWH(5, 5, 100, 0), design), design);
    EXPECT_EQ(DefaultFormBoundsPPI({7, 7, 7, 7}, design), ScreenRect::fromXYWH(10, 20, 600, 450));
    EXPECT_EQ(ScaleByFormPPI(&main, 8), 12);
}

TEST(FormPlacementSetScreenFontsPPI, ChangesTheThreeFontsWithoutNotifying) {
    int notified = 0;
    for (TScreenFont* font : {&Screen::MenuFont(), &Screen::MessageFont(), &Screen::HintFont()})
        font->OnChange = [&notified] { ++notified; };
    SetScreenFontsPPI(120, 10, 11, 8);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(Screen::MenuFont().size(), 10);
    EXPECT_EQ(Screen::MessageFont().size(), 11);
    EXPECT_EQ(Screen::HintFont().size(), 8);
    EXPECT_EQ(Screen::HintFont().pixelsPerInch(), 120);
    EXPECT_EQ(Screen::HintFont().font().pixelSize(), 13); // 8 × 120 / 72
    // Shows that the handlers are still attached, so the zero above means that SetScreenFontsPPI
    // itself did not notify.
    Screen::HintFont().setSize(9);
    EXPECT_EQ(notified, 1);
    // The handlers hold a reference to the local counter and the fonts outlive this test, so a
    // later change would write to a dead variable.
    for (TScreenFont* font : {&Screen::MenuFont(), &Screen::MessageFont(), &Screen::HintFont()})
        font->OnChange = nullptr;
    SetScreenFontsPPI(96, 9, 9, 9);
}

// A saved placement is restored inside the work area and never below the
// form's least size (a placement kept from a larger screen or another display
// scale). Larger than the work area, of a form whose designed minimum is
// larger too: the form fills the work area, its minimum lowered as far as its
// layout's own minimum (a scroll area takes the loss).
TEST_F(FormPlacementTest, ARestoredPlacementLiesInTheWorkAreaAndNeverBelowTheLeastSize) {
    ProgramForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* fixedPart = new QWidget(&form);
    fixedPart->setMinimumSize(500, 700);
    layout->addWidget(fixedPart);
    layout->addWidget(new QScrollArea(&form));
    // Asked of the layout rather than written as a number, because margins and spacing depend on
    // the style.
    const QSize layoutLeast = layout->totalMinimumSize();
    // Second case: 600 × 500 about (710, 370) grows to 800 × 900 at (310, −80), and the top then
    // moves to 0. In the third, growing to at least 500 × 700 about (60, 70) pushes left and top
    // below 0, hence the corner (0, 0).
    const struct {
        const char* name;
        QSize minimum;
        ScreenRect saved, restored;
    } cases[] = {
        {"larger than the work area",
         {1000, 1400},
         ScreenRect::fromXYWH(100, 50, 2000, 1200),
         {0, 0, 1920, 1040}},
        // Grown about its centre, then shifted into the work area.
        {"below the minimum", {800, 900}, {410, 120, 1010, 620}, {310, 0, 1110, 900}},
        {"below the layout's minimum",
         {0, 0},
         {10, 20, 110, 120},
         ScreenRect::fromXYWH(0, 0, layoutLeast.width(), layoutLeast.height())},
        {"above the least size", {800, 900}, {10, 20, 1210, 1000}, {10, 20, 1210, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since a restore can lower the form's minimum.
        form.setMinimumSize(c.minimum);
        RestoreFormBoundsNormal(&form, c.saved);
        EXPECT_EQ(form.bounds(), c.restored);
    }
    form.setMinimumSize(1000, 1400);
    RestoreFormBoundsNormal(&form, ScreenRect::fromXYWH(100, 50, 2000, 1200));
    // Only the height is lowered, from 1400 to the work area's 1040; the width of 1000 already
    // fits into 1920.
    EXPECT_EQ(form.minimumSize(), QSize(1000, 1040));
}
