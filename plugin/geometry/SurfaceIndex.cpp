#include "SurfaceIndex.h"

#include "Surface.h"

#include <boost/sort/spreadsort/integer_sort.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <utility>

namespace sorvan::plugin {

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

// Boxes per node.
constexpr std::size_t kNodeSize = 16;

// The last cell along each side of the square the faces are ordered over.
constexpr double kLastCell = 65535.0;

// The lowest nodes' grids: steps across their boxes, fewer than a face's step
// numbers reach, so that the last one lies beyond the box whatever the
// rounding. A face's box in steps is never smaller than its box by more than
// the rounding of one step, far below the margin.
constexpr double kGridSteps = 65000.0;
constexpr double kLastStep = 65535.0;

bool boxable(const Point3D& p) {
    return std::fabs(p.x) <= kLargestBoxed && std::fabs(p.y) <= kLargestBoxed;
}

bool faceBoxable(const std::vector<Point3D>& points, const SurfaceFace& face) {
    const auto at = [&points](std::int32_t i) { return points[static_cast<std::size_t>(i)]; };
    return boxable(at(face.a)) && boxable(at(face.b)) && boxable(at(face.c)) && boxable(at(face.d));
}

// The plan box of a face with its corners in the boxes' range, widened by the
// margin.
PlanBox faceBox(const std::vector<Point3D>& points, const SurfaceFace& face) {
    const auto at = [&points](std::int32_t i) -> const Point3D& {
        return points[static_cast<std::size_t>(i)];
    };
    const Point3D& a = at(face.a);
    const Point3D& b = at(face.b);
    const Point3D& c = at(face.c);
    const Point3D& d = at(face.d);
    const double minX = std::min({a.x, b.x, c.x, d.x});
    const double minY = std::min({a.y, b.y, c.y, d.y});
    const double maxX = std::max({a.x, b.x, c.x, d.x});
    const double maxY = std::max({a.y, b.y, c.y, d.y});
    const double size =
        std::max({std::fabs(minX), std::fabs(minY), std::fabs(maxX), std::fabs(maxY)});
    const double margin = kBoxMargin + kRelativeMargin * size;
    return {minX - margin, minY - margin, maxX + margin, maxY + margin};
}

PlanBox unite(const PlanBox& a, const PlanBox& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

// The step of the grid from `origin` that lies at or below V, and the one at or
// above it.
std::uint16_t stepBelow(double v, double origin, double step) {
    double q = std::clamp(std::floor((v - origin) / step), 0.0, kLastStep);
    while (q > 0.0 && origin + q * step > v)
        q -= 1.0;
    return static_cast<std::uint16_t>(q);
}

std::uint16_t stepAbove(double v, double origin, double step) {
    double q = std::clamp(std::ceil((v - origin) / step), 0.0, kLastStep);
    while (q < kLastStep && origin + q * step < v)
        q += 1.0;
    return static_cast<std::uint16_t>(q);
}

// The cell's place in Z order (Morton order): the bits of x and y
// interleaved, so that nearby cells mostly come close together.
std::uint32_t zOrder(std::uint32_t x, std::uint32_t y) {
    const auto spread = [](std::uint32_t v) {
        v = (v | v << 8) & 0x00ff00ffU;
        v = (v | v << 4) & 0x0f0f0f0fU;
        v = (v | v << 2) & 0x33333333U;
        return (v | v << 1) & 0x55555555U;
    };
    return spread(x) | spread(y) << 1;
}

// Asks for the cache lines of the items from `first` up to `last` ahead of
// their use.
template <typename T> void fetch(const T* first, const T* last) {
    constexpr std::ptrdiff_t kLine = 64;
    const auto* begin = reinterpret_cast<const char*>(first);
    const auto* end = reinterpret_cast<const char*>(last);
    for (const char* at = begin; at < end; at += kLine)
        __builtin_prefetch(at);
    if (end > begin)
        __builtin_prefetch(end - 1);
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
    // Every test is made, without branches: the boxes a search meets pass or
    // fail at random.
    bool meets(const PlanBox& b) const {
        const bool overlap =
            (b.maxX >= minX_) & (b.minX <= maxX_) & (b.maxY >= minY_) & (b.minY <= maxY_);
        // Twice the triangle S, E, corner: positive left of the line.
        const auto side = [this](double x, double y) { return dx_ * (y - sy_) - dy_ * (x - sx_); };
        const double left = side(dy_ > 0.0 ? b.minX : b.maxX, dx_ > 0.0 ? b.maxY : b.minY);
        const double right = side(dy_ > 0.0 ? b.maxX : b.minX, dx_ > 0.0 ? b.minY : b.maxY);
        return overlap & (left >= 0.0) & (right <= 0.0);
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
    std::vector<std::int32_t>().swap(sortedFaces_);
    std::vector<StepBox>().swap(faceBoxes_);
    std::vector<GridStep>().swap(gridSteps_);
    std::vector<PlanBox>().swap(nodes_);
    std::vector<std::size_t>().swap(levelStarts_);
    std::vector<std::int32_t>().swap(unboxed_);
    faceCount_ = 0;
}

void SurfaceFaceIndex::Build(const std::vector<Point3D>& points,
                             const std::vector<SurfaceFace>& faces) {
    Clear();
    faceCount_ = static_cast<std::int32_t>(faces.size());
    const auto centre = [](const PlanBox& b) {
        return Point2D{b.minX / 2.0 + b.maxX / 2.0, b.minY / 2.0 + b.maxY / 2.0};
    };
    PlanBox centres{kLargestBoxed, kLargestBoxed, -kLargestBoxed, -kLargestBoxed};
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (!faceBoxable(points, faces[i])) {
            unboxed_.push_back(static_cast<std::int32_t>(i));
            continue;
        }
        const Point2D c = centre(faceBox(points, faces[i]));
        centres = unite(centres, {c.x, c.y, c.x, c.y});
    }
    const std::size_t n = faces.size() - unboxed_.size();
    if (n == 0)
        return;

    // Each face's place in Z order in the high half of a key, its number in
    // the low half.
    const double width = centres.maxX - centres.minX;
    const double height = centres.maxY - centres.minY;
    const auto cell = [](double offset, double extent) {
        return static_cast<std::uint32_t>(extent > 0.0 ? kLastCell * (offset / extent) : 0.0);
    };
    std::vector<std::uint64_t> keys;
    keys.reserve(n);
    for (std::size_t i = 0, next = 0; i < faces.size(); ++i) {
        if (next < unboxed_.size() && unboxed_[next] == static_cast<std::int32_t>(i)) {
            ++next;
            continue;
        }
        const Point2D c = centre(faceBox(points, faces[i]));
        const std::uint32_t x = cell(c.x - centres.minX, width);
        const std::uint32_t y = cell(c.y - centres.minY, height);
        keys.push_back(static_cast<std::uint64_t>(zOrder(x, y)) << 32 | i);
    }
    boost::sort::spreadsort::integer_sort(keys.begin(), keys.end());
    sortedFaces_.reserve(n);
    for (const std::uint64_t key : keys)
        sortedFaces_.push_back(static_cast<std::int32_t>(key & 0xffffffffU));
    std::vector<std::uint64_t>().swap(keys);

    // The lowest nodes over the faces, then levels of nodes up to one root.
    levelStarts_.push_back(0);
    nodes_.reserve(n / (kNodeSize - 1) + kNodeSize);
    gridSteps_.reserve(n / kNodeSize + 1);
    faceBoxes_.reserve(n);
    std::array<PlanBox, kNodeSize> held;
    for (std::size_t first = 0; first < n; first += kNodeSize) {
        const std::size_t count = std::min(kNodeSize, n - first);
        for (std::size_t k = 0; k < count; ++k)
            held[k] = faceBox(points, faces[static_cast<std::size_t>(sortedFaces_[first + k])]);
        PlanBox node = held[0];
        for (std::size_t k = 1; k < count; ++k)
            node = unite(node, held[k]);
        const GridStep step{(node.maxX - node.minX) / kGridSteps,
                            (node.maxY - node.minY) / kGridSteps};
        for (std::size_t k = 0; k < count; ++k) {
            const PlanBox& b = held[k];
            faceBoxes_.push_back(
                {stepBelow(b.minX, node.minX, step.x), stepBelow(b.minY, node.minY, step.y),
                 stepAbove(b.maxX, node.minX, step.x), stepAbove(b.maxY, node.minY, step.y)});
        }
        nodes_.push_back(node);
        gridSteps_.push_back(step);
    }
    for (std::size_t start = 0; nodes_.size() - start > 1;) {
        const std::size_t end = nodes_.size();
        for (std::size_t first = start; first < end; first += kNodeSize) {
            const std::size_t last = std::min(first + kNodeSize, end);
            PlanBox node = nodes_[first];
            for (std::size_t c = first + 1; c < last; ++c)
                node = unite(node, nodes_[c]);
            nodes_.push_back(node);
        }
        start = end;
        levelStarts_.push_back(start);
    }
    levelStarts_.push_back(nodes_.size());
}

void SurfaceFaceIndex::FacesNear(const Point3D& s, const Point3D& e,
                                 std::vector<std::int32_t>& near, Search& search) const {
    std::vector<std::size_t>& met = search.met;
    std::vector<std::size_t>& below = search.below;
    near.clear();
    if (!boxable(s) || !boxable(e)) {
        near.resize(static_cast<std::size_t>(faceCount_));
        std::iota(near.begin(), near.end(), 0);
        return;
    }
    if (!nodes_.empty()) {
        const SegmentProbe probe(s, e);
        // Level by level from the root, the nodes whose box the segment meets:
        // the boxes under all of them are fetched before any is tested, so
        // that their reads from memory overlap.
        met.clear();
        if (probe.meets(nodes_.back()))
            met.push_back(nodes_.size() - 1);
        for (std::size_t level = levelStarts_.size() - 2; level > 0 && !met.empty(); --level) {
            const auto children = [&](std::size_t node) {
                const std::size_t first =
                    levelStarts_[level - 1] + (node - levelStarts_[level]) * kNodeSize;
                return std::pair{first, std::min(first + kNodeSize, levelStarts_[level])};
            };
            for (const std::size_t node : met) {
                const auto [first, last] = children(node);
                fetch(&nodes_[first], &nodes_[last]);
            }
            below.clear();
            for (const std::size_t node : met) {
                const auto [first, last] = children(node);
                for (std::size_t c = first; c < last; ++c)
                    if (probe.meets(nodes_[c]))
                        below.push_back(c);
            }
            met.swap(below);
        }
        const auto faces = [this](std::size_t node) {
            const std::size_t first = node * kNodeSize;
            return std::pair{first, std::min(first + kNodeSize, sortedFaces_.size())};
        };
        for (const std::size_t node : met) {
            const auto [first, last] = faces(node);
            fetch(&faceBoxes_[first], &faceBoxes_[last]);
            fetch(&sortedFaces_[first], &sortedFaces_[last]);
            __builtin_prefetch(&gridSteps_[node]);
        }
        for (const std::size_t node : met) {
            const PlanBox& box = nodes_[node];
            const GridStep& step = gridSteps_[node];
            const auto [first, last] = faces(node);
            for (std::size_t k = first; k < last; ++k) {
                const StepBox& q = faceBoxes_[k];
                if (probe.meets({box.minX + q.minX * step.x, box.minY + q.minY * step.y,
                                 box.minX + q.maxX * step.x, box.minY + q.maxY * step.y}))
                    near.push_back(sortedFaces_[k]);
            }
        }
    }
    near.insert(near.end(), unboxed_.begin(), unboxed_.end());
    std::sort(near.begin(), near.end());
}

} // namespace sorvan::plugin
