#include "Surface.h"

#include "PlaneDistances.h"
#include "SurfaceIndex.h"
#include "Triangles.h"

namespace plugin {

namespace {

constexpr double kSameCorner = 1e-6;
constexpr double kSamePiece = 1e-8;
constexpr double kPieceOnPiece = 1e-6;
constexpr std::size_t kFetchAhead = 8;

// The piece of S-E over the triangle; triangles away from the segment's line
// are passed over without clipping.
bool clipToTriangle(const Point3D& t0, const Point3D& t1, const Point3D& t2, const Point3D& s,
                    const Point3D& e, Point3D& p, Point3D& q) {
    return !TriangleApartFromLine(t0, t1, t2, s, e) &&
           ClipSegmentToTriangle(t0, t1, t2, s, e, p, q);
}

} // namespace

CSurface::CSurface() : index_(std::make_unique<SurfaceFaceIndex>()) {
    cutLine.Reset();
}

CSurface::~CSurface() = default;

void CSurface::empty() {
    // Swapped with empty lists so that a large surface gives its memory back.
    std::vector<Point3D>().swap(points_);
    std::vector<SurfaceFace>().swap(faces_);
    std::vector<SectionPiece>().swap(pieces_);
    firstEnds_ = {};
    pieceEnds_ = {};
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

void CSurface::CutSegment(const Point3D& s, const Point3D& e) {
    if (search_ == FaceSearch::Scan) {
        for (const SurfaceFace& face : faces_)
            cutFace(face, s, e);
        return;
    }
    if (indexStale_) {
        index_->Build(points_, faces_);
        indexStale_ = false;
    }
    index_->FacesNear(s, e, candidates_);
    // The faces of a large surface and their corners lie far apart in memory:
    // each face is fetched a few candidates ahead, its corners half as far.
    const auto face = [this](std::size_t k) -> const SurfaceFace& {
        return faces_[static_cast<std::size_t>(candidates_[k])];
    };
    const std::size_t n = candidates_.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kFetchAhead < n)
            __builtin_prefetch(&face(k + kFetchAhead));
        if (k + kFetchAhead / 2 < n) {
            const SurfaceFace& next = face(k + kFetchAhead / 2);
            for (const std::int32_t corner : {next.a, next.b, next.c, next.d})
                __builtin_prefetch(&points_[static_cast<std::size_t>(corner)]);
        }
        cutFace(face(k), s, e);
    }
}

void CSurface::cutFace(const SurfaceFace& face, const Point3D& s, const Point3D& e) {
    const auto at = [this](std::int32_t i) -> const Point3D& {
        return points_[static_cast<std::size_t>(i)];
    };
    if (face.isTriangle()) {
        Point3D p;
        Point3D q;
        if (clipToTriangle(at(face.a), at(face.b), at(face.c), s, e, p, q))
            addPiece(p, q);
        return;
    }
    Point3D p1;
    Point3D q1;
    Point3D p2;
    Point3D q2;
    const bool first = clipToTriangle(at(face.a), at(face.b), at(face.d), s, e, p1, q1);
    const bool second = clipToTriangle(at(face.b), at(face.c), at(face.d), s, e, p2, q2);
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

void CSurface::clearPieces() {
    pieces_.clear();
    firstEnds_.clear();
}

void CSurface::addPiece(const Point3D& p, const Point3D& q) {
    // An equal piece has its first end at P or, reversed, at Q.
    bool present = false;
    const auto compare = [&](std::int32_t i) {
        const SectionPiece& piece = pieces_[static_cast<std::size_t>(i)];
        present = present || SameSegment3D(piece.first, piece.second, p, q, kSamePiece);
    };
    firstEnds_.forNear(p.plan(), kSamePiece, compare);
    if (!present)
        firstEnds_.forNear(q.plan(), kSamePiece, compare);
    if (present)
        return;
    firstEnds_.add(p.plan(), static_cast<std::int32_t>(pieces_.size()));
    pieces_.push_back({p, q, 0});
}

} // namespace plugin
