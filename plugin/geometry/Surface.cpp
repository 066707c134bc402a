#include "Surface.h"

#include "PlaneDistances.h"
#include "SurfaceIndex.h"
#include "Triangles.h"

namespace sorvan::plugin {

namespace {

constexpr double kSameCorner = 1e-6;
constexpr double kSamePiece = 1e-8;
constexpr double kPieceOnPiece = 1e-6;
constexpr std::size_t kFetchAhead = 8;

// The piece of S-E over the triangle, clipped as the plain scan clips, the
// reference for the prepared segment; triangles away from the segment's line
// are passed over without clipping.
struct PlainClip {
    const Point3D& s;
    const Point3D& e;

    bool operator()(const Point3D& t0, const Point3D& t1, const Point3D& t2, Point3D& p,
                    Point3D& q) const {
        return !TriangleApartFromLine(t0, t1, t2, s, e) &&
               ClipSegmentToTriangle(t0, t1, t2, s, e, p, q);
    }
};

// The same through the segment prepared once for all its faces.
struct PreparedClip {
    const SegmentClipper& segment;

    bool operator()(const Point3D& t0, const Point3D& t1, const Point3D& t2, Point3D& p,
                    Point3D& q) const {
        return !segment.ApartFrom(t0, t1, t2) && segment.Clip(t0, t1, t2, p, q);
    }
};

} // namespace

CSurface::CSurface() : index_(std::make_unique<SurfaceFaceIndex>()) {
    cutLine.Reset();
}

CSurface::~CSurface() = default;

void CSurface::empty() {
    // Swapped with empty lists so that a large surface gives its memory back.
    std::vector<Point3D>().swap(points_);
    std::vector<SurfaceFace>().swap(faces_);
    cutter_.Release();
    cutLine.Reset();
    index_->Clear();
    indexStale_ = true;
}

void CSurface::Reset() {
    empty();
}

void CSurface::Clear() {
    empty();
}

void CSurface::AddPoint(double x, double y, double z) {
    points_.push_back({x, y, z});
}

bool CSurface::AddFace(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    const auto exists = [this](std::int32_t i) {
        return i >= 0 && static_cast<std::size_t>(i) < points_.size();
    };
    if (!exists(a) || !exists(b) || !exists(c) || !exists(d))
        return false;
    const auto at = [this](std::int32_t i) { return points_[static_cast<std::size_t>(i)]; };
    if (d == a || d == c || SamePoint3D(at(d), at(a), kSameCorner) ||
        SamePoint3D(at(d), at(c), kSameCorner))
        d = c;
    faces_.push_back({a, b, c, d});
    indexStale_ = true;
    return true;
}

void CSurface::PrepareSearch() {
    if (search_ == FaceSearch::Index && indexStale_) {
        index_->Build(points_, faces_);
        indexStale_ = false;
    }
}

void CSurface::CutSegment(const Point3D& s, const Point3D& e) {
    PrepareSearch();
    cutter_.CutSegment(s, e);
}

void SectionCutter::Release() {
    std::vector<SectionPiece>().swap(pieces_);
    pieceEnds_ = {};
    std::vector<std::pair<std::int32_t, std::int32_t>>().swap(meetings_);
}

void SectionCutter::CutSegment(const Point3D& s, const Point3D& e) {
    const std::vector<SurfaceFace>& faces = surface_->faces_;
    const std::vector<Point3D>& points = surface_->points_;
    if (surface_->search_ == FaceSearch::Scan) {
        const PlainClip clip{s, e};
        for (const SurfaceFace& face : faces)
            cutFace(face, clip);
        return;
    }
    surface_->index_->FacesNear(s, e, candidates_, nodeSearch_);
    const SegmentClipper segment(s, e);
    const PreparedClip clip{segment};
    // The faces of a large surface and their corners lie far apart in memory:
    // each face is fetched a few candidates ahead, its corners half as far.
    const auto face = [&](std::size_t k) -> const SurfaceFace& {
        return faces[static_cast<std::size_t>(candidates_[k])];
    };
    const std::size_t n = candidates_.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kFetchAhead < n)
            __builtin_prefetch(&face(k + kFetchAhead));
        if (k + kFetchAhead / 2 < n) {
            const SurfaceFace& next = face(k + kFetchAhead / 2);
            for (const std::int32_t corner : {next.a, next.b, next.c, next.d})
                __builtin_prefetch(&points[static_cast<std::size_t>(corner)]);
        }
        cutFace(face(k), clip);
    }
}

template <typename Clip> void SectionCutter::cutFace(const SurfaceFace& face, const Clip& clip) {
    const auto at = [this](std::int32_t i) -> const Point3D& {
        return surface_->points_[static_cast<std::size_t>(i)];
    };
    if (face.isTriangle()) {
        Point3D p;
        Point3D q;
        if (clip(at(face.a), at(face.b), at(face.c), p, q))
            addPiece(p, q);
        return;
    }
    Point3D p1;
    Point3D q1;
    Point3D p2;
    Point3D q2;
    const bool first = clip(at(face.a), at(face.b), at(face.d), p1, q1);
    const bool second = clip(at(face.b), at(face.c), at(face.d), p2, q2);
    if (first != second) {
        if (first)
            addPiece(p1, q1);
        else
            addPiece(p2, q2);
        return;
    }
    if (!first)
        return;
    // The two halves of one straight crossing become one piece.
    if (SamePoint3D(q1, p2, kSamePiece)) {
        if (PointNearSegment3D(q1, p1, q2, kPieceOnPiece)) {
            addPiece(p1, q2);
            return;
        }
    } else if (SamePoint3D(p1, q2, kSamePiece)) {
        if (PointNearSegment3D(p1, q1, p2, kPieceOnPiece)) {
            addPiece(q1, p2);
            return;
        }
    }
    addPiece(p1, q1);
    addPiece(p2, q2);
}

void SectionCutter::clearPieces() {
    pieces_.clear();
    pieceEnds_.clear();
    meetings_.clear();
}

void SectionCutter::addPiece(const Point3D& p, const Point3D& q) {
    // An equal piece has an end at P, its first or, reversed, its second. The
    // pieces with an end near P or Q are also those the new one may meet in
    // the clean-up: the search reaches farther than the ends' tolerance there.
    bool present = false;
    nearPieces_.clear();
    pieceEnds_.forNear(p.plan(), kSamePiece, [&](std::int32_t i) {
        const SectionPiece& piece = pieces_[static_cast<std::size_t>(i)];
        present = present || SameSegment3D(piece.first, piece.second, p, q, kSamePiece);
        nearPieces_.push_back(i);
    });
    if (present)
        return;
    pieceEnds_.forNear(q.plan(), kSamePiece, [this](std::int32_t i) { nearPieces_.push_back(i); });
    const auto added = static_cast<std::int32_t>(pieces_.size());
    for (const std::int32_t i : nearPieces_)
        meetings_.emplace_back(i, added);
    pieceEnds_.add(p.plan(), added);
    pieceEnds_.add(q.plan(), added);
    pieces_.push_back({p, q, 0});
}

} // namespace sorvan::plugin
