// Polylines through the survey points of BoxList, drawn in the host.
#include "PointChains.h"
#include "EntityScanFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace sorvan::plugin;

// Puts points into BoxList, runs two polyline builders on them and reads the drawn entities back
// by DXF group. The box must be filled before each call, as the builders take their points from
// it. DrawPointsAlongSegment also reports through reference arguments, which are checked next to
// the drawing.
class PointChainsTest : public EntityScanFixture {};

TEST_F(PointChainsTest, PointsAlongSegmentInOrderWithTheEndsWidened) {
    // Out of order along x. The ends at 10.0005 and -0.0005 overshoot the segment and still count,
    // 10.01 does not; an offset of 0.5 is inside the band of 1, an offset of 2 is outside.
    setBox({{10.0005, 0, 3}, {5, 0.5, 7}, {-0.0005, 0, 1}, {5, 2, 0}, {10.01, 0, 0}});
    Point3D reference{5, 0.5, 0};
    int index = -2;
    double startDistance = 0;
    double endDistance = 0;
    EXPECT_EQ(DrawPointsAlongSegment({0, 0, 4}, {10, 0, 4}, 1, u"PTS", 1, 1, reference, index,
                                     startDistance, endDistance),
              1);
    EXPECT_EQ(group(0, 0), "\"POLYLINE\"");
    EXPECT_EQ(group(1, 10), "(-0.0005 0.0 1.0)");
    EXPECT_EQ(group(2, 10), "(5.0 0.5 7.0)");
    EXPECT_EQ(group(3, 10), "(10.0005 0.0 3.0)");
    EXPECT_EQ(group(4, 0), "\"SEQEND\"");
    // Measured along the segment from the reference to the outermost vertices, not to the
    // segment's ends: 5 - (-0.0005) = 5.0005.
    EXPECT_NEAR(startDistance, 5.0005, 1e-9);
    EXPECT_NEAR(endDistance, 5.0005, 1e-9);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(reference.z, 7.0);
    EXPECT_DOUBLE_EQ(pluginState().BoxList[0].value, 10.0005);

    // One point in the band draws nothing.
    eval("(foreach e (sv-ents) (entdel (cdr (assoc -1 e))))");
    setBox({{5, 0, 0}, {5, 3, 0}});
    EXPECT_EQ(DrawPointsAlongSegment({0, 0, 0}, {10, 0, 0}, 1, u"PTS", 0, 0, reference, index,
                                     startDistance, endDistance),
              0);
    EXPECT_EQ(entityCount(), 0);
}

TEST_F(PointChainsTest, ChainThatReturnsToItsStartCloses) {
    setBox({{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}});
    Point3D first{0, 0, 0};
    Point3D second{1, 0, 0};
    EXPECT_EQ(ChainPointsToPolyline(first, second, 1.5, kPi, u"CH", u"", 0), 1);
    ASSERT_EQ(entityCount(), 1);
    // The start is stored once; the closed flag in group 70 makes the last side.
    EXPECT_EQ(group(0, 90), "4");
    EXPECT_EQ(group(0, 70), "1");

    setBox({});
    EXPECT_EQ(ChainPointsToPolyline(first, second, 1.5, kPi, u"CH", u"", 0), 0);
}

TEST_F(PointChainsTest, ChainAroundARingOfEightPointsEnds) {
    std::vector<Point3D> ring;
    for (int k = 0; k < 8; ++k)
        ring.push_back({std::cos(k * kPi / 4), std::sin(k * kPi / 4), 0});
    setBox(ring);
    // The chain enters the ring from outside, so it never meets its first
    // point again: it ends once every ring point is taken.
    Point3D first{0, -3, 0};
    Point3D second{1, 0, 0};
    EXPECT_EQ(ChainPointsToPolyline(first, second, 1.0, 2 * kPi / 3, u"CH", u"", 0), 1);
    ASSERT_EQ(entityCount(), 1);
    // The outside start plus the eight ring points.
    EXPECT_EQ(group(0, 90), "9");
    EXPECT_EQ(group(0, 70), "0");
}

} // namespace
