#pragma once

#include <QPolygonF>
#include <QRectF>

// The part of the polygon inside the rectangle (Sutherland and Hodgman).
QPolygonF ClipPolygonToRect(const QPolygonF& polygon, const QRectF& rect);
