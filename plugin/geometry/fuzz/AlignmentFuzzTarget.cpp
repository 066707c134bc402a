// Alignments from arbitrary vertices, under libFuzzer: every measuring,
// editing, station and writing operation runs on them. The input is a byte of
// switches (bit 0 closed, bit 1 flat, bit 2 raw reals, bits 3-7 a count n),
// then vertices of four values each (x, y, z, bulge): raw doubles with bit 2,
// else 16-bit integers in 256ths. Aborts when, on finite vertices, a
// station does not land at its index.
#include "Alignment.h"
#include "NullOutputs.h"
#include "SurveyPointLists.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace sorvan::plugin;

constexpr std::size_t kMostVertices = 64;

void check(bool holds) {
    if (!holds)
        std::abort();
}

bool finite(const CAlignment& a) {
    for (const CAlignmentVertex& v : a.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) ||
            !std::isfinite(v.bulge) || std::fabs(v.x) > 1e6 || std::fabs(v.y) > 1e6)
            return false;
    return true;
}

// Every station stands at its index once the flagged ones are inserted.
void checkStations(CAlignment a) {
    if (!finite(a) || a.VertexCount() < 2)
        return;
    a.InsertFlaggedStations();
    for (const CStationPoint& s : a.stations) {
        check(s.vertexIndex >= 0 && s.vertexIndex < a.VertexCount());
        const CAlignmentVertex& v = a.vertices[static_cast<std::size_t>(s.vertexIndex)];
        check(std::fabs(v.x - s.x) < 1e-6 && std::fabs(v.y - s.y) < 1e-6);
    }
}

} // namespace

int FuzzAlignment(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::uint8_t switches = data[0];
    const bool raw = (switches & 4) != 0;
    const int n = switches >> 3;
    const std::size_t valueSize = raw ? 8 : 2;
    std::vector<double> values;
    for (std::size_t at = 1; at + valueSize <= size; at += valueSize) {
        if (raw) {
            double v;
            std::memcpy(&v, data + at, sizeof v);
            values.push_back(v);
        } else {
            values.push_back(static_cast<std::int16_t>(data[at] | (data[at + 1] << 8)) / 256.0);
        }
    }

    CAlignment a;
    a.Reset(0.95);
    a.closed = switches & 1;
    a.flat = (switches >> 1) & 1;
    for (std::size_t i = 0; i + 4 <= values.size() && a.VertexCount() < int(kMostVertices); i += 4)
        a.AddVertex(values[i], values[i + 1], values[i + 2], values[i + 3] / 8.0);

    for (int i = -1; i <= a.VertexCount(); ++i) {
        a.SectionAngleAt(i);
        a.LengthToVertex(i, i & 1);
        a.SlopeLengthToVertex(i, i & 1);
    }
    a.Length2D();
    a.Length3D();
    Point2D from;
    Point2D to;
    a.CheckMonotonic({0, 0}, n / 4.0, from, to);

    a.MeasureAtInterval(n + 0.5);
    checkStations(a);
    a.DivideByCount(n);
    checkStations(a);
    a.DivideSegments(n);
    checkStations(a);

    NullExportWriter out;
    int counter = 1;
    a.WriteProfileVertices(out);
    a.WriteProfileVerticesAlongChord(out);
    a.WriteSectionVertices(out, 1, n % 8, n & 1, n);
    a.WriteOffsetElevationPairs(out, 1, n % 8, n & 2, n);
    a.Write26RORecords(out, 1, n % 8, n & 4, n, 1.0, u"A", u"B", u"L", u"M", u"R", u"S", counter);

    // Survey points at every other vertex, moved a little.
    std::vector<CPointRecord> points;
    for (std::size_t i = 0; i < a.vertices.size(); i += 2) {
        CPointRecord p;
        p.X = a.vertices[i].x + 0.0005;
        p.Y = a.vertices[i].y;
        p.Z = 7;
        points.push_back(p);
    }
    std::vector<CPointRecord> box;
    CCodeFilter filter;
    double tolerance = 0.001;
    SurveyPointLists lists{points, box, points, filter, 0, tolerance};
    CAlignment matched = a;
    matched.MatchSurveyPoints(0, 1, 1.0, lists);

    CAlignment second;
    if (a.VertexCount() > 2) {
        CAlignment split = a;
        split.SplitAt(a.vertices[static_cast<std::size_t>(n) % a.vertices.size()].point(), second);
        double d1 = 0;
        double d2 = 0;
        split.Join(second, n & 1, d1, d2);
    }
    CAlignment edited = a;
    for (std::size_t i = 0; i + 1 < values.size() && i < 16; i += 2)
        edited.InsertVertexAtPoint({values[i], values[i + 1]});
    edited.Reverse();
    edited.RemoveDuplicateVertices();
    edited.ComputeExtents();
    NullEntityBuilder builder;
    CAlignment drawn = edited;
    drawn.Draw(builder);
    drawn.flat = 0;
    drawn.Draw(builder);
    edited.FlattenArcs();
    return 0;
}
