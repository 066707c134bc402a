#pragma once

#include "PlaneTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plugin {

struct SurfaceFace;

// An R-tree of the faces' plan boxes, each widened by the largest tolerance
// of cutting a face, so that a face that could give a piece of a segment is
// never missed. Faces with a corner that is not a number or lies beyond 1e100
// in plan have no box; they are handed out for every segment.
class SurfaceFaceIndex {
public:
    SurfaceFaceIndex();
    ~SurfaceFaceIndex();

    // Bulk-loads the tree over every face.
    void Build(const std::vector<Point3D>& points, const std::vector<SurfaceFace>& faces);
    void Clear();
    // The faces whose widened box meets the plan segment S-E, by increasing
    // index; every face for a segment with an end beyond the boxes' range.
    void FacesNear(const Point3D& s, const Point3D& e, std::vector<std::int32_t>& faces) const;

private:
    struct Tree;
    std::unique_ptr<Tree> tree_;
    std::vector<std::int32_t> unboxed_;
    std::int32_t faceCount_ = 0;
};

} // namespace plugin
