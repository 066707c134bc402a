#pragma once

#include <Monitors.h>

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
