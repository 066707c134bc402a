/*
 * Checks the display list that holds drawing objects by kind and remembers their common order. An
 * entry of that order names a kind and a position within the kind's own list, so reading an object
 * takes two steps: GetObj, then the getter of its kind. Polylines are built over several calls,
 * and the tests pin down what happens when those calls are interleaved, cut short or made without
 * a start.
 */
#include "Container2D.h"

#include <gtest/gtest.h>

namespace {

TEST(Container2D, DrawOrderFollowsAdditionsAcrossKinds) {
    TContainer2D list(nullptr);
    list.AddLine(0, 0, 1, 1, 0, 0x0000FF, psSolid);
    list.AddText(0, 0, 2.5, 10, 0, 0.5, txLeft, "Arial", "km 0+000", 0, false);
    list.AddLine(1, 1, 2, 2, 0.5, 0x00FF00, psDash);
    list.AddPolyStart(5, 5, 0, 0, psSolid);
    list.AddCircle(3, 4, 2, 0xFF0000, psDot);

    // Positions count within a kind: the second line is the third object added, yet its index is
    // 1, because the text before it counts in another list.
    const ObjOrderRec expected[] = {
        {otLine, 0}, {otText, 0}, {otLine, 1}, {otPoly, 0}, {otCircle, 0}};
    ASSERT_EQ(list.CountObj(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.GetObj(i).ObjType, expected[i].ObjType) << i;
        EXPECT_EQ(list.GetObj(i).ObjIdx, expected[i].ObjIdx) << i;
    }
    const LineRec second = list.GetLine(1);
    EXPECT_EQ(second.x2, 2);
    EXPECT_EQ(second.Wlin, 0.5);
    EXPECT_EQ(second.LStyle, psDash);
    EXPECT_EQ(list.GetText(0).Txt, "km 0+000");
    EXPECT_EQ(list.GetText(0).otmDescent, 0.5);
    EXPECT_EQ(list.GetCircle(0).Rz, 2);
}

TEST(Container2D, EmptyTextAddsNothing) {
    TContainer2D list(nullptr);
    list.AddText(0, 0, 2.5, 10, 0, 0, txLeft, "Arial", QString(), 0, false);
    EXPECT_EQ(list.CountObj(), 0);
}

TEST(Container2D, PolylineVerticesMayFollowOtherObjects) {
    TContainer2D list(nullptr);
    list.AddPolyStart(0, 0, 0.5, 0x123456, psSolid);
    list.AddLine(0, 0, 1, 1, 0, 0, psSolid);
    list.AddPolyVx(10, 0);
    list.AddPolyVx(10, 10);
    list.AddPolyClose();

    EXPECT_EQ(list.GetObj(0).ObjType, otPoly);
    const TObjPoly* poly = list.GetPoly(0);
    // The start gives one vertex, the two additions make three, and closing appends a copy of the
    // first, which makes four.
    ASSERT_EQ(poly->Count(), 4);
    EXPECT_EQ(poly->GetVx(3).X, poly->GetVx(0).X);
    EXPECT_EQ(poly->GetVx(3).Y, poly->GetVx(0).Y);
    EXPECT_EQ(poly->Width(), 0.5);
    EXPECT_EQ(poly->Color(), 0x123456u);
}

TEST(Container2D, ClosingBelowTwoVerticesAddsNothing) {
    TContainer2D list(nullptr);
    list.AddPolyStart(1, 2, 0, 0, psSolid);
    list.AddPolyClose();
    // The vertex from the start stays alone; closing does not double it into a line of no length.
    EXPECT_EQ(list.GetPoly(0)->Count(), 1);
}

TEST(Container2D, PatternedPolylinesAreAlwaysThinnest) {
    TContainer2D list(nullptr);
    list.AddPolyStart(0, 0, 0.5, 0, psDash);
    // The width of 0.5 is dropped when the polyline starts, because its style is not solid.
    EXPECT_EQ(list.GetPoly(0)->Width(), 0);
}

TEST(Container2D, PolylineWithoutStartIsIgnored) {
    TContainer2D list(nullptr);
    list.AddPolyVx(1, 1);
    list.AddPolyClose();
    EXPECT_EQ(list.CountObj(), 0);
}

TEST(Container2D, ClearAllEmptiesEveryList) {
    TContainer2D list(nullptr);
    list.AddPoint(1, 1, 0, true);
    list.AddLine(0, 0, 1, 1, 0, 0, psSolid);
    list.AddPolyStart(0, 0, 0, 0, psSolid);
    list.AddChenRect(0, 0, 1, 1, 0, bsClear, 0, 0, psSolid);
    list.AddCircle(0, 0, 1, 0, psSolid);
    list.AddArc(0, 0, 1, 0, 1, 0, psSolid, true);
    list.AddText(0, 0, 1, 1, 0, 0, txLeft, "Arial", "A", 0, false);
    ASSERT_EQ(list.CountObj(), 7);

    list.ClearAll();
    EXPECT_EQ(list.CountObj(), 0);
    EXPECT_FALSE(list.OutOfMemory());
    // Every kind starts again at position 0.
    list.AddArc(0, 0, 1, 0, 1, 0, psSolid, false);
    list.AddPolyStart(0, 0, 0, 0, psSolid);
    EXPECT_EQ(list.GetObj(0).ObjIdx, 0);
    EXPECT_EQ(list.GetObj(1).ObjIdx, 0);
    // Points were not added again, so a position that was valid before the clearing must now
    // throw.
    EXPECT_THROW(list.GetPoint(0), std::out_of_range);
}

TEST(Container2D, SetLineOverwritesOnlyExistingRecords) {
    TContainer2D list(nullptr);
    list.AddLine(0, 0, 1, 1, 0, 0, psSolid);
    LineRec moved = list.GetLine(0);
    moved.x2 = 7;
    list.SetLine(0, moved);
    EXPECT_EQ(list.GetLine(0).x2, 7);

    // With one line stored, 0 is the sole valid position. Writing beside it is silently ignored,
    // while reading there throws.
    list.SetLine(1, moved); // equal to the count: nothing
    list.SetLine(-1, moved);
    EXPECT_EQ(list.CountObj(), 1);
    EXPECT_THROW(list.GetLine(1), std::out_of_range);
}

} // namespace
