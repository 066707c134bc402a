#include "CanvasPolygonClip.h"

QPolygonF ClipPolygonToRect(const QPolygonF& polygon, const QRectF& rect) {
    // One pass per edge: keeps the points on the inner side of it and adds
    // the crossings of the edges that pass it.
    struct Edge {
        bool vertical; // a boundary x = value, else y = value
        double value;
        bool keepAbove; // inside when the coordinate ≥ value
    };
    const Edge edges[] = {{true, rect.left(), true},
                          {true, rect.right(), false},
                          {false, rect.top(), true},
                          {false, rect.bottom(), false}};
    QPolygonF points = polygon;
    for (const Edge& edge : edges) {
        if (points.isEmpty())
            break;
        const auto inside = [&edge](const QPointF& p) {
            const double c = edge.vertical ? p.x() : p.y();
            return edge.keepAbove ? c >= edge.value : c <= edge.value;
        };
        const auto crossing = [&edge](const QPointF& a, const QPointF& b) {
            if (edge.vertical) {
                const double t = (edge.value - a.x()) / (b.x() - a.x());
                return QPointF(edge.value, a.y() + t * (b.y() - a.y()));
            }
            const double t = (edge.value - a.y()) / (b.y() - a.y());
            return QPointF(a.x() + t * (b.x() - a.x()), edge.value);
        };
        QPolygonF kept;
        QPointF previous = points.last();
        bool previousInside = inside(previous);
        for (const QPointF& current : points) {
            const bool currentInside = inside(current);
            if (currentInside != previousInside)
                kept << crossing(previous, current);
            if (currentInside)
                kept << current;
            previous = current;
            previousInside = currentInside;
        }
        points = kept;
    }
    return points;
}
