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
using BoxedFace = std::pair<PlanBox, std::int32_t>;

// The largest tolerance of cutting a face (a piece's end on the other half of
// a quadrilateral), and a share of the coordinates' size for the rounding of
// far-off survey coordinates.
constexpr double kBoxMargin = 1e-6;
constexpr double kRelativeMargin = 1e-12;

bool finitePlan(const Point3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

struct SurfaceFaceIndex::Tree {
    bgi::rtree<BoxedFace, bgi::rstar<16>> rtree;
};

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
    std::vector<BoxedFace> boxes;
    boxes.reserve(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const SurfaceFace& face = faces[i];
        const std::int32_t corners[4] = {face.a, face.b, face.c, face.d};
        double minX = points[static_cast<std::size_t>(face.a)].x;
        double minY = points[static_cast<std::size_t>(face.a)].y;
        double maxX = minX;
        double maxY = minY;
        bool finite = true;
        for (const std::int32_t corner : corners) {
            const Point3D& p = points[static_cast<std::size_t>(corner)];
            finite = finite && finitePlan(p);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        const auto index = static_cast<std::int32_t>(i);
        if (!finite) {
            unboxed_.push_back(index);
            continue;
        }
        const double size =
            std::max({std::fabs(minX), std::fabs(minY), std::fabs(maxX), std::fabs(maxY)});
        const double margin = kBoxMargin + kRelativeMargin * size;
        boxes.push_back(
            {PlanBox({minX - margin, minY - margin}, {maxX + margin, maxY + margin}), index});
    }
    // The range constructor packs the tree in one go.
    tree_->rtree = bgi::rtree<BoxedFace, bgi::rstar<16>>(boxes.begin(), boxes.end());
    faceCount_ = static_cast<std::int32_t>(faces.size());
}

void SurfaceFaceIndex::FacesNear(const Point3D& s, const Point3D& e,
                                 std::vector<std::int32_t>& faces) const {
    faces.clear();
    if (!finitePlan(s) || !finitePlan(e)) {
        faces.resize(static_cast<std::size_t>(faceCount_));
        std::iota(faces.begin(), faces.end(), 0);
        return;
    }
    const auto collect = boost::make_function_output_iterator(
        [&faces](const BoxedFace& boxed) { faces.push_back(boxed.second); });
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
