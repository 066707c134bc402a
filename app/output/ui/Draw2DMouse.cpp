// Navigation on the canvas: the view modes driven by the mouse, zooming and
// panning, the wheel, and the outlines drawn under the mouse.
#include "Draw2D.h"
#include "Draw2DCursors.h"

#include <geometry/CanvasMath.h>

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The wheel turn of one step.
constexpr int WheelStep = 120;

bool IsPickStep(TViewMode mode) {
    return mode == vmWindowIn_2 || mode == vmPan_2;
}

} // namespace

// Modes

void TDraw2D::FireViewReady() {
    if (OnViewReady)
        OnViewReady(this);
}

// Judges the step by FViewMode, so it has to run before the caller writes a new mode there.
void TDraw2D::EndPick() {
    // Between the two clicks of a window or pan the move rectangle is put
    // aside; whatever ends that step brings it back, so that what was being
    // placed can still be placed.
    if (IsPickStep(FViewMode))
        FUseMoveRect = FPrevUseMove;
}

// Returns to the ready state. The world window is not changed here: DoZoomAll sets it first and
// then calls this, while the mode toggles call it just to leave their mode.
void TDraw2D::DoFitAll() {
    EndPick();
    FPrevMode = vmReady;
    FViewMode = vmReady;
    FWheelStoped = false;
    EraseMoveRect();
    FireViewReady();
    Repaint();
    DrawMoveRectAtLastPlace();
}

void TDraw2D::DoZoomAll(double Xmin, double Ymin, double Xmax, double Ymax) {
    // The margin is a percentage of the extent and is added on both sides: with 5 percent, a width
    // of 200 gets 10 on the left and 10 on the right, 220 in all.
    const double mx = std::abs(Xmax - Xmin) * FProcZoomExtraMg / 100;
    const double my = std::abs(Ymax - Ymin) * FProcZoomExtraMg / 100;
    SetWorldExtent(Xmin - mx, Ymin - my, Xmax + mx, Ymax + my);
    DoFitAll();
}

void TDraw2D::StartMode(TViewMode mode, bool resumeWheel) {
    EndPick();
    if (resumeWheel)
        FWheelStoped = false;
    // Hidden until the next UpdateOutline, where DrawOutline picks the modern cursor for the mode
    // or draws lines that stand in for it.
    SetCursorNumber(crNone);
    FViewMode = mode;
}

void TDraw2D::DoZoomIn() {
    // Asking for the mode that is already on ends it, so one command can switch the mode on and
    // off. The other mode methods work the same way.
    if (FViewMode == vmZoomIn)
        DoFitAll();
    else
        StartMode(vmZoomIn, true);
}

void TDraw2D::DoZoomOut() {
    if (FViewMode == vmZoomOut)
        DoFitAll();
    else
        StartMode(vmZoomOut, true);
}

void TDraw2D::DoZoomWin() {
    // Both steps count as the same mode, so a second request between the two clicks ends it too.
    if (FViewMode == vmWindowIn_1 || FViewMode == vmWindowIn_2)
        DoFitAll();
    else
        StartMode(vmWindowIn_1, false);
}

void TDraw2D::DoPanNormal() {
    if (FViewMode == vmPan_1 || FViewMode == vmPan_2)
        DoFitAll();
    else
        StartMode(vmPan_1, false);
}

void TDraw2D::DoPanRealTime() {
    if (FViewMode == vmPanRealTime)
        DoFitAll();
    else
        StartMode(vmPanRealTime, true);
}

void TDraw2D::DoZoomPrev() {
    FWheelStoped = false;
}

void TDraw2D::SetDimRectToMove(double DX, double DY) {
    FMoveDX = DX;
    FMoveDY = DY;
    FMoveW = TruncSat(DX * FScaleFactor);
    // World y grows upwards and client y downwards, hence the minus: at a scale of 2, DX 10 and DY
    // 5 give 20 and -10 pixels.
    FMoveH = TruncSat(-DY * FScaleFactor);
}

void TDraw2D::DoMoveRect() {
    Repaint();
    // With no last place the rectangle stays unseen until the mouse moves and DrawMoveRect gets a
    // position.
    FPrevMoveX = NoMovePlace;
    FPrevMoveY = NoMovePlace;
    FUseMoveRect = true;
    // Set as well, so that a pick step still under way puts back true when it ends, not the older
    // setting.
    FPrevUseMove = true;
    FWheelStoped = false;
    SetCursorNumber(crNone);
}

// Zooming and panning

void TDraw2D::ZoomScalePos(int X, int Y, double Scale) {
    // The world point under the mouse, taken before the window changes; the shift below brings it
    // back to the same pixel.
    const double px = Client2WorldX(X);
    const double py = Client2WorldY(Y);
    // Half the size of the new window in old pixels: a Scale of 0.5 on a client 800 wide gives
    // 200, so 400 old pixels come to fill the view.
    const std::int64_t cx = RoundEven(Scale / 2 * width());
    const std::int64_t cy = RoundEven(Scale / 2 * height());
    const double x0 = Client2WorldX(X - cx);
    const double y0 = Client2WorldY(Y + cy);
    const double x1 = Client2WorldX(X + cx);
    const double y1 = Client2WorldY(Y - cy);
    // Written as a negated "greater than" so that NaN is refused along with windows too small to
    // scale.
    if (!(x1 - x0 > 1e-10) || !(y1 - y0 > 1e-10))
        return;
    EraseMoveRect();
    FWorldXMin = x0;
    FWorldYMin = y0;
    FWorldXMax = x1;
    FWorldYMax = y1;
    FitWorldWindow();
    // Needs the new scale, so it follows the fitting. On a client 800 wide showing 0 to 800, a
    // click at 100 with Scale 0.5 gives the window -100 to 300. Pixel 100 then shows -50, and the
    // shift of 150 makes the window 50 to 450, with 100 under the mouse again.
    ShiftWorldWindow(px - Client2WorldX(X), py - Client2WorldY(Y));
    FPrevMode = vmReady;
    Repaint();
    DrawMoveRect(X, Y);
}

void TDraw2D::ZoomToPickedWindow(int X, int Y) {
    if (ViewWidth() > 1e-9 && ViewHeight() > 1e-9)
        SetWorldExtent(Client2WorldX(X), Client2WorldY(Y), Client2WorldX(FCursAnchorX),
                       Client2WorldY(FCursAnchorY));
    FPrevMode = vmReady;
    // Back to the first step, not to the ready state, so that another window can be picked
    // straight away.
    FViewMode = vmWindowIn_1;
    Repaint();
}

void TDraw2D::PanByPick(int X, int Y) {
    // Shifting by anchor minus mouse puts the world point that was under the anchor under the
    // mouse. Both are converted before the window moves.
    if (ViewWidth() > 1e-10 && ViewHeight() > 1e-10)
        ShiftWorldWindow(Client2WorldX(FCursAnchorX) - Client2WorldX(X),
                         Client2WorldY(FCursAnchorY) - Client2WorldY(Y));
    FPrevMode = vmReady;
    FViewMode = vmPan_1;
    Repaint();
}

void TDraw2D::ZoomWin(double X1, double Y1, double X2, double Y2, int AProcZoomExtraMg) {
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    const double w = X2 - X1;
    const double h = Y2 - Y1;
    // A margin of zero or less does not mean none: the full width is then added on both sides. For
    // X from 0 to 10, a margin of 10 gives -1 to 11, and 0 gives -10 to 20.
    const double mx = AProcZoomExtraMg > 0 ? w * AProcZoomExtraMg / 100 : w;
    const double my = AProcZoomExtraMg > 0 ? h * AProcZoomExtraMg / 100 : h;
    SetWorldExtent(X1 - mx, Y1 - my, X2 + mx, Y2 + my);
    Repaint();
}

void TDraw2D::ZoomCenter(double X, double Y, double WidthX) {
    if (ViewWidth() > 1e-10 && ViewHeight() > 1e-10) {
        // The height follows the client's proportions: a WidthX of 100 on 800 by 600 pixels gives
        // 75.
        const double heightY = WidthX * height() / width();
        SetWorldExtent(X - WidthX / 2, Y - heightY / 2, X + WidthX / 2, Y + heightY / 2);
    }
    Repaint();
}

void TDraw2D::ZoomAtMouseWheel(int X, int Y, double Scale) {
    if (!hasFocus() || FWheelStoped)
        return;
    // Two wheel steps make one zoom: the first raises the count to 1 and does nothing, the second
    // zooms and sets it back to 0. Steps outside the client area are counted too.
    ++FNrWheel;
    const QPoint p = mapFromGlobal(QPoint(X, Y));
    if (p.x() > 0 && p.x() < width() && p.y() > 0 && p.y() < height() && FNrWheel > 1) {
        FNrWheel = 0;
        ZoomScalePos(p.x(), p.y(), Scale);
    }
}

void TDraw2D::DoMouseWheelDown(Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled) {
    ZoomAtMouseWheel(MousePos.x(), MousePos.y(), 1.25);
    if (OnMouseWheelDown)
        OnMouseWheelDown(this, Shift, MousePos, Handled);
}

void TDraw2D::DoMouseWheelUp(Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled) {
    // The inverse of the 1.25 used for turning down, as 0.8 * 1.25 = 1, so equal turns both ways
    // bring the scale back.
    ZoomAtMouseWheel(MousePos.x(), MousePos.y(), 0.8);
    if (OnMouseWheelUp)
        OnMouseWheelUp(this, Shift, MousePos, Handled);
}

// Mouse

void TDraw2D::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    // The anchor is taken here, before the left button moves the mode on to its second step;
    // presses during that step leave it alone.
    if (FViewMode == vmWindowIn_1 || FViewMode == vmPan_1) {
        FCursAnchorX = X;
        FCursAnchorY = Y;
    }
    switch (Button) {
    case Qt::LeftButton:
        switch (FViewMode) {
        case vmReady:
            if (OnMouseDown)
                OnMouseDown(this, Button, Shift, X, Y);
            break;
        case vmZoomIn:
            ZoomScalePos(X, Y, 0.5);
            break;
        case vmZoomOut:
            ZoomScalePos(X, Y, 2);
            break;
        case vmWindowIn_1:
        case vmPan_1:
            FViewMode = FViewMode == vmWindowIn_1 ? vmWindowIn_2 : vmPan_2;
            // The anchor is kept in client pixels, so a wheel zoom between the clicks would put
            // other world coordinates under it.
            FWheelStoped = true;
            EraseMoveRect();
            FPrevUseMove = FUseMoveRect;
            FUseMoveRect = false;
            break;
        case vmWindowIn_2:
        case vmPan_2:
            if (FViewMode == vmWindowIn_2)
                ZoomToPickedWindow(X, Y);
            else
                PanByPick(X, Y);
            // The zoom or pan has already set the mode back to its first step, so EndPick would no
            // longer act; the wheel and the move rectangle are restored by hand.
            FWheelStoped = false;
            FUseMoveRect = FPrevUseMove;
            DrawMoveRectAtLastPlace();
            break;
        case vmPanRealTime:
            // The press just marks where the drag starts; MouseMove does the panning.
            FCursAnchorX = X;
            FCursAnchorY = Y;
            break;
        }
        break;
    case Qt::RightButton: {
        bool ended = false;
        switch (FViewMode) {
        case vmReady:
            if (OnMouseDown)
                OnMouseDown(this, Button, Shift, X, Y);
            break;
        case vmWindowIn_2:
        case vmPan_2:
            // The right button goes back one step: from the second click to the first, and from
            // other modes to ready.
            FViewMode = FViewMode == vmWindowIn_2 ? vmWindowIn_1 : vmPan_1;
            FUseMoveRect = FPrevUseMove;
            DrawMoveRectAtLastPlace();
            break;
        default:
            FViewMode = vmReady;
            ended = true;
            break;
        }
        FWheelStoped = false;
        // Shows the outline and cursor of the new mode at once, without waiting for the mouse to
        // move.
        UpdateOutline(X, Y);
        // The owner hears of the ended mode last: the cursor it gives the
        // ready state stays.
        if (ended)
            FireViewReady();
        break;
    }
    case Qt::MiddleButton:
        if (FViewMode == vmReady) {
            if (OnMouseDown)
                OnMouseDown(this, Button, Shift, X, Y);
            break;
        }
        // Ends the mode as DoFitAll does: the wheel and the move rectangle
        // come back.
        if (IsPickStep(FViewMode)) {
            // Comes before FViewMode is overwritten below, as EndPick looks at it.
            EndPick();
            DrawMoveRectAtLastPlace();
        }
        FWheelStoped = false;
        FViewMode = vmReady;
        FireViewReady();
        break;
    default:
        break;
    }
}

void TDraw2D::MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y) {
    EraseMoveRect();
    if ((Buttons & Qt::LeftButton) && FViewMode == vmPanRealTime) {
        PanByPick(X, Y);
        // The anchor follows the mouse, so the next move pans by the distance since this one and
        // not since the press.
        FCursAnchorX = X;
        FCursAnchorY = Y;
        // PanByPick leaves the mode at vmPan_1; without this line the drag would turn into the
        // two-click pan after one move.
        FViewMode = vmPanRealTime;
    }
    DrawMoveRect(X, Y);
    UpdateOutline(X, Y);
    // Told after the pan, so world coordinates the owner works out from X and Y belong to the
    // shifted view.
    if (OnMouseMove)
        OnMouseMove(this, Buttons, Shift, X, Y);
}

void TDraw2D::Click() {
    // ZoomAtMouseWheel ignores the wheel while the canvas lacks focus, so a click is what makes
    // wheel zooming available.
    setFocus(Qt::MouseFocusReason);
    if (OnClick)
        OnClick(this);
}

void TDraw2D::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TDraw2D::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click counts as a press of its own.
    mousePressEvent(event);
}

void TDraw2D::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
}

void TDraw2D::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
    QWidget::mouseReleaseEvent(event);
}

void TDraw2D::wheelEvent(QWheelEvent* event) {
    // Finely divided wheels send less than a step at a time. The remainder is kept with its sign:
    // three turns of 50 add up to 150, which gives one step and leaves 30.
    FWheelDelta += event->angleDelta().y();
    const QPoint where = event->globalPosition().toPoint();
    bool handled = false;
    while (FWheelDelta >= WheelStep) {
        FWheelDelta -= WheelStep;
        DoMouseWheelUp(event->modifiers(), where, handled);
    }
    while (FWheelDelta <= -WheelStep) {
        FWheelDelta += WheelStep;
        DoMouseWheelDown(event->modifiers(), where, handled);
    }
    // Nothing here sets the flag except the owner's wheel handlers; if it stays false, Qt offers
    // the event to the parent widget.
    event->setAccepted(handled);
}

void TDraw2D::leaveEvent(QEvent* event) {
    if (FPrevMode != vmReady)
        EraseOutline();
    FPrevMode = vmReady;
    QWidget::leaveEvent(event);
}

// Outlines under the mouse

void TDraw2D::SetCursorNumber(int number) {
    // Avoids setting the same cursor anew on each mouse move. It relies on FCursorNumber matching
    // the widget, so cursor changes have to go through this method.
    if (number == FCursorNumber)
        return;
    FCursorNumber = number;
    setCursor(CanvasCursor(number));
}

QPolygon TDraw2D::RectOutline(int left, int top, int right, int bottom) const {
    return QPolygon({QPoint(left, top), QPoint(right, top), QPoint(right, bottom),
                     QPoint(left, bottom), QPoint(left, top)});
}

void TDraw2D::UpdateOutline(int X, int Y) {
    if (FPrevMode != vmReady)
        EraseOutline();
    DrawOutline(FViewMode, X, Y);
    FPrevMode = FViewMode;
    FPrevCursorX = X;
    FPrevCursorY = Y;
}

void TDraw2D::EraseOutline() {
    if (FOutlineFigure.isEmpty())
        return;
    FOutlineFigure.clear();
    // Just asks for a paint. Qt merges such requests, so erasing and drawing again within one
    // mouse move costs a single paint.
    update();
}

void TDraw2D::DrawOutline(TViewMode mode, int x, int y) {
    const bool modern = FCursorStyle == csModern;
    const QList<QPolygon> crosshair{QPolygon({QPoint(x, 0), QPoint(x, height())}),
                                    QPolygon({QPoint(0, y), QPoint(width(), y)})};
    QList<QPolygon> figure;
    switch (mode) {
    case vmReady:
        // In the modern style the crosshair appears once the canvas has focus, which is also when
        // the wheel zooms.
        SetCursorNumber(!modern || hasFocus() ? crDrawNorm : crDefault);
        break;
    case vmZoomIn:
        if (modern) {
            SetCursorNumber(crZoomIn);
        } else {
            // A quarter of the view to each side of the mouse outlines half its width and height,
            // the part a click shows with a Scale of 0.5.
            const int dx = int(RoundEven(width() * 0.25));
            const int dy = int(RoundEven(height() * 0.25));
            figure << RectOutline(x - dx, y - dy, x + dx, y + dy);
        }
        break;
    case vmZoomOut:
        if (modern)
            SetCursorNumber(crZoomOut);
        else
            figure = crosshair;
        break;
    case vmWindowIn_1:
        if (modern)
            SetCursorNumber(crDrawNorm);
        else
            figure = crosshair;
        break;
    case vmWindowIn_2:
        figure << QPolygon({QPoint(FCursAnchorX, FCursAnchorY), QPoint(FCursAnchorX, y),
                            QPoint(x, y), QPoint(x, FCursAnchorY),
                            QPoint(FCursAnchorX, FCursAnchorY)});
        break;
    case vmPan_1:
        if (modern)
            SetCursorNumber(crDrawPan);
        else
            figure = crosshair;
        break;
    case vmPan_2:
        if (modern)
            SetCursorNumber(crDrawPan);
        figure << QPolygon({QPoint(FCursAnchorX, FCursAnchorY), QPoint(x, y)});
        break;
    case vmPanRealTime:
        SetCursorNumber(crDrawPan);
        break;
    }
    // With no lines before and none now there is nothing to paint again, which keeps plain mouse
    // moves cheap.
    if (figure.isEmpty() && FOutlineFigure.isEmpty())
        return;
    FOutlineFigure = figure;
    update();
}

void TDraw2D::EraseMoveRect() {
    if (FMoveFigure.isEmpty())
        return;
    FMoveFigure.clear();
    update();
}

void TDraw2D::DrawMoveRectAtLastPlace() {
    if (FPrevMoveX != NoMovePlace || FPrevMoveY != NoMovePlace)
        DrawMoveRect(FPrevMoveX, FPrevMoveY);
}

void TDraw2D::DrawMoveRect(int x, int y) {
    if (!FUseMoveRect)
        return;
    SetCursorNumber(crDrawNorm);
    // Works out the pixel size again from the kept world size, as the scale may have changed since
    // the last drawing.
    SetDimRectToMove(FMoveDX, FMoveDY);
    const std::int64_t x2 = x + FMoveW;
    const std::int64_t y2 = y + FMoveH;
    // Sides beyond the client area are kept just out of sight.
    std::int64_t left = std::min<std::int64_t>(x, x2);
    std::int64_t top = std::min<std::int64_t>(y, y2);
    std::int64_t right = std::max<std::int64_t>(x, x2);
    std::int64_t bottom = std::max<std::int64_t>(y, y2);
    // For example, on a client 800 wide a left side at -500 becomes -1 and a right side at 900
    // becomes 801.
    if (left < 0)
        left = -1;
    if (top < 0)
        top = -1;
    if (right > width() - 1)
        right = width() + 1;
    if (bottom > height() - 1)
        bottom = height() + 1;
    FMoveFigure =
        RectOutline(ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom));
    FPrevMoveX = x;
    FPrevMoveY = y;
    update();
}
