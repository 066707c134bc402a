/*
 * Works out, in pixels, where the parts of a sheet preview lie, without drawing them.
 * SheetPreviewShapes fits the page into the panel, takes the pixels per page unit from the
 * resulting paper rectangle, and places print area, frame, insertion point and title block from
 * it, each step building on the earlier ones. InsertionPointOn serves both this preview and the
 * small pictogram, so the two agree on the position numbers. SheetPageZoom supplies a zoom for the
 * enlarged page, and CollectSheetPaper prepares the paper record.
 */
#include "CfgSheetPreview.h"

#include <UnitSystems.h>

#include <algorithm>
#include <cmath>

namespace {

// Pixel sizes are kept within a range that no enlarged page leaves.
constexpr double MaxPixels = 1 << 24;

int Pixels(double value) {
    // NaN and infinity become 0, and clamping comes before rounding so that the result fits an
    // int.
    if (!std::isfinite(value))
        return 0;
    return int(std::lround(std::clamp(value, -MaxPixels, MaxPixels)));
}

double InchToPageUM(TPageUM pageUM, double inch) {
    return ConvertMmInch(UnitSystemImperial, pageUM, inch);
}

} // namespace

QPoint InsertionPointOn(int left, int top, int right, int bottom, int position) {
    const int middleX = left + (right - left) / 2;
    const int middleY = top + (bottom - top) / 2;
    // Positions run clockwise from the top left corner, 0 to 7; any other number falls to the
    // middle of the left side, like 7.
    switch (position) {
    case 0:
        return {left, top};
    case 1:
        return {middleX, top};
    case 2:
        return {right, top};
    case 3:
        return {right, middleY};
    case 4:
        return {right, bottom};
    case 5:
        return {middleX, bottom};
    case 6:
        return {left, bottom};
    default:
        return {left, middleY};
    }
}

TSheetPreviewShapes SheetPreviewShapes(const TSheetPreviewInput& input,
                                       const TSheetPreviewFrame& frame) {
    TSheetPreviewShapes shapes;
    // A copy, so that the caller's paper keeps its unit. The frame margins and line width are read
    // from it below as page units, while the fields in inches are converted one by one.
    TPrnPaper paper = input.Paper;
    paper.SetPageUM(input.PageUM);
    const TPageUM unit = input.PageUM;
    const double W = InchToPageUM(unit, paper.WpagInch);
    const double H = InchToPageUM(unit, paper.HpagInch);
    // A paper of no size (or a negative or unreadable one) shows nothing.
    if (!(W >= 1e-10) || !(H >= 1e-10) || !std::isfinite(W) || !std::isfinite(H))
        return shapes;
    // Half of the correction area goes to each side, on top of that side's printer margin.
    const double halfCor = InchToPageUM(unit, paper.CorAreaInch) / 2;
    const double printLeft = InchToPageUM(unit, paper.MgPrinStgInch) + halfCor;
    const double printTop = InchToPageUM(unit, paper.MgPrinSusInch) + halfCor;
    const double printRight = InchToPageUM(unit, paper.MgPrinDreInch) + halfCor;
    const double printBottom = InchToPageUM(unit, paper.MgPrinJosInch) + halfCor;

    double fx = 1;
    double fy = 1;
    // The longer side fills its room and the other shrinks in proportion: 210 by 297 gives fx
    // 0.707 and fy 1, so a room of 400 by 400 holds a page of 283 by 400.
    if (H / W >= 1)
        fx = W / H;
    else
        fy = H / W;
    const double zoom = std::isfinite(input.Zoom) && input.Zoom > 0 ? input.Zoom : 1;
    fx *= zoom;
    fy *= zoom;
    // A panel smaller than its inset still gets a page of one pixel.
    const int roomX = std::max(frame.PanelWidth - frame.Inset, 1);
    const int roomY = std::max(frame.PanelHeight - frame.Inset, 1);
    const int pageWidth = std::max(Pixels(roomX * fx), 1);
    const int pageHeight = std::max(Pixels(roomY * fy), 1);
    // The page is centred while it fits; one larger than the panel starts at 0 rather than at a
    // negative position.
    shapes.Page = QRect(std::max((frame.PanelWidth - pageWidth) / 2, 0),
                        std::max((frame.PanelHeight - pageHeight) / 2, 0), pageWidth, pageHeight);
    const int hw = frame.MarkerWidth / 2;
    const int hh = frame.MarkerHeight / 2;
    // Half a marker is left free on each side, so that a marker centred on the paper's edge still
    // lies within the page.
    shapes.Paper = shapes.Page.adjusted(hw, hh, -hw, -hh);
    if (shapes.Paper.width() < 1 || shapes.Paper.height() < 1)
        shapes.Paper = QRect(shapes.Page.center(), QSize(1, 1));
    shapes.Background = shapes.Page.united(
        QRect(0, 0, std::max(frame.PanelWidth, 1), std::max(frame.PanelHeight, 1)));
    shapes.HasPaper = true;

    // Pixels per page unit across and down. They can differ slightly through rounding and the
    // marker's inset, so the line width, which has no direction, uses their mean.
    const double D = shapes.Paper.width() / W;
    const double E = shapes.Paper.height() / H;
    const double M = (D + E) / 2;
    shapes.FrameLineWidth = frame.OnePixel;
    if (paper.DrawChen)
        shapes.FrameLineWidth = std::max(shapes.FrameLineWidth, Pixels(paper.GrChen * M));
    const int lw = shapes.FrameLineWidth;
    const int x0 = shapes.Paper.left();
    const int y0 = shapes.Paper.top();

    shapes.PrintArea =
        QRect(x0 + Pixels(printLeft * D), y0 + Pixels(printTop * E),
              Pixels((W - printLeft - printRight) * D), Pixels((H - printTop - printBottom) * E));
    shapes.Frame = QRect(x0 + Pixels(paper.MgChenStg * D), y0 + Pixels(paper.MgChenSus * E),
                         Pixels((W - paper.MgChenStg - paper.MgChenDre) * D),
                         Pixels((H - paper.MgChenSus - paper.MgChenJos) * E));
    if (paper.DrawChen) {
        // Widens the rectangle by one line width, so that the line lies about the frame's edge: a
        // width of 3 moves left and top out by 1, right and bottom by 2.
        shapes.Frame = shapes.Frame.adjusted(-lw / 2, -lw / 2, lw - lw / 2, lw - lw / 2);
        // The frame may pass the print area by one pixel at most.
        shapes.Frame &= shapes.PrintArea.adjusted(-1, -1, 1, 1);
        shapes.ShowFrame = true;
    }

    // The insertion point on the frame's line, the marker inside the paper.
    const int odd = frame.MarkerWidth % 2 != 0 ? 1 : 0;
    const int left = shapes.Frame.left() + lw / 2;
    const int top = shapes.Frame.top() + lw / 2;
    // Left plus width is used because QRect's right() is one less. An odd marker width takes off
    // one more pixel, on the right and at the bottom.
    const int right = shapes.Frame.left() + shapes.Frame.width() - (lw / 2 + odd);
    const int bottom = shapes.Frame.top() + shapes.Frame.height() - (lw / 2 + odd);
    shapes.InsertionPoint = InsertionPointOn(left, top, right, bottom, input.PozInsCartus);
    shapes.Marker = QRect(shapes.InsertionPoint.x() - hw, shapes.InsertionPoint.y() - hh,
                          frame.MarkerWidth, frame.MarkerHeight);

    // The title block reaches east and north of the insertion point.
    const QPoint corner(shapes.InsertionPoint.x() + Pixels(input.DimXcart * D),
                        shapes.InsertionPoint.y() - Pixels(input.DimYcart * D));
    const QPoint at = shapes.InsertionPoint;
    // The smaller coordinate and the absolute size keep the rectangle valid for negative
    // dimensions too. Both dimensions were scaled by D, so the block keeps its proportions.
    shapes.TitleBlock = QRect(std::min(at.x(), corner.x()), std::min(at.y(), corner.y()),
                              std::abs(corner.x() - at.x()), std::abs(corner.y() - at.y()));
    shapes.ShowTitleBlock = shapes.TitleBlock.width() >= 1 && shapes.TitleBlock.height() >= 1;

    // An enlarged page gets neither orientation flag set here; the small tolerance absorbs
    // rounding in a zoom of 1.
    if (zoom <= 1.0000000001) {
        shapes.ShowLandscape = paper.Orientation != 0;
        shapes.ShowPortrait = !shapes.ShowLandscape;
    }
    return shapes;
}

double SheetPageZoom(bool enlarged, double widthPageUM, double heightPageUM, TPageUM pageUM,
                     int panelHeight, int inset) {
    if (!enlarged)
        return 1;
    const double longer =
        ConvertMmInch(pageUM, UnitSystemMetric, std::max(widthPageUM, heightPageUM));
    const int room = std::max(panelHeight - inset, 1);
    // Gives the longer side 4 pixels per millimetre: 297 mm in a room of 400 gives 2.97, and 400
    // times 2.97 is 1188, or 4 times 297. The room must be reckoned as in SheetPreviewShapes for
    // this to hold.
    const double zoom = 4 * longer / room;
    return std::isfinite(zoom) && zoom > 0 ? zoom : 1;
}

TInsPointPictogram InsPointPictogram(int width, int height, int position, int penWidth) {
    TInsPointPictogram pictogram;
    const int inset = width / 10;
    const int left = inset + width / 20;
    const int right = width - inset;
    const int bottom = height - inset;
    // A QRect made from two points includes both, hence the 1 taken off. For 100 by 100 the frame
    // runs from (15, 10) to (89, 89), and with a pen of 2 position 4 puts the cross at (88, 88).
    pictogram.Frame = QRect(QPoint(left, inset), QPoint(right - 1, bottom - 1));
    pictogram.CrossHalf = width / 10;
    pictogram.Cross = InsertionPointOn(left, inset, right - penWidth, bottom - penWidth, position);
    return pictogram;
}

TPageUM SheetPageUM(int unitSystem) {
    return unitSystem == UnitSystemImperial ? puInch : puMM;
}

TPrnPaper CollectSheetPaper(TPrnPaper paper, double corAreaInch, double grChen, TPageUM pageUM) {
    // The unit is set before GrChen is stored, and the margins are verified last, with the new
    // correction area and line width in place.
    paper.SetPageUM(pageUM);
    paper.CorAreaInch = corAreaInch;
    paper.GrChen = grChen;
    paper.VerValPlnMargini(pageUM);
    return paper;
}
