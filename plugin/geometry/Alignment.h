// An alignment: a polyline of the drawing taken in for measuring (an axis, a
// profile line or a cross-section line). It holds the vertices with the bulges
// of their arc segments and, per vertex, the survey point, section number and
// object found there; it measures, edits and draws itself, builds stations and
// writes the rows of the exchange file.
//
// Segments run from vertex i to vertex i + 1; a closed alignment adds the
// closing segment from the last vertex to vertex 0 with the last vertex's
// bulge. Every length it reports is multiplied by its length scale.
#pragma once

#include "PlaneTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace sorvan::plugin {

class EntityBuilder;
class ExportWriter;
struct SurveyPointLists;

struct CAlignmentVertex {
    // Longest texts a vertex keeps.
    static constexpr std::size_t maxPointName = 31;
    static constexpr std::size_t maxPointCode = 20;
    static constexpr std::size_t maxSectionNumber = 20;
    static constexpr std::size_t maxObjectLabel = 21;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // Of the segment from this vertex to the next.
    double bulge = 0.0;
    std::u16string pointName;
    std::u16string pointCode;
    // The cross section that crosses the alignment here.
    std::u16string sectionNumber;
    // The object point found near the vertex.
    std::u16string objectLabel;
    int objectFlag = 0;
    double objectLevel = 0.0;

    Point3D point() const { return {x, y, z}; }
    Point2D plan() const { return {x, y}; }
};

struct CStationPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // The position the point has, or will have once inserted, in the vertex list.
    int vertexIndex = 0;
    // 1 for a point that is not yet a vertex.
    int inserted = 0;
};

class CAlignment {
public:
    std::u16string layer;
    std::u16string linetype;
    double linetypeScale = 1.0;
    // Within 0.9 to 1.1.
    double lengthScale = 1.0;
    int colour = 256;
    int linetypeGeneration = 0;
    int closed = 0;
    // All vertices share one elevation: drawn as a lightweight polyline.
    int flat = 0;
    int allMatched = 0;
    int descending = 0;
    int hasArcs = 0;
    Point3D firstUnmatched;
    Point3D extentsMin;
    Point3D extentsMax;
    std::vector<CAlignmentVertex> vertices;
    std::vector<CStationPoint> stations;

    int VertexCount() const { return static_cast<int>(vertices.size()); }

    // Properties and contents.
    void Reset(double scale);
    void Clear();
    // Appends unless the point lies within 1e-8 of the last vertex in space;
    // then the last vertex takes the bulge.
    void AddVertex(double x, double y, double z, double bulge);
    void SetVertexCount(int n);
    void RemoveVertex(int index);
    void SetVertex(int index, const Point3D& point, double bulge);
    void SetHasArcsFrom(double bulge);
    void RemoveDuplicateVertices();
    void ComputeExtents();
    void WidenExtents(const Point3D& point);
    int EndsMeet() const;
    int LastVertexIndex() const;

    // Searches; -1 when nothing is found.
    int FindVertex(const Point3D& point) const;
    int FindVertexAt3D(const Point3D& point) const;
    int FindCommonVertex(const CAlignment& other, double tolerance, int& i, int& j) const;

    // Measuring.
    double Length2D() const;
    double Length3D() const;
    double LengthToVertex(int k, int alongChord) const;
    double SlopeLengthToVertex(int k, int alongChord) const;
    double ChordLength2D() const;
    double ChordLength3D() const;
    double ChordAngle() const;
    void ChordMidpoint(Point3D& midpoint) const;
    void ProjectAlongAngle(Point2D& foot, const Point2D& p, double angle, int k) const;
    double SectionAngleAt(int index) const;
    int CheckMonotonic(const Point2D& p, double angle, Point2D& from, Point2D& to);

    void Transform(double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                   double m8, double m9, int rowOrder);
    void FlattenArcs();
    // A flat alignment as a lightweight polyline at its vertices' level, with
    // its arcs; any other as a 3-D polyline, its arcs as chords.
    int Draw(EntityBuilder& builder);

    // Editing.
    void InsertVertex(int k, const Point3D& point, double bulge);
    void InsertVertexAtPoint(const Point2D& p);
    void Reverse();
    int Join(CAlignment& other, int slope, double& d1, double& d2);
    int SplitAt(const Point3D& p, CAlignment& second);
    void MatchSurveyPoints(int onlyWhenFlat, int objects, double objectDistance,
                           SurveyPointLists& points);

    // Stations.
    int CollectVertexStations();
    int DivideByCount(int n);
    int DivideSegments(int n);
    int MeasureAtInterval(double step);
    int InsertFlaggedStations();

    // Rows of the exchange file and survey records.
    void WriteProfileVertices(ExportWriter& out) const;
    void WriteProfileVerticesAlongChord(ExportWriter& out) const;
    void WriteSectionVertices(ExportWriter& out, int indexFlag, int k, int reverse, double angle);
    void WriteOffsetElevationPairs(ExportWriter& out, int indexFlag, int k, int reverse,
                                   double angle);
    // Vertices without a point name are numbered from `pointCounter`, which
    // the caller keeps for as long as the plug-in is loaded.
    void Write26RORecords(ExportWriter& out, int indexFlag, int k, int reverse, double angle,
                          double recordDistance, std::u16string_view centreFrom,
                          std::u16string_view centreTo, std::u16string_view leftFrom,
                          std::u16string_view leftTo, std::u16string_view rightFrom,
                          std::u16string_view rightTo, int& pointCounter);

private:
    // The segment from vertex i: its end index (0 after the last of a closed one).
    int segmentEnd(int i) const;
    int segmentCount() const;
    using SegmentMeasure = double (*)(const CAlignmentVertex&, const CAlignmentVertex&);
    // The measures of the first `segments` segments, summed, unscaled.
    double segmentSum(int segments, SegmentMeasure measure) const;
    int measureAtInterval(double step, int maxGenerated);
    int insertFlaggedStationsOneByOne();
    double abscissa(const CAlignmentVertex& v, const CAlignmentVertex& reference,
                    double angle) const;
    void reverseForWriting(int indexFlag, int& k, int reverse);
};

} // namespace sorvan::plugin
