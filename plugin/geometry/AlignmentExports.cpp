// The alignment's vertices written as station rows of the exchange file, as
// offset and elevation pairs and as 26RO survey records.
#include "Alignment.h"
#include "AlignmentSegments.h"

#include "CodeFilter.h"
#include "ExportWriter.h"
#include "PlaneAngles.h"
#include "PlaneDistances.h"
#include "WideNumber.h"

namespace sorvan::plugin {

namespace {

// Pairs written on one line.
constexpr int kPairsPerLine = 3;

// Both profile writers go through this row, so they share one field order. `dnext` is the distance
// to the vertex of the next row, and the last row passes 0.
void writeProfileRow(ExportWriter& out, const CAlignmentVertex& v, double dnext) {
    out.WriteReal(v.z);
    out.WriteReal(dnext);
    out.WriteLine(v.pointName);
    out.WriteLine(v.pointCode);
    out.WriteLine(v.sectionNumber);
    out.WriteInt(v.objectFlag);
    out.WriteLine(v.objectLabel);
    out.WriteReal(v.objectLevel);
}

} // namespace

// Each segment gives the row of its start vertex, followed by one closing row with distance 0. A
// closed alignment repeats its first vertex there, an open one adds its last. With fewer than two
// vertices nothing is written.
void CAlignment::WriteProfileVertices(ExportWriter& out) const {
    const int n = VertexCount();
    if (n < 2)
        return;
    for (int i = 0; i < segmentCount(); ++i) {
        const CAlignmentVertex& v = vertices[static_cast<std::size_t>(i)];
        const CAlignmentVertex& next = vertices[static_cast<std::size_t>(segmentEnd(i))];
        // The chord is scaled before the arc length is taken from it. That equals scaling the arc
        // afterwards, since the bulge is a ratio and the length grows in step with the chord.
        const double chord = PlanDistance3D(v.point(), next.point()) * lengthScale;
        // An arc too short to measure is written with its chord, because ArcLengthFromChord would
        // give 0 for it.
        const bool arc = IsArcBulge(v.bulge) && chord > kAlignmentShortestArcChord;
        writeProfileRow(out, v, arc ? ArcLengthFromChord(chord, v.bulge) : chord);
    }
    writeProfileRow(out, closed ? vertices.front() : vertices.back(), 0.0);
}

// Distances are differences of the vertices' feet on the chord, so arcs are not followed and a
// vertex lying back against the chord gives a negative value. With scale 1 and vertices (0,0),
// (4,3), (10,0) the rows carry 4, 6 and 0. For a closed alignment ChordAngle is 0, so the feet
// fall along the x axis.
void CAlignment::WriteProfileVerticesAlongChord(ExportWriter& out) const {
    const int n = VertexCount();
    if (n < 2)
        return;
    const CAlignmentVertex& first = vertices.front();
    const double c = ChordAngle();
    for (int i = 0; i < n; ++i) {
        const CAlignmentVertex& v = vertices[static_cast<std::size_t>(i)];
        const double dnext = i + 1 < n
                                 ? abscissa(vertices[static_cast<std::size_t>(i + 1)], first, c) -
                                       abscissa(v, first, c)
                                 : 0.0;
        writeProfileRow(out, v, dnext);
    }
}

// The alignment itself is reversed, not a copy, so it stays so after the export and a second call
// with `reverse` 1 turns it back. Of 5 vertices, k = 1 becomes 3. With `indexFlag` other than 1, k
// keeps its number and stands for the vertex now at that place.
void CAlignment::reverseForWriting(int indexFlag, int& k, int reverse) {
    if (reverse != 1)
        return;
    Reverse();
    // k names the same vertex as before.
    if (indexFlag == 1 && k >= 0)
        k = VertexCount() - k - 1;
}

// The angle is not turned when the vertices are reversed, so the distances change sign. Vertices
// at 0, 4 and 10 along the angle give 4, 6, 0 as they stand and -6, -4, 0 reversed.
void CAlignment::WriteSectionVertices(ExportWriter& out, int indexFlag, int k, int reverse,
                                      double angle) {
    const int n = VertexCount();
    if (n < 2)
        return;
    reverseForWriting(indexFlag, k, reverse);
    const CAlignmentVertex& first = vertices.front();
    for (int i = 0; i < n; ++i) {
        const CAlignmentVertex& v = vertices[static_cast<std::size_t>(i)];
        const double dnext =
            i + 1 < n ? abscissa(vertices[static_cast<std::size_t>(i + 1)], first, angle) -
                            abscissa(v, first, angle)
                      : 0.0;
        out.WriteReal(v.z);
        out.WriteReal(dnext);
        out.WriteLine(v.pointName);
        out.WriteLine(v.pointCode);
        // An index outside the list is accepted here and simply marks no row.
        out.WriteInt(indexFlag == 1 && i == k ? 1 : 0);
    }
}

void CAlignment::WriteOffsetElevationPairs(ExportWriter& out, int indexFlag, int k, int reverse,
                                           double angle) {
    const int n = VertexCount();
    // The reference vertex must exist: nothing is written, nor reversed, else.
    if (n < 2 || k < 0 || k >= n)
        return;
    reverseForWriting(indexFlag, k, reverse);
    // The reference is taken after the reversal, which may have changed both k and the vertex at
    // that place.
    const CAlignmentVertex& reference = vertices[static_cast<std::size_t>(k)];
    for (int i = 0; i < n; ++i) {
        const CAlignmentVertex& v = vertices[static_cast<std::size_t>(i)];
        out.WritePair(abscissa(v, reference, angle), v.z);
        // Seven vertices give lines of 3, 3 and 1 pairs. With six, the last pair meets both
        // conditions but still ends its line only once.
        if ((i + 1) % kPairsPerLine == 0 || i == n - 1)
            out.WriteNewLine();
    }
}

// The centre vertex is written first, with offset 0 and a final 1. The others follow in list order
// with their signed offset from it and a final 0.
void CAlignment::Write26RORecords(ExportWriter& out, int indexFlag, int k, int reverse,
                                  double angle, double recordDistance,
                                  std::u16string_view centreFrom, std::u16string_view centreTo,
                                  std::u16string_view leftFrom, std::u16string_view leftTo,
                                  std::u16string_view rightFrom, std::u16string_view rightTo,
                                  int& pointCounter) {
    const int n = VertexCount();
    // The centre vertex must exist: nothing is written, reversed or numbered, else.
    if (n < 2 || k < 0 || k >= n)
        return;
    reverseForWriting(indexFlag, k, reverse);
    // A generated number is stored in the vertex, so a later export finds the name and takes no
    // new number. The counter moves only for unnamed vertices. As the centre comes first, a
    // counter at 100 gives an unnamed centre 100 and the next unnamed vertex 101.
    const auto name = [&pointCounter](CAlignmentVertex& v) -> const std::u16string& {
        if (v.pointName.empty()) {
            v.pointName = IntToWideString(pointCounter);
            // Wraps instead of overflowing.
            pointCounter = static_cast<int>(static_cast<unsigned>(pointCounter) + 1u);
        }
        return v.pointName;
    };
    CAlignmentVertex& centre = vertices[static_cast<std::size_t>(k)];
    out.Write26RO(name(centre), ReplaceCodeToken(centreFrom, centreTo, centre.pointCode), centre.x,
                  centre.y, centre.z, recordDistance, 0.0, 1);
    for (int i = 0; i < n; ++i) {
        if (i == k)
            continue;
        CAlignmentVertex& v = vertices[static_cast<std::size_t>(i)];
        const double offset = abscissa(v, centre, angle);
        // The side is chosen by place in the list relative to k, not by the sign of the offset.
        // Reversing the alignment therefore swaps the left and right codes when k follows its
        // vertex.
        const std::u16string code = i < k ? ReplaceCodeToken(leftFrom, leftTo, v.pointCode)
                                          : ReplaceCodeToken(rightFrom, rightTo, v.pointCode);
        out.Write26RO(name(v), code, v.x, v.y, v.z, recordDistance, offset, 0);
    }
}

} // namespace sorvan::plugin
