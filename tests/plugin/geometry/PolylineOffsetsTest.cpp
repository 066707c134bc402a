/*
 * Checks the CPolyline2d calls that derive something from an outline: parallel curves, marks along
 * a line, widths, label positions and stretched lines. OffsetTo leaves the curve itself to a host,
 * so OffsetRecordingHost stands in for it and the tests look at the distance passed out and at how
 * the answer is stored. The other calls are pure geometry, checked against values worked out by
 * hand. Tests that use widths, labels or stretching call ComputeExtents first.
 */
#include "NullOutputs.h"
#include "Polyline2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sorvan::plugin {
namespace {

CPolyline2d OffsetLine(const std::vector<Point2D>& points, int closed) {
    CPolyline2d line;
    line.Reset();
    line.closed = closed;
    for (const Point2D& p : points) {
        line.AddVertex(p.x, p.y, 0.0, 0.0, 0);
    }
    return line;
}

// A host that records the distance it was asked for and answers with a
// fixed curve (or fails without one).
class OffsetRecordingHost : public NullEntityBuilder {
public:
    std::vector<BulgeVertex> answer;
    std::vector<double> distances;
    bool OffsetPolyline(const std::vector<BulgeVertex>&, bool, double distance,
                        std::vector<BulgeVertex>& offset) override {
        distances.push_back(distance);
        offset = answer;
        // An empty answer is reported as failure, so one field drives both outcomes.
        return !answer.empty();
    }
};

const std::vector<Point2D> kSquare10 = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(PolylineOffsetsOffsetTo, SignFollowsTheSidePoint) {
    struct Case {
        std::string name;
        std::vector<Point2D> points;
        int closed;
        Point2D side;
        double expected;
    };
    // Only the size of the requested -2 counts; the sign comes from the side point. It is positive
    // inside a closed line or right of an open one, otherwise negative, and a point on the
    // boundary counts as outside. Past the last vertex, the side is that of the last segment
    // prolonged.
    const std::vector<Case> cases = {
        {"inside the square", kSquare10, 1, {5, 5}, 2},
        {"on the square's boundary", kSquare10, 1, {10, 5}, -2},
        {"outside the square", kSquare10, 1, {15, 5}, -2},
        {"left of an open line", {{0, 0}, {10, 0}}, 0, {5, 3}, -2},
        {"right of an open line", {{0, 0}, {10, 0}}, 0, {5, -3}, 2},
        {"beyond the last vertex, right", {{0, 0}, {10, 0}}, 0, {12, -1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPolyline2d line = OffsetLine(c.points, c.closed);
        OffsetRecordingHost host;
        host.answer = {{1, 1, 0}, {9, 1, 0.5}, {9, 9, 0}};
        CPolyline2d result;
        result.Reset();
        // The mark is planted to show that old marks are dropped with the old geometry, while the
        // layer set below survives.
        result.marks.push_back({1, 1, 1});
        result.layer = u"KEEP";
        EXPECT_EQ(line.OffsetTo(c.side, -2, result, host), 1);
        ASSERT_EQ(host.distances.size(), 1u);
        EXPECT_EQ(host.distances[0], c.expected);
        ASSERT_EQ(result.vertices.size(), 3u);
        EXPECT_EQ(result.vertices[1].bulge, 0.5);
        EXPECT_EQ(result.hasArcs, 1);
        EXPECT_EQ(result.closed, c.closed);
        EXPECT_TRUE(result.marks.empty());
        EXPECT_EQ(result.layer, u"KEEP");
    }
}

TEST(PolylineOffsetsOffsetTo, NoCurveGivesAnEmptyResult) {
    OffsetRecordingHost host;
    CPolyline2d result;
    result.Reset();
    result.AddVertex(3, 3, 0, 0, 0);
    EXPECT_EQ(OffsetLine(kSquare10, 1).OffsetTo({5, 5}, 1, result, host), 0);
    EXPECT_TRUE(result.vertices.empty());
    // A curve of one vertex is no usable polyline, so it fails although the host reported success.
    host.answer = {{1, 1, 0}};
    EXPECT_EQ(OffsetLine(kSquare10, 1).OffsetTo({5, 5}, 1, result, host), 0);
    EXPECT_EQ(OffsetLine({{1, 1}}, 0).OffsetTo({5, 5}, 1, result, host), 0);
    // The single-vertex line was refused before the host was asked, which is why three calls leave
    // two distances.
    EXPECT_EQ(host.distances.size(), 2u);
}

TEST(PolylineOffsetsMarks, PlaceMarksAtTheSpacingOrPastTheMiddle) {
    struct Case {
        std::string name;
        std::vector<Point2D> points;
        int closed;
        double spacing;
        double remainder;
        std::vector<double> expectedX;
    };
    // On the line of length 10, marks at spacing 3 leave 1 after the one at 9. That is less than
    // 1.5, so the last mark is dropped, but more than 0.5, so it stays. The closed line keeps it
    // regardless and gets no marks on its closing side. On the short line the single mark stands
    // at 5 / 1.9, about 2.63, just past the middle at 2.5.
    const std::vector<Case> cases = {
        {"last dropped", {{0, 0}, {4, 0}, {10, 0}}, 0, 3, 1.5, {3, 6}},
        {"last kept", {{0, 0}, {4, 0}, {10, 0}}, 0, 3, 0.5, {3, 6, 9}},
        {"closed keeps its last", {{0, 0}, {4, 0}, {10, 0}}, 1, 3, 1.5, {3, 6, 9}},
        {"one past the middle", {{0, 0}, {5, 0}}, 0, 3, 0.4, {5 / 1.9}},
        {"too short", {{0, 0}, {5, 0}}, 0, 3, 0.5, {}},
        {"no spacing", {{0, 0}, {5, 0}}, 0, 0, 0.1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPolyline2d line = OffsetLine(c.points, c.closed);
        line.ComputeLength();
        line.PlaceMarks(c.spacing, c.remainder);
        ASSERT_EQ(line.marks.size(), c.expectedX.size());
        for (std::size_t i = 0; i < c.expectedX.size(); ++i) {
            EXPECT_NEAR(line.marks[i].x, c.expectedX[i], 1e-12);
            EXPECT_EQ(line.marks[i].angle, 0);
        }
    }
}

TEST(PolylineOffsetsMarks, OpenEndsOnlyWhereTheEndsAreApart) {
    CPolyline2d line = OffsetLine({{0, 0}, {10, 0}, {10, 10}}, 0);
    line.MarkOpenEnds();
    ASSERT_EQ(line.marks.size(), 2u);
    // Each mark takes the direction of the segment at its end: 0 along the first, a quarter turn
    // along the last.
    EXPECT_EQ(line.marks[0].angle, 0);
    EXPECT_EQ(line.marks[1].x, 10);
    EXPECT_EQ(line.marks[1].y, 10);
    EXPECT_NEAR(line.marks[1].angle, kPi / 2, 1e-12);

    // The flag says open, but the ends are only 5e-7 apart, so there is no open end to mark.
    CPolyline2d loop = OffsetLine({{0, 0}, {10, 0}, {10, 10}, {0, 5e-7}}, 0);
    loop.MarkOpenEnds();
    EXPECT_TRUE(loop.marks.empty());
}

TEST(PolylineOffsetsWidth, WidthThroughAPoint) {
    CPolyline2d square = OffsetLine(kSquare10, 1);
    square.ComputeExtents();
    EXPECT_NEAR(square.WidthThroughPoint({3, 5}, 0), 10, 1e-9);
    // Along 45 degrees the line through (3,5) leaves the square at (0,2), 3 * sqrt(2) away, and at
    // (8,10), 5 * sqrt(2) away; the width is the sum.
    EXPECT_NEAR(square.WidthThroughPoint({3, 5}, kPi / 4), 3 * std::sqrt(2.0) + 5 * std::sqrt(2.0),
                1e-9);
    EXPECT_EQ(square.WidthThroughPoint({30, 5}, 0), 0);
    CPolyline2d open = OffsetLine(kSquare10, 0);
    open.ComputeExtents();
    // Only a closed outline has a width; the same four points left open give 0.
    EXPECT_EQ(open.WidthThroughPoint({3, 5}, 0), 0);
}

TEST(PolylineOffsetsBeside, PointBesideStartOnEitherSide) {
    const CPolyline2d line = OffsetLine({{1, 1}, {1, 5}}, 0);
    Point2D point;
    // The line runs upwards, so left (1) is towards smaller x, 1 - 2 = -1, and right (0) gives 1 +
    // 2 = 3.
    line.PointBesideStart(2, 1, point);
    EXPECT_NEAR(point.x, -1, 1e-12);
    EXPECT_NEAR(point.y, 1, 1e-12);
    line.PointBesideStart(2, 0, point);
    EXPECT_NEAR(point.x, 3, 1e-12);
    // Without vertices the point is set to the origin, not left at its earlier value.
    OffsetLine({}, 0).PointBesideStart(2, 1, point);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
}

TEST(PolylineOffsetsLabel, UShapeGetsItsLabelInsideNotInTheNotch) {
    CPolyline2d u =
        OffsetLine({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}, 1);
    u.ComputeExtents();
    ASSERT_EQ(u.centreX, 15);
    ASSERT_EQ(u.centreY, 15);
    // The centre of the extents (15,15) falls into the notch between x = 10 and x = 20. At that
    // height the left arm reaches from 0 to 10, and the label goes to its middle, x = 5.
    u.ComputeLabelPlacement(0);
    EXPECT_NEAR(u.labelX, 5, 1e-9);
    EXPECT_NEAR(u.labelY, 15, 1e-9);
    EXPECT_EQ(u.ContainsPoint({u.labelX, u.labelY}, 1e-8), 1);
}

TEST(PolylineOffsetsLabel, ThinRectangleReadsAlongItsLongSidesAndUpright) {
    CPolyline2d thin = OffsetLine({{0, 0}, {20, 0}, {20, 2}, {0, 2}}, 1);
    thin.ComputeExtents();
    thin.ComputeLabelPlacement(0);
    EXPECT_NEAR(thin.labelX, 10, 1e-9);
    EXPECT_NEAR(thin.labelY, 1, 1e-9);
    // Comparing cosines accepts angles that differ by full turns.
    EXPECT_NEAR(std::cos(thin.labelAngle), 1, 1e-9);
    // Seen with the view turned half round, text along 0 would read upside down.
    thin.ComputeLabelPlacement(kPi);
    EXPECT_NEAR(std::cos(thin.labelAngle), -1, 1e-9);

    CPolyline2d single = OffsetLine({{4, 4}}, 1);
    single.ComputeExtents();
    // With no area or side to follow, the label falls back to the centre of the extents at angle
    // 0.
    single.ComputeLabelPlacement(0);
    EXPECT_EQ(single.labelX, single.centreX);
    EXPECT_EQ(single.labelAngle, 0);
}

TEST(PolylineOffsetsStretch, LineReachesPastTheExtents) {
    CPolyline2d square = OffsetLine(kSquare10, 1);
    square.ComputeExtents();
    Point2D p{5, 5};
    Point2D d{6, 5};
    Point2D e1;
    Point2D e2;
    // All four points are outputs, and p and d are overwritten. With e a quarter of the extents'
    // diagonal, about 3.54, p and d land e / 2 outside the square, and e1 and e2 a further e
    // beyond them. p ends on the +x side, although the given direction ran from p to d.
    square.StretchLineToExtents(p, d, e1, e2);
    const double e = std::sqrt(200.0) / 4;
    EXPECT_NEAR(p.x, 10 + e / 2, 1e-9);
    EXPECT_NEAR(d.x, -e / 2, 1e-9);
    EXPECT_NEAR(e1.x, 10 + 1.5 * e, 1e-9);
    EXPECT_NEAR(e2.x, -1.5 * e, 1e-9);
    EXPECT_NEAR(e2.y, 5, 1e-9);
}

} // namespace
} // namespace sorvan::plugin
