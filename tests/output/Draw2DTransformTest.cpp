/*
 * Checks how the canvas maps world coordinates to pixels and back, and how zoom calls and a resize
 * change the visible window. The expected values rest on a client area of 200 by 100 pixels, into
 * which a window is fitted with the smaller of the two axis scales and centred along the other
 * axis. World Y runs up and client Y runs down, hence the flipped values and signs.
 */
#include "CanvasTestFixture.h"

#include <limits>

namespace {

using Draw2DTransform = CanvasTest;

// The height allows 100 / 10 = 10 pixels per unit and the width 200 / 10 = 20, so 10 is taken;
// half of the 100 pixels left over across is the offset 50.
TEST_F(Draw2DTransform, SquareWindowIsBoundByHeightAndCentredAcross) {
    canvas.SetWorldExtent(0, 0, 10, 10);
    EXPECT_EQ(canvas.ScaleFactor(), 10);
    EXPECT_EQ(canvas.ClientOffsetX(), 50);
    EXPECT_EQ(canvas.ClientOffsetY(), 0);
    EXPECT_EQ(canvas.World2ClientX(0), 50);
    EXPECT_EQ(canvas.World2ClientY(0), 100);
    EXPECT_EQ(canvas.World2ClientY(10), 0);
    EXPECT_EQ(canvas.Client2WorldX(150), 10);
    EXPECT_EQ(canvas.Client2WorldY(100), 0);
    // The client area shows more than the window across.
    EXPECT_EQ(canvas.ClipXMin(), -5);
    EXPECT_EQ(canvas.ClipXMax(), 15);
    EXPECT_EQ(canvas.ClipYMin(), 0);
    EXPECT_EQ(canvas.ClipYMax(), 10);
}

TEST_F(Draw2DTransform, WideWindowIsBoundByWidthAndCentredUpDown) {
    canvas.SetWorldExtent(0, 0, 40, 10);
    EXPECT_EQ(canvas.ScaleFactor(), 5);
    EXPECT_EQ(canvas.ClientOffsetX(), 0);
    EXPECT_EQ(canvas.ClientOffsetY(), -25);
    EXPECT_EQ(canvas.World2ClientY(0), 75);
    EXPECT_EQ(canvas.Client2WorldY(75), 0);
    EXPECT_EQ(canvas.World2ClientX(40), 200);
}

TEST_F(Draw2DTransform, WorldExtentOrdersCornersAndIgnoresFlatWindows) {
    canvas.SetWorldExtent(10, 10, 0, 0);
    EXPECT_EQ(canvas.WorldXMin(), 0);
    EXPECT_EQ(canvas.WorldYMin(), 0);
    EXPECT_EQ(canvas.WorldXMax(), 10);
    EXPECT_EQ(canvas.WorldYMax(), 10);

    // Both windows are flat along one axis, which leaves no scale to compute, so the extent set
    // before them has to survive.
    canvas.SetWorldExtent(5, 0, 5, 10);
    canvas.SetWorldExtent(0, 3, 8, 3);
    EXPECT_EQ(canvas.WorldXMin(), 0);
    EXPECT_EQ(canvas.WorldXMax(), 10);
    EXPECT_EQ(canvas.ScaleFactor(), 10);
}

TEST_F(Draw2DTransform, PixelsTruncateTowardsZeroAndSaturate) {
    EXPECT_EQ(canvas.World2ClientX(0.39), 3);
    EXPECT_EQ(canvas.World2ClientX(-0.39), -3);
    EXPECT_EQ(canvas.World2ClientX(1e300), std::numeric_limits<std::int64_t>::max());
    // The flipped Y axis sends a huge positive world value to the lower limit.
    EXPECT_EQ(canvas.World2ClientY(1e300), std::numeric_limits<std::int64_t>::min());
}

TEST_F(Draw2DTransform, ZoomMarginIsClampedToPercentRange) {
    const std::pair<int, int> cases[] = {{150, 100}, {-3, 0}, {20, 20}};
    for (const auto& [set, read] : cases) {
        canvas.SetProcZoomExtraMg(set);
        EXPECT_EQ(canvas.ProcZoomExtraMg(), read) << set;
    }
}

TEST_F(Draw2DTransform, ZoomAllAddsTheMarginOnEverySide) {
    canvas.DoZoomAll(0, 0, 100, 50);
    EXPECT_EQ(canvas.WorldXMin(), -5);
    EXPECT_EQ(canvas.WorldYMin(), -2.5);
    EXPECT_EQ(canvas.WorldXMax(), 105);
    EXPECT_EQ(canvas.WorldYMax(), 52.5);
}

// A margin of 0 stands for the full window size, so 0..10 grows by 10 on both sides to -10..20,
// while 10 percent adds 1.
TEST_F(Draw2DTransform, ZoomWinWithoutMarginTakesFullSizeMargins) {
    canvas.ZoomWin(10, 10, 0, 0, 0);
    EXPECT_EQ(canvas.WorldXMin(), -10);
    EXPECT_EQ(canvas.WorldYMin(), -10);
    EXPECT_EQ(canvas.WorldXMax(), 20);
    EXPECT_EQ(canvas.WorldYMax(), 20);

    canvas.ZoomWin(0, 0, 10, 10, 10);
    EXPECT_EQ(canvas.WorldXMin(), -1);
    EXPECT_EQ(canvas.WorldXMax(), 11);
}

// A width of 8 on the 2:1 client area gives a height of 4 and a scale of 200 / 8 = 25.
TEST_F(Draw2DTransform, ZoomCenterKeepsTheClientProportions) {
    canvas.ZoomCenter(50, 20, 8);
    EXPECT_EQ(canvas.WorldXMin(), 46);
    EXPECT_EQ(canvas.WorldXMax(), 54);
    EXPECT_EQ(canvas.WorldYMin(), 18);
    EXPECT_EQ(canvas.WorldYMax(), 22);
    EXPECT_EQ(canvas.ScaleFactor(), 25);
}

TEST_F(Draw2DTransform, ResizeKeepsScaleAndTheBottomLeftCorner) {
    canvas.resize(300, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas.ScaleFactor(), 10);
    EXPECT_EQ(canvas.World2ClientX(0), 0);
    EXPECT_EQ(canvas.World2ClientY(0), 150);
    EXPECT_EQ(canvas.ClipXMax(), 30);
    EXPECT_EQ(canvas.ClipYMax(), 15);
}

} // namespace
