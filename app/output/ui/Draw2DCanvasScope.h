#pragma once

#include "Draw2D.h"

#include <QPainter>

#include <memory>

// The canvas to draw on: the paint's, or outside a paint one on the kept
// picture, which is then shown.
class TDraw2D::CanvasScope {
public:
    explicit CanvasScope(TDraw2D& canvas) : FOwner(canvas) {
        if (canvas.FCanvas) {
            FPainter = canvas.FCanvas;
            return;
        }
        if (!canvas.FPictureValid || canvas.FPicture.isNull())
            return; // nothing painted yet to draw on
        FOwn = std::make_unique<QPainter>(&canvas.FPicture);
        FPainter = FOwn.get();
        canvas.FPen.reset();
        canvas.SetPen(*FPainter, 0x00000000, 1, psSolid);
    }
    ~CanvasScope() {
        if (FOwn) {
            FOwn.reset();
            FOwner.FPen.reset();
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
