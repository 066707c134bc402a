#pragma once

class TContainer2D;

// A view that shows display lists: the preview canvas on screen, or a view
// without a screen in tests and batch runs. Whoever draws a preview adds to
// its lists and asks it to show a part of the drawing.
class TPreviewView {
public:
    virtual ~TPreviewView() = default;

    // The display list, shown in the order of its entries.
    virtual TContainer2D& Container2D() = 0;
    // Shown over the display list (the tentative place of something) and
    // cleared separately.
    virtual TContainer2D& TmpContainer2D() = 0;
    // Shows the box (drawing units) whole, with the view's extra margin.
    virtual void DoZoomAll(double Xmin, double Ymin, double Xmax, double Ymax) = 0;
};
