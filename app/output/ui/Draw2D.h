#pragma once

#include "CadTextPlacement.h"
#include "Container2D.h"
#include "PreviewView.h"
#include "ScreenRect.h"

#include <geometry/CanvasMath.h>

#include <QImage>
#include <QPolygon>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The navigation modes of the canvas.
enum TViewMode : std::uint8_t {
    vmReady,      // no navigation; clicks go to OnMouseDown
    vmZoomIn,     // each left click zooms in by 2 around the clicked point
    vmZoomOut,    // each left click zooms out by 2 around the clicked point
    vmWindowIn_1, // waiting for the first corner of a zoom window
    vmWindowIn_2, // a rubber rectangle follows the mouse until the second corner
    vmPan_1,      // waiting for the start point of a pan
    vmPan_2,      // a rubber line follows the mouse until the end point
    vmPanRealTime // the drawing follows the mouse while the left button is held
};

// csModern shows the canvas cursors; csOldCad hides the cursor in most modes
// and draws a crosshair or a box under the mouse instead.
enum TCursorStyle : std::uint8_t { csOldCad, csModern };

// The cursors the canvas shows, by number; crNone hides the cursor and
// crDefault is the arrow.
inline constexpr int crDrawNorm = 16781;
inline constexpr int crZoomOut = 16782;
inline constexpr int crZoomIn = 16783;
inline constexpr int crDrawPan = 16784;
inline constexpr int crNone = -1;
inline constexpr int crDefault = 0;

// The pixel density the canvas's pen widths and gaps are given for.
inline constexpr int DefaultPixelsPerInch = 96;

class TDraw2D;
class QPainter;

using TNotifyEvent = std::function<void(TDraw2D* Sender)>;
using TMouseEvent = std::function<void(TDraw2D* Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TDraw2D* Sender, Qt::MouseButtons Buttons,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;
// MousePos in screen pixels; Handled starts false and is the handler's answer.
using TMouseWheelUpDownEvent = std::function<void(TDraw2D* Sender, Qt::KeyboardModifiers Shift,
                                                  QPoint MousePos, bool& Handled)>;

// The canvas of the previews. It owns a display list and a temporary list,
// shows a world window of the drawing (y pointing up) in its client area (y
// pointing down) at one scale on both axes, and paints both lists on every
// repaint, the temporary one in light grey. The mouse zooms and pans; texts
// are drawn as the CAD host draws them.
//
// The painted lists are kept in a buffer: Repaint paints them anew, while the
// outlines under the mouse (rubber band, crosshair, move rectangle) are laid
// over the buffer inverted against it and cost no repaint of the lists.
class TDraw2D : public QWidget, public TPreviewView {
    Q_OBJECT
public:
    explicit TDraw2D(QWidget* AOwner = nullptr);
    ~TDraw2D() override;

    TContainer2D& Container2D() override { return *FContainer2D; }
    // Painted in light grey, dotted and thin: the tentative place of something.
    TContainer2D& TmpContainer2D() override { return *FTmpContainer2D; }

    // World window and transformation
    // Shows the window (corners in any order) whole, as large as possible and
    // centred; nothing when it has no width or no height.
    void SetWorldExtent(double x0, double y0, double x1, double y1);
    double Client2WorldX(std::int64_t x) const;
    double Client2WorldY(std::int64_t y) const;
    std::int64_t World2ClientX(double x) const;
    std::int64_t World2ClientY(double y) const;
    // The world rectangle covered by the client area.
    void SetClipMinMax();

    double WorldXMin() const { return FWorldXMin; }
    double WorldXMax() const { return FWorldXMax; }
    double WorldYMin() const { return FWorldYMin; }
    double WorldYMax() const { return FWorldYMax; }
    double ClipXMin() const { return FClipXMin; }
    double ClipXMax() const { return FClipXMax; }
    double ClipYMin() const { return FClipYMin; }
    double ClipYMax() const { return FClipYMax; }
    // Pixels per world unit.
    double ScaleFactor() const { return FScaleFactor; }
    std::int64_t ClientOffsetX() const { return FClientOffsetX; }
    std::int64_t ClientOffsetY() const { return FClientOffsetY; }

    // Drawing, in world coordinates. Within a paint (the lists and OnPaint)
    // these draw on the paint's canvas; at other times on the kept picture,
    // until the next repaint. A colour equal to the control's colour is drawn
    // in BkgInversColor.
    void DrawPoint(double X, double Y, TColor Cul);
    void DrawPointMarker(double X, double Y, TColor Cul, bool IsDrawFull);
    void MoveTo(double x, double y);
    // With the pen set by InitPropLines (or the last one used).
    void LineTo(double x, double y);
    void InitPropLines(double Wlin, TColor Cul, TPenStyle LStyle);
    void DonePropLines();
    void LineSimple(double x1, double y1, double x2, double y2);
    // Wlin in world units; solid lines with Wlin > 0 get that width, the
    // others one pixel.
    void Line(double x1, double y1, double x2, double y2, double Wlin, TColor Cul,
              TPenStyle LStyle);
    void ChenRect(double x1, double y1, double x2, double y2, double Wlin, TBrushStyle BStyle,
                  TColor CulLin, TColor CulHas, TPenStyle LStyle);
    void Circle(double x, double y, double Rz, TColor Cul, TPenStyle LStyle);
    // Counter-clockwise from Ustart to Uend (radians); Full fills the segment
    // between the arc and its chord.
    void Arc(double x, double y, double Rz, double Ustart, double Uend, TColor Cul,
             TPenStyle LStyle, bool Full);

    // Texts
    // A CAD text: Htxt high, filling Ltxt, turned by Utxt (radians), placed by
    // Align; texts of at most MinPixHtxt pixels are left out.
    void DrawText(double X, double Y, double Htxt, double Ltxt, double Utxt, double otmDescent,
                  TTextAlign Align, const QString& FontName, const QString& Txt, TColor TxtColor,
                  bool Italic);
    // Where that text goes in client pixels; none when it is not drawn (too
    // small, too short or wholly outside the client area).
    std::optional<CadTextBox> CadTextBoxOf(double X, double Y, double Htxt, double Ltxt,
                                           double Utxt, TTextAlign Align) const;
    // Labels in the control's font: beside a point (up and to the right of it),
    // optionally turned by Angle degrees, with or without the background
    // cleared under them.
    ScreenRect GetTextRect(double X, double Y, const QString& Txt) const;
    void DrawText(double X, double Y, const QString& Txt, TColor TxtColor, bool ClearBkg);
    void DrawText(double X, double Y, double Angle, const QString& Txt, TColor TxtColor,
                  bool ClearBkg);
    // Labels centred on a point.
    void DrawTextMidCentr(double X, double Y, const QString& Txt, TColor TxtColor, bool ClearBkg,
                          ScreenRect& TextRect);
    void DrawTextMidCentr(double X, double Y, const QString& Txt, TColor TxtColor, bool ClearBkg);
    void DrawTextMidCentr(double X, double Y, double Angle, const QString& Txt, TColor TxtColor);

    // Navigation
    // Ends any mode and repaints; the world window stays.
    void DoFitAll();
    // Shows the extent with ProcZoomExtraMg percent of margin on each side.
    void DoZoomAll(double Xmin, double Ymin, double Xmax, double Ymax) override;
    // Each starts its mode, or ends it when it is already on.
    void DoZoomIn();
    void DoZoomOut();
    void DoZoomWin();
    void DoPanNormal();
    void DoPanRealTime();
    // There is no zoom history: only lets the wheel zoom again.
    void DoZoomPrev();
    // The world size of the rectangle that follows the mouse after DoMoveRect.
    void SetDimRectToMove(double DX, double DY);
    void DoMoveRect();
    // Zooms by Scale (0.5 in by 2, 2 out by 2) keeping the world point under
    // the client pixel (X, Y) in place.
    void ZoomScalePos(int X, int Y, double Scale);
    // Shows the box with AProcZoomExtraMg percent of margin (≤ 0: a margin of
    // its full size on each side).
    void ZoomWin(double X1, double Y1, double X2, double Y2, int AProcZoomExtraMg);
    void ZoomCenter(double X, double Y, double WidthX);
    // One wheel step at the screen point; every second step over the client
    // area zooms, only while the control has the focus.
    void ZoomAtMouseWheel(int X, int Y, double Scale);

    // Paints both lists anew.
    void Repaint();

    // Properties
    // The control's colour, the background (system colours are turned into RGB).
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor BkgInversColor() const { return FBkgInversColor; }
    bool DrawContainerFirst() const { return FDrawContainerFirst; }
    void SetDrawContainerFirst(bool Value) { FDrawContainerFirst = Value; }
    // Percent, 0 to 100.
    int ProcZoomExtraMg() const { return FProcZoomExtraMg; }
    void SetProcZoomExtraMg(int Value);
    TViewMode ViewMode() const { return FViewMode; }
    TCursorStyle CursorStyle() const { return FCursorStyle; }
    void SetCursorStyle(TCursorStyle Value) { FCursorStyle = Value; }
    bool UseMoveRect() const { return FUseMoveRect; }
    void SetUseMoveRect(bool Value) { FUseMoveRect = Value; }
    bool StopPaint() const { return FStopPaint; }
    void SetStopPaint(bool Value);
    int MinPixHtxt() const { return FMinPixHtxt; }
    void SetMinPixHtxt(int Value) { FMinPixHtxt = Value; }
    // The cursor shown, by number (crDrawNorm ... crNone, crDefault).
    int CursorNumber() const { return FCursorNumber; }
    void SetCursorNumber(int number);
    // True between the two clicks of a window or pan, when the wheel does nothing.
    bool WheelStoped() const { return FWheelStoped; }
    // The canvas of the paint in progress, or none. Whoever takes it may
    // change its pen, so the drawing routines set theirs again afterwards.
    QPainter* Canvas() {
        FlushLines();
        FPen.reset();
        return FCanvas;
    }

    // Events
    // During each paint, after the world window is fitted.
    TNotifyEvent OnPaint;
    // A left click; the control takes the focus first.
    TNotifyEvent OnClick;
    TMouseMoveEvent OnMouseMove;
    // Button presses in vmReady.
    TMouseEvent OnMouseDown;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    // A navigation mode has ended.
    TNotifyEvent OnViewReady;

protected:
    // Paints the lists and runs OnPaint, on the canvas of the paint.
    virtual void Paint();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class CanvasScope;
    // A pen by what it draws; the first one is black, one pixel, solid.
    struct PenKey {
        TColor color = 0;
        int width = 1;
        TPenStyle style = psSolid;
        bool operator==(const PenKey&) const = default;
    };

    // Painting
    void RenderPicture();
    void PaintList(const TContainer2D& list, bool grey);
    void ChangeScale();
    void FitWorldWindow();
    void ShiftWorldWindow(double dx, double dy);
    TColor Visible(TColor color) const { return color == FColor ? FBkgInversColor : color; }
    void SetPen(QPainter& canvas, TColor color, int width, TPenStyle style);
    int LinePenWidth(double Wlin, TPenStyle LStyle) const;
    bool ClipToView(double& x1, double& y1, double& x2, double& y2) const;
    QPoint ToClient(double x, double y) const {
        return {ClampToInt(TruncSat((x - FWorldXMin) * FScaleFactor + double(FClientOffsetX))),
                ClampToInt(
                    TruncSat(height() - (y - FWorldYMin) * FScaleFactor + double(FClientOffsetY)))};
    }
    QPointF ToClientF(double x, double y) const;
    void DrawClippedSegment(QPainter& canvas, double x1, double y1, double x2, double y2,
                            int width);
    // Segments drawn with the same pen go to the canvas together.
    void QueueLine(QPainter& canvas, QPoint a, QPoint b);
    void FlushLines();
    void DrawArcByPieces(QPainter& canvas, double x, double y, double Rz, double Ustart,
                         double span, bool Full);
    void DrawCadText(QPainter& canvas, const TextRec& text, const CadTextBox& box);
    void DrawRotatedLabel(QPainter& canvas, int left, int top, int Angle, const QString& Txt,
                          TColor TxtColor);

    // Navigation
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
    void Click();
    void DoMouseWheelDown(Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled);
    void DoMouseWheelUp(Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled);
    void StartMode(TViewMode mode, bool resumeWheel);
    void EndPick();
    void ZoomToPickedWindow(int X, int Y);
    void PanByPick(int X, int Y);
    void FireViewReady();
    double ViewWidth() const { return FClipXMax - FClipXMin; }
    double ViewHeight() const { return FClipYMax - FClipYMin; }

    // Outlines under the mouse
    void UpdateOutline(int X, int Y);
    void DrawOutline(TViewMode mode, int x, int y);
    void EraseOutline();
    void DrawMoveRect(int x, int y);
    void DrawMoveRectAtLastPlace();
    void EraseMoveRect();
    QPolygon RectOutline(int left, int top, int right, int bottom) const;

    std::unique_ptr<TContainer2D> FContainer2D;
    std::unique_ptr<TContainer2D> FTmpContainer2D;

    double FWorldXMin = 0;
    double FWorldXMax = 1;
    double FWorldYMin = 0;
    double FWorldYMax = 1;
    double FClipXMin = 0;
    double FClipXMax = 0;
    double FClipYMin = 0;
    double FClipYMax = 0;
    double FScaleFactor = 1;
    std::int64_t FClientOffsetX = 0;
    std::int64_t FClientOffsetY = 0;
    double FCurrentX = 0;
    double FCurrentY = 0;

    TViewMode FViewMode = vmReady;
    // The mode whose outline is under the mouse (vmReady: none) and where.
    TViewMode FPrevMode = vmReady;
    int FPrevCursorX = 0;
    int FPrevCursorY = 0;
    // The first click of a window or pan; the last point of a drag.
    int FCursAnchorX = 0;
    int FCursAnchorY = 0;
    // Where the move rectangle was last drawn; NoMovePlace when it was not.
    int FPrevMoveX = NoMovePlace;
    int FPrevMoveY = NoMovePlace;
    int FMinPixHtxt = 0;
    TCursorStyle FCursorStyle = csModern;
    // The move rectangle's setting, saved while a window or pan is picked.
    bool FPrevUseMove = false;
    bool FUseMoveRect = false;
    std::int64_t FMoveW = 0;
    std::int64_t FMoveH = 0;
    double FMoveDX = 0;
    double FMoveDY = 0;
    int FNrWheel = 0;
    bool FWheelStoped = false;
    // 1, 2 and 3 pixels at 96 pixels per inch, at the control's density.
    int Fpix1 = 1;
    int Fpix2 = 2;
    int Fpix3 = 3;
    int FPixelsPerInch = 0;
    bool FStopPaint = false;
    TColor FColor;
    TColor FBkgInversColor;
    int FProcZoomExtraMg = 5;
    bool FDrawContainerFirst = true;
    int FCursorNumber = crDefault;
    // Wheel turns not yet counted as steps (a step is 120).
    int FWheelDelta = 0;

    // The painted lists, and whether they are current.
    QImage FPicture;
    bool FPictureValid = false;
    QPainter* FCanvas = nullptr;
    std::optional<PenKey> FPen;
    std::vector<QLine> FLineBatch;
    QPainter* FBatchCanvas = nullptr;
    // The outlines laid over the picture.
    QList<QPolygon> FOutlineFigure;
    QPolygon FMoveFigure;

    static constexpr int NoMovePlace = -32768;
};
