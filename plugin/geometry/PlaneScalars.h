#pragma once

#include "PlaneTypes.h"

#include <utility>

namespace sorvan::plugin {

// t >= |a - b|.
bool RealEqual(double a, double b, double t);
inline double LargerOf(double a, double b) {
    return a > b ? a : b;
}
inline double SmallerOf(double a, double b) {
    return a < b ? a : b;
}
inline double MeanOf(double a, double b) {
    return (a + b) / 2.0;
}
inline double Square(double x) {
    return x * x;
}
inline int BitAnd(int a, int b) {
    return a & b;
}
inline bool IsOdd(int v) {
    return (v & 1) != 0;
}
inline bool IsEven(int v) {
    return (v & 1) == 0;
}
// A 16-bit value read as signed, made unsigned.
inline int WordToUnsigned(int v) {
    return v < 0 ? v + 65536 : v;
}
// The 0-based index of vertex (row m, column n), both counted from 1, of a mesh
// stored row by row with `columns` columns.
inline int MeshVertexIndex(int m, int n, int columns) {
    return n + columns * (m - 1) - 1;
}

// Rounds up only when the fractional part is above one half: 2.5 gives 2 and
// negative values are truncated towards zero. RoundToInt saturates at the int
// range and gives 0 for NaN.
int RoundToInt(double x);
double RoundToWhole(double x);
double RoundToDecimals(double x, int decimals);

inline void SwapReals(double& a, double& b) {
    std::swap(a, b);
}
inline void SwapInts(int& a, int& b) {
    std::swap(a, b);
}
inline void SwapPoints(Point2D& a, Point2D& b) {
    std::swap(a, b);
}
inline void SwapPoints(Point3D& a, Point3D& b) {
    std::swap(a, b);
}

} // namespace sorvan::plugin
