#pragma once

#include "Draw2D.h"

#include <QPainter>

#include <memory>

// The canvas to draw on: the paint's, or outside a paint one on the kept
// picture, which is then shown. Segments queued before are drawn first,
// unless more segments are to join them.
class TDraw2D::CanvasScope {
public:
    enum Use { Figure, Segment };

    explicit CanvasScope(TDraw2D& canvas, Use use = Figure) : FOwner(canvas) {
        if (use == Figure)
            canvas.FlushLines();
        if (canvas.FCanvas) {
            FPainter = canvas.FCanvas;
            return;
        }
        if (!canvas.FPictureValid || canvas.FPicture.isNull())
            return; // nothing painted yet to draw on
        FOwn = std::make_unique<QPainter>(&canvas.FPicture);
        FPainter = FOwn.get();
        // The pen lasts from one drawing call to the next, as on a canvas
        // that stays open.
        const PenKey pen = canvas.FPen.value_or(PenKey{});
        canvas.FPen.reset();
        canvas.SetPen(*FPainter, pen.color, pen.width, pen.style);
    }
    ~CanvasScope() {
        if (FOwn) {
            FOwner.FlushLines();
            FOwn.reset();
            FOwner.update();
        }
    }
    CanvasScope(const CanvasScope&) = delete;
    CanvasScope& operator=(const CanvasScope&) = delete;

    QPainter* painter() const { return FPainter; }

private:
    TDraw2D& FOwner;
    QPainter* FPainter = nullptr;
    std::unique_ptr<QPainter> FOwn;
};
