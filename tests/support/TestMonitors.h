#pragma once

#include <Monitors.h>

#include <utility>

// A monitor of the given bounds and density with a 40-pixel panel at its
// bottom, as the placement and dialog tests lay out their desktops.
inline MonitorInfo MonitorWithPanel(ScreenRect bounds, int ppi, bool primary = false) {
    MonitorInfo m;
    m.bounds = bounds;
    m.workArea = {bounds.left, bounds.top, bounds.right, bounds.bottom - 40};
    m.pixelsPerInch = ppi;
    m.primary = primary;
    return m;
}

// Installs a fake monitor set for the lifetime of the object.
class FakeMonitorSet {
public:
    explicit FakeMonitorSet(QList<MonitorInfo> monitors) { Monitors::setFake(std::move(monitors)); }
    ~FakeMonitorSet() { Monitors::clearFake(); }
    FakeMonitorSet(const FakeMonitorSet&) = delete;
    FakeMonitorSet& operator=(const FakeMonitorSet&) = delete;
};
