/*
 * Cuts the surface along a cut line and joins the resulting pieces into section polylines. Compute
 * runs three steps that must keep their order: the line is cut segment by segment into `pieces_`,
 * redundant pieces are marked, and the live ones are chained end to end. All steps share the
 * `dropped` flag, which marks a piece as discarded during cleaning and as used up during chaining.
 * ComputeSection prepares the surface's search before cutting starts; MakeSection then draws the
 * chains and hands the location back to its caller.
 */
#include "Surface.h"

#include "ArcChords.h"
#include "EntityBuilder.h"
#include "PlaneDistances.h"
#include "Triangles.h"

#include <algorithm>
#include <cmath>

namespace sorvan::plugin {

namespace {

constexpr double kShortestArcChord = 1e-6;
constexpr double kDegeneratePiece = 9.99e-8;
// Ends are matched far more tightly here than in chaining: ends 1e-7 apart are different for the
// containment test but lie within the chain's join tolerance of 1e-6.
constexpr double kSharedEnd = 1e-9;
constexpr double kEndOnPiece = 1e-8;
constexpr double kChainJoin = 1e-6;

double length(const SectionPiece& piece) {
    return Distance3DPoints(piece.first, piece.second);
}

bool onPiece(const Point3D& p, const SectionPiece& piece) {
    return PointNearSegment3D(p, piece.first, piece.second, kEndOnPiece);
}

bool sameEnd(const Point3D& p, const Point3D& q) {
    return SamePoint3D(p, q, kSharedEnd);
}

// Of two pieces that share an end, the shorter goes when its other end lies
// on the longer (on equal lengths the earlier); `kOther` and `mOther` are the
// ends they do not share.
void dropContained(SectionPiece& k, SectionPiece& m, const Point3D& kOther, const Point3D& mOther) {
    // One test is enough, as the longer piece cannot fit inside the shorter. With K from 0 to 10
    // and M from 0 to 4 on one line, M's free end at 4 lies on K and M goes; if M leaves at an
    // angle, both stay.
    if (length(k) > length(m)) {
        if (onPiece(mOther, k))
            m.dropped = 1;
    } else if (onPiece(kOther, m)) {
        k.dropped = 1;
    }
}

} // namespace

// Tries the four ways in which two ends can coincide, so the direction of either piece does not
// matter. Equal pieces lose M, the later one. Pieces that overlap without sharing an end are both
// kept.
void CompareSectionPieces(SectionPiece& k, SectionPiece& m) {
    if (sameEnd(k.first, m.first)) {
        if (sameEnd(k.second, m.second))
            m.dropped = 1;
        else
            dropContained(k, m, k.second, m.second);
    } else if (sameEnd(k.second, m.second)) {
        dropContained(k, m, k.first, m.first);
    } else if (sameEnd(k.first, m.second)) {
        if (sameEnd(k.second, m.first))
            m.dropped = 1;
        else
            dropContained(k, m, k.second, m.first);
    } else if (sameEnd(k.second, m.first)) {
        dropContained(k, m, k.first, m.second);
    }
}

void SectionCutter::cutArcOrChord(const CPolyVertex3d& start, const CPolyVertex3d& end) {
    const Point3D s{start.x, start.y, start.z};
    const Point3D e{end.x, end.y, end.z};
    Arc arc;
    // The order of the tests matters: ArcFromBulge is reached only with a real bulge and a chord
    // long enough, and `arc` is read below only after it has succeeded.
    if (std::fabs(start.bulge) <= kStraightBulge || PlanDistance3D(s, e) <= kShortestArcChord ||
        !ArcFromBulge(s.plan(), e.plan(), start.bulge, arc)) {
        CutSegment(s, e);
        return;
    }
    // At least one chord, or a count of zero would leave this stretch of the line uncut.
    const int chords = std::max(1, ArcChordCount(arc));
    Point3D previous = s;
    for (int j = 1; j <= chords; ++j) {
        // Each angle is worked out from the arc's start, so rounding does not add up from chord to
        // chord. With four chords, j = 2 gives the start plus half the sweep.
        const Point2D on = ArcPointAt(arc, arc.start + j * arc.sweep / chords);
        const Point3D next{on.x, on.y, s.z};
        CutSegment(previous, next);
        previous = next;
    }
}

void SectionCutter::cutCutLine(const std::function<void()>& beforeSegment) {
    const std::vector<CPolyVertex3d>& vertices = cutLine_->vertices;
    const std::size_t n = vertices.size();
    if (n < 2)
        return;
    // A closed line has one more segment, from the last vertex back to the first: four vertices
    // give four segments closed and three open. The modulo below makes that wrap.
    const std::size_t segments = cutLine_->closed != 0 ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        // Called once for each segment of the cut line, not for each chord of an arc.
        if (beforeSegment)
            beforeSegment();
        cutArcOrChord(vertices[i], vertices[(i + 1) % n]);
    }
}

void SectionCutter::groupMeetings() {
    // Counted out by the earlier piece; each group keeps the order of cutting,
    // that is of its later pieces.
    laterStarts_.assign(pieces_.size() + 1, 0);
    // Counts go one place up so that the running sum turns them into group starts. For three
    // pieces and the meetings (0,1), (0,2), (1,2) the counts 0, 2, 1, 0 become 0, 2, 3, 3: piece 0
    // owns places 0 and 1, piece 1 owns place 2, piece 2 none.
    for (const auto& meeting : meetings_)
        ++laterStarts_[static_cast<std::size_t>(meeting.first) + 1];
    for (std::size_t k = 1; k < laterStarts_.size(); ++k)
        laterStarts_[k] += laterStarts_[k - 1];
    laterPieces_.resize(meetings_.size());
    // Each group's next free place.
    nearPieces_.assign(laterStarts_.begin(), laterStarts_.end() - 1);
    // The places advance in `nearPieces_`, borrowed as scratch, because `laterStarts_` must still
    // hold the group bounds for cleanPieces.
    for (const auto& [earlier, later] : meetings_)
        laterPieces_[static_cast<std::size_t>(nearPieces_[static_cast<std::size_t>(earlier)]++)] =
            later;
}

void SectionCutter::cleanPieces() {
    const std::size_t n = pieces_.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (SamePoint3D(pieces_[i].first, pieces_[i].second, kDegeneratePiece))
            pieces_[i].dropped = 1;
    // Every live K against every later live M in order; only pieces that share
    // an end can drop one another, so only those met while cutting are
    // compared. Once K is dropped the next K follows.
    groupMeetings();
    for (std::size_t k = 0; k + 1 < n; ++k) {
        SectionPiece& piece = pieces_[k];
        std::int32_t previous = -1;
        for (auto at = static_cast<std::size_t>(laterStarts_[k]);
             at < static_cast<std::size_t>(laterStarts_[k + 1]) && piece.dropped == 0; ++at) {
            const std::int32_t m = laterPieces_[at];
            SectionPiece& other = pieces_[static_cast<std::size_t>(m)];
            // A pair recorded twice in a row is compared once.
            if (m != previous && other.dropped == 0)
                CompareSectionPieces(piece, other);
            previous = m;
        }
    }
}

void SectionCutter::finishChain(CPolyline3d& chain, int locate, SectionLocation& location,
                                std::vector<CPolyline3d>& finished) const {
    if (chain.vertices.size() < 2)
        return;
    chain.SetClosedIfEndsMeet();
    chain.RemoveDuplicateVertices(kChainJoin);
    // Removing duplicates can shrink the chain, so its size is tested again before it counts as a
    // line.
    if (chain.vertices.size() < 2)
        return;
    if (chain.closed != 0 && !cutLine_->vertices.empty()) {
        const CPolyVertex3d& start = cutLine_->vertices.front();
        chain.RotateToStartAt({start.x, start.y, start.z}, 0);
    }
    if (locate == 1) {
        // The search comes after closing, duplicate removal and rotation, since these can shift
        // vertices; the index thus fits the chain as it is stored.
        location.index = chain.FindVertexPlan(location.point.plan());
        if (location.index >= 0) {
            const CPolyVertex3d& found = chain.vertices[static_cast<std::size_t>(location.index)];
            const CPolyVertex3d& first = chain.vertices.front();
            const CPolyVertex3d& last = chain.vertices.back();
            location.point = {found.x, found.y, found.z};
            // Both distances are straight lines in plan, not lengths along the chain.
            location.toStart = Distance2D(found.x, found.y, first.x, first.y);
            location.toEnd = Distance2D(found.x, found.y, last.x, last.y);
        }
    }
    finished.push_back(chain);
}

const std::vector<std::int32_t>& SectionCutter::piecesAt(ChainEndPieces& end,
                                                         const CPolyVertex3d& vertex) {
    // Exact comparison is intended: the list is reused only while this end of the chain has not
    // moved, which spares a search when the chain grows at its other end. The height is not
    // compared because the search is by plan position alone. The list may include dropped pieces,
    // which the caller filters out.
    if (!end.known || end.x != vertex.x || end.y != vertex.y) {
        end.pieces.clear();
        pieceEnds_.forNear({vertex.x, vertex.y}, kChainJoin,
                           [&end](std::int32_t i) { end.pieces.push_back(i); });
        end.x = vertex.x;
        end.y = vertex.y;
        end.known = true;
    }
    return end.pieces;
}

// Joins the first live piece after index `after` that the chain accepts, marks it as used and
// returns its index, or -1 when none fits. Passing the returned index back in continues the same
// pass.
std::int32_t SectionCutter::joinNextPiece(CPolyline3d& chain, std::int32_t after,
                                          const std::vector<std::int32_t>& shortPieces) {
    const auto live = [this](std::int32_t i) {
        return pieces_[static_cast<std::size_t>(i)].dropped == 0;
    };
    nearPieces_.clear();
    if (chain.vertices.empty()) {
        // An empty chain takes whatever piece comes.
        for (std::size_t i = static_cast<std::size_t>(after + 1); i < pieces_.size(); ++i) {
            if (live(static_cast<std::int32_t>(i))) {
                nearPieces_.push_back(static_cast<std::int32_t>(i));
                break;
            }
        }
    } else {
        // Else only a piece shorter than the join tolerance or one with an
        // end at either end of the chain can join.
        const auto later = [&](std::int32_t i) {
            if (i > after && live(i))
                nearPieces_.push_back(i);
        };
        for (const std::int32_t i : shortPieces)
            later(i);
        for (const std::int32_t i : piecesAt(frontPieces_, chain.vertices.front()))
            later(i);
        for (const std::int32_t i : piecesAt(backPieces_, chain.vertices.back()))
            later(i);
        // The three sources can name the same piece and come in no common order. Sorting restores
        // the order of the pieces, which decides what joins first.
        std::sort(nearPieces_.begin(), nearPieces_.end());
        nearPieces_.erase(std::unique(nearPieces_.begin(), nearPieces_.end()), nearPieces_.end());
    }
    for (const std::int32_t i : nearPieces_) {
        SectionPiece& piece = pieces_[static_cast<std::size_t>(i)];
        // Being a candidate only means lying near in plan; AppendSegment has the final say.
        if (chain.AppendSegment(piece.first, piece.second, kChainJoin) == 1) {
            piece.dropped = 1;
            return i;
        }
    }
    return -1;
}

std::vector<CPolyline3d> SectionCutter::chainPieces(int locate, SectionLocation& location) {
    CPolyline3d empty;
    empty.Reset();
    empty.CopyProperties(*cutLine_);
    empty.closed = 0;
    CPolyline3d chain = empty;
    std::vector<CPolyline3d> finished;
    std::vector<std::int32_t> shortPieces;
    // The remembered lists belong to an earlier set of pieces and would be wrong if a new chain
    // end had the same coordinates.
    frontPieces_.known = false;
    backPieces_.known = false;
    std::size_t live = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (pieces_[i].dropped != 0)
            continue;
        ++live;
        if (SamePoint3D(pieces_[i].first, pieces_[i].second, kChainJoin))
            shortPieces.push_back(static_cast<std::int32_t>(i));
    }
    // Passes over the pieces in order, each offering every live piece to the
    // chain; a pass that joins none starts a new chain. A pass is followed from
    // one joined piece to the next: the pieces between them are refused.
    for (;;) {
        bool joined = false;
        // A piece passed over now may fit in the next pass. For pieces 0-1, 2-3 and 1-2 in that
        // order, the first pass joins the first and third, and the second pass adds 2-3.
        for (std::int32_t at = joinNextPiece(chain, -1, shortPieces); at >= 0;
             at = joinNextPiece(chain, at, shortPieces)) {
            joined = true;
            --live;
        }
        // Tested before `joined`, so the last chain is finished once, after the loop.
        if (live == 0)
            break;
        if (!joined) {
            finishChain(chain, locate, location, finished);
            chain = empty;
        }
    }
    finishChain(chain, locate, location, finished);
    return finished;
}

std::vector<CPolyline3d> CSurface::ComputeSection(int locate, SectionLocation& location,
                                                  const std::function<void()>& beforeSegment) {
    PrepareSearch();
    return cutter_.Compute(cutLine, locate, location, beforeSegment);
}

std::vector<CPolyline3d> SectionCutter::Compute(const CPolyline3d& cutLine, int locate,
                                                SectionLocation& location,
                                                const std::function<void()>& beforeSegment) {
    // Only the address is kept, so the cut line must stay alive and unchanged until the chains are
    // built.
    cutLine_ = &cutLine;
    location.index = -1;
    clearPieces();
    cutCutLine(beforeSegment);
    cleanPieces();
    return chainPieces(locate, location);
}

// `point` is both the position to look for and, when `locate` is 1 and a vertex is found, that
// vertex. Otherwise `point` and both distances return as they came and `index` is -1. The result
// is 1 when at least one chain was made.
int CSurface::MakeSection(EntityBuilder& drawing, int progress, int locate, Point3D& point,
                          int& index, double& toStart, double& toEnd) {
    SectionLocation location{point, -1, toStart, toEnd};
    if (progress == 1)
        drawing.ProgressStart(u"", static_cast<int>(cutLine.vertices.size()), 1);
    const std::vector<CPolyline3d> chains =
        progress == 1 ? ComputeSection(locate, location, [&drawing] { drawing.ProgressStep(); })
                      : ComputeSection(locate, location);
    for (const CPolyline3d& chain : chains)
        chain.Draw(drawing);
    if (progress == 1)
        drawing.ProgressEnd();
    point = location.point;
    index = location.index;
    toStart = location.toStart;
    toEnd = location.toEnd;
    return chains.empty() ? 0 : 1;
}

} // namespace sorvan::plugin
