#include "SurfaceIndex.h"

#include "Surface.h"

#include <boost/sort/spreadsort/integer_sort.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace plugin {

namespace {

using PlanBox = SurfaceFaceIndex::PlanBox;

// The largest tolerance of cutting a face (a piece's end on the other half of
// a quadrilateral), and a share of the coordinates' size for the rounding of
// far-off survey coordinates.
constexpr double kBoxMargin = 1e-6;
constexpr double kRelativeMargin = 1e-12;

// Coordinates up to this size keep the box tests' products finite; faces and
// segments beyond it, or not numbers at all, skip the tree.
constexpr double kLargestBoxed = 1e100;

// Boxes per node; with face numbers below 2^31 the tree has at most nine
// levels, so a search holds at most this many boxes for each of them.
constexpr std::size_t kNodeSize = 16;
constexpr std::size_t kMostPending = 9 * kNodeSize;

// The Hilbert curve's cells per side.
constexpr int kCurveOrder = 16;
constexpr double kCurveLast = (1 << kCurveOrder) - 1;

bool boxable(const Point3D& p) {
    return std::fabs(p.x) <= kLargestBoxed && std::fabs(p.y) <= kLargestBoxed;
}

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
    box = {minX - margin, minY - margin, maxX + margin, maxY + margin};
    return true;
}

PlanBox unite(const PlanBox& a, const PlanBox& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

// The distance of the cell (x, y) along the Hilbert curve over the square of
// 2^kCurveOrder cells per side.
std::uint32_t hilbertDistance(std::uint32_t x, std::uint32_t y) {
    std::uint32_t d = 0;
    for (std::uint32_t s = 1U << (kCurveOrder - 1); s > 0; s >>= 1) {
        const std::uint32_t rx = (x & s) != 0 ? 1 : 0;
        const std::uint32_t ry = (y & s) != 0 ? 1 : 0;
        d += s * s * ((3 * rx) ^ ry);
        // Turns the quadrant so that the curve runs on through it.
        if (ry == 0) {
            if (rx == 1) {
                x = s - 1 - (x & (s - 1));
                y = s - 1 - (y & (s - 1));
            }
            std::swap(x, y);
        }
    }
    return d;
}

// A plan segment and the two corners of a box that lie farthest to the left
// and to the right of its line.
class SegmentProbe {
public:
    SegmentProbe(const Point3D& s, const Point3D& e)
        : sx_(s.x), sy_(s.y), dx_(e.x - s.x), dy_(e.y - s.y), minX_(std::min(s.x, e.x)),
          minY_(std::min(s.y, e.y)), maxX_(std::max(s.x, e.x)), maxY_(std::max(s.y, e.y)) {}

    // Whether the segment meets the box: their boxes overlap and the box has
    // corners on both sides of the segment's line, or on it (a segment of no
    // length lies on its line).
    bool meets(const PlanBox& b) const {
        if (b.maxX < minX_ || b.minX > maxX_ || b.maxY < minY_ || b.minY > maxY_)
            return false;
        // Twice the triangle S, E, corner: positive left of the line.
        const auto side = [this](double x, double y) { return dx_ * (y - sy_) - dy_ * (x - sx_); };
        const double left = side(dy_ > 0.0 ? b.minX : b.maxX, dx_ > 0.0 ? b.maxY : b.minY);
        const double right = side(dy_ > 0.0 ? b.maxX : b.minX, dx_ > 0.0 ? b.minY : b.maxY);
        return left >= 0.0 && right <= 0.0;
    }

private:
    double sx_;
    double sy_;
    double dx_;
    double dy_;
    double minX_;
    double minY_;
    double maxX_;
    double maxY_;
};

} // namespace

void SurfaceFaceIndex::Clear() {
    std::vector<PlanBox>().swap(boxes_);
    std::vector<std::size_t>().swap(levelEnds_);
    std::vector<std::int32_t>().swap(boxFaces_);
    std::vector<std::int32_t>().swap(unboxed_);
    faceCount_ = 0;
}

void SurfaceFaceIndex::Build(const std::vector<Point3D>& points,
                             const std::vector<SurfaceFace>& faces) {
    Clear();
    faceCount_ = static_cast<std::int32_t>(faces.size());
    std::vector<PlanBox> faceBoxes;
    faceBoxes.reserve(faces.size());
    std::vector<std::int32_t> boxed;
    boxed.reserve(faces.size());
    PlanBox centres{kLargestBoxed, kLargestBoxed, -kLargestBoxed, -kLargestBoxed};
    for (std::size_t i = 0; i < faces.size(); ++i) {
        PlanBox box;
        if (!faceBox(points, faces[i], box)) {
            unboxed_.push_back(static_cast<std::int32_t>(i));
            continue;
        }
        faceBoxes.push_back(box);
        boxed.push_back(static_cast<std::int32_t>(i));
        const double cx = box.minX / 2.0 + box.maxX / 2.0;
        const double cy = box.minY / 2.0 + box.maxY / 2.0;
        centres = unite(centres, {cx, cy, cx, cy});
    }
    const std::size_t n = faceBoxes.size();
    if (n == 0)
        return;

    // Each box's place on the curve in the high half of a key, its number in
    // the low half.
    const double width = centres.maxX - centres.minX;
    const double height = centres.maxY - centres.minY;
    const auto cell = [](double offset, double extent) {
        return static_cast<std::uint32_t>(extent > 0.0 ? kCurveLast * (offset / extent) : 0.0);
    };
    std::vector<std::uint64_t> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PlanBox& b = faceBoxes[i];
        const std::uint32_t x = cell(b.minX / 2.0 + b.maxX / 2.0 - centres.minX, width);
        const std::uint32_t y = cell(b.minY / 2.0 + b.maxY / 2.0 - centres.minY, height);
        keys[i] = static_cast<std::uint64_t>(hilbertDistance(x, y)) << 32 | i;
    }
    boost::sort::spreadsort::integer_sort(keys.begin(), keys.end());

    std::size_t total = n;
    for (std::size_t level = n; level > 1 || total == n;) {
        level = (level + kNodeSize - 1) / kNodeSize;
        total += level;
    }
    boxes_.reserve(total);
    boxFaces_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(keys[k] & 0xffffffffU);
        boxes_.push_back(faceBoxes[i]);
        boxFaces_[k] = boxed[i];
    }
    levelEnds_.push_back(n);
    // Levels of nodes up to a single root, at least one above the faces.
    for (std::size_t start = 0; levelEnds_.size() == 1 || boxes_.size() - start > 1;) {
        const std::size_t end = boxes_.size();
        for (std::size_t first = start; first < end; first += kNodeSize) {
            const std::size_t last = std::min(first + kNodeSize, end);
            PlanBox node = boxes_[first];
            for (std::size_t c = first + 1; c < last; ++c)
                node = unite(node, boxes_[c]);
            boxes_.push_back(node);
        }
        start = end;
        levelEnds_.push_back(boxes_.size());
    }
}

void SurfaceFaceIndex::FacesNear(const Point3D& s, const Point3D& e,
                                 std::vector<std::int32_t>& faces) const {
    faces.clear();
    if (!boxable(s) || !boxable(e)) {
        faces.resize(static_cast<std::size_t>(faceCount_));
        std::iota(faces.begin(), faces.end(), 0);
        return;
    }
    if (!boxes_.empty()) {
        const SegmentProbe probe(s, e);
        // Nodes whose box the segment meets, with their levels.
        std::array<std::pair<std::size_t, std::size_t>, kMostPending> pending;
        std::size_t count = 0;
        pending[count++] = {boxes_.size() - 1, levelEnds_.size() - 1};
        while (count > 0) {
            const auto [node, level] = pending[--count];
            const std::size_t below = level - 1;
            const std::size_t belowStart = below == 0 ? 0 : levelEnds_[below - 1];
            const std::size_t first = belowStart + (node - levelEnds_[level - 1]) * kNodeSize;
            const std::size_t last = std::min(first + kNodeSize, levelEnds_[below]);
            for (std::size_t c = first; c < last; ++c) {
                if (!probe.meets(boxes_[c]))
                    continue;
                if (below == 0)
                    faces.push_back(boxFaces_[c]);
                else
                    pending[count++] = {c, below};
            }
        }
    }
    faces.insert(faces.end(), unboxed_.begin(), unboxed_.end());
    std::sort(faces.begin(), faces.end());
}

} // namespace plugin
