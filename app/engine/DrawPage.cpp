/*
 * Draws one sheet, measured from its top-left corner with y falling down the page, either into the
 * preview's display list or into a LISP program. DrawPage sets out the page, printable area and
 * frame, and its helpers pick the output. In LISP the sheet becomes an anonymous block, which
 * InsertBlkPageToLspFile later inserts together with the title block; the preview gets a hatched
 * box and the sheet number instead. Layer names and colours are shared by all sheets and read at
 * the moment of drawing, so they have to be loaded before.
 */
#include "DrawPage.h"

#include "Container2D.h"
#include "DrawColors.h"
#include "FisLsp.h"
#include "PreviewView.h"

#include <FontMeasure.h>
#include <geometry/FctRect.h>

#include <algorithm>
#include <cmath>

QString PageFrameLayer;
TColor PageFrameColor = 0;
QString PageMarkLayer;
TColor PageMarkColor = 0;

namespace {

constexpr TColor Grey = 0x00808080;
constexpr TColor NoColour = 0x1FFFFFFF;
constexpr int CadRed = 1;
constexpr int SheetDecimals = 8;
// Used both to measure and to draw the sheet number, so that the measured width fits the drawn
// text.
const QString NumberFont = QStringLiteral("ARIAL");

// Infinity passes the comparison with zero, so it needs the separate test; NaN fails as well.
bool IsPositiveSize(double value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

void InitParamPage(ParamPageRec& P) {
    P = ParamPageRec{};
}

// The page hangs below its corner: with the corner at (100, 50) and a page of 21 by 29.7, x runs
// from 100 to 121 and y from 20.3 to 50.
void TDrawPage::SetMinMax() {
    FXmin = PinsX;
    FXmax = PinsX + ParamPage.Wpag;
    FYmax = PinsY;
    FYmin = PinsY - ParamPage.Hpag;
}

void TDrawPage::ZoomPage() {
    if (!FDraw2D)
        return;
    // Computed again so that a corner or page size changed since the last call is taken into
    // account.
    SetMinMax();
    FDraw2D->DoZoomAll(FXmin, FYmin, FXmax, FYmax);
}

// Example: for a sheet at (0, 0) with frame margins 20 left and 5 top and a frame of 185 by 287,
// the frame spans x 20 to 205 and y -292 to -5. PozInsCartus 5 then gives (112.5, -292).
void TDrawPage::GetPosCartus(double x, double y, double& Xcart, double& Ycart) const {
    const ParamPageRec& P = ParamPage;
    const double left = x + P.MgChenStg;
    const double top = y - P.MgChenSus;
    const double bottom = top - P.Hchen;
    const double right = left + P.Wchen;
    const double middleX = left + P.Wchen / 2;
    const double middleY = bottom + P.Hchen / 2;
    // The order is the numbering of PozInsCartus, clockwise from the top left; reordering the
    // points would move existing title blocks.
    const TPointReal points[] = {{left, top},      {middleX, top},  {right, top},
                                 {right, middleY}, {right, bottom}, {middleX, bottom},
                                 {left, bottom},   {left, middleY}};
    const bool listed = P.PozInsCartus >= 0 && P.PozInsCartus <= 7;
    const TPointReal& point = points[listed ? P.PozInsCartus : 6];
    Xcart = point.X;
    Ycart = point.Y;
}

void TDrawPage::AddPageText(double x, double y, double Htxt, double Ltxt, double Descent,
                            const QString& Txt, TColor Cul) {
    if (DrawsLisp() || !FDraw2D)
        return;
    TContainer2D& list = FDraw2D->Container2D();
    if (list.OutOfMemory())
        return;
    list.AddText(x, y, Htxt, Ltxt, 0, Descent, txMidCenter, NumberFont, Txt, Cul, false);
}

void TDrawPage::AddPageRect(double x1, double y1, double x2, double y2, double Wlin,
                            const QString& Layer, TBrushStyle BStyle, TColor CulLin, TColor CulHas,
                            TPenStyle LStyle) {
    // The brush, both colours and the pen style count in the preview only.
    if (DrawsLisp())
        LspContainer->AddChen(x1, y1, x2, y2, Wlin, CadByLayer, Layer, {}, 1.0);
    else if (FDraw2D)
        FDraw2D->Container2D().AddChenRect(x1, y1, x2, y2, Wlin, BStyle, CulLin, CulHas, LStyle);
}

void TDrawPage::AddPagePoly(const TPoint2DArray& Points, bool Closed, int CadCul, TColor Cul,
                            const QString& Layer) {
    if (Points.size() < 2)
        return;
    if (DrawsLisp()) {
        LspContainer->AddPoly(Points, 0, 0, Closed, CadCul, false, Layer, {}, 1.0, false, {},
                              SheetDecimals);
        return;
    }
    if (!FDraw2D)
        return;
    TContainer2D& list = FDraw2D->Container2D();
    // The preview takes a polyline as a start, its further vertices and an optional close, in this
    // order, whereas the LISP call above takes all points at once.
    list.AddPolyStart(Points[0].X, Points[0].Y, 0, Cul, psSolid);
    for (qsizetype i = 1; i < Points.size(); ++i)
        list.AddPolyVx(Points[i].X, Points[i].Y);
    if (Closed)
        list.AddPolyClose();
}

void TDrawPage::DrawPageMarks(double x, double y, double w, double h, double Leg, bool Closed,
                              int CadCul, TColor Cul) {
    for (const TPoint2DArray& mark : CornerMarkPoints(x, y, w, h, Leg))
        AddPagePoly(mark, Closed, CadCul, Cul, PageMarkLayer);
}

void TDrawPage::DrawPage() {
    const ParamPageRec& P = ParamPage;
    if ((!DrawsLisp() && !FDraw2D) || !IsPositiveSize(P.Wpag) || !IsPositiveSize(P.Hpag))
        return;
    const double x = PinsX;
    const double y = PinsY;
    if (DrawsLisp())
        LspContainer->AddAntetBlkAnonim(x, y, 0);

    DrawPageMarks(x, y, P.Wpag, P.Hpag, P.D10_0mmUG, false, CadByLayer, PageMarkColor);
    // The legs are 3 mm, or less where one of the four margins between printable area and page
    // edge is narrower. With margins of 4, 4, 2 and 4 mm they are 2 mm.
    const double printMark =
        std::min({P.D3_0mmUG, P.MgPrinStg, P.MgPrinSus, P.Wpag - P.MgPrinStg - P.Wprn,
                  P.Hpag - P.MgPrinSus - P.Hprn});
    // Marks shorter than 0.3 paper units are left out. A printable area reaching past the page
    // makes a margin negative and so gets no marks either.
    if (printMark > 0.3 * P.mmpl)
        DrawPageMarks(x + P.MgPrinStg, y - P.MgPrinSus, P.Wprn, P.Hprn, -printMark, true, CadRed,
                      Red);
    if (!DrawsLisp()) {
        const double left = x + P.MgPrinStg;
        const double bottom = y - P.MgPrinSus - P.Hprn;
        FDraw2D->Container2D().AddChenRect(left, bottom, left + P.Wprn, bottom + P.Hprn, 0, bsClear,
                                           Red, NoColour, psDot);
    }

    const double frameLeft = x + P.MgChenStg;
    const double frameTop = y - P.MgChenSus;
    AddPageRect(frameLeft, frameTop - P.Hchen, frameLeft + P.Wchen, frameTop, P.GrChen,
                PageFrameLayer, bsClear, PageFrameColor, NoColour, psSolid);

    // The block ends with the frame because one block serves all sheets; the number and title
    // block differ per sheet and are written with the inserts.
    if (DrawsLisp()) {
        LspContainer->AddEndBlkAnonim();
        return;
    }
    double xCart = 0, yCart = 0;
    GetPosCartus(x, y, xCart, yCart);
    // Shows the space the title block will take, from its insertion point; a negative extent puts
    // the box left of or below that point.
    FDraw2D->Container2D().AddChenRect(xCart, yCart, xCart + P.DimXcart, yCart + P.DimYcart,
                                       P.GrChen, bsBDiagonal, PageFrameColor, Grey, psSolid);
    const double height = P.D10_0mmUG / 2;
    double firstA = 0, lastC = 0, descent = 0;
    // The text is placed by its middle, so half its width is taken off to keep its right end 2 mm
    // inside the frame, however long the number. It is 5 mm high, centred 4 mm below the frame's
    // top.
    const double width =
        GetTextWidthFactorScaled(NrPage, height, 1.0, NumberFont, firstA, lastC, descent);
    AddPageText(frameLeft + P.Wchen - width / 2 - P.D10_0mmUG / 5, frameTop - P.D10_0mmUG * 0.4,
                height, width, descent, NrPage, Red);
}

void TDrawPage::InsertBlkPageToLspFile() {
    const ParamPageRec& P = ParamPage;
    // A page that is not drawn gets no insert (the program's BlkName may
    // still hold a block of an earlier program).
    if (!LspContainer || !IsPositiveSize(P.Wpag) || !IsPositiveSize(P.Hpag))
        return;
    // Must follow a DrawPage into the same LISP program, which defines the block inserted here.
    LspContainer->AddInsertBlkAnonim(PinsX, PinsY, 0, PageFrameLayer, 0, false, {});
    if (P.ValidBlkCartus.isEmpty())
        return;
    double xCart = 0, yCart = 0;
    GetPosCartus(PinsX, PinsY, xCart, yCart);
    // Tags and values go in matching order: sheet number, length scale, elevation scale. The
    // insertion point is the one at which the preview draws its box.
    LspContainer->AddInsertBlkWith_3Atrib(P.ValidBlkCartus, PageFrameLayer, P.AtribNoPage,
                                          P.AtribScLung, P.AtribScCote, NrPage, P.ValScLung,
                                          P.ValScCote, xCart, yCart, P.mmpl, P.AtInsBlkUseZ);
}
