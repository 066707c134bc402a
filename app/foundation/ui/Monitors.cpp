/*
 * Describes the screens as a list of MonitorInfo and finds the monitor that belongs to a rectangle
 * or a point. All lookups go through all(), which returns an installed list if there is one and
 * otherwise asks Qt afresh, so a changed screen set-up shows at the next call. setSource replaces
 * the list for every later lookup; an empty optional brings the real screens back.
 */
#include "Monitors.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// The one shared state here. It has no lock of its own.
std::optional<QList<MonitorInfo>>& installedMonitors() {
    static std::optional<QList<MonitorInfo>> monitors;
    return monitors;
}

// Without any screen (no display at all) the desktop is one design-density monitor.
MonitorInfo fallbackMonitor() {
    const ScreenRect area{0, 0, 1024, 768};
    return {0, area, area, 96, true, 100};
}

QList<MonitorInfo> screensAsMonitors() {
    QList<MonitorInfo> monitors;
    const QScreen* primaryScreen = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        MonitorInfo m;
        m.index = int(monitors.size());
        m.bounds = ScreenRect::fromQRect(screen->geometry());
        m.workArea = ScreenRect::fromQRect(screen->availableGeometry());
        m.pixelsPerInch = qRound(screen->logicalDotsPerInch());
        m.primary = screen == primaryScreen;
        // A device pixel ratio of 1.25 gives 125.
        m.scalePercent = qRound(screen->devicePixelRatio() * 100);
        monitors.append(m);
    }
    return monitors;
}

long long intersectionArea(const ScreenRect& a, const ScreenRect& b) {
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides must be positive: without the test, two negative ones would multiply to a
    // positive area for rectangles that lie apart diagonally.
    return (w > 0 && h > 0) ? w * h : 0;
}

// Squared distance from the rectangle to the monitor's bounds (0 when they touch).
long long distanceSquared(const ScreenRect& r, const ScreenRect& m) {
    // The gap on each axis, or 0 where the ranges overlap. A rectangle ending at 100 and a monitor
    // starting at 130 give 30. Squares keep the order of the distances, so no root is needed.
    const long long dx = std::max({0, m.left - r.right, r.left - m.right});
    const long long dy = std::max({0, m.top - r.bottom, r.top - m.bottom});
    return dx * dx + dy * dy;
}

// The largest overlap wins; only without any overlap does the distance decide. Both comparisons
// are strict, so the earlier monitor wins a tie. best points into the local list, hence the result
// is returned by value.
MonitorInfo nearest(const ScreenRect& r) {
    const QList<MonitorInfo> monitors = Monitors::all();
    const MonitorInfo* best = nullptr;
    long long bestArea = 0;
    for (const MonitorInfo& m : monitors) {
        const long long area = intersectionArea(r, m.bounds);
        if (area > bestArea) {
            bestArea = area;
            best = &m;
        }
    }
    if (!best) {
        long long bestDistance = LLONG_MAX;
        for (const MonitorInfo& m : monitors) {
            const long long d = distanceSquared(r, m.bounds);
            if (d < bestDistance) {
                bestDistance = d;
                best = &m;
            }
        }
    }
    return best ? *best : Monitors::primary();
}

} // namespace

namespace Monitors {

QList<MonitorInfo> all() {
    // An installed list is returned as it is, even when empty, which is why primary() still checks
    // for that case.
    if (installedMonitors())
        return *installedMonitors();
    QList<MonitorInfo> monitors = screensAsMonitors();
    if (monitors.isEmpty())
        monitors.append(fallbackMonitor());
    return monitors;
}

MonitorInfo primary() {
    const QList<MonitorInfo> monitors = all();
    for (const MonitorInfo& m : monitors)
        if (m.primary)
            return m;
    return monitors.isEmpty() ? fallbackMonitor() : monitors.first();
}

MonitorInfo nearestToRect(const ScreenRect& rect) {
    // An empty rectangle is looked up by its top-left corner.
    if (rect.isEmpty())
        return nearestToPoint({rect.left, rect.top});
    return nearest(rect);
}

MonitorInfo nearestToPoint(QPoint point) {
    // One pixel wide and high, as a bare point would have no area to overlap. With monitors from 0
    // to 1920 and from 1920 to 3840, x = 1920 belongs to the second.
    return nearest({point.x(), point.y(), point.x() + 1, point.y() + 1});
}

int screenPixelsPerInch() {
    return primary().pixelsPerInch;
}

int screenScalePercent() {
    return primary().scalePercent;
}

ScreenRect screenWorkArea() {
    return primary().workArea;
}

void setSource(std::optional<QList<MonitorInfo>> monitors) {
    installedMonitors() = std::move(monitors);
}

} // namespace Monitors
