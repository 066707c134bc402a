/*
 * Checks how label points are gathered and spread along x, and how index pairs and flagged points
 * are sorted and drawn. Spacer loads x values into a CLabelSpacer with its spacing and margins
 * set, and Positions reads the x values back, so a spreading test compares two plain lists.
 * Flagged builds a point list from a row of flags; its runs are drawn into a RecordingBuilder,
 * which keeps the polylines for inspection.
 */
#include "FlaggedPointList.h"
#include "IndexPairList.h"
#include "LabelSpacer.h"
#include "RecordingBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace sorvan::plugin {
namespace {

// Each point gets its index as y. AddPoint drops a point within the tolerance of a held one, so
// the distinct y values keep even equal x values in the list and show later where a point came
// from.
CLabelSpacer Spacer(const std::vector<double>& xs, double spacing, double left, double right) {
    CLabelSpacer spacer;
    spacer.Reset();
    spacer.spacing = spacing;
    spacer.leftMargin = left;
    spacer.rightMargin = right;
    for (std::size_t k = 0; k < xs.size(); ++k)
        spacer.AddPoint(xs[k], static_cast<double>(k), 0.0, 1e-6);
    return spacer;
}

std::vector<double> Positions(const CLabelSpacer& spacer) {
    std::vector<double> xs;
    for (const Point3D& p : spacer.points)
        xs.push_back(p.x);
    return xs;
}

TEST(LabelSpacingLabelsAndMarks, AddPointSkipsPointsWithinTheToleranceOfAnyHeldOne) {
    CLabelSpacer spacer;
    spacer.Reset();
    spacer.AddPoint(0, 0, 1, 0.01);
    spacer.AddPoint(5, 0, 2, 0.01);
    // About 0.0071 from (0, 0), so inside 0.01 and skipped although its z differs. MinY staying 0
    // shows that a skipped point does not widen the extents.
    spacer.AddPoint(0.005, -0.005, 3, 0.01);
    spacer.AddPoint(5.0, 0.02, 4, 0.01);
    ASSERT_EQ(spacer.Count(), 3);
    EXPECT_EQ(spacer.points[2].z, 4);
    EXPECT_EQ(spacer.MinY(), 0.0);
    EXPECT_EQ(spacer.MaxY(), 0.02);
    spacer.SetPointZ(1, 9);
    // With three points held, 3 is one past the last index and -1 lies before the first, so these
    // calls name no held point.
    spacer.SetPointZ(3, 9);
    spacer.SetPointZ(-1, 9);
    EXPECT_EQ(spacer.points[1].z, 9);
    spacer.spacing = 3;
    spacer.ClearPoints();
    EXPECT_EQ(spacer.Count(), 0);
    EXPECT_EQ(spacer.spacing, 3);
    EXPECT_EQ(spacer.MinY(), 0.0);
    EXPECT_EQ(spacer.MaxY(), 0.0);
}

TEST(LabelSpacingLabelsAndMarks, SpreadMovesCrowdedGroupsFromTheirMiddle) {
    struct Case {
        const char* name;
        std::vector<double> xs;
        double left;
        double right;
        std::vector<double> expected;
    };
    // With spacing 10, the pair 0 and 4 has its middle at 2 and goes to 2 - 5.625 and 2 + 5, a gap
    // of 10.625. In the fifth case 0 is far enough from 20 to stay, while 20 and 22 spread about
    // 21 to 15.375 and 26.
    const Case cases[] = {
        {"even pair", {0, 4}, 100, 100, {-3.625, 7.0}},
        {"odd triple, the middle stays", {0, 1, 2}, 100, 100, {-10.25, 1, 11.625}},
        {"no room on the left", {0, 4}, 0, 100, {6.25, 16.875}},
        {"no room on the right", {0, 1, 2}, 100, 0, {-10.25, 1, -4.25}},
        {"free points stay, crowded pair spreads", {0, 20, 22}, 100, 100, {0, 15.375, 26.0}},
        {"already spaced", {0, 10, 20}, 0, 0, {0, 10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLabelSpacer spacer = Spacer(c.xs, 10, c.left, c.right);
        spacer.Spread(0);
        const std::vector<double> xs = Positions(spacer);
        ASSERT_EQ(xs.size(), c.expected.size());
        for (std::size_t k = 0; k < xs.size(); ++k)
            EXPECT_NEAR(xs[k], c.expected[k], 1e-12) << "point " << k;
    }
}

TEST(LabelSpacingLabelsAndMarks, SpreadSortsOnRequestAndIgnoresTinySpacing) {
    CLabelSpacer spacer = Spacer({4, 0}, 10, 100, 100);
    spacer.Spread(1);
    EXPECT_EQ(Positions(spacer), (std::vector<double>{-3.625, 7.0}));
    EXPECT_EQ(spacer.points[0].y, 1.0) << "y travels with its point";
    // The points are 1e-9 apart in x, below the 1e-6 tolerance, and are both held because their y
    // values differ.
    CLabelSpacer tiny = Spacer({0, 1e-9}, 1e-9, 0, 0);
    tiny.Spread(1);
    EXPECT_EQ(Positions(tiny), (std::vector<double>{0, 1e-9}));
}

TEST(LabelSpacingLabelsAndMarks, SortByXKeepsNearEqualPositionsInOrder) {
    // The first 1 and its neighbour differ by 5e-11, which counts as equal, so the larger one
    // stays in front as it was added.
    CLabelSpacer spacer = Spacer({3, 1 + 5e-11, 1, 2}, 10, 0, 0);
    spacer.SortByX();
    EXPECT_EQ(Positions(spacer), (std::vector<double>{1 + 5e-11, 1, 2, 3}));
}

TEST(LabelSpacingLabelsAndMarksPointLists, SortBySecondIsStable) {
    CIndexPairList list;
    list.Add(7, 3);
    list.Add(8, 1);
    list.Add(9, 3);
    list.Add(6, 0);
    EXPECT_EQ(list.count, 4);
    list.SortBySecond();
    const int expected[][2] = {{6, 0}, {8, 1}, {7, 3}, {9, 3}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(list.pairs[k].first, expected[k][0]);
        EXPECT_EQ(list.pairs[k].second, expected[k][1]);
    }
    list.Reset();
    EXPECT_EQ(list.count, 0);
    EXPECT_TRUE(list.pairs.empty());
}

CFlaggedPointList Flagged(const std::vector<int>& flags) {
    CFlaggedPointList list;
    for (std::size_t k = 0; k < flags.size(); ++k) {
        list.AddEmpty();
        // The record must exist before it is set, since SetFlag ignores an index outside the list.
        // With x equal to the index, a drawn vertex tells which record it came from.
        list.SetFlag(static_cast<int>(k), {static_cast<double>(k), 1.0, 2.0}, flags[k]);
    }
    return list;
}

TEST(LabelSpacingLabelsAndMarksPointLists, DrawFlaggedRunsDrawsEachRunOfFlaggedPoints) {
    RecordingBuilder flat;
    // The runs are records 0 to 1 and 3 to 5, the second ended by the end of the list. The result
    // is 1 for two runs, so it says that something was drawn, not how much.
    EXPECT_EQ(Flagged({1, 1, 0, 1, 1, 1}).DrawFlaggedRuns(0, u"RUNS", flat), 1);
    ASSERT_EQ(flat.polylines.size(), 2U);
    EXPECT_TRUE(flat.polylines[0].lightweight);
    ASSERT_EQ(flat.polylines[0].vertices.size(), 2U);
    ASSERT_EQ(flat.polylines[1].vertices.size(), 3U);
    EXPECT_EQ(flat.polylines[1].vertices[0].x, 3.0);
    EXPECT_EQ(flat.polylines[1].closed, 0);

    RecordingBuilder spatial;
    EXPECT_EQ(Flagged({0, 1, 1}).DrawFlaggedRuns(1, u"RUNS", spatial), 1);
    ASSERT_EQ(spatial.polylines.size(), 1U);
    EXPECT_FALSE(spatial.polylines[0].lightweight);
    EXPECT_EQ(spatial.polylines[0].vertices[1].z, 2.0);

    RecordingBuilder none;
    // A run of one point has no segment to draw, so isolated flags give 0 and no polyline.
    EXPECT_EQ(Flagged({1, 0, 1, 0}).DrawFlaggedRuns(0, u"RUNS", none), 0);
    EXPECT_EQ(Flagged({1}).DrawFlaggedRuns(0, u"RUNS", none), 0);
    EXPECT_TRUE(none.polylines.empty());
}

TEST(LabelSpacingLabelsAndMarksPointLists, SetFlagOutsideTheListIsIgnored) {
    CFlaggedPointList list = Flagged({1, 1});
    list.SetFlag(2, {9, 9, 9}, 1);
    list.SetFlag(-1, {9, 9, 9}, 1);
    EXPECT_EQ(list.count, 2);
    ASSERT_EQ(list.records.size(), 2U);
    EXPECT_EQ(list.records[1].x, 1.0);
    list.Clear();
    EXPECT_EQ(list.count, 0);
}

} // namespace
} // namespace sorvan::plugin
