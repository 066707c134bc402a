// Cutting 2-D polylines against each other and against construction lines.
// Every vertex inserted at an intersection carries tag 1.
#pragma once

#include "Polyline2d.h"

#include <cstdint>
#include <vector>

namespace sorvan::plugin {

// A point where a segment is cut, with its distance along the segment from
// the segment's start vertex; both indices are that vertex's when the point
// lies on it.
struct CCutPoint {
    double x = 0.0;
    double y = 0.0;
    double distance = 0.0;
    std::int32_t segmentStart = 0;
    std::int32_t segmentEnd = 0;
};

// -1, 0 or 1 ordering by segment start index, then distance.
int CompareCuts(const CCutPoint& a, const CCutPoint& b);

// A working copy of a polyline that collects the points where it is cut.
class CCutPolyline2d : public CPolyline2d {
public:
    std::int32_t cutCount = 0;
    std::vector<CCutPoint> cuts;

    void ClearAll();
    // Records P on the segment from vertex i to vertex j unless it repeats a
    // cut already recorded on that segment.
    void RegisterCut(const Point2D& p, int i, int j);
    void RegisterCutPair(const Point2D& p1, const Point2D& p2, int i, int j);
    void AddCutRecord(const CCutPoint& cut);
    // The index of a recorded cut of the same start index, another end index
    // and within t of the cut's point, the last recorded first; -1 for none.
    int FindCut(const CCutPoint& cut, double t) const;
    void SwapCuts(int a, int b);
    // Stable: cuts of equal keys keep the order they were recorded in.
    void SortCuts();
    void InsertCutsAsVertices();
};

// Inserts the mutual intersections of A and B as tag-1 vertices of both;
// returns the number of cut points found on A.
int IntersectPolylines(CPolyline2d& a, CPolyline2d& b);

// 1 and the part of the closed polyline A cut along B, starting in `state`
// (1 keeps vertex 0's side); 0 when the cuts do not pair up.
int ClipByPolyline(const CPolyline2d& a, CPolyline2d b, int state, std::int16_t& cuts,
                   CPolyline2d& result);

} // namespace sorvan::plugin
