#include "SurfaceIndex.h"

#include "Surface.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace plugin {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using PlanPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using PlanBox = bg::model::box<PlanPoint>;
using PlanSegment = bg::model::segment<PlanPoint>;

// The largest tolerance of cutting a face (a piece's end on the other half of
// a quadrilateral), and a share of the coordinates' size for the rounding of
// far-off survey coordinates.
constexpr double kBoxMargin = 1e-6;
constexpr double kRelativeMargin = 1e-12;

// Coordinates up to this size keep the box tests' products finite; faces and
// segments beyond it, or not numbers at all, skip the tree.
constexpr double kLargestBoxed = 1e100;

bool boxable(const Point3D& p) {
    return std::fabs(p.x) <= kLargestBoxed && std::fabs(p.y) <= kLargestBoxed;
}

// The tree keeps face indices; their boxes lie beside it, one per face.
struct FaceBoxOf {
    using result_type = const PlanBox&;
    const std::vector<PlanBox>* boxes = nullptr;

    result_type operator()(std::int32_t face) const {
        return (*boxes)[static_cast<std::size_t>(face)];
    }
};

// Nodes sized to what they hold: a tree of millions of faces fills less memory.
using FaceTree = bgi::rtree<std::int32_t, bgi::dynamic_linear, FaceBoxOf>;
const bgi::dynamic_linear kNodeSize(32);

} // namespace

struct SurfaceFaceIndex::Tree {
    std::vector<PlanBox> boxes;
    FaceTree rtree{kNodeSize, FaceBoxOf{&boxes}};
};

namespace {

// The plan box of the face widened by the margin; false when a corner lies
// beyond the boxes' range.
bool faceBox(const std::vector<Point3D>& points, const SurfaceFace& face, PlanBox& box) {
    const std::int32_t corners[4] = {face.a, face.b, face.c, face.d};
    const Point3D& start = points[static_cast<std::size_t>(face.a)];
    double minX = start.x;
    double minY = start.y;
    double maxX = minX;
    double maxY = minY;
    for (const std::int32_t corner : corners) {
        const Point3D& p = points[static_cast<std::size_t>(corner)];
        if (!boxable(p))
            return false;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const double size =
        std::max({std::fabs(minX), std::fabs(minY), std::fabs(maxX), std::fabs(maxY)});
    const double margin = kBoxMargin + kRelativeMargin * size;
    box = PlanBox({minX - margin, minY - margin}, {maxX + margin, maxY + margin});
    return true;
}

} // namespace

SurfaceFaceIndex::SurfaceFaceIndex() : tree_(std::make_unique<Tree>()) {}

SurfaceFaceIndex::~SurfaceFaceIndex() = default;

void SurfaceFaceIndex::Clear() {
    tree_ = std::make_unique<Tree>();
    std::vector<std::int32_t>().swap(unboxed_);
    faceCount_ = 0;
}

void SurfaceFaceIndex::Build(const std::vector<Point3D>& points,
                             const std::vector<SurfaceFace>& faces) {
    Clear();
    std::vector<PlanBox>& boxes = tree_->boxes;
    boxes.resize(faces.size());
    std::vector<std::int32_t> boxed;
    boxed.reserve(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (faceBox(points, faces[i], boxes[i]))
            boxed.push_back(index);
        else
            unboxed_.push_back(index);
    }
    // The range constructor packs the tree in one go.
    tree_->rtree = FaceTree(boxed.begin(), boxed.end(), kNodeSize, FaceBoxOf{&boxes});
    faceCount_ = static_cast<std::int32_t>(faces.size());
}

void SurfaceFaceIndex::FacesNear(const Point3D& s, const Point3D& e,
                                 std::vector<std::int32_t>& faces) const {
    faces.clear();
    if (!boxable(s) || !boxable(e)) {
        faces.resize(static_cast<std::size_t>(faceCount_));
        std::iota(faces.begin(), faces.end(), 0);
        return;
    }
    const auto collect = boost::make_function_output_iterator(
        [&faces](std::int32_t face) { faces.push_back(face); });
    const PlanPoint from(s.x, s.y);
    const PlanPoint to(e.x, e.y);
    // A segment of no length meets what its point meets.
    if (s.x == e.x && s.y == e.y)
        tree_->rtree.query(bgi::intersects(PlanBox(from, to)), collect);
    else
        tree_->rtree.query(bgi::intersects(PlanSegment(from, to)), collect);
    faces.insert(faces.end(), unboxed_.begin(), unboxed_.end());
    std::sort(faces.begin(), faces.end());
}

} // namespace plugin
