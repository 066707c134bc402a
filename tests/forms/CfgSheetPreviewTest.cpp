/*
 * Checks the geometry of the sheet preview: paper, printable area, frame, title block and
 * insertion point, turned from paper units into panel pixels. Most tests start from one square
 * sheet and panel with a scale of nine pixels to the inch, change a few inputs and compare the
 * resulting rectangles. The remaining tests cover the helpers: insertion positions, page zoom, the
 * position pictogram, and the sheet set-up collected from the form.
 */
#include <core/CfgSheetPreview.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A square paper of 10 x 10 inch with printer margins of 0.5 inch and frame
// margins of 1 inch, in a panel of 112 x 112 pixels (room 100 x 100 after
// the inset of 12) with a marker of 10 x 10: the paper shape is then 90 x 90
// at (11, 11), nine pixels to the inch.
TSheetPreviewInput SquareSheet() {
    TSheetPreviewInput input;
    input.PageUM = puInch;
    TPrnPaper& paper = input.Paper;
    paper.SetPageUM(puInch);
    paper.WpagInch = paper.HpagInch = 10;
    paper.MgPrinStgInch = paper.MgPrinDreInch = paper.MgPrinSusInch = paper.MgPrinJosInch = 0.5;
    paper.CorAreaInch = 0;
    // Frame margins are in the page's unit, while the fields ending in Inch are in inches whatever
    // the unit. Here both are inches because the page unit was set to inches above.
    paper.MgChenStg = paper.MgChenDre = paper.MgChenSus = paper.MgChenJos = 1;
    paper.DrawChen = false;
    input.PozInsCartus = 2;
    return input;
}

TSheetPreviewFrame SquarePanel() {
    TSheetPreviewFrame frame;
    frame.PanelWidth = frame.PanelHeight = 112;
    frame.Inset = 12;
    frame.MarkerWidth = frame.MarkerHeight = 10;
    return frame;
}

TEST(CfgSheetPreview, ShapesOfASheetInPixels) {
    TSheetPreviewInput input = SquareSheet();
    input.DimXcart = 2;
    input.DimYcart = 1;
    const TSheetPreviewShapes shapes = SheetPreviewShapes(input, SquarePanel());
    ASSERT_TRUE(shapes.HasPaper);
    EXPECT_EQ(shapes.Page, QRect(6, 6, 100, 100));
    // The chain of numbers: the page starts at 12 / 2 = 6, and half a marker further in the paper
    // starts at 11. The printer margin of 4.5 pixels gives 15.5, rounded to 16, and the frame
    // margin of 9 gives 20. The frame's right edge is 20 + 72 = 92. The title block of 2 x 1 inch
    // is 18 x 9 pixels and stands on the point, so its top is 20 - 9 = 11.
    EXPECT_EQ(shapes.Background, QRect(0, 0, 112, 112));
    EXPECT_EQ(shapes.Paper, QRect(11, 11, 90, 90)) << "the marker's half kept inside";
    EXPECT_EQ(shapes.PrintArea, QRect(16, 16, 81, 81));
    EXPECT_EQ(shapes.Frame, QRect(20, 20, 72, 72));
    EXPECT_FALSE(shapes.ShowFrame) << "a profile sheet without frame";
    EXPECT_EQ(shapes.FrameLineWidth, 1);
    EXPECT_EQ(shapes.InsertionPoint, QPoint(92, 20)) << "the top-right corner";
    EXPECT_EQ(shapes.Marker, QRect(87, 15, 10, 10));
    EXPECT_EQ(shapes.TitleBlock, QRect(92, 11, 18, 9)) << "east and north of the point";
    EXPECT_TRUE(shapes.ShowTitleBlock);
    EXPECT_TRUE(shapes.ShowPortrait);
    EXPECT_FALSE(shapes.ShowLandscape);
}

TEST(CfgSheetPreview, TitleBlockFollowsTheSignOfItsSize) {
    TSheetPreviewInput input = SquareSheet();
    input.DimXcart = -2;
    input.DimYcart = -1;
    TSheetPreviewShapes shapes = SheetPreviewShapes(input, SquarePanel());
    EXPECT_EQ(shapes.TitleBlock, QRect(74, 20, 18, 9)) << "west and south of (92, 20)";
    EXPECT_LT(shapes.TitleBlock.left(), shapes.InsertionPoint.x());
    // Left plus width is used because QRect::right() returns one pixel less.
    EXPECT_EQ(shapes.TitleBlock.left() + shapes.TitleBlock.width(), shapes.InsertionPoint.x());
    // The last pair is 0.05 inch wide, which is 0.45 pixels.
    for (const auto& [x, y] : {std::pair{0.0, 1.0}, std::pair{2.0, 0.0}, std::pair{0.05, 1.0}}) {
        input.DimXcart = x;
        input.DimYcart = y;
        EXPECT_FALSE(SheetPreviewShapes(input, SquarePanel()).ShowTitleBlock)
            << x << " x " << y << " is less than a pixel wide or high";
    }
}

TEST(CfgSheetPreview, PaperOfNoSizeShowsNoShape) {
    // The NaN pair matters because comparisons with NaN are false, so a plain test for "zero or
    // less" would let it through.
    for (const auto& [width, height] :
         {std::pair{0.0, 10.0}, std::pair{10.0, 0.0}, std::pair{0.0, 0.0}, std::pair{-8.5, 11.0},
          std::pair{8.5, std::nan("")}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        TSheetPreviewInput input = SquareSheet();
        input.Paper.WpagInch = width;
        input.Paper.HpagInch = height;
        input.DimXcart = 2;
        input.DimYcart = 1;
        const TSheetPreviewShapes shapes = SheetPreviewShapes(input, SquarePanel());
        EXPECT_FALSE(shapes.HasPaper);
        EXPECT_FALSE(shapes.ShowFrame);
        EXPECT_FALSE(shapes.ShowTitleBlock);
        EXPECT_FALSE(shapes.ShowPortrait || shapes.ShowLandscape);
    }
}

TEST(CfgSheetPreview, FrameTakesItsLineWidthWithinThePrintableArea) {
    TSheetPreviewInput input = SquareSheet();
    input.Paper.DrawChen = true;
    input.Paper.GrChen = 0.2; // 1.8 pixels
    TSheetPreviewShapes shapes = SheetPreviewShapes(input, SquarePanel());
    EXPECT_TRUE(shapes.ShowFrame);
    EXPECT_EQ(shapes.FrameLineWidth, 2);
    // Half of the 2-pixel line lies outside the frame on each side: 20 - 1 = 19 and 72 + 2 = 74.
    // The insertion point does not move with it.
    EXPECT_EQ(shapes.Frame, QRect(19, 19, 74, 74));
    EXPECT_EQ(shapes.InsertionPoint, QPoint(92, 20)) << "on the middle of the line";
    // A frame on the paper's edge is held one pixel round the printable area.
    input.Paper.MgChenStg = input.Paper.MgChenSus = 0;
    shapes = SheetPreviewShapes(input, SquarePanel());
    // Without margins the line would start at 11 - 1 = 10. The printable area starts at 16, so the
    // frame is held at 15.
    EXPECT_EQ(shapes.Frame.topLeft(), QPoint(15, 15));
}

TEST(CfgSheetPreview, LandscapeAndEnlargedPages) {
    TSheetPreviewInput input = SquareSheet();
    input.Paper.HpagInch = 5;
    input.Paper.Orientation = 1;
    TSheetPreviewShapes shapes = SheetPreviewShapes(input, SquarePanel());
    // The longer side fills the room of 100 and the other becomes 50, centred at (112 - 50) / 2 =
    // 31.
    EXPECT_EQ(shapes.Page, QRect(6, 31, 100, 50));
    EXPECT_TRUE(shapes.ShowLandscape);
    EXPECT_FALSE(shapes.ShowPortrait);
    // Enlarged twice: the page starts at the panel's corner, no picture.
    input.Zoom = 2;
    shapes = SheetPreviewShapes(input, SquarePanel());
    // At twice the size the page is 200 wide and would start at (112 - 200) / 2 = -44, so it is
    // held at 0. Its height of 100 still fits and stays centred at 6.
    EXPECT_EQ(shapes.Page, QRect(0, 6, 200, 100));
    EXPECT_EQ(shapes.Background, QRect(0, 0, 200, 112));
    EXPECT_FALSE(shapes.ShowLandscape || shapes.ShowPortrait);
    // A panel smaller than its inset still gives a page, never a negative one.
    TSheetPreviewFrame tiny = SquarePanel();
    // The room would be 4 - 12 = -8 pixels.
    tiny.PanelWidth = tiny.PanelHeight = 4;
    shapes = SheetPreviewShapes(input, tiny);
    EXPECT_GE(shapes.Paper.width(), 1);
    EXPECT_GE(shapes.Paper.height(), 1);
}

TEST(CfgSheetPreview, InsertionPositionsGoClockwiseFromTheTopLeft) {
    const QPoint expected[] = {{10, 20}, {20, 20}, {30, 20}, {30, 30},
                               {30, 40}, {20, 40}, {10, 40}, {10, 30}};
    for (int position = 0; position < 8; ++position)
        EXPECT_EQ(InsertionPointOn(10, 20, 30, 40, position), expected[position]) << position;
}

TEST(CfgSheetPreview, ZoomOfTheEnlargedPageKeepsItsHeight) {
    EXPECT_EQ(SheetPageZoom(false, 210, 297, puMM, 312, 12), 1);
    EXPECT_DOUBLE_EQ(SheetPageZoom(true, 210, 297, puMM, 312, 12), 4 * 297.0 / 300);
    // The longer side counts, whichever comes first: 11 inches are 279.4 mm. The room is 312 - 12
    // = 300 pixels.
    EXPECT_DOUBLE_EQ(SheetPageZoom(true, 11, 8.5, puInch, 312, 12), 4 * 279.4 / 300);
    // A panel as high as its inset, or lower, counts as one pixel high.
    for (const int height : {12, 5, 0, -40})
        EXPECT_DOUBLE_EQ(SheetPageZoom(true, 210, 297, puMM, height, 12), 4 * 297.0) << height;
    EXPECT_EQ(SheetPageZoom(true, 0, 0, puMM, 312, 12), 1) << "no paper, no zoom";
}

TEST(CfgSheetPreview, PictogramFrameAndCross) {
    TInsPointPictogram pictogram = InsPointPictogram(40, 40, 0, 1);
    // QRect built from two points includes both corners, so the far corner is exactly where the
    // cross of position 4 lands.
    EXPECT_EQ(pictogram.Frame, QRect(QPoint(6, 4), QPoint(35, 35)));
    EXPECT_EQ(pictogram.CrossHalf, 4);
    EXPECT_EQ(pictogram.Cross, QPoint(6, 4));
    EXPECT_EQ(InsPointPictogram(40, 40, 4, 1).Cross, QPoint(35, 35)) << "less the pen";
    EXPECT_EQ(InsPointPictogram(40, 40, 7, 1).Cross, QPoint(6, 19));
}

TEST(CfgSheetPreview, SheetSetUpCollected) {
    TPrnPaper paper;
    EXPECT_EQ(SheetPageUM(0), puMM);
    EXPECT_EQ(SheetPageUM(1), puInch);

    paper.DrawChen = true;
    paper.MgPrinStgInch = 0.2;
    // The minimum is the printer margin plus half the correction and half the line width: 5.08 +
    // 0.254 + 0.25 = 5.584 mm.
    paper.MgChenStg = 300; // past the right margin: back to its minimum
    const TPrnPaper collected = CollectSheetPaper(paper, 0.02, 0.5, puMM);
    EXPECT_DOUBLE_EQ(collected.CorAreaInch, 0.02);
    EXPECT_DOUBLE_EQ(collected.GrChen, 0.5);
    EXPECT_DOUBLE_EQ(collected.MgChenStg, 0.2 * 25.4 + 0.01 * 25.4 + 0.25);
}

} // namespace
