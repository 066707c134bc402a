/*
 * Computes the corner marks of a rectangle as four separate three-point paths, each running
 * clockwise through its corner when the leg is positive.
 */
#include "EntMakePoints.h"

std::array<TPoint2DArray, 4> CornerMarkPoints(double x, double y, double w, double h, double leg) {
    const double right = x + w;
    const double bottom = y - h;
    return {
        TPoint2DArray{{x, y - leg}, {x, y}, {x + leg, y}},
        TPoint2DArray{{right - leg, y}, {right, y}, {right, y - leg}},
        TPoint2DArray{{right, bottom + leg}, {right, bottom}, {right - leg, bottom}},
        TPoint2DArray{{x + leg, bottom}, {x, bottom}, {x, bottom + leg}},
    };
}
