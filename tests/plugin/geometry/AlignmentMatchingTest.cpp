/*
 * Checks how an alignment takes names, codes, levels and positions from survey points, and labels
 * from coded objects. A Lists object owns the data, and get() wraps it in a SurveyPointLists that
 * refers to it. Changes to the lists between two calls are therefore seen by the next call, and a
 * tolerance set by the callee shows up in Lists. MatchSurveyPoints changes the alignment as well:
 * matched vertices move onto their points, and points on an arc become new vertices.
 */
#include "Alignment.h"

#include "AlignmentFixtures.h"
#include "GeometryExpect.h"
#include "SurveyPointLists.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sorvan::plugin;

namespace {

CPointRecord Point(const char16_t* name, double x, double y, double z, const char16_t* code = u"",
                   const char16_t* description = u"") {
    CPointRecord p;
    p.name = name;
    p.code = code;
    p.description = description;
    p.X = x;
    p.Y = y;
    p.Z = z;
    return p;
}

// The module's lists, as the plug-in's core hands them in.
struct Lists {
    std::vector<CPointRecord> points;
    std::vector<CPointRecord> box;
    std::vector<CPointRecord> coded;
    CCodeFilter filter;
    int filterOn = 0;
    double tolerance = 0.01;

    // The result refers to the members, so this object must outlive it. Tests may change a list
    // after calling get() and pass the same result again.
    SurveyPointLists get() { return {points, box, coded, filter, filterOn, tolerance}; }
};

} // namespace

TEST(AlignmentMatching, VerticesTakeTheSurveyPointsWithinTheTolerance) {
    Lists lists;
    // With the tolerance of 0.01, A (0.005 off) and C (0.004 off) match. FAR is 0.5 from the
    // middle vertex, which stays unmatched and is reported in firstUnmatched.
    lists.points = {Point(u"A", 0.005, 0, 101, u"AX"), Point(u"C", 20, 0.004, 103, u"AX"),
                    Point(u"FAR", 10, 0.5, 150), Point(u"OUT", 500, 0, 1)};
    CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    a.vertices[1].sectionNumber = u"S1";
    SurveyPointLists points = lists.get();
    a.MatchSurveyPoints(1, 0, 0.0, points);
    EXPECT_EQ(a.allMatched, 0);
    EXPECT_EQ(a.firstUnmatched.x, 10.0);
    EXPECT_EQ(a.vertices[0].pointName, u"A");
    EXPECT_EQ(a.vertices[0].pointCode, u"AX");
    // The vertex moves onto the survey point, so the exact measured coordinates are expected here.
    EXPECT_EQ(a.vertices[0].x, 0.005);
    EXPECT_EQ(a.vertices[0].z, 101.0);
    // The unmatched vertex keeps its place and loses its texts.
    EXPECT_EQ(a.vertices[1].x, 10.0);
    EXPECT_EQ(a.vertices[1].pointName, u"");
    EXPECT_EQ(a.vertices[1].sectionNumber, u"");
    EXPECT_EQ(a.vertices[2].pointName, u"C");
    EXPECT_EQ(a.vertices[2].y, 0.004);
    // The list used for selecting points is left empty after the matching.
    EXPECT_TRUE(lists.box.empty());

    // Seen through the same points object, since it refers to lists.points.
    lists.points.push_back(Point(u"B", 10, 0, 102));
    a.MatchSurveyPoints(1, 0, 0.0, points);
    EXPECT_EQ(a.allMatched, 1);
    EXPECT_EQ(a.vertices[1].pointName, u"B");
}

TEST(AlignmentMatching, ThePointNearestInTheWindowWinsOrElseTheFirst) {
    Lists lists;
    lists.tolerance = 0.1;
    // Both in the window's corners, beyond the tolerance: the first.
    lists.points = {Point(u"C1", 0.09, 0.09, 1), Point(u"C2", -0.09, -0.09, 2)};
    CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}});
    SurveyPointLists points = lists.get();
    a.MatchSurveyPoints(0, 0, 0.0, points);
    EXPECT_EQ(a.vertices[0].pointName, u"C1");
    // A nearer one within the tolerance.
    lists.points.push_back(Point(u"N", 0.0, 0.05, 3));
    // Built anew because the first matching moved vertex 0 to (0.09, 0.09). N is 0.05 away and
    // wins although it comes last in the list.
    a = MakeAlignment({{0, 0, 0}, {10, 0, 0}});
    a.MatchSurveyPoints(0, 0, 0.0, points);
    EXPECT_EQ(a.vertices[0].pointName, u"N");
}

TEST(AlignmentMatching, SurveyPointsOnArcsBecomeVertices) {
    Lists lists;
    // Q lies at 45 degrees on the circle about (5, 0) with radius 5, at about (8.54, -3.54).
    const double h = 5 / std::sqrt(2.0);
    // On the half circle below the chord from (0, 0) to (10, 0).
    lists.points = {Point(u"S", 0, 0, 10), Point(u"M", 5, -5, 11), Point(u"Q", 5 + h, -h, 12),
                    Point(u"E", 10, 0, 13)};
    CAlignment a = MakeAlignment({{0, 0, 0, 1.0}, {10, 0, 0}});
    const double length = a.Length2D();
    SurveyPointLists points = lists.get();
    a.MatchSurveyPoints(1, 0, 0.0, points);
    // M and Q split the arc into three arcs on the same circle, so the total length stays 5 pi.
    ASSERT_EQ(a.VertexCount(), 4);
    EXPECT_EQ(a.allMatched, 1);
    const char16_t* names[] = {u"S", u"M", u"Q", u"E"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.vertices[static_cast<std::size_t>(i)].pointName, names[i]);
        EXPECT_EQ(a.vertices[static_cast<std::size_t>(i)].z, 10.0 + i);
    }
    EXPECT_NEAR(a.Length2D(), length, 1e-9);
}

TEST(AlignmentMatching, FilteredCodesAndObjects) {
    Lists lists;
    lists.filterOn = 1;
    lists.filter.AddCode(u"TREE");
    // T lies exactly on vertex 0, but its code is in the filter and the filter is on, so G, 0.002
    // away, is taken.
    lists.points = {Point(u"T", 0, 0, 1, u"TREE"), Point(u"G", 0, 0.002, 2, u"GR")};
    lists.coded = {Point(u"O1", 9, 1, 7.5, u"", u"PILE-12345678901234567890"),
                   Point(u"O2", 9.5, 0.5, 8.5, u"", u"PILE-2")};
    CAlignment a = MakeAlignment({{0, 0, 0}, {10, 0, 0}});
    SurveyPointLists points = lists.get();
    // The last number is the reach for objects. O2 is about 0.71 from vertex 1 and beats O1, which
    // is about 1.41 away; vertex 0 has no object near and keeps flag 0.
    a.MatchSurveyPoints(1, 1, 1.0, points);
    EXPECT_EQ(a.vertices[0].pointName, u"G");
    EXPECT_EQ(a.vertices[0].objectFlag, 0);
    EXPECT_EQ(a.vertices[1].objectFlag, 1);
    EXPECT_EQ(a.vertices[1].objectLabel, u"PILE-2");
    EXPECT_EQ(a.vertices[1].objectLevel, 8.5);
    // Object labels keep what a vertex holds.
    a.MatchSurveyPoints(1, 1, 2.0, points);
    // With O2 gone, O1 is found thanks to the reach of 2. Its label of 25 characters is cut to 21.
    lists.coded.pop_back();
    a.MatchSurveyPoints(1, 1, 2.0, points);
    EXPECT_EQ(a.vertices[1].objectLabel, u"PILE-1234567890123456");
}

TEST(AlignmentMatching, A3DAlignmentKeepsItsLevelsWhenAskedOnlyForFlatOnes) {
    Lists lists;
    lists.points = {Point(u"A", 0, 0, 100)};
    CAlignment a = MakeAlignment({{0, 0, 5}, {10, 0, 6}}, 0, 0);
    SurveyPointLists points = lists.get();
    // With a first argument of 1 the level 5 stays, and with 0 further down it becomes 100.
    // allMatched is 1 here although no point lies near (10, 0), so it does not prove that each
    // vertex found a point.
    a.MatchSurveyPoints(1, 0, 0.0, points);
    EXPECT_EQ(a.allMatched, 1);
    EXPECT_EQ(a.vertices[0].z, 5.0);
    a.MatchSurveyPoints(0, 0, 0.0, points);
    EXPECT_EQ(a.vertices[0].z, 100.0);

    // No tolerance: the box selection takes the default.
    lists.tolerance = 0.0;
    // The point at x = 0 is 0.0005 away from the given x and is collected because the default of
    // 0.001 applies. The default is also written back into the caller's lists.
    CollectPointsInBox(points, 0.0005, 0, 1, 1, 0);
    EXPECT_EQ(lists.tolerance, 0.001);
    EXPECT_EQ(lists.box.size(), 1u);
}
