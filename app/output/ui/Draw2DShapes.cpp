// The drawing primitives of the canvas: points, lines, frame rectangles,
// circles and arcs, clipped to the view.
#include "CanvasPolygonClip.h"
#include "ColorValues.h"
#include "Draw2D.h"
#include "Draw2DCanvasScope.h"

#include <geometry/CanvasMath.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Beyond this many pixels from the client area a box is drawn piecewise:
// painting engines work in limited fixed-point ranges.
constexpr std::int64_t DirectDrawLimit = 32767;

// Styles with no Qt counterpart are replaced: the user and alternate styles by dots, the inside
// frame by a solid line.
Qt::PenStyle QtPenStyle(TPenStyle style) {
    switch (style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
    case psUserStyle:
    case psAlternate:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    case psSolid:
    case psInsideFrame:
        break;
    }
    return Qt::SolidLine;
}

QBrush QtBrush(TBrushStyle style, TColor color) {
    Qt::BrushStyle pattern = Qt::SolidPattern;
    switch (style) {
    case bsSolid:
        break;
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        pattern = Qt::HorPattern;
        break;
    case bsVertical:
        pattern = Qt::VerPattern;
        break;
    case bsFDiagonal:
        pattern = Qt::FDiagPattern;
        break;
    case bsBDiagonal:
        pattern = Qt::BDiagPattern;
        break;
    case bsCross:
        pattern = Qt::CrossPattern;
        break;
    case bsDiagCross:
        pattern = Qt::DiagCrossPattern;
        break;
    }
    return QBrush(ColorToQColor(color), pattern);
}

// Right and bottom are exclusive, so a box that merely touches an edge does not meet the client:
// on a width of 800, left 800 and right 810 compare 800 < 800. A box without width or height never
// meets it.
bool MeetsClient(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 int width, int height) {
    return std::max<std::int64_t>(left, 0) < std::min<std::int64_t>(right, width) &&
           std::max<std::int64_t>(top, 0) < std::min<std::int64_t>(bottom, height);
}

bool BeyondDirectDraw(std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom) {
    for (const std::int64_t c : {left, top, right, bottom})
        if (c < -DirectDrawLimit || c > DirectDrawLimit)
            return true;
    return false;
}

} // namespace

// FPen remembers what was last set on the painter, so repeated calls cost nothing. Code that
// changes the painter's pen in another way has to reset FPen, or the next equal request would be
// skipped.
void TDraw2D::SetPen(QPainter& canvas, TColor color, int width, TPenStyle style) {
    const PenKey key{color, width, style};
    if (FPen == key)
        return;
    // The queued lines were meant for the old pen, so they are drawn before it is replaced.
    FlushLines();
    FPen = key;
    QPen pen(ColorToQColor(color), width, QtPenStyle(style));
    // Thin lines end on their last point; wide ones are rounded at their ends
    // and corners.
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    canvas.setPen(pen);
}

int TDraw2D::LinePenWidth(double Wlin, TPenStyle LStyle) const {
    // Styles other than solid are drawn one pixel wide, as are widths that are zero, negative or
    // NaN.
    if (LStyle != psSolid || !(Wlin > 0))
        return 1;
    // The cap, 1600 pixels on a client of 800 by 600, is wide enough to cover the view and keeps
    // the result within an int when zoomed in far.
    const std::int64_t widest = 2 * std::int64_t(std::max(width(), height()));
    return int(std::min(RoundEven(Wlin * FScaleFactor), widest));
}

// Cuts the segment in world coordinates and writes the new ends back into the arguments. Callers
// convert to pixels after this, so far-off ends do not turn into huge pixel values.
bool TDraw2D::ClipToView(double& x1, double& y1, double& x2, double& y2) const {
    return ClipSegment(x1, y1, x2, y2, {FClipXMin, FClipXMax, FClipYMin, FClipYMax});
}

void TDraw2D::DrawClippedSegment(QPainter& canvas, double x1, double y1, double x2, double y2,
                                 int width) {
    const QPoint a = ToClient(x1, y1);
    const QPoint b = ToClient(x2, y2);
    // A thin line has flat ends and shows nothing when both fall on one pixel. A wide one is kept,
    // since its round ends make a dot.
    if (width <= 1 && a == b)
        return;
    QueueLine(canvas, a, b);
}

// Collects lines that share a painter and a pen. SetPen has to come before the queueing, as it
// flushes when the pen changes.
void TDraw2D::QueueLine(QPainter& canvas, QPoint a, QPoint b) {
    // Enough to spread the cost of a call to the painting engine.
    constexpr std::size_t BatchSize = 4096;
    // Lines held for another painter are drawn on that one before the batch changes over.
    if (FBatchCanvas != &canvas) {
        FlushLines();
        FBatchCanvas = &canvas;
    }
    FLineBatch.emplace_back(a, b);
    if (FLineBatch.size() >= BatchSize)
        FlushLines();
}

// Has to run while the batch's painter still exists; CanvasScope does so before it ends a painter
// of its own.
void TDraw2D::FlushLines() {
    if (!FLineBatch.empty() && FBatchCanvas)
        FBatchCanvas->drawLines(FLineBatch.data(), int(FLineBatch.size()));
    FLineBatch.clear();
    FBatchCanvas = nullptr;
}

void TDraw2D::DrawPoint(double X, double Y, TColor Cul) {
    if (X < FClipXMin || X > FClipXMax || Y < FClipYMin || Y > FClipYMax)
        return;
    CanvasScope scope(*this);
    if (QPainter* canvas = scope.painter()) {
        SetPen(*canvas, Visible(Cul), 1, psSolid);
        canvas->drawPoint(ToClient(X, Y));
    }
}

void TDraw2D::DrawPointMarker(double X, double Y, TColor Cul, bool IsDrawFull) {
    // The point itself decides: a marker whose centre lies outside the view is left out whole,
    // even if its edge would reach in.
    if (X < FClipXMin || X > FClipXMax || Y < FClipYMin || Y > FClipYMax)
        return;
    CanvasScope scope(*this);
    QPainter* canvas = scope.painter();
    if (!canvas)
        return;
    const TColor colour = Visible(Cul);
    const QPoint p = ToClient(X, Y);
    SetPen(*canvas, colour, Fpix1, psSolid);
    canvas->setBrush(IsDrawFull ? QBrush(ColorToQColor(colour)) : QBrush(Qt::NoBrush));
    // The box starts Fpix2 pixels before the point and is Fpix2 + Fpix3 wide: with 2 and 3, a
    // point at 100 gives a box from 98 that is 5 wide.
    canvas->drawEllipse(QRect(p.x() - Fpix2, p.y() - Fpix2, Fpix2 + Fpix3, Fpix2 + Fpix3));
}

void TDraw2D::MoveTo(double x, double y) {
    FCurrentX = x;
    FCurrentY = y;
}

void TDraw2D::LineTo(double x, double y) {
    double x1 = FCurrentX;
    double y1 = FCurrentY;
    double x2 = x;
    double y2 = y;
    // The position moves to the uncut end, even when nothing is visible, so that the next segment
    // starts where this one was meant to end.
    FCurrentX = x;
    FCurrentY = y;
    if (!ClipToView(x1, y1, x2, y2))
        return;
    CanvasScope scope(*this, CanvasScope::Segment);
    // No pen is set here: the line takes the one left by InitPropLines or another earlier call.
    if (QPainter* canvas = scope.painter())
        QueueLine(*canvas, ToClient(x1, y1), ToClient(x2, y2));
}

// Sets the pen for the LineTo and LineSimple calls that follow. Outside a paint the painter ends
// with this scope, but FPen stays and the next scope applies it again.
void TDraw2D::InitPropLines(double Wlin, TColor Cul, TPenStyle LStyle) {
    CanvasScope scope(*this, CanvasScope::Segment);
    if (QPainter* canvas = scope.painter()) {
        canvas->setBrush(Qt::NoBrush);
        SetPen(*canvas, Visible(Cul), LinePenWidth(Wlin, LStyle), LStyle);
    }
}

void TDraw2D::DonePropLines() {
    CanvasScope scope(*this, CanvasScope::Segment);
    QPainter* canvas = scope.painter();
    if (!canvas || !FPen || FPen->width == 1)
        return;
    // Colour and style stay and the width alone goes back to 1. SetPen first draws the queued
    // lines at their old width.
    SetPen(*canvas, FPen->color, 1, FPen->style);
}

void TDraw2D::LineSimple(double x1, double y1, double x2, double y2) {
    FCurrentX = x2;
    FCurrentY = y2;
    if (!ClipToView(x1, y1, x2, y2))
        return;
    CanvasScope scope(*this, CanvasScope::Segment);
    // With no pen remembered, as after a text, the line counts as one pixel wide.
    if (QPainter* canvas = scope.painter())
        DrawClippedSegment(*canvas, x1, y1, x2, y2, FPen ? FPen->width : 1);
}

void TDraw2D::Line(double x1, double y1, double x2, double y2, double Wlin, TColor Cul,
                   TPenStyle LStyle) {
    FCurrentX = x2;
    FCurrentY = y2;
    if (!ClipToView(x1, y1, x2, y2))
        return;
    CanvasScope scope(*this, CanvasScope::Segment);
    QPainter* canvas = scope.painter();
    if (!canvas)
        return;
    const int width = LinePenWidth(Wlin, LStyle);
    // Lines with an unchanged pen keep joining the same batch; a new pen draws the waiting ones
    // first.
    SetPen(*canvas, Visible(Cul), width, LStyle);
    DrawClippedSegment(*canvas, x1, y1, x2, y2, width);
}

void TDraw2D::ChenRect(double x1, double y1, double x2, double y2, double Wlin, TBrushStyle BStyle,
                       TColor CulLin, TColor CulHas, TPenStyle LStyle) {
    const std::int64_t ax = World2ClientX(x1);
    const std::int64_t bx = World2ClientX(x2);
    const std::int64_t ay = World2ClientY(y1);
    const std::int64_t by = World2ClientY(y2);
    // The rectangle takes in its right and bottom pixels.
    const std::int64_t left = std::min(ax, bx);
    const std::int64_t top = std::min(ay, by);
    // Makes the side exclusive, as MeetsClient expects: pixels 10 to 20 give left 10 and right 21.
    const std::int64_t right = std::max(ax, bx) + 1;
    const std::int64_t bottom = std::max(ay, by) + 1;
    if (!MeetsClient(left, top, right, bottom, width(), height()))
        return;
    CanvasScope scope(*this);
    QPainter* canvas = scope.painter();
    if (!canvas)
        return;
    const QBrush brush = QtBrush(BStyle, Visible(CulHas));
    // All four sides lie on or beyond the client's edges, so the frame is skipped and the fill is
    // limited to the client area.
    if (left <= 0 && top <= 0 && right >= width() && bottom >= height()) {
        // Covering the whole client area: only the fill shows.
        if (BStyle != bsClear)
            canvas->fillRect(rect(), brush);
        return;
    }
    const int penWidth = LStyle == psSolid ? LinePenWidth(std::max(Wlin, 0.0), psSolid) : 1;
    SetPen(*canvas, Visible(CulLin), penWidth, LStyle);
    canvas->setBrush(brush);
    // Brings far-off sides into the 16-bit range: -100000 becomes -32768, which is still well
    // outside the view.
    const auto clamp16 = [](std::int64_t v) {
        return int(std::clamp<std::int64_t>(v, -32768, 32767));
    };
    const int l = clamp16(left);
    const int t = clamp16(top);
    // Qt's one-pixel outline reaches one pixel past the given size. From 10 to the exclusive 21
    // the size is 21 - 10 - 1 = 10, which covers pixels 10 to 20.
    canvas->drawRect(QRect(l, t, clamp16(right) - l - 1, clamp16(bottom) - t - 1));
}

void TDraw2D::Circle(double x, double y, double Rz, TColor Cul, TPenStyle LStyle) {
    const std::int64_t left = World2ClientX(x - Rz);
    // The top comes from y + Rz, because world y grows upwards and client y downwards.
    const std::int64_t top = World2ClientY(y + Rz);
    const std::int64_t right = World2ClientX(x + Rz);
    const std::int64_t bottom = World2ClientY(y - Rz);
    if (!MeetsClient(left, top, right, bottom, width(), height()))
        return;
    CanvasScope scope(*this);
    QPainter* canvas = scope.painter();
    if (!canvas)
        return;
    SetPen(*canvas, Visible(Cul), 1, LStyle);
    canvas->setBrush(Qt::NoBrush);
    if (BeyondDirectDraw(left, top, right, bottom)) {
        // Too large to draw directly, so the circle is handed on as an arc from 0 over a full
        // turn.
        DrawArcByPieces(*canvas, x, y, Rz, 0, 2 * std::numbers::pi, false);
        return;
    }
    canvas->drawEllipse(QRect(int(left), int(top), int(right - left - 1), int(bottom - top - 1)));
}

void TDraw2D::Arc(double x, double y, double Rz, double Ustart, double Uend, TColor Cul,
                  TPenStyle LStyle, bool Full) {
    const double span = ArcSpan(Ustart, Uend);
    // Angles that are infinite or NaN are refused before they reach the path or the point count.
    if (!std::isfinite(span) || !std::isfinite(Ustart))
        return;
    const std::int64_t left = World2ClientX(x - Rz);
    const std::int64_t top = World2ClientY(y + Rz);
    const std::int64_t right = World2ClientX(x + Rz);
    const std::int64_t bottom = World2ClientY(y - Rz);
    if (!MeetsClient(left, top, right, bottom, width(), height()))
        return;
    CanvasScope scope(*this);
    QPainter* canvas = scope.painter();
    if (!canvas)
        return;
    const TColor colour = Visible(Cul);
    SetPen(*canvas, colour, 1, LStyle);
    canvas->setBrush(Full ? QBrush(ColorToQColor(colour)) : QBrush(Qt::NoBrush));
    if (BeyondDirectDraw(left, top, right, bottom)) {
        // A box this large is drawn from the pieces of the arc near the view,
        // not dropped: zoomed in far, such arcs still cross the view.
        DrawArcByPieces(*canvas, x, y, Rz, Ustart, span, Full);
        return;
    }
    const QRectF box(double(left), double(top), double(right - left - 1), double(bottom - top - 1));
    // Qt takes degrees, counted anticlockwise on the screen, which agrees with world angles where
    // y points up.
    const double startDegrees = Ustart * 180 / std::numbers::pi;
    const double spanDegrees = span * 180 / std::numbers::pi;
    QPainterPath path;
    // Starts the path on the arc itself; without it arcTo would first draw a line from the path's
    // origin.
    path.arcMoveTo(box, startDegrees);
    path.arcTo(box, startDegrees, spanDegrees);
    // Closes with the chord from end to start, not through the centre, so a full arc fills a
    // segment and not a sector.
    if (Full)
        path.closeSubpath();
    canvas->drawPath(path);
}

// Walks along the parts of the arc near the view. An open arc is queued as short lines with the
// pen the caller has set; a full one is gathered into one polygon.
void TDraw2D::DrawArcByPieces(QPainter& canvas, double x, double y, double Rz, double Ustart,
                              double span, bool Full) {
    // Points close enough that no chord strays a quarter pixel from the arc.
    const double radiusPixels = std::abs(Rz) * FScaleFactor;
    // A chord over the angle s strays by about r * s * s / 8. With s * s = 2 / r that is a quarter
    // pixel: a radius of 20000 pixels gives a step of 0.01. The second limit keeps small arcs
    // round.
    const double step = std::min(std::sqrt(2 / radiusPixels), std::numbers::pi / 16);
    // Two pixels in world units, so that the pieces end just out of sight and not at the edge of
    // the view.
    const double margin = 2 / FScaleFactor;
    const ClipBounds near{FClipXMin - margin, FClipXMax + margin, FClipYMin - margin,
                          FClipYMax + margin};
    const auto pointAt = [&](double offset) {
        const double angle = Ustart + offset;
        return QPointF(x + Rz * std::cos(angle), y + Rz * std::sin(angle));
    };
    // Pieces too long to sample lie far outside the view: their wedge is wide
    // only when the centre is near the view, and then the radius is small.
    constexpr int MaxPoints = 1 << 20;
    QPolygonF outline; // world points, in order along the arc
    // The true start goes in even when it is far outside, because the closing chord runs to it.
    if (Full)
        outline << pointAt(0);
    for (const AnglePiece& piece : ArcPiecesTowardsRect(x, y, Ustart, span, near)) {
        // At least one chord even for a tiny piece, and at most MaxPoints for a huge one.
        const int count =
            int(std::clamp(std::ceil((piece.to - piece.from) / step), 1.0, double(MaxPoints)));
        QPolygonF points;
        for (int i = 0; i <= count; ++i)
            points << pointAt(piece.from + (piece.to - piece.from) * i / count);
        if (Full) {
            // Successive pieces are joined by a straight line, standing in for the arc between
            // them that stays away from the view.
            outline << points;
            continue;
        }
        // Chords may still reach past the view into the margin, so they are cut before conversion
        // to pixels.
        for (int i = 1; i < points.size(); ++i) {
            double x1 = points[i - 1].x();
            double y1 = points[i - 1].y();
            double x2 = points[i].x();
            double y2 = points[i].y();
            if (ClipToView(x1, y1, x2, y2))
                DrawClippedSegment(canvas, x1, y1, x2, y2, 1);
        }
    }
    if (!Full)
        return;
    // The chord figure: the arc's visible pieces joined by chords, closed by
    // the chord from its end to its start, cut to just beyond the client area.
    outline << pointAt(span);
    QPolygonF client;
    for (const QPointF& p : std::as_const(outline))
        client << ToClientF(p.x(), p.y());
    // Cutting adds edges along the rectangle, and drawPolygon would stroke them too. Two pixels
    // outside, from -2 to 802 on a width of 800, they stay unseen.
    const QPolygonF visible = ClipPolygonToRect(client, QRectF(-2, -2, width() + 4, height() + 4));
    if (!visible.isEmpty())
        canvas.drawPolygon(visible);
}
