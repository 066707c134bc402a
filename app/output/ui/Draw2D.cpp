/*
 * Maps a world window onto the widget and keeps the painted drawing in an image. SetWorldExtent
 * stores the window and FitWorldWindow derives from it the scale and offsets that the coordinate
 * conversions share. Repaint only marks the image stale; the next paintEvent has RenderPicture
 * rebuild it through Paint and PaintList, then copies it to the screen and lays the mouse outlines
 * over the copy. FCanvas is set only while RenderPicture runs.
 */
#include "Draw2D.h"

#include "ColorValues.h"
#include "ProgramForm.h"
#include "UtilComp.h"

#include <geometry/CanvasMath.h>

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The density the pixel sizes of the canvas are designed at.
// The colour of the temporary list.
constexpr TColor Silver = 0x00C0C0C0;
// The first pen of every paint.
constexpr TColor Black = 0x00000000;

TColor Inverse(TColor color) {
    return ColorToRGB(color) ^ 0x00FFFFFF;
}

} // namespace

TDraw2D::TDraw2D(QWidget* AOwner)
    : QWidget(AOwner), FContainer2D(std::make_unique<TContainer2D>(this)),
      FTmpContainer2D(std::make_unique<TContainer2D>(this)), FColor(clBtnFace),
      FBkgInversColor(Inverse(clBtnFace)) {
    // Qt does not clear the widget before paintEvent, so the picture has to cover the whole
    // exposed area. Mouse tracking brings move events even with no button held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    ChangeScale();
    SetWorldExtent(0, 0, 1, 1);
}

TDraw2D::~TDraw2D() = default;

// World window and transformation

void TDraw2D::SetWorldExtent(double x0, double y0, double x1, double y1) {
    // An extent without width or height gives no usable scale, so the previous window stays.
    if (x0 == x1 || y0 == y1)
        return;
    FWorldXMin = std::min(x0, x1);
    FWorldXMax = std::max(x0, x1);
    FWorldYMin = std::min(y0, y1);
    FWorldYMax = std::max(y0, y1);
    FitWorldWindow();
}

// The smaller of the two scales fits the whole window; the spare room on the other axis is halved
// to centre it. A 10 by 10 world in a 200 by 300 client has sx = 20 and sy = 30, so the scale is
// 20 and FClientOffsetY is -50. World y 0 then lands on pixel 250 and y 10 on pixel 50.
void TDraw2D::FitWorldWindow() {
    const double dx = FWorldXMax - FWorldXMin;
    const double dy = FWorldYMax - FWorldYMin;
    if (dx != 0 && dy != 0) {
        const double sy = height() / dy;
        const double sx = width() / dx;
        if (sy > sx) {
            // A client without width or height would give a scale of 0, by which Client2WorldX and
            // Client2WorldY divide; the old scale and offsets stay instead.
            if (sx > 1e-10) {
                FScaleFactor = sx;
                FClientOffsetX = 0;
                FClientOffsetY = -RoundEven((height() - dy * sx) / 2);
            }
        } else if (sy > 1e-10) {
            FScaleFactor = sy;
            FClientOffsetX = RoundEven((width() - dx * sy) / 2);
            FClientOffsetY = 0;
        }
    }
    SetClipMinMax();
}

// Pans without touching scale or offsets; the visible rectangle depends on the window's minimum,
// so it is worked out again.
void TDraw2D::ShiftWorldWindow(double dx, double dy) {
    FWorldXMin += dx;
    FWorldXMax += dx;
    FWorldYMin += dy;
    FWorldYMax += dy;
    SetClipMinMax();
}

double TDraw2D::Client2WorldX(std::int64_t x) const {
    return (double(x) - double(FClientOffsetX)) / FScaleFactor + FWorldXMin;
}

double TDraw2D::Client2WorldY(std::int64_t y) const {
    return (double(FClientOffsetY) + height() - double(y)) / FScaleFactor + FWorldYMin;
}

std::int64_t TDraw2D::World2ClientX(double x) const {
    return TruncSat((x - FWorldXMin) * FScaleFactor + double(FClientOffsetX));
}

std::int64_t TDraw2D::World2ClientY(double y) const {
    return TruncSat(height() - (y - FWorldYMin) * FScaleFactor + double(FClientOffsetY));
}

void TDraw2D::SetClipMinMax() {
    FClipXMin = Client2WorldX(0);
    FClipXMax = Client2WorldX(width());
    // The axes run opposite ways, so the bottom pixel row gives the smallest world y. The visible
    // range can exceed the window: with scale 20, height 300 and offset -50, a window from 0 to 10
    // shows -2.5 to 12.5.
    FClipYMin = Client2WorldY(height());
    FClipYMax = Client2WorldY(0);
}

// Same mapping as World2ClientX and World2ClientY, but the fraction of a pixel is kept.
QPointF TDraw2D::ToClientF(double x, double y) const {
    return {(x - FWorldXMin) * FScaleFactor + double(FClientOffsetX),
            height() - (y - FWorldYMin) * FScaleFactor + double(FClientOffsetY)};
}

// Properties

void TDraw2D::SetColor(TColor Value) {
    FColor = ColorToRGB(Value);
    FBkgInversColor = Inverse(FColor);
    Repaint();
}

void TDraw2D::SetProcZoomExtraMg(int Value) {
    FProcZoomExtraMg = std::clamp(Value, 0, 100);
}

void TDraw2D::SetStopPaint(bool Value) {
    // Without this test, setting the same value again would cost a full repaint and drop the
    // outlines.
    if (Value == FStopPaint)
        return;
    FStopPaint = Value;
    Repaint();
}

// Painting

void TDraw2D::Repaint() {
    FPictureValid = false;
    // The new picture replaces whatever outline lay over the old one.
    FOutlineFigure.clear();
    FMoveFigure.clear();
    // Only requests a paint event; several calls before it arrives lead to one rendering.
    update();
}

void TDraw2D::ChangeScale() {
    const int density = ControlPixelsPerInch(this);
    // FPixelsPerInch starts at 0, so the first call fills in the pixel sizes; later ones act only
    // when the density has changed.
    if (density == FPixelsPerInch)
        return;
    FPixelsPerInch = density;
    Fpix1 = ScalePixelsByPPI(1, DefaultPixelsPerInch, density);
    Fpix2 = ScalePixelsByPPI(2, DefaultPixelsPerInch, density);
    Fpix3 = ScalePixelsByPPI(3, DefaultPixelsPerInch, density);
}

void TDraw2D::RenderPicture() {
    ChangeScale();
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels: a 200 by 100 widget at ratio 1.5 needs 300 by 150.
    // Giving the image the same ratio lets the drawing code go on in widget coordinates.
    const QSize size = (QSizeF(this->size()) * ratio).toSize();
    if (FPicture.size() != size) {
        FPicture = QImage(size, QImage::Format_RGB32);
        FPicture.setDevicePixelRatio(ratio);
    }
    // Set before painting, so that a Repaint called from OnPaint can mark the picture stale again.
    FPictureValid = true;
    if (FPicture.isNull())
        return;
    FPicture.fill(ColorToQColor(FColor));
    QPainter painter(&FPicture);
    FCanvas = &painter;
    // The remembered pen belonged to another painter and says nothing about this new one.
    FPen.reset();
    SetPen(painter, Black, 1, psSolid);
    Paint();
    // Queued segments must reach the painter before it goes out of scope.
    FlushLines();
    FCanvas = nullptr;
}

void TDraw2D::Paint() {
    if (FStopPaint)
        return;
    FCanvas->setFont(font());
    FCanvas->setBrush(ColorToQColor(FColor));
    // What is painted later covers what came before, so this flag puts the output of OnPaint above
    // or below both lists.
    if (FDrawContainerFirst) {
        PaintList(*FContainer2D, false);
        PaintList(*FTmpContainer2D, true);
    }
    if (OnPaint) {
        FitWorldWindow();
        OnPaint(this);
    }
    if (!FDrawContainerFirst) {
        PaintList(*FContainer2D, false);
        PaintList(*FTmpContainer2D, true);
    }
}

// The order of the entries is the painting order; ObjType picks the getter and ObjIdx is the index
// passed to it.
void TDraw2D::PaintList(const TContainer2D& list, bool grey) {
    // The temporary list is drawn thin, dotted and silver.
    const auto colour = [grey](TColor c) { return grey ? Silver : c; };
    const auto style = [grey](TPenStyle s) { return grey ? psDot : s; };
    const auto width = [grey](double w) { return grey ? 0.0 : w; };
    const int count = list.CountObj();
    for (int i = 0; i < count; ++i) {
        const ObjOrderRec entry = list.GetObj(i);
        switch (entry.ObjType) {
        case otPoint: {
            const PointRec r = list.GetPoint(entry.ObjIdx);
            DrawPointMarker(r.x, r.y, colour(r.Cul), r.IsDrawFull);
            break;
        }
        case otLine: {
            const LineRec r = list.GetLine(entry.ObjIdx);
            Line(r.x1, r.y1, r.x2, r.y2, width(r.Wlin), colour(r.Cul), style(r.LStyle));
            break;
        }
        case otPoly: {
            const TObjPoly* poly = list.GetPoly(entry.ObjIdx);
            const std::vector<Point2DRec>& vertices = poly->Vertices();
            if (vertices.size() < 2)
                break;
            InitPropLines(width(poly->Width()), colour(poly->Color()), style(poly->PenStyle()));
            // Joins neighbouring vertices only: four vertices give three segments, and the outline
            // closes only if the last vertex repeats the first.
            for (std::size_t v = 1; v < vertices.size(); ++v)
                LineSimple(vertices[v - 1].X, vertices[v - 1].Y, vertices[v].X, vertices[v].Y);
            DonePropLines();
            break;
        }
        case otChenRect: {
            const ChenRectRec r = list.GetChenRect(entry.ObjIdx);
            ChenRect(r.x1, r.y1, r.x2, r.y2, width(r.Wlin), r.BStyle, colour(r.CulLin),
                     colour(r.CulHas), style(r.LStyle));
            break;
        }
        case otCircle: {
            const CircleRec r = list.GetCircle(entry.ObjIdx);
            Circle(r.x, r.y, r.Rz, colour(r.Cul), style(r.LStyle));
            break;
        }
        case otArc: {
            const ArcRec r = list.GetArc(entry.ObjIdx);
            Arc(r.x, r.y, r.Rz, r.Ustart, r.Uend, colour(r.Cul), style(r.LStyle), r.Full);
            break;
        }
        case otText: {
            const TextRec r = list.GetText(entry.ObjIdx);
            DrawText(r.x, r.y, r.Htxt, r.Ltxt, r.UtxtX, r.otmDescent, r.Align, r.FontName, r.Txt,
                     colour(r.TxtColor), r.Italic);
            break;
        }
        }
    }
}

void TDraw2D::paintEvent(QPaintEvent* event) {
    const QSize size = (QSizeF(this->size()) * devicePixelRatioF()).toSize();
    // The size test also catches a changed device pixel ratio, since that changes the size in
    // device pixels.
    if (!FPictureValid || FPicture.size() != size)
        RenderPicture();
    QPainter painter(this);
    // The target is in widget coordinates, the source in image pixels: at ratio 2, a 30 by 40 area
    // at (10, 20) is read from (20, 40), 60 by 80.
    painter.drawImage(event->rect(), FPicture,
                      QRectF(QPointF(event->rect().topLeft()) * FPicture.devicePixelRatio(),
                             QSizeF(event->rect().size()) * FPicture.devicePixelRatio()));
    if (FOutlineFigure.isEmpty() && FMoveFigure.isEmpty())
        return;
    // Outlines invert what lies under them, so that they show on any colour
    // and drawing one twice leaves the picture as it was.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(QPen(ColorToQColor(FBkgInversColor), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    for (const QPolygon& figure : std::as_const(FOutlineFigure))
        painter.drawPolyline(figure);
    if (!FMoveFigure.isEmpty())
        painter.drawPolyline(FMoveFigure);
}

void TDraw2D::resizeEvent(QResizeEvent* event) {
    // The scale is not refitted here; only the visible world rectangle follows the new size.
    SetClipMinMax();
    // The picture is painted anew at the new size in any case; StopPaint
    // leaves it empty.
    Repaint();
    QWidget::resizeEvent(event);
}
