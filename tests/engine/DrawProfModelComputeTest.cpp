/*
 * Runs MakeAllOperation on short station lists and checks the geometry it derives: reference
 * levels, the pieces of a split table, margins and cut ends. A test sets switches and sizes on the
 * fixture's profile, fills it through Load, runs the calculation and reads the results from the
 * profile itself or, for pieces, from the shared list behind LstDrawProfSplit. That list and the
 * module values outlive a single profile, so the fixture acquires and resets them around each
 * test. Loops that reuse the profile first clear its stations and raise ChangeUM again.
 */
#include "DrawProfList.h"
#include "DrawProfModel.h"
#include "DrawProfModule.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Dnext is the distance to the following station, so positions are running sums: {100, 10}, {105,
// 10}, {103, 0} stand at 0, 10 and 20. Load passes IsAxis on for cross sections only.
struct ComputeStation {
    double Z;
    double Dnext;
    bool IsAxis = false;
};

// Profiles at 1:1000 horizontally, so a paper millimetre is one drawing unit,
// and 1:100 vertically (a level unit is drawn 10 units high).
class DrawProfModelComputeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDrawProfModuleValues();
        AcquireLstDrawProfSplit();
        prof.LstTabRub = &bands;
        prof.ScLung = 1000;
        prof.ScCote = 100;
        prof.DimCapTab = 20;
    }
    void TearDown() override {
        ReleaseLstDrawProfSplit();
        ResetDrawProfModuleValues();
    }

    // Appends without clearing, and the numbering restarts at P1 with each call, so a reused
    // profile has to be emptied first or its names would repeat.
    void Load(const std::vector<ComputeStation>& stations, bool longitudinal) {
        prof.IsProfLong = longitudinal;
        int number = 0;
        for (const ComputeStation& st : stations) {
            const QString name = QStringLiteral("P%1").arg(++number);
            if (longitudinal)
                prof.LstDateProf().AddDateProfLong(st.Z, st.Dnext, name, QString(), QString(),
                                                   false, QString(), 0);
            else
                prof.LstDateProf().AddDateProfTran(st.Z, st.Dnext, name, QString(), st.IsAxis);
        }
    }
    std::vector<double> Zrefs() const {
        std::vector<double> result;
        for (int i = 0; i < prof.LstDateProf().Count(); ++i)
            result.push_back(prof.LstDateProf().GetItemDate(i).Zref);
        return result;
    }
    std::vector<QString> Names(const TDrawProf& p) const {
        std::vector<QString> result;
        for (int i = 0; i < p.LstDateProf().Count(); ++i)
            result.push_back(p.LstDateProf().GetItemDate(i).PtName);
        return result;
    }

    // The profile points to bands, so bands is declared first and destroyed last.
    TLstTabRub bands;
    TDrawProf prof;
};

// A single station has no segment to work on: ChangeUM stays raised and the requested split yields
// no piece.
TEST_F(DrawProfModelComputeTest, OneStationIsNotComputed) {
    Load({{100, 0}}, true);
    prof.IsSplitLng = true;
    prof.MakeAllOperation();
    EXPECT_EQ(prof.Xmax, 1);
    EXPECT_TRUE(prof.ChangeUM);
    EXPECT_EQ(LstDrawProfSplit()->Count(), 0);
}

TEST_F(DrawProfModelComputeTest, FittingIntoTheBand) {
    struct Case {
        const char* name;
        std::vector<ComputeStation> stations;
        std::vector<double> zrefs;
    };
    // The band is 100 units high: 10 level units.
    const Case cases[] = {
        {"levels within the band keep one reference level",
         {{100, 10}, {105, 10}, {103, 0}},
         {100, 100, 100}},
        {"a single segment taller than the band keeps its levels",
         {{100, 10}, {120, 0}},
         {100, 100}},
        {"a rising profile takes a new level where it leaves the band",
         {{100, 10}, {105, 10}, {110, 10}, {115, 10}, {120, 0}},
         {100, 100, 110, 110, 110}},
        {"a falling profile goes down in steps that span the band",
         {{120.5, 10}, {118, 10}, {112, 10}, {109, 0}},
         {112, 112, 109, 109}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawProf& p = prof;
        p.LstDateProf().Clear();
        p.LstDateProf().SetHasZref(false);
        p.ChangeUM = true;
        p.IsIncadrBanda = true;
        p.DimBanda = 100;
        Load(c.stations, true);
        p.MakeAllOperation();
        // A station takes the reference level of the segment that leaves it. Rising, 110 still
        // fits the band from 100 to 110, but the segment to 115 does not, so 110 starts the new
        // level. Falling, 120.5 to 112 fits above 112, the lowest level of that run; the segment
        // on to 109 does not, so the station at 112 already takes 109. A lone segment of 20 units
        // cannot be divided and keeps 100.
        EXPECT_EQ(Zrefs(), c.zrefs);
        // Comparing first and last is enough because no case here returns to its first reference
        // level.
        EXPECT_EQ(p.LstDateProf().IsMultipleZref(), c.zrefs.front() != c.zrefs.back());
    }
}

// Four stations 30 apart; the table has a 20 caption column and 15 margins.
class DrawProfModelComputeSplitTest : public DrawProfModelComputeTest {
protected:
    void SetUpSplit(double dimSplit, const std::vector<ComputeStation>& stations) {
        prof.IsSplitLng = true;
        prof.DimSplitLng = dimSplit;
        prof.NrProfil = QStringLiteral("L1");
        prof.KMM = 1000;
        prof.PinsX = 0;
        prof.TxtStartMark = QStringLiteral("start");
        prof.TxtEndMark = QStringLiteral("end");
        Load(stations, true);
    }
};

TEST_F(DrawProfModelComputeSplitTest, TableOfExactlyTheSplitLengthIsNotSplit) {
    // The sum is 140, exactly the limit; a table has to be longer than that to be split.
    SetUpSplit(20 + 15 + 90 + 15, {{10, 30}, {10, 30}, {10, 30}, {10, 0}});
    prof.MakeAllOperation();
    EXPECT_DOUBLE_EQ(prof.GetLngTab(), prof.DimSplitLng);
    EXPECT_EQ(LstDrawProfSplit()->Count(), 0);
}

TEST_F(DrawProfModelComputeSplitTest, PiecesShareTheirBoundaryAndAdvanceTheirChainage) {
    struct Case {
        const char* name;
        bool km3D;
        std::vector<double> chainages;
    };
    // The first segment climbs 40 over 30, so along the slope it measures the root of 900 + 1600,
    // which is 50, and the second piece begins at 1050. The level segment after it adds 30.
    const Case cases[] = {
        {"horizontal chainage", false, {1000, 1030, 1060}},
        {"chainage along the slope", true, {1000, 1050, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prof.LstDateProf().Clear();
        prof.ChangeUM = true;
        prof.IsKmCalc3D = c.km3D;
        // Data room per piece: 90 - 20 - 15 - 15 = 40, one segment each.
        SetUpSplit(90, {{0, 30}, {40, 30}, {40, 30}, {40, 0}});
        prof.MakeAllOperation();
        TLstDrawProf& pieces = *LstDrawProfSplit();
        // Still 3 in the second case: a new run replaces the former pieces instead of adding to
        // them.
        ASSERT_EQ(pieces.Count(), 3);
        // The station at a cut ends one piece and starts the next, so no segment is lost between
        // them.
        const std::vector<std::vector<QString>> names = {{"P1", "P2"}, {"P2", "P3"}, {"P3", "P4"}};
        for (int i = 0; i < 3; ++i) {
            const TDrawProf& piece = *pieces.GetItem(i);
            EXPECT_EQ(piece.NrProfil, QStringLiteral("L1/%1").arg(i + 1));
            EXPECT_EQ(Names(piece), names[i]);
            EXPECT_DOUBLE_EQ(piece.KMM, c.chainages[i]);
            // This sum stays horizontal even when the chainage follows the slope.
            EXPECT_DOUBLE_EQ(piece.Dcum2D_Start, 30.0 * i);
            EXPECT_TRUE(piece.IsSplited);
            EXPECT_EQ(piece.LstTabRub, &bands);
            // Each piece fills the split length: 20 + 15 + 30 + 25.
            EXPECT_DOUBLE_EQ(piece.DstMgEnd, i < 2 ? 25 : 15);
            // Pieces are placed one split length apart, side by side without a gap.
            EXPECT_DOUBLE_EQ(piece.PinsX, 90.0 * i);
        }
        // The texts mark the ends of the whole profile, so inner boundaries carry none.
        EXPECT_EQ(pieces.GetItem(0)->TxtStartMark, QStringLiteral("start"));
        EXPECT_TRUE(pieces.GetItem(1)->TxtStartMark.isEmpty());
        EXPECT_TRUE(pieces.GetItem(1)->TxtEndMark.isEmpty());
        EXPECT_EQ(pieces.GetItem(2)->TxtEndMark, QStringLiteral("end"));
    }
}

TEST_F(DrawProfModelComputeSplitTest, FirstSegmentLongerThanThePieceMakesAPieceOfItsOwn) {
    // The first segment of 50 exceeds the data room of 40. It cannot be divided, so it forms the
    // first piece alone, with no empty piece before it.
    SetUpSplit(90, {{10, 50}, {10, 10}, {10, 0}});
    prof.MakeAllOperation();
    TLstDrawProf& pieces = *LstDrawProfSplit();
    ASSERT_EQ(pieces.Count(), 2);
    const TDrawProf& first = *pieces.GetItem(0);
    EXPECT_EQ(Names(first), (std::vector<QString>{"P1", "P2"}));
    EXPECT_EQ(first.TxtStartMark, QStringLiteral("start"));
    // 20 + 15 + 50 leaves 5 of the 90, so the end margin gives way below its usual 15.
    EXPECT_DOUBLE_EQ(first.DstMgEnd, 5);
    EXPECT_EQ(Names(*pieces.GetItem(1)), (std::vector<QString>{"P2", "P3"}));
    EXPECT_DOUBLE_EQ(pieces.GetItem(1)->KMM, 1050);
}

TEST_F(DrawProfModelComputeTest, BadSizesAndDistancesStayBounded) {
    const double huge = 1e300;
    struct Case {
        const char* name;
        double dimSplit;
        double dimBanda;
        std::vector<ComputeStation> stations;
    };
    // The huge values would overflow a double when squared, and in the last case even the final
    // station has a distance of 1 instead of 0.
    const Case cases[] = {
        {"split length 0", 0, 100, {{1, 30}, {2, 30}, {3, 0}}},
        {"negative split length", -50, 100, {{1, 30}, {2, 30}, {3, 0}}},
        {"band of 0 height", 90, 0, {{1, 30}, {200, 30}, {3, 0}}},
        {"huge distances and levels", 90, 100, {{huge, huge}, {-huge, huge}, {huge, 0}}},
        {"zero and negative distances", 90, 100, {{1, 0}, {2, -30}, {3, 0}}},
        {"many tiny segments", 90, 100, std::vector<ComputeStation>(2000, ComputeStation{5, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prof.LstDateProf().Clear();
        prof.ChangeUM = true;
        prof.IsSplitLng = true;
        prof.IsIncadrBanda = true;
        prof.DimSplitLng = c.dimSplit;
        prof.DimBanda = c.dimBanda;
        Load(c.stations, true);
        prof.MakeAllOperation();
        // Only termination and this bound are checked, not the geometry: bad input must not
        // produce more pieces than there are stations.
        EXPECT_LE(LstDrawProfSplit()->Count(), prof.LstDateProf().Count());
    }
}

TEST_F(DrawProfModelComputeTest, FixedLengthOfACrossSection) {
    struct Case {
        const char* name;
        std::vector<ComputeStation> stations;
        double mgStart;
        double mgEnd;
    };
    // Fixed length 200: 180 beside the caption column, half of it 90.
    const Case cases[] = {
        {"centred on its axis", {{1, 10}, {2, 30, true}, {1, 0}}, 80, 60},
        {"without an axis centred on its data", {{1, 10}, {2, 30}, {1, 0}}, 70, 70},
        {"centred on its data when the axis leaves too little margin",
         {{1, 10}, {2, 140, true}, {1, 0}},
         15,
         15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prof.LstDateProf().Clear();
        prof.ChangeUM = true;
        prof.IsConectedPT = true;
        prof.IsLngFix = true;
        prof.DimLngFix = 200;
        Load(c.stations, false);
        prof.MakeAllOperation();
        // With the axis 10 from the left and 30 from the right end, the margins are 90 - 10 = 80
        // and 90 - 30 = 60. Without an axis, 40 of data leaves (180 - 40) / 2 = 70 on both sides.
        // In the last case the right side would need 90 - 140, which is negative, so 150 of data
        // is centred instead with 15 each.
        EXPECT_DOUBLE_EQ(prof.DstMgStart, c.mgStart);
        EXPECT_DOUBLE_EQ(prof.DstMgEnd, c.mgEnd);
        EXPECT_DOUBLE_EQ(prof.GetLngTab(), 200);
    }
}

TEST_F(DrawProfModelComputeTest, CutOnBothSidesKeepsTheAxisInTheMiddle) {
    prof.IsConectedPT = true;
    prof.IsCutLng = true;
    prof.DimCutLng = 100; // data room 100 - 20 - 15 - 15 = 50
    // The stations stand at 0, 20, 40, 60 and 80 with the axis at 40. Half of the data room on
    // each side puts the cuts at 15 and 65.
    Load({{0, 20}, {10, 20}, {20, 20, true}, {30, 20}, {40, 0}}, false);
    prof.MakeAllOperation();
    const TLstDateProf& st = prof.LstDateProf();
    // The count is unchanged because each cut point takes the place of the outer station it
    // removes.
    ASSERT_EQ(st.Count(), 5);
    EXPECT_TRUE(st.FirstPntIsCut());
    EXPECT_TRUE(st.LastPntIsCut());
    const double dnext[] = {5, 20, 20, 5, 0};
    // Levels at the cuts are interpolated: 15/20 of the way from 0 to 10 gives 7.5, and 5/20 of
    // the way from 30 to 40 gives 32.5.
    const double z[] = {7.5, 10, 20, 30, 32.5};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(st.GetItemDate(i).Dnext, dnext[i]);
        EXPECT_DOUBLE_EQ(st.GetItemDate(i).Z, z[i]);
    }
    // A cut point is no real station, so it bears no name.
    EXPECT_TRUE(st.GetItemDate(0).PtName.isEmpty());
    EXPECT_TRUE(st.GetItemDate(4).PtName.isEmpty());
    EXPECT_TRUE(st.GetItemDate(2).IsPntCnx);
    EXPECT_DOUBLE_EQ(prof.LngDate(), 50);
    EXPECT_DOUBLE_EQ(prof.DstMgStart, 15);
    EXPECT_DOUBLE_EQ(prof.DstMgEnd, 15);
}

TEST_F(DrawProfModelComputeTest, SideExceedingByLessThanFiveMillimetresIsNotCut) {
    prof.IsConectedPT = true;
    prof.IsCutLng = true;
    prof.DimCutLng = 100;
    // Each side has 25 of room. The left one needs 28, only 3 too much, while the right one needs
    // 50 and is cut.
    Load({{0, 28}, {10, 50, true}, {20, 0}}, false);
    prof.MakeAllOperation();
    const TLstDateProf& st = prof.LstDateProf();
    ASSERT_EQ(st.Count(), 3);
    EXPECT_FALSE(st.FirstPntIsCut());
    EXPECT_TRUE(st.LastPntIsCut());
    // The uncut excess comes out of the margin: 15 - 3 = 12.
    EXPECT_DOUBLE_EQ(prof.DstMgStart, 12);
    EXPECT_DOUBLE_EQ(st.GetItemDate(1).Dnext, 25);
    // Halfway along the segment of 50, between levels 10 and 20.
    EXPECT_DOUBLE_EQ(st.GetItemDate(2).Z, 15);
}

} // namespace
