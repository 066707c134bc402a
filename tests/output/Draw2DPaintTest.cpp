/*
 * Checks painting by counting and sampling pixels of the grabbed picture. Objects in the container
 * lists are kept and drawn again with each repaint, OnPaint draws before or after them, and lines
 * drawn outside a paint last until the next repaint. At the fixture's 10 pixels per unit, world y
 * = 5 is pixel row 50 and y = 2 is row 80, so most expected counts can be worked out by hand.
 */
#include "CanvasTestFixture.h"

#include <QPainter>

#include <numbers>

namespace {

using Draw2DPaint = CanvasTest;

// TColor holds red in its lowest byte and blue in its third, the reverse of the order in qRgb, so
// expected pixels are written in the other form.
constexpr TColor Red = 0x000000FF;
constexpr TColor Blue = 0x00FF0000;

TEST_F(Draw2DPaint, LineWidthFollowsWorldWidthForSolidLinesOnly) {
    struct Case {
        double wlin;
        TPenStyle style;
        int pixels;
    };
    // A solid width of 0.5 units is 5 pixels. The dashed line ignores the same width, and a width
    // of 0 still gives 1 pixel.
    const Case cases[] = {{0.5, psSolid, 5}, {0.5, psDash, 1}, {0, psSolid, 1}};
    for (const Case& c : cases) {
        canvas.Container2D().ClearAll();
        canvas.Container2D().AddLine(0, 5, 20, 5, c.wlin, Black, c.style);
        canvas.Repaint();
        // A dash may leave the sample column empty: look at the widest column.
        const QImage image = picture();
        int widest = 0;
        for (int x = 20; x < 180; ++x) {
            int count = 0;
            for (int y = 0; y < 100; ++y)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
            widest = std::max(widest, count);
        }
        EXPECT_EQ(widest, c.pixels) << c.wlin << " " << int(c.style);
    }
}

TEST_F(Draw2DPaint, ThinLineWithinOnePixelDrawsNothing) {
    // The ends lie 0.04 units apart in each direction, which is 0.4 pixels.
    canvas.Container2D().AddLine(5.01, 5.01, 5.05, 5.05, 0, Black, psSolid);
    canvas.Repaint();
    EXPECT_EQ(inkCount(picture(), canvas.rect()), 0);
}

TEST_F(Draw2DPaint, LineOutsideTheViewStillMovesThePen) {
    canvas.OnPaint = [](TDraw2D* sender) {
        // This line ends left of the view and leaves no ink, but LineTo must start from its end at
        // (-3, 2). If skipping it left the pen behind, the second line would start elsewhere.
        sender->Line(-5, 2, -3, 2, 0, Black, psSolid);
        sender->LineTo(10, 2);
    };
    canvas.Repaint();
    const QImage image = picture();
    // From the left edge to world x = 10 along world y = 2 (pixel row 80).
    EXPECT_EQ(inkCount(image, QRect(0, 80, 100, 1)), 100);
    EXPECT_EQ(inkCount(image, canvas.rect()), 100);
}

TEST_F(Draw2DPaint, ColourOfTheBackgroundIsDrawnInverted) {
    canvas.SetColor(Red);
    // Inverting the three colour bytes turns 0x0000FF into 0xFFFF00, which is cyan in this byte
    // order. A red line on the red ground would otherwise be invisible.
    EXPECT_EQ(canvas.BkgInversColor(), 0x00FFFF00u);
    canvas.Container2D().AddLine(0, 5, 20, 5, 0, Red, psSolid);
    canvas.Repaint();
    EXPECT_EQ(picture().pixel(100, 50), qRgb(0, 255, 255));
}

TEST_F(Draw2DPaint, FrameCoveringTheViewFillsItWithoutOutline) {
    canvas.Container2D().AddChenRect(-5, -5, 25, 15, 0.3, bsSolid, Black, Blue, psSolid);
    canvas.Repaint();
    QImage image = picture();
    // The 3-pixel outline would be black; blue corner pixels show that it was not pulled in to the
    // edge of the view.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(199, 99), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(100, 50), qRgb(0, 0, 255));

    canvas.Container2D().ClearAll();
    canvas.Container2D().AddChenRect(-5, -5, 25, 15, 0.3, bsClear, Black, Blue, psSolid);
    canvas.Repaint();
    EXPECT_EQ(inkCount(picture(), canvas.rect()), 0);
}

TEST_F(Draw2DPaint, FrameInsideTheViewIsOutlinedAndFilled) {
    canvas.Container2D().AddChenRect(2, 2, 6, 8, 0, bsSolid, Black, Blue, psSolid);
    canvas.Repaint();
    const QImage image = picture();
    // Corners at pixels (20, 20) and (60, 80), right and bottom included.
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(60, 80), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(40, 50), qRgb(0, 0, 255));
    // Columns 20 to 60 and rows 20 to 80 count both ends: 41 × 61 pixels.
    EXPECT_EQ(inkCount(image, canvas.rect()), 41 * 61);
}

TEST_F(Draw2DPaint, ArcOfHugeRadiusCrossingTheViewIsDrawn) {
    // The top of a circle 10⁶ units round passes through the middle of the
    // view: its box is far beyond any 16-bit pixel range.
    const double radius = 1e6;
    const double up = std::numbers::pi / 2;
    // The arc reaches about 10⁴ units to either side of the view. Within the view it drops by 10²
    // / (2 · 10⁶) = 0.00005 units, far below a pixel, so it must fill one straight row of 200
    // pixels.
    canvas.Container2D().AddArc(10, 5 - radius, radius, up - 0.01, up + 0.01, Black, psSolid,
                                false);
    canvas.Repaint();
    QImage image = picture();
    EXPECT_EQ(image.pixel(100, 50), qRgb(0, 0, 0));
    EXPECT_EQ(inkCount(image, QRect(0, 49, 200, 3)), 200);
    EXPECT_EQ(inkCount(image, canvas.rect()), 200);

    // Filled, the chord figure covers the view below the arc.
    canvas.Container2D().ClearAll();
    // The chord lies about 50 units below the top of the arc while the view ends 5 units below it,
    // so all that is visible under the arc belongs to the filled figure.
    canvas.Container2D().AddArc(10, 5 - radius, radius, up - 0.01, up + 0.01, Black, psSolid, true);
    canvas.Repaint();
    image = picture();
    EXPECT_EQ(image.pixel(100, 80), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(5, 99), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(100, 20), qRgb(255, 255, 255));
}

TEST_F(Draw2DPaint, ArcRunsCounterClockwiseFromStartToEnd) {
    // A quarter from east to north around (10, 5), radius 4.
    canvas.Container2D().AddArc(10, 5, 4, 0, std::numbers::pi / 2, Black, psSolid, false);
    canvas.Repaint();
    const QImage image = picture();
    // Angles grow counter-clockwise in the world, where y runs up, so the quarter covers columns
    // 100 to 140 and rows 10 to 50 on the screen.
    EXPECT_GT(inkCount(image, QRect(100, 10, 41, 41)), 40); // upper right
    EXPECT_EQ(inkCount(image, QRect(55, 52, 90, 40)), 0);   // nothing below the centre
    EXPECT_EQ(inkCount(image, QRect(55, 5, 43, 45)), 0);    // nor in the upper left
}

TEST_F(Draw2DPaint, TemporaryListIsThinDottedSilver) {
    // The width of 1 unit, the black colour and the solid style are all overridden; drawn as
    // asked, the line would be 10 pixels high.
    canvas.TmpContainer2D().AddLine(0, 5, 20, 5, 1, Black, psSolid);
    canvas.TmpContainer2D().AddPoint(10, 8, Black, true);
    canvas.Repaint();
    const QImage image = picture();
    int silver = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            EXPECT_TRUE(pixel == qRgb(255, 255, 255) || pixel == qRgb(192, 192, 192))
                << x << "," << y;
            silver += pixel == qRgb(192, 192, 192);
        }
    EXPECT_GT(silver, 0);
    // One pixel high and dotted along its 200 pixels, plus the marker.
    EXPECT_EQ(inkCount(image, QRect(0, 45, 200, 11)), inkCount(image, QRect(0, 50, 200, 1)));
    EXPECT_LT(inkCount(image, QRect(0, 50, 200, 1)), 200);
    // The marker of the point (10, 8) sits around pixel (100, 20), well clear of the line.
    EXPECT_GT(inkCount(image, QRect(95, 15, 11, 11)), 9);
}

TEST_F(Draw2DPaint, StopPaintLeavesTheBackground) {
    canvas.Container2D().AddLine(0, 5, 20, 5, 0, Black, psSolid);
    canvas.SetStopPaint(true);
    EXPECT_EQ(inkCount(picture(), canvas.rect()), 0);
    // Stopping affects the painting and not the list, so the stored line comes back without being
    // added again.
    canvas.SetStopPaint(false);
    EXPECT_EQ(inkCount(picture(), canvas.rect()), 200);
}

TEST_F(Draw2DPaint, OnPaintRunsBeforeOrAfterTheLists) {
    canvas.Container2D().AddLine(0, 5, 20, 5, 0, Black, psSolid);
    // Both lines cover the same pixels, so the colour left shows which was drawn last: red from
    // the owner at first, black from the list once the order is switched.
    canvas.OnPaint = [](TDraw2D* sender) { sender->Line(0, 5, 20, 5, 0, Red, psSolid); };
    canvas.Repaint();
    EXPECT_EQ(picture().pixel(100, 50), qRgb(255, 0, 0));

    canvas.SetDrawContainerFirst(false);
    canvas.Repaint();
    EXPECT_EQ(picture().pixel(100, 50), qRgb(0, 0, 0));
}

TEST_F(Draw2DPaint, OwnerChangingThePenDoesNotColourLaterLines) {
    canvas.OnPaint = [](TDraw2D* sender) {
        sender->Line(0, 5, 20, 5, 0, Black, psSolid);
        sender->Canvas()->setPen(QPen(Qt::red, 3));
        sender->Line(0, 2, 20, 2, 0, Black, psSolid);
    };
    canvas.Repaint();
    const QImage image = picture();
    EXPECT_EQ(image.pixel(100, 80), qRgb(0, 0, 0));
    // One pixel for each line. Had the owner's pen stayed in force, the second line would be red
    // and 3 pixels high.
    EXPECT_EQ(inkCount(image, QRect(100, 0, 1, 100)), 2);
}

TEST_F(Draw2DPaint, DrawingOutsideAPaintLastsUntilTheNextRepaint) {
    canvas.Repaint();
    // Grabbing lets the requested repaint happen first, since a repaint wipes what is drawn
    // outside a paint.
    picture();
    canvas.Line(0, 5, 20, 5, 0, Black, psSolid);
    EXPECT_EQ(inkCount(picture(), canvas.rect()), 200);
    // The pen prepared for a polyline holds for its segments.
    canvas.InitPropLines(0.5, Red, psSolid);
    canvas.LineSimple(0, 2, 10, 2);
    canvas.LineSimple(10, 2, 20, 2);
    const QImage image = picture();
    EXPECT_EQ(image.pixel(50, 80), qRgb(255, 0, 0));
    EXPECT_EQ(inkCount(image, QRect(50, 70, 1, 20)), 5);
    canvas.Repaint();
    EXPECT_EQ(inkCount(picture(), canvas.rect()), 0);
}

} // namespace
