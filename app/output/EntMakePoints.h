#pragma once

#include <QList>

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
