/*
 * Keeps one optional point in a function-local static, so an unset point, read as 0,0, still
 * differs from a stored 0,0.
 */
#include "StartPoint.h"

#include <optional>

namespace {

std::optional<QPoint>& startPoint() {
    static std::optional<QPoint> point;
    return point;
}

} // namespace

bool StartPointSet() {
    return startPoint().has_value();
}

QPoint StartPoint() {
    return startPoint().value_or(QPoint());
}

void SetStartPoint(QPoint point) {
    startPoint() = point;
}

void ClearStartPoint() {
    startPoint().reset();
}
