/*
 * Checks that a profile copied for arranging is computed, reports its extents as a rectangle and
 * takes its insertion point from the rectangle it is moved to. Splitting such an item gives
 * further items, each with a profile of its own. Both tests copy the fixture's profile against the
 * headless view.
 */
#include "DrawProfArrange.h"
#include "DrawProfDrawFixture.h"

namespace {

class DrawProfArrangeTest : public DrawTest {
protected:
    // Four stations 30 apart behind a 20 caption column and 15 margins.
    void LoadFourStations() {
        prof->NrProfil = QStringLiteral("L1");
        // Both options are on here, so the split test can tell that the pieces have them turned
        // off.
        prof->IsDrawSplitLng = true;
        prof->IsDrawDimBanda = true;
        Load({{0, 30}, {40, 30}, {40, 30}, {40, 0}}, true);
    }
};

TEST_F(DrawProfArrangeTest, CopyIsComputedAndPlacedByItsTableCorner) {
    LoadFourStations();
    // An item of a list that writes LISP.
    prof->IsLspContainer = true;
    for (bool centred : {false, true}) {
        SCOPED_TRACE(centred ? "centred" : "left");
        const auto item = TDrawProfArrange::CopyOf(*prof, &view, centred);
        const TDrawProf& copy = item->Prof();
        EXPECT_FALSE(copy.IsLspContainer) << "drawn into the preview";
        const TRectReal r = item->Rect();
        EXPECT_DOUBLE_EQ(RectWidth(r), copy.Xmax - copy.Xmin);
        EXPECT_DOUBLE_EQ(RectHeight(r), copy.Ymax - copy.Ymin);
        // Centring takes half the caption column off the distance: 10 for the fixture's column of
        // 20.
        EXPECT_DOUBLE_EQ(r.AlignmentPointDistance,
                         copy.DistToMove() - (centred ? copy.DimCapTab / 2 : 0));
        item->MoveTo(RectReal(100, 50, 300, 120));
        EXPECT_DOUBLE_EQ(copy.PinsX, 100 + copy.DistToMove());
        EXPECT_DOUBLE_EQ(copy.PinsY, 50);
    }
}

TEST_F(DrawProfArrangeTest, SplitMakesPiecesWithoutTheDimensionDrawings) {
    LoadFourStations();
    const auto item = TDrawProfArrange::CopyOf(*prof, &view, false);
    const auto pieces = item->Split(90);
    // One 30 segment fits a piece of 90; two would need at least 20 + 60 + 15 = 95.
    ASSERT_EQ(pieces.size(), 3u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const TDrawProf& piece = static_cast<TDrawProfArrange&>(*pieces[i]).Prof();
        EXPECT_EQ(piece.NrProfil, QStringLiteral("L1/%1").arg(i + 1));
        EXPECT_FALSE(piece.IsDrawSplitLng);
        EXPECT_FALSE(piece.IsDrawDimBanda);
        EXPECT_TRUE(pieces[i]->IsSplited());
    }
    EXPECT_EQ(LstDrawProfSplit()->Count(), 0);
    // Too short for one segment a piece: no split.
    EXPECT_TRUE(TDrawProfArrange::CopyOf(*prof, &view, false)->Split(10).empty());
}

} // namespace
