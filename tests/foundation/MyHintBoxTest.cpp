/*
 * Exercises the hint box at three levels: directly through its setters and CalcHintRect, through
 * ShowHintBox and HideHintBox working on a shared box and timer, and through tool tip events
 * caught by the installed hint window class. A fake monitor fixes the screen size and density,
 * from which the expected widths and heights follow. The shared pointers, the installed class and
 * the style are global, so the tests that change them put them back.
 */
#include "MyHintBox.h"
#include "ApplicationHints.h"
#include "FctStyle.h"
#include "HintWindowClass.h"
#include "Monitors.h"
#include "ScreenFonts.h"
#include "SharedHint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <TestMonitors.h>
#include <gtest/gtest.h>

namespace {

class MyHintBoxTest : public ::testing::Test {
protected:
    FakeMonitorSet monitors{{MonitorWithPanel({0, 0, 1920, 1080}, 96, true)}};
};

} // namespace

TEST_F(MyHintBoxTest, CreateSetsTheDefaultsAtTheScreenDensity) {
    // Set to 0 first, so that the 800 read below must come from creating the box.
    ApplicationHints::SetHintPause(0);
    TMyHintBox hint;
    EXPECT_EQ(hint.HintWidth(), 600);
    EXPECT_EQ(hint.TimeToShow(), 16000);
    EXPECT_TRUE(hint.UseScreenFont());
    EXPECT_FALSE(hint.UseFixWidth());
    EXPECT_TRUE(hint.AutoResize());
    EXPECT_EQ(hint.Color(), clBtnFace);
    EXPECT_EQ(ApplicationHints::HintPause(), 800);
    EXPECT_TRUE(hint.Monitor().primary);
}

TEST(MyHintBox, CreateScalesTheWidthWithoutClamping) {
    FakeMonitorSet monitors{{MonitorWithPanel({0, 0, 900, 700}, 144, true)}};
    TMyHintBox hint;
    EXPECT_EQ(hint.PixelsPerInch(), 144);
    // The default of 600 is scaled by 144 / 96 to 900, although a third of this screen would be
    // only 300.
    EXPECT_EQ(hint.HintWidth(), 900); // more than a third of the work area
}

TEST_F(MyHintBoxTest, SetHintWidthIsClampedUnderTheScreenFontOnly) {
    TMyHintBox hint;
    // The lower limit is 200 and the upper one a third of the work area, 1920 / 3 = 640.
    hint.SetHintWidth(50);
    EXPECT_EQ(hint.HintWidth(), 200);
    hint.SetHintWidth(5000);
    EXPECT_EQ(hint.HintWidth(), 640);
    hint.SetUseScreenFont(false);
    hint.SetHintWidth(50);
    EXPECT_EQ(hint.HintWidth(), 50);
}

TEST_F(MyHintBoxTest, TimeToShowGrowsWithTheText) {
    TMyHintBox hint;
    // The time is 2000 ms plus 50 for each character: 100 characters give 7000, and the four of
    // the caption below give 2200.
    hint.SetTimeToShowFor(QString(100, QLatin1Char('x')));
    EXPECT_EQ(hint.TimeToShow(), 7000);
    hint.SetCaption(QStringLiteral("four"));
    EXPECT_EQ(hint.TimeToShow(), 2200);
}

TEST_F(MyHintBoxTest, CalcHintRectWrapsAtTheHintWidthAndSetsTheHidePause) {
    TMyHintBox hint;
    hint.SetHintWidth(200);
    const QString text = QString(QStringLiteral("word ")).repeated(60);
    // The box's own width of 200 wins over the 1000 passed in; the 206 allowed below is that width
    // plus 6 for the frame.
    const ScreenRect r = hint.CalcHintRect(1000, text);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_LE(r.width(), 206);
    EXPECT_GT(r.height(), 3 * hint.fontMetrics().height());
    // The text is "word " sixty times, 300 characters, and measuring it also sets the
    // application-wide hide pause.
    EXPECT_EQ(ApplicationHints::HintHidePause(), 2000 + 50 * 300);
    EXPECT_EQ(hint.font().family(), Screen::HintFont().name());

    // Now the 1000 passed in is the limit, so the same text may run wider than 206.
    hint.SetUseFixWidth(true);
    EXPECT_GT(hint.CalcHintRect(1000, text).width(), 206);
    // Without automatic sizing a short text no longer shrinks the box: it gets the full 300 plus
    // 6.
    hint.SetAutoResize(false);
    EXPECT_EQ(hint.CalcHintRect(300, QStringLiteral("short")).width(), 306);
}

TEST(MyHintBox, CalcHintRectKeepsTheHeightInsideTheMonitor) {
    FakeMonitorSet monitors{{MonitorWithPanel({0, 0, 800, 100}, 96, true)}};
    TMyHintBox hint;
    const ScreenRect r = hint.CalcHintRect(0, QString(QStringLiteral("line\n")).repeated(50));
    // Fifty lines would be far taller than the monitor, so the height stops at 4 below its 100.
    EXPECT_EQ(r.height(), 96);
}

TEST_F(MyHintBoxTest, ShowHintBoxPlacesTheSharedHintOverTheControl) {
    QWidget control;
    control.setGeometry(300, 200, 400, 300);
    // Made before a shared box and timer are set, so the call only has to return without using
    // them.
    ShowHintBox(&control, QStringLiteral("nothing to show in"), 0, false, false, 0, clNone, 0);

    TMyHintBox hint;
    QTimer timer;
    // Long enough not to run out during the test, so isActive tells only whether the timer was
    // started or stopped.
    timer.setInterval(60000);
    SharedHintBox = &hint;
    SharedHintTimer = &timer;
    // Keeps the width dependent on the control alone, which makes the 386 expected below exact.
    hint.SetAutoResize(false);

    ShowHintBox(&control, QString(), 0, false, false, 0, clNone, 0);
    EXPECT_FALSE(hint.isVisible());

    ShowHintBox(&control, QStringLiteral("Pick a point"), 0, false, false, 5, RGBColor(255, 0, 0),
                12);
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.Caption(), QStringLiteral("Pick a point"));
    // The top is 8 plus the offset of 5 passed in, which gives 13.
    EXPECT_EQ(hint.pos(), control.mapToGlobal(QPoint(8, 13)));
    EXPECT_EQ(hint.width(), 400 - 20 + 6);
    EXPECT_EQ(hint.FontColor(), RGBColor(255, 0, 0));
    EXPECT_TRUE(timer.isActive());

    HideHintBox();
    EXPECT_FALSE(hint.isVisible());
    EXPECT_FALSE(timer.isActive());

    ShowHintBox(&control, QStringLiteral("Centred"), 100, true, true, 0, clNone, 0);
    const QPoint centred((400 - hint.width()) / 2, 8 + (300 - hint.height()) / 2);
    EXPECT_EQ(hint.pos(), control.mapToGlobal(centred));
    // HideHintBox had stopped the timer, so this shows that the centred call did not start it
    // again.
    EXPECT_FALSE(timer.isActive());
    // clNone replaces the red of the earlier call with the default hint text colour.
    EXPECT_EQ(hint.FontColor(), GetHintTextColor(nullptr));

    // Both pointers refer to locals of this test and must be cleared before those are destroyed.
    SharedHintBox = nullptr;
    SharedHintTimer = nullptr;
}

TEST_F(MyHintBoxTest, TheHintWindowClassShowsToolTipsInTheProgramsHintBox) {
    HintWindowClass::Install();
    QPushButton button(QStringLiteral("Go"));
    button.setToolTip(QStringLiteral("Starts the job"));
    button.setGeometry(100, 100, 80, 30);
    // The local and the global point agree: (5, 5) inside a button at (100, 100) is (105, 105).
    // The hint is expected 20 pixels below that.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), QPoint(105, 105));
    QApplication::sendEvent(&button, &help);
    ASSERT_NE(HintWindowClass::CurrentHint(), nullptr);
    EXPECT_EQ(HintWindowClass::CurrentHint()->Caption(), QStringLiteral("Starts the job"));
    EXPECT_EQ(HintWindowClass::CurrentHint()->pos(), QPoint(105, 125));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(HintWindowClass::CurrentHint(), nullptr);
    HintWindowClass::Uninstall();
}

// Under a style whose hint fill is black the text takes the style's hint
// text colour, not the window text's.
TEST_F(MyHintBoxTest, ToolTipTextTakesTheStylesHintTextColour) {
    ApplyVclStyle(nullptr, QStringLiteral("Material Oxford Blue SE"));
    // The guard restores the plain style even when the ASSERT below returns early, so later tests
    // don't inherit the dark colours.
    const auto styleBack = qScopeGuard([] { ApplyVclStyle(nullptr, QStringLiteral("Windows")); });
    HintWindowClass::Install();
    QPushButton button(QStringLiteral("Go"));
    button.setToolTip(QStringLiteral("Starts the job"));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), QPoint(105, 105));
    QApplication::sendEvent(&button, &help);
    const TMyHintBox* hint = HintWindowClass::CurrentHint();
    ASSERT_NE(hint, nullptr);
    // Confirms the premise first: only on a black fill would dark window text be unreadable.
    EXPECT_EQ(hint->Color(), 0u) << "the style's black hint fill";
    EXPECT_EQ(hint->FontColor(), GetHintTextColor(nullptr));
    EXPECT_NE(ColorToQColor(hint->FontColor()), ColorToQColor(hint->Color()));
    HintWindowClass::Uninstall();
}
