/*
 * Checks layout, font, icon and help routines on real Qt widgets, partly by plain arithmetic and
 * partly by reading back the geometry a call leaves behind. Pure calculations get fixed sizes,
 * while amounts that depend on the style or on a font are measured in the test and become part of
 * the expected value. Help pages and desktop programs are not opened for real: recording ports,
 * scripted dialog answers and a fake process launcher take those calls, and the tests read what
 * they collected. They have to be in place before the routine under test is called.
 */
#include "ChmHelp.h"
#include "DialogAnswers.h"
#include "FakeClock.h"
#include "FakeProcessLauncher.h"
#include "FctStyle.h"
#include "FontMeasure.h"
#include "ProgramForm.h"
#include "RecordingPorts.h"
#include "UtilCompsLayout.h"
#include "UtilImg.h"
#include "UtilWinapi.h"

#include "Process.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(LayoutHelpRoutines, PopupMenuHeight) {
    // An item is 1.4 times the check mark's height: 15 gives 21, two items make 42, and the
    // separator adds 1.
    EXPECT_EQ(PopupMenuHeightOf(0, 15, 2, 1), 43);
    EXPECT_EQ(PopupMenuHeightOf(120, 15, 2, 1), 120) << "a maximum height wins";
    EXPECT_EQ(PopupMenuHeightOf(0, 15, 0, 0), 0);
    EXPECT_EQ(PopupMenuHeightOf(0, 5, 1, 0), 7) << "7.0";
    EXPECT_EQ(PopupMenuHeightOf(0, 25, 1, 0), 35);
    // Rounding happens for each item before the multiplication: 15 × 2 = 30, where rounding the
    // sum 30.8 would give 31.
    EXPECT_EQ(PopupMenuHeightOf(0, 11, 2, 0), 30) << "15.4 rounds to 15";

    QMenu menu;
    menu.addAction("One");
    menu.addSeparator();
    menu.addAction("Two");
    menu.addAction("Hidden")->setVisible(false);
    const int check = menu.style()->pixelMetric(QStyle::PM_IndicatorHeight);
    // The hidden action must not count, so the menu measures as two items and one separator. The
    // check mark's height is asked from the menu's own style, which keeps the expectation valid
    // under any style.
    EXPECT_EQ(GetPopupMenuHeight(&menu), PopupMenuHeightOf(0, check, 2, 1));
}

TEST(LayoutHelpRoutines, ScrollBoxWheelDelta) {
    struct Case {
        bool barVisible;
        int x, y;
        bool down;
        int delta;
        const char* why;
    };
    // A box of 200 × 100 scrolled by steps of 15.
    const Case cases[] = {
        {true, 50, 50, true, 15, "down, forward"},
        {true, 50, 50, false, -15, "up, backward"},
        {false, 50, 50, true, 0, "without a vertical bar"},
        {true, 1, 1, true, 15, "just inside the top left corner"},
        {true, 199, 99, false, -15, "just inside the bottom right corner"},
        {true, 0, 50, true, 0, "on the left edge"},
        {true, 50, 0, true, 0, "on the top edge"},
        {true, 200, 50, true, 0, "on the right edge"},
        {true, 50, 100, true, 0, "on the bottom edge"},
        {true, -5, 50, true, 0, "left of the box"},
    };
    // The box's edges do not belong to it: 1 and 199 scroll, while 0 and 200 give 0. The sign of
    // the result carries the direction, and 0 means that the wheel is not for this box.
    for (const Case& c : cases)
        EXPECT_EQ(ScrollBoxWheelDelta(c.barVisible, c.x, c.y, 200, 100, 15, c.down), c.delta)
            << c.why;
}

// A widget deep inside a window that asks for more room: the window and
// every level between take their places at once, not one level per turn of
// the event loop.
TEST(LayoutHelpRoutines, PendingLayoutsSettleUpToTheWindow) {
    QWidget window;
    QWidget* inner = &window;
    // Each pass gives the current widget a layout with one child and then descends into that
    // child, so the innermost widget ends up five layouts below the window.
    for (int level = 0; level < 5; ++level) {
        auto* child = new QWidget(inner);
        (new QVBoxLayout(inner))->addWidget(child);
        inner = child;
    }
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window is 100 wide at this point, so the demand for 400 has to travel through all five
    // layouts before the window can grow.
    inner->setMinimumWidth(400);
    // No event loop runs between this call and the checks, so whatever the call leaves unsettled
    // would show as a width that is too small.
    SettlePendingLayouts();
    EXPECT_GE(window.width(), 400);
    EXPECT_GE(inner->parentWidget()->width(), 400);
}

TEST(LayoutHelpRoutines, WidthsAndVerticalPlacement) {
    QWidget parent;
    // The odd height makes the integer divisions below visible: for a control 20 high, (101 - 20)
    // / 2 is 40, not 40.5.
    parent.resize(300, 101);
    QWidget a(&parent), b(&parent);
    a.resize(80, 10);
    b.resize(120, 10);
    b.hide();
    EXPECT_EQ(GetMaxVisibleControlWidth({}), 0);
    // The hidden b is the wider one, so counting it would give 120. Without a visible control the
    // width is 0. The parent is never shown, yet a still counts, so being on screen is not the
    // condition.
    EXPECT_EQ(GetMaxVisibleControlWidth({&b}), 0);
    EXPECT_EQ(GetMaxVisibleControlWidth({&a, &b}), 80);

    QFont font("DejaVu Sans", 9);
    // Subtracting the measured caption leaves the part that does not depend on the font actually
    // installed.
    EXPECT_EQ(GetCheckBoxWidthForText(144, "Caption", font) - TextWidthOfFont("Caption", font), 33);

    a.resize(80, 20);
    CenterControlVertInParent(&a, 10);
    // The 10 is height kept out of the centring: 71 / 2 = 35, less 1 gives 34.
    EXPECT_EQ(a.y(), (101 - 10 - 20) / 2 - 1);
    CenterCheckBoxVertInParent(&a);
    // The check box lands one above the plain centre of 40, the tool bar below one under it.
    EXPECT_EQ(a.y(), 39);
    CenterToolBarVertInParent(&a);
    EXPECT_EQ(a.y(), 41);
    QWidget edit(&parent);
    edit.setGeometry(0, 50, 100, 23);
    AlignControlVertToEdit(&a, &edit);
    // The control takes the edit's own top; centring 20 in 23 would have given 51.
    EXPECT_EQ(a.y(), 50);
}

TEST(LayoutHelpRoutines, ControlBesideEdit) {
    QWidget parent;
    QLineEdit edit(&parent);
    QWidget button(&parent);
    edit.setGeometry(10, 20, 100, 22);
    button.setGeometry(150, 0, 30, 10);
    // These margins belong to the current style, so the expectations add them instead of fixed
    // numbers.
    const TVerticalEditSize margins = GetStyleEditMargins();
    PlaceControlBesideEdit(&edit, &button, -1, 4);
    // The right edge stays near its old place at 180 while the left edge moves from 150 to 113, so
    // the button is stretched towards the edit and not just shifted. Its own top and height are
    // given up for those of the edit.
    EXPECT_EQ(button.x() + button.width(), 180 + margins.AddBtnLen - 1);
    EXPECT_EQ(button.x(), 10 + 100 - 1 + 4);
    EXPECT_EQ(button.y(), 20 + margins.MoveTop - 1);
    EXPECT_EQ(button.height(), 22 + margins.AddHeight + 2);
}

TEST(LayoutHelpRoutines, LabelsCentredOnTheirControls) {
    QWidget form;
    QLineEdit edit(&form);
    // The edit spans 40 to 70, so a label 16 high is centred at 40 + (30 - 16) / 2 = 47. The other
    // rows keep their top: centring the one 40 high would lift it to 35, above the edit, and the
    // one at 45 does not start level with the edit.
    edit.setGeometry(80, 40, 100, 30);
    struct Case {
        const char* name;
        int top, height;
        bool wordWrap;
        int expectedTop;
    };
    const Case cases[] = {
        {"ordinary", 40, 16, false, 47},
        {"word-wrapping", 40, 16, true, 40},
        {"taller than its control", 40, 40, false, 40},
        {"below the control's top", 45, 16, false, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The label dies at the end of each pass and leaves the form, so the routine finds just
        // one label there.
        QLabel label("Name", &form);
        label.setWordWrap(c.wordWrap);
        label.setGeometry(10, c.top, 60, c.height);
        // The buddy is the link from the label to the control it is centred on.
        label.setBuddy(&edit);
        CenterLabelsOnFocusControls(&form);
        EXPECT_EQ(label.y(), c.expectedTop);
    }
}

TEST(LayoutHelpRoutines, FontsGoToChildrenThatTakeTheirParents) {
    QWidget top;
    QWidget inherits(&top);
    QWidget own(&top);
    QWidget underOwn(&own);
    // An explicit font marks this widget as not following its parent; its child then takes 20 from
    // it and must not receive the 13 given to the top widget.
    own.setFont(QFont("DejaVu Serif", 20));
    const QFont chosen("DejaVu Sans", 13);
    AssignFontToParentFontControls(&top, chosen);
    EXPECT_EQ(inherits.font().pointSize(), 13);
    EXPECT_EQ(own.font().pointSize(), 20);
    EXPECT_EQ(underOwn.font().pointSize(), 20);
}

TEST(LayoutHelpRoutines, ImageListsOfTheProgramsIcons) {
    TImageCollection light(false);
    ASSERT_GE(light.IndexOf("MAINICON"), 0);
    TVirtualImageList list;
    // The list refers to the collection by pointer, so the collection is declared first and
    // outlives it.
    list.ImageCollection = &light;
    EXPECT_TRUE(list.Add("MAINICON"));
    // An unknown name adds no entry, so MAINMASKICON gets index 1 and the count stays 2.
    EXPECT_FALSE(list.Add("NO SUCH ICON"));
    list.Add("MAINMASKICON");
    // Both start at 7 so that values left untouched cannot pass for the 32 expected.
    int width = 7, height = 7;
    GetSourceImageSize(&list, width, height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    // The size is multiplied by 144 / 96, which turns 32 into 48.
    ScaleImageListSize(&list, true, 144, 96);
    EXPECT_EQ(list.Width, 48);
    ScaleImageListSize(&list, false, 1, 0);
    EXPECT_EQ(list.Width, 48) << "a zero denominator keeps the size";

    TVirtualImageList disabled;
    MakeDisabledVirtualImageList(&list, &disabled, true, 100);
    ASSERT_EQ(disabled.Count(), 2);
    EXPECT_EQ(disabled.Item(1).Name, "MAINMASKICON");
    const QImage grey = disabled.Image(0);
    // Pixel 24, 24 is the middle of an icon 48 wide. Equal red and green stand for the lost
    // colour, and an alpha below 255 for the fading.
    const QColor centre = grey.pixelColor(24, 24);
    EXPECT_EQ(centre.red(), centre.green());
    EXPECT_LT(centre.alpha(), 255);

    TVirtualImageList copy;
    CopyVirtualImageList(&list, &copy);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Width, 48);
    QLabel image;
    ImageListIconToImage(&copy, 1, &image);
    EXPECT_EQ(image.size(), QSize(48, 48));
    EXPECT_FALSE(image.pixmap().isNull());

    // The dark set holds the same names and draws them otherwise.
    TImageCollection dark(true);
    // Equal counts come first, because the next check compares the icons at the same index of both
    // sets.
    ASSERT_EQ(dark.Count(), light.Count());
    EXPECT_NE(dark.Render(0, {32, 32}), light.Render(0, {32, 32}));
}

TEST(LayoutHelpRoutines, HelpTopicsOpenExistingPagesOnly) {
    InstalledRecordingPorts ports;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Sorvan"));
    QFile page(dir.filePath("Sorvan/Options.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // This page exists but lies beside the help folder, so the refusal of "../Outside" below
    // cannot come from a missing file.
    QFile outside(dir.filePath("Outside.htm"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // Sorvan.chm itself is never created: a topic is looked up as a page in the folder that has
    // the help file's name without its suffix.
    const QString help = dir.filePath("Sorvan.chm");

    // Without its page, help says in one message that it is not available.
    ScriptedDialogAnswers user;
    ShowChmTopic(dir.filePath("Missing.chm"), "Options", ".htm");
    ShowChmTopic(help, "Absent", ".htm");
    ShowChmTopic("", "Options", ".htm");
    ShowChmTopic(help, "../Outside", ".htm");
    EXPECT_TRUE(ports.opener.opened.isEmpty()) << ports.opener.opened.join(", ").toStdString();
    ASSERT_EQ(user.shown().size(), 4);
    for (const DialogSnapshot& shown : user.shown())
        EXPECT_TRUE(shown.labels.join(u' ').contains(HelpNotAvailableText()));

    ShowChmTopicAnchor(help, "Options", ".htm", "Units");
    // The count is still 4, so a page that opens brings no message. The anchor goes into the file
    // address after a hash sign.
    EXPECT_EQ(user.shown().size(), 4);
    ASSERT_EQ(ports.opener.opened.size(), 1);
    EXPECT_TRUE(ports.opener.opened[0].startsWith("file://"));
    EXPECT_TRUE(ports.opener.opened[0].endsWith("/Sorvan/Options.htm#Units"));
}

TEST(LayoutHelpRoutines, DesktopOpenerStartsXdgToolsWithoutAShell) {
    platform::FakeClock clock;
    platform::FakeProcessLauncher launcher(clock);
    TXdgDocumentOpener opener(launcher);
    EXPECT_TRUE(opener.OpenDocument("/tmp/a b.htm"));
    // A name holding quotation marks is refused before anything starts, which is why just one
    // detached start is found below.
    EXPECT_FALSE(opener.OpenDocument("/tmp/\"quoted\".htm"));
    launcher.setOutput("firefox-esr.desktop\n");
    EXPECT_TRUE(opener.IsProgramRegistered("text/html"));
    ASSERT_EQ(launcher.startedDetached().size(), 1u);
    // The path with a space stays one quoted argument. Documents are started detached, whereas the
    // query is an ordinary start because its output has to be read.
    EXPECT_EQ(launcher.startedDetached()[0], u"xdg-open \"/tmp/a b.htm\"");
    ASSERT_EQ(launcher.started().size(), 1u);
    EXPECT_EQ(launcher.started()[0], u"xdg-mime \"query\" \"default\" \"text/html\"");
    EXPECT_EQ(ScalePixelsByPPI(16, 96, 144), 24);
}

TEST(LayoutHelpRoutines, DesktopOpenerNeedsADesktopFileNameForARegisteredProgram) {
    using Behaviour = platform::FakeProcessLauncher::Behaviour;
    // The behaviours differ in one point each from a normal end: exit code 1, a process still
    // running after the wait, and a failed start.
    const Behaviour ends{.startFails = false, .exitCode = 0, .endsDuringWait = 1};
    const Behaviour fails{.startFails = false, .exitCode = 1, .endsDuringWait = 1};
    const Behaviour runsOn{.startFails = false, .exitCode = 0, .endsDuringWait = 0};
    const Behaviour noStart{.startFails = true, .exitCode = 0, .endsDuringWait = 1};
    struct Case {
        const char* name;
        Behaviour behaviour;
        std::string output;
        bool registered;
    };
    // A program counts as registered only after a normal end with a name before the .desktop
    // suffix. The failed and the endless process print a valid name, so their state alone decides,
    // and the 5000 letters end in the right suffix, so only the length can refuse them.
    const Case cases[] = {
        {"named", ends, "libreoffice-calc.desktop\n", true},
        {"named without line end", ends, "calc.desktop", true},
        {"nothing printed", ends, "", false},
        {"blank line", ends, " \n", false},
        {"suffix only", ends, ".desktop\n", false},
        {"not a desktop file", ends, "usage: xdg-mime\n", false},
        {"failed", fails, "calc.desktop\n", false},
        {"never ends", runsOn, "calc.desktop\n", false},
        {"cannot start", noStart, "", false},
        {"longer than any name", ends, std::string(5000, 'a') + ".desktop", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FakeClock clock;
        // A new launcher for each row keeps the number of starts at 1; even the failed start is
        // recorded, and it is not repeated.
        platform::FakeProcessLauncher launcher(clock);
        launcher.setBehaviour(c.behaviour);
        launcher.setOutput(c.output);
        TXdgDocumentOpener opener(launcher);
        EXPECT_EQ(opener.IsProgramRegistered("application/vnd.ms-excel"), c.registered);
        EXPECT_EQ(launcher.started().size(), 1u);
    }
}

} // namespace
