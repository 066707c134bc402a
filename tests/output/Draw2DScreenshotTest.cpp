#include "CanvasTestFixture.h"

#include <QCoreApplication>
#include <QDir>

#include <numbers>

namespace {

// Paints a small sample drawing and keeps it as canvas_sample.png beside the
// test program, to be looked at.
TEST(Draw2DScreenshot, SampleDrawing) {
    constexpr double Pi = std::numbers::pi;
    TDraw2D canvas;
    canvas.resize(640, 400);
    canvas.SetColor(0x00FFFFFF);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));

    TContainer2D& list = canvas.Container2D();
    // A sheet frame with a hatched title block.
    list.AddChenRect(0, 0, 160, 100, 0.6, bsClear, 0x000000, 0x000000, psSolid);
    list.AddChenRect(110, 0, 160, 20, 0.3, bsFDiagonal, 0x000000, 0x808080, psSolid);
    // A ground line as a polyline and a design line.
    list.AddPolyStart(10, 40, 0.4, 0x006400, psSolid);
    for (int i = 1; i <= 14; ++i)
        list.AddPolyVx(10 + i * 10, 40 + 12 * std::sin(i * 0.7));
    list.AddLine(10, 45, 150, 50, 0.8, 0x0000C0, psSolid);
    list.AddLine(10, 30, 150, 30, 0, 0x000000, psDash);
    // A curve, a filled segment and a circle with its centre.
    list.AddArc(80, 55, 30, Pi / 6, 5 * Pi / 6, 0xC00000, psSolid, false);
    list.AddArc(40, 80, 10, 0, Pi, 0x00A0FF, psSolid, true);
    list.AddCircle(130, 75, 12, 0x800080, psDot);
    list.AddPoint(130, 75, 0x800080, true);
    list.AddPoint(80, 55, 0xC00000, false);
    // Texts: aligned at their marked points, turned, italic.
    list.AddText(12, 92, 5, 60, 0, 1.2, txLeft, "DejaVu Sans", "Longitudinal profile", 0x000000,
                 false);
    list.AddText(135, 10, 3, 40, 0, 0.7, txMidCenter, "DejaVu Serif", "Sheet 1/3", 0x000000, false);
    list.AddText(20, 20, 2.5, 18, Pi / 2, 0.6, txLeft, "DejaVu Sans", "km 0+120", 0x000000, false);
    list.AddText(80, 55, 3, 30, Pi / 6, 0.7, txCenter, "DejaVu Sans", "R = 30.00", 0xC00000, true);
    list.AddText(150, 50, 2.5, 14, -Pi / 12, 0.6, txTopRight, "DejaVu Sans", "+2.50%", 0x0000C0,
                 false);
    for (const auto& [x, y] : {std::pair{20.0, 20.0}, {80.0, 55.0}, {135.0, 10.0}, {150.0, 50.0}})
        list.AddPoint(x, y, 0x0000FF, true);
    // The tentative place of a profile.
    canvas.TmpContainer2D().AddChenRect(60, 5, 100, 25, 0, bsClear, 0, 0, psSolid);
    canvas.DoZoomAll(0, 0, 160, 100);

    const QImage image = canvas.grab().toImage();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("canvas_sample.png");
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    EXPECT_GT(image.width(), 0);
}

} // namespace
