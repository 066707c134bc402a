#pragma once

#include "ScreenRect.h"

#include <QList>
#include <QPoint>

#include <optional>

// One monitor as placement sees it: its bounds, its work area (the bounds
// without panels and docks) and its pixel density.
struct MonitorInfo {
    int index = 0; // position in Monitors::all()
    ScreenRect bounds;
    ScreenRect workArea;
    int pixelsPerInch = 96;
    bool primary = false;
    // Device pixels per form pixel, in percent (the display's scale factor).
    int scalePercent = 100;

    friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

// The monitors of the desktop, from Qt's screens, or a fixed set installed in
// their place.
namespace Monitors {

QList<MonitorInfo> all();
MonitorInfo primary();

// The monitor that holds most of the rectangle; when none touches it, the one
// nearest to it.
MonitorInfo nearestToRect(const ScreenRect& rect);
// The monitor that holds the point; when none does, the one nearest to it.
MonitorInfo nearestToPoint(QPoint point);

// The screen's density, scale and work area: those of the primary monitor.
int screenPixelsPerInch();
int screenScalePercent();
ScreenRect screenWorkArea();

// Answers all() with the given monitors instead of the screens' (std::nullopt
// gives the screens back). The set is taken as it is: each monitor's index is
// its position and exactly one is primary.
void setSource(std::optional<QList<MonitorInfo>> monitors);

} // namespace Monitors
