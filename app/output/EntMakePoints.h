#pragma once

#include <QList>

#include <array>

// The points with which polylines are requested.

struct Point2DRec {
    double X = 0;
    double Y = 0;
};

struct Point3DRec {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// 0-based arrays of points.
using TPoint2DArray = QList<Point2DRec>;
using TPoint3DArray = QList<Point3DRec>;

// The corner marks of a rectangle with top-left corner (x, y), w wide and h
// high, y pointing up: top left, top right, bottom right, bottom left, each
// three points (the end of one leg, the corner, the end of the other). The
// legs are `leg` long along the sides, inward; a negative leg points outward.
std::array<TPoint2DArray, 4> CornerMarkPoints(double x, double y, double w, double h, double leg);
