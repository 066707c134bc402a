/*
 * Drives the canvas with synthetic mouse and wheel events and checks the view modes behind zooming
 * and panning. A Do… call enters a mode, clicks or drags change the world window, and a second
 * call, a right or middle click or a fit leads back to the ready state, which the owner hears of
 * through OnViewReady. Modes with two picks have a second step during which the wheel and the move
 * rectangle are suspended. Expected windows follow from the fixture's 10 pixels per unit, with
 * world y running up and pixel y down.
 */
#include "CanvasTestFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

class Draw2DMouse : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // Counts the returns to the ready state. A test that sets its own OnViewReady replaces
        // this handler and has to count for itself.
        canvas.OnViewReady = [this](TDraw2D*) { ++viewReady; };
    }

    void click(Qt::MouseButton button, QPoint at) { QTest::mouseClick(&canvas, button, {}, at); }

    // The event goes straight to the canvas with the held buttons stated, because the real-time
    // pan depends on them.
    void move(QPoint at, Qt::MouseButtons held = Qt::NoButton) {
        QMouseEvent event(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    }

    // One wheel step towards the user (down) or away (up) at a client point.
    void wheel(QPoint at, bool up) {
        QWheelEvent event(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &event);
    }

    // The window must be active before its canvas can have the focus. A failed ASSERT here leaves
    // this helper but not the calling test, which then runs on.
    void focus() {
        canvas.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&canvas));
        canvas.setFocus();
        ASSERT_TRUE(canvas.hasFocus());
    }

    void expectWindow(double xmin, double ymin, double xmax, double ymax) {
        EXPECT_DOUBLE_EQ(canvas.WorldXMin(), xmin);
        EXPECT_DOUBLE_EQ(canvas.WorldYMin(), ymin);
        EXPECT_DOUBLE_EQ(canvas.WorldXMax(), xmax);
        EXPECT_DOUBLE_EQ(canvas.WorldYMax(), ymax);
    }

    int viewReady = 0;
};

TEST_F(Draw2DMouse, ZoomInClickKeepsTheClickedPointUnderTheCursor) {
    canvas.DoZoomIn();
    EXPECT_EQ(canvas.ViewMode(), vmZoomIn);
    click(Qt::LeftButton, {100, 50});
    // The window halves from 20 × 10 to 10 × 5 around the clicked world point (10, 5), so it
    // starts at 10 − 5 = 5 and 5 − 2.5 = 2.5.
    expectWindow(5, 2.5, 15, 7.5);
    EXPECT_DOUBLE_EQ(canvas.Client2WorldX(100), 10);
    EXPECT_DOUBLE_EQ(canvas.Client2WorldY(50), 5);
    EXPECT_EQ(canvas.ViewMode(), vmZoomIn);

    // Off centre the point under the cursor stays too.
    const double x = canvas.Client2WorldX(30);
    const double y = canvas.Client2WorldY(80);
    // At 20 pixels per unit, pixel (30, 80) is the world point (6.5, 3.5). Halving again gives 40
    // pixels per unit, and the left edge must become 6.5 − 30 / 40 = 5.75 to hold that point in
    // place.
    click(Qt::LeftButton, {30, 80});
    EXPECT_DOUBLE_EQ(canvas.Client2WorldX(30), x);
    EXPECT_DOUBLE_EQ(canvas.Client2WorldY(80), y);
    EXPECT_DOUBLE_EQ(canvas.ScaleFactor(), 40);
}

TEST_F(Draw2DMouse, ZoomOutClickDoublesTheWindow) {
    canvas.DoZoomOut();
    click(Qt::LeftButton, {100, 50});
    // The window grows to 40 × 20 around (10, 5), hence from 10 − 20 to 10 + 20 and from 5 − 10 to
    // 5 + 10.
    expectWindow(-10, -5, 30, 15);
}

TEST_F(Draw2DMouse, ZoomInStopsAtTheSmallestWindow) {
    canvas.SetWorldExtent(0, 0, 2e-10, 1e-10);
    canvas.DoZoomIn();
    click(Qt::LeftButton, {100, 50});
    // The refused zoom leaves the window exactly as it was; it is not cut to some size in between.
    expectWindow(0, 0, 2e-10, 1e-10);
}

TEST_F(Draw2DMouse, SecondCallOfAModeEndsIt) {
    // Runs in step with modes below: the entry at the same position is the mode that the call must
    // enter.
    void (TDraw2D::*const starts[])() = {&TDraw2D::DoZoomIn, &TDraw2D::DoZoomOut,
                                         &TDraw2D::DoZoomWin, &TDraw2D::DoPanNormal,
                                         &TDraw2D::DoPanRealTime};
    const TViewMode modes[] = {vmZoomIn, vmZoomOut, vmWindowIn_1, vmPan_1, vmPanRealTime};
    for (int i = 0; i < 5; ++i) {
        viewReady = 0;
        (canvas.*starts[i])();
        EXPECT_EQ(canvas.ViewMode(), modes[i]);
        EXPECT_EQ(canvas.CursorNumber(), crNone);
        EXPECT_EQ(viewReady, 0);
        (canvas.*starts[i])();
        EXPECT_EQ(canvas.ViewMode(), vmReady);
        EXPECT_EQ(viewReady, 1) << i;
    }
}

TEST_F(Draw2DMouse, WindowZoomTakesTwoCornersAndStaysForTheNext) {
    canvas.DoZoomWin();
    click(Qt::LeftButton, {20, 20});
    EXPECT_EQ(canvas.ViewMode(), vmWindowIn_2);
    // Between the corners the wheel is off, as a zoom would move the first corner away from its
    // pixel.
    EXPECT_TRUE(canvas.WheelStoped());
    move({60, 60});
    click(Qt::LeftButton, {60, 60});
    // Pixels (20, 20) and (60, 60) were the world points (2, 8) and (6, 4).
    expectWindow(2, 4, 6, 8);
    EXPECT_EQ(canvas.ViewMode(), vmWindowIn_1);
    EXPECT_FALSE(canvas.WheelStoped());
    EXPECT_EQ(viewReady, 0);
}

TEST_F(Draw2DMouse, RightClickCancelsTheSecondStepThenTheMode) {
    canvas.DoZoomWin();
    click(Qt::LeftButton, {20, 20});
    // With one corner picked, a right click drops just that corner. The mode goes back to its
    // first step, so the owner is not told yet.
    click(Qt::RightButton, {50, 50});
    EXPECT_EQ(canvas.ViewMode(), vmWindowIn_1);
    EXPECT_FALSE(canvas.WheelStoped());
    EXPECT_EQ(viewReady, 0);
    click(Qt::RightButton, {50, 50});
    EXPECT_EQ(canvas.ViewMode(), vmReady);
    EXPECT_EQ(viewReady, 1);
    expectWindow(0, 0, 20, 10);

    canvas.DoZoomIn();
    click(Qt::RightButton, {50, 50});
    EXPECT_EQ(canvas.ViewMode(), vmReady);
    EXPECT_EQ(viewReady, 2);
}

// The owner gives the ready state its cursor when it hears of the ended mode;
// the outline drawn for the click does not take it back. Without a cursor
// from the owner the ready state's own shows.
TEST_F(Draw2DMouse, ARightClickThatEndsAModeKeepsTheOwnersReadyCursor) {
    // Each pass ends one window zoom, so the handler set here, which replaces the counting one of
    // SetUp, must have run twice at the end.
    for (const bool ownerSetsCursor : {true, false}) {
        SCOPED_TRACE(ownerSetsCursor ? "the owner hides the cursor" : "no cursor from the owner");
        canvas.OnViewReady = [&](TDraw2D* sender) {
            ++viewReady;
            if (ownerSetsCursor)
                sender->SetCursorNumber(crNone);
        };
        canvas.DoZoomWin();
        click(Qt::LeftButton, {20, 20});
        move({40, 40});
        click(Qt::RightButton, {40, 40});
        EXPECT_EQ(canvas.ViewMode(), vmWindowIn_1);
        click(Qt::RightButton, {40, 40});
        EXPECT_EQ(canvas.ViewMode(), vmReady);
        // The ready cursor depends on the focus, and whether the clicks brought it depends on the
        // window being active, so the test asks instead of assuming.
        const int ready = canvas.hasFocus() ? crDrawNorm : crDefault;
        EXPECT_EQ(canvas.CursorNumber(), ownerSetsCursor ? crNone : ready);
    }
    EXPECT_EQ(viewReady, 2);
}

TEST_F(Draw2DMouse, PanByTwoClicksShiftsTheWindow) {
    canvas.DoPanNormal();
    click(Qt::LeftButton, {100, 50});
    EXPECT_EQ(canvas.ViewMode(), vmPan_2);
    // The mouse goes 20 pixels right and 10 up, and the window shifts the opposite way: 0 − 2 = −2
    // and 0 − 1 = −1.
    click(Qt::LeftButton, {120, 40});
    // The drawing follows the mouse: 2 units right and 1 up.
    expectWindow(-2, -1, 18, 9);
    EXPECT_EQ(canvas.ViewMode(), vmPan_1);
    EXPECT_DOUBLE_EQ(canvas.ScaleFactor(), 10);

    click(Qt::LeftButton, {100, 50});
    // Cancelling the second pick returns to the first step without leaving the mode.
    click(Qt::RightButton, {100, 50});
    EXPECT_EQ(canvas.ViewMode(), vmPan_1);
}

TEST_F(Draw2DMouse, RealTimePanFollowsTheDrag) {
    canvas.DoPanRealTime();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, {100, 50});
    move({110, 60}, Qt::LeftButton);
    // Ten pixels right and ten down move the window 1 unit left and 1 up. The next move adds 20
    // pixels to the right, taking the left edge from −1 to −3.
    expectWindow(-1, 1, 19, 11);
    move({130, 60}, Qt::LeftButton);
    expectWindow(-3, 1, 17, 11);
    EXPECT_EQ(canvas.ViewMode(), vmPanRealTime);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, {130, 60});
    move({150, 60}); // without the button nothing moves
    expectWindow(-3, 1, 17, 11);
}

TEST_F(Draw2DMouse, MouseDownReachesTheOwnerOnlyWhenReady) {
    QList<std::tuple<Qt::MouseButton, int, int>> presses;
    canvas.OnMouseDown = [&](TDraw2D*, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                             int y) {
        presses.append({button, x, y});
    };
    click(Qt::LeftButton, {30, 40});
    click(Qt::RightButton, {31, 41});
    click(Qt::MiddleButton, {32, 42});
    canvas.DoZoomIn();
    click(Qt::LeftButton, {100, 50});
    // The fourth click belongs to the zoom mode and is kept from the owner, so three presses
    // remain.
    ASSERT_EQ(presses.size(), 3);
    EXPECT_EQ(presses[0], std::make_tuple(Qt::LeftButton, 30, 40));
    EXPECT_EQ(presses[2], std::make_tuple(Qt::MiddleButton, 32, 42));
}

TEST_F(Draw2DMouse, ClickTakesTheFocus) {
    int clicks = 0;
    canvas.OnClick = [&](TDraw2D*) { ++clicks; };
    // A widget in an inactive window does not report the focus, so activation has to come before
    // the click.
    canvas.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&canvas));
    click(Qt::LeftButton, {30, 40});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(canvas.hasFocus());
}

TEST_F(Draw2DMouse, EverySecondWheelStepZooms) {
    focus();
    const double scale = canvas.ScaleFactor();
    // The first step is merely counted and the second zooms. The scale runs 10, 12.5, 15.625 over
    // four steps up, and two steps down bring it back to 12.5.
    wheel({100, 50}, true);
    EXPECT_DOUBLE_EQ(canvas.ScaleFactor(), scale);
    wheel({100, 50}, true);
    EXPECT_DOUBLE_EQ(canvas.ScaleFactor(), scale * 1.25); // 0.8 of the window
    wheel({100, 50}, true);
    EXPECT_DOUBLE_EQ(canvas.ScaleFactor(), scale * 1.25);
    wheel({100, 50}, true);
    EXPECT_DOUBLE_EQ(canvas.ScaleFactor(), scale * 1.25 * 1.25);
    wheel({100, 50}, false);
    wheel({100, 50}, false);
    EXPECT_DOUBLE_EQ(canvas.ScaleFactor(), scale * 1.25);
}

TEST_F(Draw2DMouse, WheelDoesNothingWithoutFocusOrBetweenPicks) {
    const double scale = canvas.ScaleFactor();
    // Four steps would zoom twice if they counted, so an unchanged scale cannot come from stopping
    // at an odd step.
    for (int i = 0; i < 4; ++i)
        wheel({100, 50}, true);
    EXPECT_DOUBLE_EQ(canvas.ScaleFactor(), scale);

    focus();
    canvas.DoZoomWin();
    click(Qt::LeftButton, {20, 20});
    for (int i = 0; i < 4; ++i)
        wheel({100, 50}, true);
    EXPECT_DOUBLE_EQ(canvas.ScaleFactor(), scale);
}

TEST_F(Draw2DMouse, WheelEventsReachTheOwner) {
    int ups = 0;
    int downs = 0;
    canvas.OnMouseWheelUp = [&](TDraw2D*, Qt::KeyboardModifiers, QPoint, bool& handled) {
        ++ups;
        handled = true;
    };
    canvas.OnMouseWheelDown = [&](TDraw2D*, Qt::KeyboardModifiers, QPoint, bool&) { ++downs; };
    // The canvas is not given the focus here: the owner hears of single steps even where the wheel
    // would not zoom.
    wheel({100, 50}, true);
    wheel({100, 50}, false);
    wheel({100, 50}, false);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 2);
}

TEST_F(Draw2DMouse, MiddleClickEndsAPickAndBringsBackWheelAndMoveRectangle) {
    canvas.SetDimRectToMove(2, 1);
    canvas.DoMoveRect();
    canvas.DoZoomWin();
    click(Qt::LeftButton, {20, 20});
    // The first pick suspends the move rectangle, which would otherwise be drawn along with the
    // rubber rectangle.
    EXPECT_FALSE(canvas.UseMoveRect());
    click(Qt::MiddleButton, {40, 40});
    EXPECT_EQ(canvas.ViewMode(), vmReady);
    EXPECT_EQ(viewReady, 1);
    EXPECT_FALSE(canvas.WheelStoped());
    EXPECT_TRUE(canvas.UseMoveRect());
}

TEST_F(Draw2DMouse, FitAllDuringAPickBringsBackTheMoveRectangle) {
    canvas.DoMoveRect();
    canvas.DoPanNormal();
    click(Qt::LeftButton, {20, 20});
    EXPECT_FALSE(canvas.UseMoveRect());
    // Fitting ends the pick without a further click, so it too must restore what the pick
    // suspended.
    canvas.DoZoomAll(0, 0, 20, 10);
    EXPECT_EQ(canvas.ViewMode(), vmReady);
    EXPECT_TRUE(canvas.UseMoveRect());
}

TEST_F(Draw2DMouse, CursorShowsTheMode) {
    struct Case {
        void (TDraw2D::*start)();
        int cursor;
    };
    const Case cases[] = {{&TDraw2D::DoZoomIn, crZoomIn},
                          {&TDraw2D::DoZoomOut, crZoomOut},
                          {&TDraw2D::DoZoomWin, crDrawNorm},
                          {&TDraw2D::DoPanNormal, crDrawPan},
                          {&TDraw2D::DoPanRealTime, crDrawPan}};
    for (const Case& c : cases) {
        (canvas.*c.start)();
        // Entering a mode leaves the cursor at crNone; the mode's own cursor appears with the next
        // mouse move.
        move({50, 50});
        EXPECT_EQ(canvas.CursorNumber(), c.cursor);
        canvas.DoFitAll();
    }
    move({60, 60});
    EXPECT_EQ(canvas.CursorNumber(), crDefault); // ready, without the focus
    focus();
    move({61, 60});
    EXPECT_EQ(canvas.CursorNumber(), crDrawNorm);
}

TEST_F(Draw2DMouse, OldCadStyleDrawsCrosshairAndZoomBoxUntilTheMouseLeaves) {
    canvas.SetCursorStyle(csOldCad);
    canvas.DoZoomOut();
    move({50, 40});
    QImage image = picture();
    EXPECT_EQ(canvas.CursorNumber(), crNone);
    // The crosshair crosses at the mouse, in column 50 and row 40. Its lines are dotted, so the
    // limits lie well below the full 100 and 200 pixels.
    EXPECT_GT(inkCount(image, QRect(50, 0, 1, 100)), 30); // dotted
    EXPECT_GT(inkCount(image, QRect(0, 40, 200, 1)), 60);

    canvas.DoFitAll();
    canvas.DoZoomIn();
    move({100, 50});
    // A box half the client area wide and high around the cursor.
    image = picture();
    // Half of 200 × 100 pixels around (100, 50) spans columns 50 to 150 and rows 25 to 75. The
    // empty inside also shows that no crosshair is drawn in this mode.
    EXPECT_GT(inkCount(image, QRect(50, 25, 101, 1)), 30);
    EXPECT_GT(inkCount(image, QRect(150, 25, 1, 51)), 15);
    EXPECT_EQ(inkCount(image, QRect(51, 26, 99, 49)), 0);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&canvas, &leave);
    EXPECT_EQ(inkCount(picture(), canvas.rect()), 0);
}

TEST_F(Draw2DMouse, MoveRectangleHangsUpwardsFromTheCursor) {
    canvas.SetWorldExtent(0, 0, 100, 50); // 2 pixels per unit
    canvas.SetDimRectToMove(10, 5);
    canvas.DoMoveRect();
    move({50, 80});
    const QImage image = picture();
    // A dotted outline from (50, 80) to (70, 70).
    EXPECT_GT(inkCount(image, QRect(50, 70, 21, 1)), 5);
    EXPECT_GT(inkCount(image, QRect(50, 80, 21, 1)), 5);
    EXPECT_GT(inkCount(image, QRect(50, 70, 1, 11)), 2);
    EXPECT_EQ(inkCount(image, QRect(51, 71, 19, 9)), 0);
    EXPECT_EQ(inkCount(image, canvas.rect()), inkCount(image, QRect(50, 70, 21, 11)));

    // Gone when the mouse moves on, shown at the new place.
    move({100, 90});
    EXPECT_EQ(inkCount(picture(), QRect(50, 70, 21, 11)), 0);
}

TEST_F(Draw2DMouse, RubberRectangleFollowsTheMouseOverTheDrawing) {
    canvas.Container2D().AddLine(0, 5, 20, 5, 0, Black, psSolid);
    canvas.Repaint();
    canvas.DoZoomWin();
    click(Qt::LeftButton, {20, 20});
    move({80, 70});
    QImage image = picture();
    EXPECT_GT(inkCount(image, QRect(20, 20, 61, 1)), 10);
    EXPECT_GT(inkCount(image, QRect(80, 20, 1, 51)), 10);
    // The first outline crossed the line's row 50 at columns 20 and 80. The new one ends at row
    // 30, so a gap left by erasing would show in the count of 200.
    move({40, 30});
    image = picture();
    EXPECT_EQ(inkCount(image, QRect(60, 20, 21, 1)), 0);
    EXPECT_GT(inkCount(image, QRect(20, 30, 21, 1)), 5);
    // Where the first outline crossed the line, the line is whole again.
    EXPECT_EQ(inkCount(image, QRect(0, 50, 200, 1)), 200);
}

} // namespace
