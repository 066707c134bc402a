// The clean-up and chaining of a section's pieces, every pair and every pass
// in order, as plainly as they are described: the reference for the
// surface's forms that look only at pieces that meet.
#pragma once

#include "PlaneDistances.h"
#include "Polyline3d.h"
#include "Surface.h"

#include <vector>

namespace sorvan::plugin {

// After chaining, the dropped flag of a piece covers both reasons for not using it again: removed
// by the clean-up, or already built into a chain.
struct ReferenceSection {
    std::vector<SectionPiece> pieces;
    std::vector<CPolyline3d> chains;
    SectionLocation location;
};

namespace reference {

// Flags pieces instead of erasing them, so their order and indices hold for the passes that
// follow.
inline void clean(std::vector<SectionPiece>& pieces) {
    const std::size_t n = pieces.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (SamePoint3D(pieces[i].first, pieces[i].second, 9.99e-8))
            pieces[i].dropped = 1;
    for (std::size_t a = 0; a + 1 < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            SectionPiece& k = pieces[a];
            SectionPiece& m = pieces[b];
            // Tested inside the inner loop because the comparison may drop either piece. Once the
            // outer one is gone its remaining pairs are skipped; a dropped inner one costs only
            // its own pair.
            if (k.dropped != 0)
                break;
            if (m.dropped != 0)
                continue;
            CompareSectionPieces(k, m);
        }
    }
}

// Changes the chain in place, so the caller has to start again from the empty one. The length is
// tested twice because removing duplicates can leave a single vertex.
inline void finish(CPolyline3d& chain, const CPolyline3d& cutLine, int locate,
                   ReferenceSection& out) {
    if (chain.vertices.size() < 2)
        return;
    chain.SetClosedIfEndsMeet();
    chain.RemoveDuplicateVertices(1e-6);
    if (chain.vertices.size() < 2)
        return;
    // A closed chain could begin anywhere; the cut line's first vertex settles it, so the cut line
    // must not be empty.
    if (chain.closed != 0) {
        const CPolyVertex3d& s = cutLine.vertices.front();
        chain.RotateToStartAt({s.x, s.y, s.z}, 0);
    }
    if (locate == 1) {
        // Each finished chain sets the index anew. A later chain without the point puts it back to
        // -1, while the point and distances keep what an earlier chain gave.
        out.location.index = chain.FindVertexPlan(out.location.point.plan());
        if (out.location.index >= 0) {
            const CPolyVertex3d& v = chain.vertices[static_cast<std::size_t>(out.location.index)];
            out.location.point = {v.x, v.y, v.z};
            out.location.toStart =
                Distance2D(v.x, v.y, chain.vertices.front().x, chain.vertices.front().y);
            out.location.toEnd =
                Distance2D(v.x, v.y, chain.vertices.back().x, chain.vertices.back().y);
        }
    }
    out.chains.push_back(chain);
}

} // namespace reference

// Cleans and chains the pieces as cut, for that cut line.
inline ReferenceSection ChainReference(std::vector<SectionPiece> pieces, const CPolyline3d& cutLine,
                                       int locate, SectionLocation location) {
    ReferenceSection out{std::move(pieces), {}, location};
    out.location.index = -1;
    reference::clean(out.pieces);
    CPolyline3d empty;
    empty.Reset();
    empty.CopyProperties(cutLine);
    empty.closed = 0;
    CPolyline3d chain = empty;
    // A piece refused early in a pass may fit once a later one has been added. With a chain ending
    // at B and the pieces C-D and B-C, the first pass takes B-C and the second C-D. A pass that
    // accepts nothing ends the chain. The loop ends only if an empty chain accepts some piece.
    for (;;) {
        bool accepted = false;
        bool refused = false;
        for (SectionPiece& piece : out.pieces) {
            if (piece.dropped != 0)
                continue;
            if (chain.AppendSegment(piece.first, piece.second, 1e-6) == 1) {
                piece.dropped = 1;
                accepted = true;
            } else {
                refused = true;
            }
        }
        if (!refused)
            break;
        if (!accepted) {
            reference::finish(chain, cutLine, locate, out);
            chain = empty;
        }
    }
    // The loop leaves once no piece is refused, with the last chain still open; without pieces
    // this chain is empty and is discarded.
    reference::finish(chain, cutLine, locate, out);
    return out;
}

} // namespace sorvan::plugin
