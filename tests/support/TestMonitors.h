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

// Puts the given monitors in place of the screens for the lifetime of the
// object. Indexes are given in order and the first monitor flagged primary (or
// the first of all) is the primary one.
class FakeMonitorSet {
public:
    explicit FakeMonitorSet(QList<MonitorInfo> monitors) {
        bool hasPrimary = false;
        for (qsizetype i = 0; i < monitors.size(); ++i) {
            monitors[i].index = int(i);
            if (monitors[i].primary) {
                monitors[i].primary = !hasPrimary;
                hasPrimary = true;
            }
        }
        if (!hasPrimary && !monitors.isEmpty())
            monitors.first().primary = true;
        Monitors::setSource(std::move(monitors));
    }
    ~FakeMonitorSet() { Monitors::setSource(std::nullopt); }
    FakeMonitorSet(const FakeMonitorSet&) = delete;
    FakeMonitorSet& operator=(const FakeMonitorSet&) = delete;
};
