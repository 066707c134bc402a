#pragma once

#include "ScreenRect.h"

#include <QList>
#include <QPoint>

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

// The monitors of the desktop, from Qt's screens, or a fixed set that tests and
// headless runs install in their place.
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

// Replaces the real monitors until clearFake(); indexes are given in order and
// the first monitor flagged primary (or the first of all) is the primary one.
void setFake(QList<MonitorInfo> monitors);
void clearFake();

} // namespace Monitors

// Installs a fake monitor set for the lifetime of the object.
class FakeMonitorSet {
public:
    explicit FakeMonitorSet(QList<MonitorInfo> monitors) { Monitors::setFake(std::move(monitors)); }
    ~FakeMonitorSet() { Monitors::clearFake(); }
    FakeMonitorSet(const FakeMonitorSet&) = delete;
    FakeMonitorSet& operator=(const FakeMonitorSet&) = delete;
};
