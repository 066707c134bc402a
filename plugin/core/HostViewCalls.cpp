// Zoom, temporary vectors, text measuring and number texts through the host.
#include "BuilderSupport.h"
#include "CadSdkScreen.h"
#include "EntityBuilders.h"

#include <array>

namespace sorvan::plugin {

// Passes view, measuring and number-format requests to the host, each with its own sign of
// failure: ZoomWindow sets the shared build error, GetTextWidth gives 0 and RealToString an empty
// text. The temporary polyline lives in the plug-in state between calls. It must be created, then
// given its vertices, then offset, and the offset call uses it up.
void ZoomWindow(double x1, double y1, double z1, double x2, double y2, double z2) {
    if (GetBuildError()) {
        return;
    }
    const SdkPoint first = {x1, y1, z1};
    const SdkPoint second = {x2, y2, z2};
    // The underscore takes the English command name in any host language, and the dot the built-in
    // command even where it was redefined.
    if (acedCommandS(RTSTR, u"._ZOOM", RTSTR, u"_W", RT3DPOINT, first, RT3DPOINT, second, RTNONE) !=
        RTNORM) {
        SetBuildError(1);
    }
}

int GrDrawVector(double x1, double y1, double x2, double y2, int colour, int highlight) {
    const SdkPoint from = {x1, y1, 0};
    const SdkPoint to = {x2, y2, 0};
    return acedGrDraw(from, to, colour, highlight);
}

double GetTextWidth(std::u16string_view text, double height, double widthFactor,
                    std::u16string_view style) {
    // This list only describes a text for measuring; no entity is made. Rotation 0 keeps the width
    // along x.
    GroupList list;
    list.text(0, u"TEXT")
        .point(10, 0, 0, 0)
        .real(40, height)
        .text(1, text)
        .real(50, 0.0)
        .real(41, widthFactor)
        .text(7, style)
        .shortInt(72, 0)
        .shortInt(73, 0);
    SdkPoint lowerLeft = {0, 0, 0};
    SdkPoint upperRight = {0, 0, 0};
    if (acedTextBox(list.get(), lowerLeft, upperRight) != RTNORM) {
        return 0.0;
    }
    // Takes x from one corner and y from the other, so height does not count: a box from (0,0) to
    // (12,3) gives 12.
    const SdkPoint right = {upperRight[0], lowerLeft[1], lowerLeft[2]};
    return acutDistance(lowerLeft, right);
}

std::u16string RealToString(double value, int decimals) {
    std::array<char16_t, 32> text = {};
    return acdbRToS(value, 2, decimals, text.data(), text.size()) == RTNORM
               ? std::u16string(text.data())
               : std::u16string();
}

std::u16string RealToStringTrimmed(double value, int decimals) {
    std::u16string text = RealToString(value, decimals);
    if (text.find(u'.') == std::u16string::npos) {
        return text;
    }
    // One digit stays after the point: "2.500" becomes "2.5" and "3.000" becomes "3.0".
    while (text.size() > 1 && text.back() == u'0' && text[text.size() - 2] != u'.') {
        text.pop_back();
    }
    return text;
}

void CreateTempPolyline(int count, int closed) {
    PluginState& state = pluginState();
    state.TempPolyline = std::make_unique<AcDbPolyline>(unsigned(count > 0 ? count : 0));
    state.TempPolyline->setClosed(closed != 0);
}

void AddTempPolylineVertex(int index, double x, double y, double bulge) {
    AcDbPolyline* polyline = pluginState().TempPolyline.get();
    // A negative index would turn into a huge unsigned one, so it is ignored, as is a call before
    // CreateTempPolyline.
    if (!polyline || index < 0) {
        return;
    }
    const SdkPoint point = {x, y, 0};
    polyline->addVertexAt(unsigned(index), point, bulge);
}

bool GetTempPolylineOffset(double distance, std::unique_ptr<AcDbPolyline>& curve) {
    // Moving it out empties the state, so a second call returns false until a new polyline is
    // created.
    std::unique_ptr<AcDbPolyline> polyline = std::move(pluginState().TempPolyline);
    if (!polyline) {
        return false;
    }
    std::vector<AcDbPolyline*> curves;
    const SdkStatus status = polyline->getOffsetCurves(distance, curves);
    // The host hands over raw pointers; owning them before the check frees them on the failure
    // path too. An offset can fall into several pieces, and only a single curve is accepted.
    std::vector<std::unique_ptr<AcDbPolyline>> owned(curves.begin(), curves.end());
    if (status != eOk || owned.size() != 1) {
        return false;
    }
    curve = std::move(owned.front());
    return true;
}

} // namespace sorvan::plugin
