#include "CadTextPlacement.h"
#include "CanvasTestFixture.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

void expectPoint(QPointF actual, double x, double y) {
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
}

TEST(CadTextPlacement, AngleInTenthsOfADegreeWithinOneTurn) {
    const std::pair<double, int> cases[] = {
        {0, 0},        {-Pi / 2, 2700}, {370 * Pi / 180, 100},      {Pi, 1800}, {2 * Pi, 0},
        {-0.00005, 0}, {-4 * Pi, 0},    {1799.5 * Pi / 1800, 1800}, // halves go to the even tenth
    };
    for (const auto& [radians, tenths] : cases)
        EXPECT_EQ(CadTextEscapement(radians), tenths) << radians;
}

TEST(CadTextPlacement, AlignmentNamesThePointOfTheBox) {
    // A box 20 high and 80 long, unrotated; the point named by each alignment
    // lands on the insertion point (50, 60).
    struct Case {
        TTextAlign align;
        double fromLeft; // where along the box the point lies, 0 to 1
        double fromBase; // and how high
    };
    const Case cases[] = {{txLeft, 0, 0},      {txCenter, 0.5, 0},      {txRight, 1, 0},
                          {txMidLeft, 0, 0.5}, {txMidCenter, 0.5, 0.5}, {txMidRight, 1, 0.5},
                          {txTopLeft, 0, 1},   {txTopCenter, 0.5, 1},   {txTopRight, 1, 1}};
    for (const Case& c : cases) {
        const CadTextBox box = PlaceCadText(50, 60, 20, 80, 0, c.align);
        SCOPED_TRACE(int(c.align));
        expectPoint(box.P, 50 - 80 * c.fromLeft, 60 + 20 * c.fromBase);
        expectPoint(box.Q1, box.P.x(), box.P.y() - 20);
        expectPoint(box.Q2, box.P.x() + 80, box.P.y() - 20);
        expectPoint(box.Q3, box.P.x() + 80, box.P.y());
    }
    const CadTextBox left = PlaceCadText(50, 60, 20, 80, 0, txLeft);
    EXPECT_EQ(left.Bounds, (ScreenRect{50, 40, 130, 60}));
}

TEST(CadTextPlacement, TurnedBoxFollowsTheAngle) {
    // Turned a quarter: the text runs up the screen, its top to the left.
    const CadTextBox box = PlaceCadText(50, 60, 20, 80, Pi / 2, txLeft);
    EXPECT_EQ(box.Escapement, 900);
    expectPoint(box.Q3, 50, -20);
    expectPoint(box.Q1, 30, 60);
    const CadTextBox centred = PlaceCadText(50, 60, 20, 80, Pi / 2, txMidCenter);
    expectPoint((centred.P + centred.Q2) / 2, 50, 60);
}

using Draw2DText = CanvasTest;

TEST_F(Draw2DText, TextsTooSmallOrOutsideAreLeftOut) {
    // 10 pixels per unit.
    EXPECT_TRUE(canvas.CadTextBoxOf(2, 2, 1, 5, 0, txLeft));
    EXPECT_FALSE(canvas.CadTextBoxOf(2, 2, 0.09, 5, 0, txLeft)); // 0 pixels high
    EXPECT_FALSE(canvas.CadTextBoxOf(2, 2, 1, 0.09, 0, txLeft)); // below a pixel long
    EXPECT_FALSE(canvas.CadTextBoxOf(-8, 2, 1, 5, 0, txLeft));   // left of the view
    EXPECT_TRUE(canvas.CadTextBoxOf(-4, 2, 1, 5, 0, txLeft));    // reaching into it
    EXPECT_FALSE(canvas.CadTextBoxOf(2, 10.5, 1, 5, 0, txLeft)); // above it

    canvas.SetMinPixHtxt(10);
    EXPECT_FALSE(canvas.CadTextBoxOf(2, 2, 1, 5, 0, txLeft));
    EXPECT_TRUE(canvas.CadTextBoxOf(2, 2, 1.1, 5, 0, txLeft));
}

TEST_F(Draw2DText, CadTextFillsItsBox) {
    // "HEL" 2 units high and 12 long at (4, 3): the box (40, 50)–(160, 70).
    canvas.Container2D().AddText(4, 3, 2, 12, 0, 0.4, txLeft, "DejaVu Sans", "HEL", Black, false);
    canvas.Repaint();
    const QRect ink = inkBounds(picture());
    EXPECT_NEAR(ink.left(), 40, 2);
    EXPECT_NEAR(ink.right(), 160, 2);
    EXPECT_NEAR(ink.top(), 50, 2);
    EXPECT_NEAR(ink.bottom(), 70, 2);
}

TEST_F(Draw2DText, TurnedCadTextFillsItsTurnedBox) {
    // Turned a quarter, top centre at (10, 5): the box from (100, 90) up to
    // (120, 10) on the screen, its top on the left.
    canvas.Container2D().AddText(10, 5, 2, 8, Pi / 2, 0.4, txTopCenter, "DejaVu Sans", "HEL", Black,
                                 false);
    canvas.Repaint();
    const QRect ink = inkBounds(picture());
    EXPECT_NEAR(ink.left(), 100, 2);
    EXPECT_NEAR(ink.right(), 120, 2);
    EXPECT_NEAR(ink.top(), 10, 2);
    EXPECT_NEAR(ink.bottom(), 90, 2);
}

TEST_F(Draw2DText, LabelRectanglesAroundThePoint) {
    canvas.setFont(QFont("DejaVu Sans", 9));
    const QFontMetrics metrics(canvas.font());
    const int w = metrics.horizontalAdvance("P12");
    const int h = metrics.height();

    // Centred on (10, 5), the pixel (100, 50), whether or not it clears its
    // background.
    for (const bool clear : {false, true}) {
        ScreenRect box;
        canvas.DrawTextMidCentr(10, 5, "P12", Black, clear, box);
        EXPECT_EQ(box, (ScreenRect{100 - w / 2, 50 - h / 2, 100 - w / 2 + w, 50 - h / 2 + h}));
    }

    // Beside it: right of the point by half the font height, above it by
    // that and the 2-pixel gap.
    const int half = QFontInfo(canvas.font()).pixelSize() / 2;
    EXPECT_EQ(canvas.GetTextRect(10, 5, "P12"),
              (ScreenRect{100 + half, 48 - half, 100 + half + w, 48 - half + h}));
}

TEST_F(Draw2DText, LabelIsDrawnBesideThePoint) {
    canvas.setFont(QFont("DejaVu Sans", 9));
    canvas.OnPaint = [](TDraw2D* sender) { sender->DrawText(10, 5, "P12", Black, true); };
    canvas.Repaint();
    const QFontMetrics metrics(canvas.font());
    const int left = 100 + metrics.height() / 2;
    const int top = 48 - metrics.height() / 2;
    const QRect ink = inkBounds(picture());
    EXPECT_TRUE(QRect(left, top, metrics.horizontalAdvance("P12"), metrics.height()).contains(ink))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_GT(ink.width(), 10);
}

} // namespace
