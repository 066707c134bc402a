#pragma once

#include "PlaneTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorvan::plugin {

struct SurfaceFace;

// A packed R-tree of the faces' plan boxes, each widened by the largest
// tolerance of cutting a face, so that a face that could give a piece of a
// segment is never missed. The faces are taken in the Z order of their boxes'
// centres and packed bottom-up into nodes of a fixed size; the tree is built
// once and not changed. Faces with a corner that is not a number or lies
// beyond 1e100 in plan have no box; they are handed out for every segment.
class SurfaceFaceIndex {
public:
    // Packs the tree over every face.
    void Build(const std::vector<Point3D>& points, const std::vector<SurfaceFace>& faces);
    void Clear();
    // A search's nodes met on one level and on the next, kept by the searcher
    // for their memory; searches with their own run at the same time.
    struct Search {
        std::vector<std::size_t> met;
        std::vector<std::size_t> below;
    };

    // The faces whose widened box meets the plan segment S-E, by increasing
    // index; every face for a segment with an end beyond the boxes' range.
    void FacesNear(const Point3D& s, const Point3D& e, std::vector<std::int32_t>& near,
                   Search& search) const;

    struct PlanBox {
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;
    };

private:
    // A face's box in steps of the grid of its lowest node's box, rounded
    // outwards.
    struct StepBox {
        std::uint16_t minX = 0;
        std::uint16_t minY = 0;
        std::uint16_t maxX = 0;
        std::uint16_t maxY = 0;
    };
    struct GridStep {
        double x = 0.0;
        double y = 0.0;
    };

    // The boxed faces in Z order, with their boxes.
    std::vector<std::int32_t> sortedFaces_;
    std::vector<StepBox> faceBoxes_;
    // The nodes' boxes level by level from the lowest, whose nodes hold the
    // faces, up to the root; the lowest nodes' grid steps.
    std::vector<PlanBox> nodes_;
    std::vector<GridStep> gridSteps_;
    // Where each level of nodes starts in `nodes_`, and its end last.
    std::vector<std::size_t> levelStarts_;
    std::vector<std::int32_t> unboxed_;
    std::int32_t faceCount_ = 0;
};

} // namespace sorvan::plugin
