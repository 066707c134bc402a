#pragma once

#include "PlaneTypes.h"
#include "Polyline3d.h"
#include "SurfaceIndex.h"
#include "SurfacePieceGrid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sorvan::plugin {

class CSurface;
class EntityBuilder;

// Four point indices; a face whose fourth index repeats its third is the
// triangle (a, b, c), any other the quadrilateral a, b, c, d, cut as the
// triangles (a, b, d) and (b, c, d).
struct SurfaceFace {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::int32_t d = 0;

    bool isTriangle() const { return d == c; }
};

// A straight piece of a section over one face, with the face's levels at its
// ends; dropped 1 once cleaned away or chained.
struct SectionPiece {
    Point3D first;
    Point3D second;
    std::int32_t dropped = 0;
};

// Compares a live piece K with a later live piece M of one section: M goes
// when it repeats K in either direction; of two pieces that share an end
// (within 1e-9) the shorter goes when its other end lies on the longer (on
// equal lengths K). Pieces that share no end are left alone.
void CompareSectionPieces(SectionPiece& k, SectionPiece& m);

// How CutSegment finds the faces a segment may cross: through the R-tree of
// the faces' plan boxes, or by testing every face (the reference the index is
// checked against).
enum class FaceSearch { Index, Scan };

// Where a section found the located point: its vertex index in the chain (-1
// when not found), and, when found, the chain's vertex with its ground level
// and the plan distances from it to the chain's first and last vertices.
struct SectionLocation {
    Point3D point;
    int index = -1;
    double toStart = 0.0;
    double toEnd = 0.0;
};

// The work of cutting sections of one surface: the pieces of the section
// being cut and the lists that find them again. The surface is only read, so
// threads cut sections of one surface at the same time, each with a cutter of
// its own, once the surface's search is prepared (CSurface::PrepareSearch)
// and while the surface is not changed.
class SectionCutter {
public:
    explicit SectionCutter(const CSurface& surface) : surface_(&surface) {}
    SectionCutter(const SectionCutter&) = delete;
    SectionCutter& operator=(const SectionCutter&) = delete;

    // CSurface::ComputeSection along the cut line.
    std::vector<CPolyline3d> Compute(const CPolyline3d& cutLine, int locate,
                                     SectionLocation& location,
                                     const std::function<void()>& beforeSegment = {});
    // CSurface::CutSegment.
    void CutSegment(const Point3D& s, const Point3D& e);
    const std::vector<SectionPiece>& Pieces() const { return pieces_; }
    // Empties the pieces and frees their memory.
    void Release();

private:
    const CSurface* surface_;
    const CPolyline3d* cutLine_ = nullptr;
    SurfaceFaceIndex::Search nodeSearch_;
    std::vector<SectionPiece> pieces_;
    std::vector<std::int32_t> candidates_;
    // Both ends of every piece, for finding equal pieces and pieces that meet
    // while they are cut, and the pieces at a chain's ends.
    SurfacePieceGrid pieceEnds_;
    std::vector<std::int32_t> nearPieces_;
    // Pairs of pieces whose ends may meet, (earlier, later) in the order the
    // later ones were cut, and the same grouped by the earlier piece.
    std::vector<std::pair<std::int32_t, std::int32_t>> meetings_;
    std::vector<std::int32_t> laterStarts_;
    std::vector<std::int32_t> laterPieces_;
    // The pieces with an end near each end of the chain being built, found
    // again only when that end has moved.
    struct ChainEndPieces {
        double x = 0.0;
        double y = 0.0;
        bool known = false;
        std::vector<std::int32_t> pieces;
    };
    ChainEndPieces frontPieces_;
    ChainEndPieces backPieces_;

    void clearPieces();
    template <typename Clip> void cutFace(const SurfaceFace& face, const Clip& clip);
    void addPiece(const Point3D& p, const Point3D& q);
    void cutCutLine(const std::function<void()>& beforeSegment);
    void cutArcOrChord(const CPolyVertex3d& start, const CPolyVertex3d& end);
    void groupMeetings();
    void cleanPieces();
    std::vector<CPolyline3d> chainPieces(int locate, SectionLocation& location);
    const std::vector<std::int32_t>& piecesAt(ChainEndPieces& end, const CPolyVertex3d& vertex);
    std::int32_t joinNextPiece(CPolyline3d& chain, std::int32_t after,
                               const std::vector<std::int32_t>& shortPieces);
    void finishChain(CPolyline3d& chain, int locate, SectionLocation& location,
                     std::vector<CPolyline3d>& finished) const;
};

// The terrain surface: 3-D points, faces over them, and the section of the
// ground along a cut line in plan. The cut line is filled by the caller before
// each section and left unchanged by it.
class CSurface {
public:
    CPolyline3d cutLine;

    CSurface();
    ~CSurface();
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    // Both empty points, faces, pieces and the cut line and free their memory.
    void Reset();
    void Clear();
    void AddPoint(double x, double y, double z);
    // Appends the face, as a triangle when its fourth corner repeats the first
    // or the third (by index or within 1e-6 in space); false, and nothing
    // added, when an index names no point.
    bool AddFace(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
    int PointCount() const { return static_cast<int>(points_.size()); }
    int FaceCount() const { return static_cast<int>(faces_.size()); }
    const std::vector<Point3D>& Points() const { return points_; }
    const std::vector<SurfaceFace>& Faces() const { return faces_; }
    // The pieces of the last section (or of the cuts since it).
    const std::vector<SectionPiece>& Pieces() const { return cutter_.Pieces(); }

    void SetFaceSearch(FaceSearch search) { search_ = search; }
    // Builds the faces' R-tree when the search uses it and the faces changed
    // since; cutters of other threads need it built before they start.
    void PrepareSearch();
    // Adds the part of the segment S-E over each face, with the face's levels,
    // unless an equal piece is there already.
    void CutSegment(const Point3D& s, const Point3D& e);

    // The section without drawing: cuts along the cut line, cleans and chains
    // the pieces and returns the finished chains in order. With `locate` 1 the
    // located point is searched in each chain as MakeSection describes.
    // `beforeSegment`, when set, runs before each cut-line segment.
    std::vector<CPolyline3d> ComputeSection(int locate, SectionLocation& location,
                                            const std::function<void()>& beforeSegment = {});
    // Cuts and draws the section as 3D polylines; 1 when a polyline was drawn.
    // With `progress` 1 the progress meter counts the cut line's segments.
    // `index` is -1 unless the located point was found; the point and the two
    // distances are written only when it was.
    int MakeSection(EntityBuilder& drawing, int progress, int locate, Point3D& point, int& index,
                    double& toStart, double& toEnd);

private:
    friend class SectionCutter;

    std::vector<Point3D> points_;
    std::vector<SurfaceFace> faces_;
    FaceSearch search_ = FaceSearch::Index;
    std::unique_ptr<SurfaceFaceIndex> index_;
    bool indexStale_ = true;
    SectionCutter cutter_{*this};

    void empty();
};

} // namespace sorvan::plugin
