#pragma once

#include "Container2D.h"
#include "PreviewView.h"

#include <vector>

// A preview view without a screen: two display lists, and every box it was
// asked to show, in order.
class THeadlessPreviewView : public TPreviewView {
public:
    struct ZoomBox {
        double Xmin = 0;
        double Ymin = 0;
        double Xmax = 0;
        double Ymax = 0;
        bool operator==(const ZoomBox&) const = default;
    };

    TContainer2D& Container2D() override { return FContainer2D; }
    TContainer2D& TmpContainer2D() override { return FTmpContainer2D; }
    void DoZoomAll(double Xmin, double Ymin, double Xmax, double Ymax) override {
        ZoomBoxes.push_back({Xmin, Ymin, Xmax, Ymax});
    }

    std::vector<ZoomBox> ZoomBoxes;

private:
    TContainer2D FContainer2D{nullptr};
    TContainer2D FTmpContainer2D{nullptr};
};
