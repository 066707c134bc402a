// Matching the alignment's vertices with the drawing's survey points.
#include "Alignment.h"
#include "AlignmentSegments.h"

#include "BulgeArcs.h"
#include "PlaneDistances.h"
#include "SurveyPointLists.h"

#include <algorithm>

namespace sorvan::plugin {

namespace {

// Drops what an earlier matching left, so a vertex without a point now does not keep an old name
// or code. Position and bulge stay.
void clearFoundPoint(CAlignmentVertex& v) {
    v.pointName.clear();
    v.pointCode.clear();
    v.sectionNumber.clear();
    v.objectLabel.clear();
    v.objectFlag = 0;
    v.objectLevel = 0.0;
}

// Holds its values by copy, as insertions into the vertex list would invalidate references into
// it.
struct ArcSegment {
    Point2D start;
    Point2D end;
    double bulge;
};

} // namespace

// Points on arcs are inserted first, so that the new vertices also go through the snapping and the
// object search. `allMatched` ends as 1 only if each vertex found a point. An empty alignment
// leaves it 0.
void CAlignment::MatchSurveyPoints(int onlyWhenFlat, int objects, double objectDistance,
                                   SurveyPointLists& points) {
    allMatched = 0;
    firstUnmatched = {};
    if (onlyWhenFlat == 1 && !flat) {
        // A 3-D alignment keeps its own levels.
        allMatched = 1;
        return;
    }
    // The search box is cut from the extents, so they are brought up to date first.
    ComputeExtents();
    CollectPointsInBox(points, extentsMin.x, extentsMin.y, extentsMax.x, extentsMax.y, 1);

    if (flat && hasArcs) {
        // Survey points on curves become vertices; the arcs are taken as they
        // stand before the first insertion.
        std::vector<ArcSegment> arcs;
        for (int i = 0; i < segmentCount(); ++i) {
            const CAlignmentVertex& s = vertices[static_cast<std::size_t>(i)];
            const CAlignmentVertex& e = vertices[static_cast<std::size_t>(segmentEnd(i))];
            if (IsArcBulge(s.bulge) &&
                Distance2DPoints(s.plan(), e.plan()) > kAlignmentShortestArcChord)
                arcs.push_back({s.plan(), e.plan(), s.bulge});
        }
        std::vector<Point2D> onArc;
        for (const ArcSegment& segment : arcs) {
            Arc arc;
            // An arc that cannot be built or has no points is skipped, which also keeps the
            // previous arc's list from being inserted again.
            if (!ArcFromBulge(segment.start, segment.end, segment.bulge, arc) ||
                !CollectPointsOnArc(points, arc, onArc))
                continue;
            for (const Point2D& p : onArc)
                InsertVertexAtPoint(p);
        }
    }

    if (!vertices.empty()) {
        allMatched = 1;
        for (CAlignmentVertex& v : vertices) {
            clearFoundPoint(v);
            if (SnapToNearestPoint(points, v.x, v.y, v.z, v.pointName, v.pointCode)) {
                // The minimum matters, since resizing to the limit would pad shorter names.
                v.pointName.resize(std::min(v.pointName.size(), CAlignmentVertex::maxPointName));
                v.pointCode.resize(std::min(v.pointCode.size(), CAlignmentVertex::maxPointCode));
            } else if (allMatched == 1) {
                // Reached only while no vertex has failed yet, so the point kept is the first
                // failure in list order.
                firstUnmatched = v.point();
                allMatched = 0;
            }
        }
    }

    // This search runs for matched and unmatched vertices alike and leaves `allMatched` as it is.
    if (objects == 1) {
        for (CAlignmentVertex& v : vertices) {
            FindNearestCodedPoint(points, v.x, v.y, objectDistance, v.objectFlag, v.objectLabel,
                                  v.objectLevel);
            if (v.objectLabel.size() > CAlignmentVertex::maxObjectLabel)
                v.objectLabel.resize(CAlignmentVertex::maxObjectLabel);
        }
    }
    points.box.clear();
}

} // namespace sorvan::plugin
