/*
 * Tests how TArrangeRun places profiles on sheets, using fake profiles, a view that counts calls
 * and a scripted dialog. A test sets up the sheets, queues its answers, calls Run and then reads
 * the placed rectangles, the view's counters and the questions asked. Sheets and answers must be
 * ready before Run, because Start works through the profiles at once and returns early only when
 * one waits to be placed by hand; Place then resumes the run. Each question uses up one answer,
 * and a question with none left fails the test.
 */
#include "ArrangeRun.h"
#include "PosRect.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>

namespace {

// A profile of a given size; its split makes the given number of pieces
// (none: the split fails), its cut and band fit change its size.
struct ArrangeFakeSpec {
    QString nr;
    double width = 100, height = 50;
    bool isLong = true;
    int pieces = 0;
    // FitBand adds this to the band height to get the whole height.
    double overUtil = 0;
};

class ArrangeFakeProfile : public TArrangeProfile {
public:
    explicit ArrangeFakeProfile(ArrangeFakeSpec s) : spec(std::move(s)) {}
    // Only the spec is carried over; the copy starts as not split and without a band height.
    std::unique_ptr<TArrangeProfile> Copy() const override {
        auto copy = std::make_unique<ArrangeFakeProfile>(spec);
        return copy;
    }
    TRectReal Rect() const override { return RectReal(0, 0, spec.width, spec.height); }
    bool IsProfLong() const override { return spec.isLong; }
    bool IsSplited() const override { return splited; }
    void SetSplited() override { splited = true; }
    QString NrProfil() const override { return spec.nr; }
    double HeightOverUtil() const override { return spec.overUtil; }
    // Leaves this profile as it is and returns pieces that are each exactly length wide, whatever
    // the original width. Three pieces of "1" are named "1a", "1b" and "1c". Their own piece count
    // is 0, so splitting one again fails, which an empty result stands for.
    std::vector<std::unique_ptr<TArrangeProfile>> Split(double length) override {
        std::vector<std::unique_ptr<TArrangeProfile>> out;
        for (int i = 0; i < spec.pieces; ++i) {
            ArrangeFakeSpec piece = spec;
            piece.nr = spec.nr + QChar(u'a' + i);
            piece.width = length;
            piece.pieces = 0;
            out.push_back(std::make_unique<ArrangeFakeProfile>(piece));
        }
        return out;
    }
    void Cut(double length) override { spec.width = length; }
    void FitBand(double height) override {
        bandHeight = height;
        spec.height = height + spec.overUtil;
    }

    ArrangeFakeSpec spec;
    bool splited = false;
    // Stays at -1 until FitBand is called.
    double bandHeight = -1;
};

class ArrangeFakeView : public TArrangeView {
public:
    // Only the page count starts anew with each run; the other counters add up over the life of
    // the view.
    void BeginArrangement() override { pages = 0; }
    void AddPage() override { ++pages; }
    QString PageNumber(int pageIndex) const override { return QString::number(pageIndex + 1); }
    void ShowProposed(TArrangeProfile&, const TRectReal&) override { proposed = true; }
    void ClearProposed() override { proposed = false; }
    void DrawPlaced(TArrangeProfile&, const TRectReal&) override { ++drawn; }
    void BeginHandPlacement(const TRectReal& r) override { moving = r; }
    void EndHandPlacement() override { ++handEnds; }
    void ShowSpacingError() override { ++errors111; }
    void ClearArrangement() override { ++clears; }
    void EndArrangement(bool hasPlaced) override {
        ++ends;
        drawEnabled = hasPlaced;
    }

    int pages = 0, drawn = 0, handEnds = 0, errors111 = 0, clears = 0, ends = 0;
    bool proposed = false, drawEnabled = false;
    TRectReal moving;
};

struct ArrangeAnswer {
    bool ok = true;
    int opt = 0;
    bool applyAll = false;
};

class ArrangeScript : public TArrangeChoiceProvider {
public:
    bool Choose(const TArrangeChoiceArgs& Args, int& Opt, bool& ApplyAll) override {
        // Recorded before the script is consulted, so that an unexpected question shows up in
        // asked as well.
        asked.push_back(Args);
        if (answers.empty()) {
            ADD_FAILURE() << "dialog not expected for " << Args.NrProf.toStdString();
            return false;
        }
        const ArrangeAnswer a = answers.front();
        answers.pop_front();
        // On a cancel, Opt and ApplyAll keep the values the caller passed in.
        if (a.ok) {
            Opt = a.opt;
            ApplyAll = a.applyAll;
        }
        return a.ok;
    }
    std::deque<ArrangeAnswer> answers;
    std::vector<TArrangeChoiceArgs> asked;
};

// Sheets 320 x 220 below the origin's row: the usable area of sheet 0 is
// (10, 10)-(310, 210), each next sheet lies 220 lower.
class ArrangeRunTest : public ::testing::Test {
protected:
    void SetUpSheets(int columns = 1, int rows = 0, double spaceH = 0) {
        pos.setPage(0, 0, 220, 320, 10, 10, 200, 300, 0, 0, 0, 0, spaceH, 0, columns, rows,
                    TRectAlignment::aLeft);
    }
    // Makes a fresh profile from each spec and hands ownership to the run, so a test reads results
    // through Placed() and not through its specs.
    void Run(const std::vector<ArrangeFakeSpec>& specs) {
        std::vector<std::unique_ptr<TArrangeProfile>> work;
        for (const auto& s : specs)
            work.push_back(std::make_unique<ArrangeFakeProfile>(s));
        run.Start(std::move(work), true, units);
    }
    QStringList PlacedNumbers() const {
        QStringList out;
        for (const auto& p : run.Placed())
            out << p.Prof->NrProfil();
        return out;
    }
    const ArrangeFakeProfile& PlacedAt(int i) const {
        // The cast holds because Run, Copy and Split create nothing but ArrangeFakeProfile
        // objects.
        return static_cast<const ArrangeFakeProfile&>(*run.Placed().at(i).Prof);
    }

    TRectPos pos;
    ArrangeFakeView view;
    ArrangeScript script;
    TArrangeUnits units;
    // Built from pos, view and script, so it has to be declared after them.
    TArrangeRun run{pos, view, script};
};

TEST_F(ArrangeRunTest, ApplyAllContinuePlacesEveryMisfitWithoutDialog) {
    SetUpSheets();
    // The usable width is 300. The first profile, 400 wide, uses the one answer, the second must
    // take it over without a question, and the third fits.
    script.answers = {{true, acContinue, true}};
    Run({{"1", 400, 50}, {"2", 400, 50}, {"3", 100, 50}});
    EXPECT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(PlacedNumbers(), QStringList({"1", "2", "3"}));
    // Without rows the misfits are blocked: each next one lies below.
    const auto& placed = run.Placed();
    // Y grows upwards, so a lower profile has its top at or under the bottom of the one before;
    // the tolerance lets them touch.
    EXPECT_LE(placed[1].Rect.Top, placed[0].Rect.Bottom + 1e-9);
    EXPECT_LE(placed[2].Rect.Top, placed[1].Rect.Bottom + 1e-9);
    EXPECT_TRUE(view.drawEnabled);
    EXPECT_FALSE(view.proposed);
}

TEST_F(ArrangeRunTest, SplitPiecesReplaceTheWorkingItemAndArePlacedInOrder) {
    SetUpSheets();
    script.answers = {{true, acShorten, false}};
    // 700 does not fit into 300, so the split is asked for pieces of 300. These fit and raise no
    // further question, and the second profile follows after the last piece.
    Run({{"1", 700, 40, true, 3}, {"2", 100, 40}});
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_TRUE(script.asked[0].UseCutSplit);
    EXPECT_EQ(script.asked[0].SLngMax, "300.0mm");
    EXPECT_EQ(PlacedNumbers(), QStringList({"1a", "1b", "1c", "2"}));
    EXPECT_DOUBLE_EQ(RectWidth(run.Placed()[0].Rect), 300);
}

TEST_F(ArrangeRunTest, FailedSplitIsOfferedAgainWithoutShorten) {
    for (bool applyAll : {false, true}) {
        SCOPED_TRACE(applyAll ? "apply to all" : "this profile");
        script.asked.clear();
        SetUpSheets();
        // With no pieces to be had, the split fails. Even when the first answer was meant for all,
        // the run must ask again instead of repeating a choice that cannot work; the second answer
        // then places the profile unchanged.
        script.answers = {{true, acShorten, applyAll}, {true, acContinue, false}};
        Run({{"1", 400, 40, true, 0}});
        ASSERT_EQ(script.asked.size(), 2u);
        EXPECT_TRUE(script.asked[0].UseCutSplit);
        EXPECT_FALSE(script.asked[1].UseCutSplit);
        EXPECT_EQ(PlacedNumbers(), QStringList({"1"}));
    }
}

TEST_F(ArrangeRunTest, CrossSectionIsCutToTheRoom) {
    SetUpSheets();
    // With 2 mm of sheet to each unit, the 300 mm of room are offered as 150.0mm, while the placed
    // rectangle still fills the sheet from 10 to 310.
    units.mmpl = 2;
    script.answers = {{true, acShorten, false}};
    Run({{"P1", 400, 40, false}});
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].SLngMax, "150.0mm");
    ASSERT_EQ(run.Placed().size(), 1u);
    const TRectReal r = run.Placed()[0].Rect;
    EXPECT_DOUBLE_EQ(r.Left, 10);
    EXPECT_DOUBLE_EQ(r.Right, 310);
}

TEST_F(ArrangeRunTest, LongProfileIsFittedIntoTheBand) {
    SetUpSheets();
    script.answers = {{true, acFitBand, false}};
    // 250 is too high for the 200 of room, but the width fits, so only the band is offered. Of the
    // 200, 20 lie outside the band, which leaves 180; FitBand(180) then makes the height 200
    // again.
    Run({{"1", 100, 250, true, 0, 20}});
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_TRUE(script.asked[0].UseBanda);
    EXPECT_FALSE(script.asked[0].UseCutSplit);
    EXPECT_EQ(script.asked[0].SLngMax, "180.0mm");
    ASSERT_EQ(run.Placed().size(), 1u);
    EXPECT_DOUBLE_EQ(PlacedAt(0).bandHeight, 180);
}

TEST_F(ArrangeRunTest, CancelAtTheFirstProfilePlacesNothing) {
    SetUpSheets(2, 3);
    // A single false is the ok field, which stands for a cancel. The second profile would fit, yet
    // it must not be placed.
    script.answers = {{false}};
    Run({{"1", 400, 40}, {"2", 100, 40}});
    ASSERT_EQ(script.asked.size(), 1u);
    const TArrangeChoiceArgs& a = script.asked[0];
    EXPECT_TRUE(a.HasRows);
    EXPECT_TRUE(a.HasCols);
    EXPECT_EQ(a.SNrPag, "1");
    EXPECT_EQ(a.NrCol, 1);
    EXPECT_EQ(a.NrRow, 1);
    EXPECT_EQ(a.NextType, 0);
    EXPECT_TRUE(run.Placed().empty());
    // A cancelled run is still ended once, but with nothing placed, so drawing stays off.
    EXPECT_EQ(view.ends, 1);
    EXPECT_FALSE(view.drawEnabled);
    EXPECT_FALSE(view.proposed);
}

TEST_F(ArrangeRunTest, HandPlacementKeepsTheInsertionPointAndLocksTheOptions) {
    SetUpSheets();
    script.answers = {{true, acByHand, false}};
    // The height of 250 exceeds the room of 200. Start returns with the first profile waiting and
    // the second not yet handled.
    Run({{"1", 100, 250}, {"2", 100, 50}});
    ASSERT_TRUE(run.IsWaitingForHand());
    EXPECT_TRUE(view.proposed);
    EXPECT_DOUBLE_EQ(RectWidth(view.moving), 100);

    // While the profile waits, neither a new run nor clearing touches it.
    EXPECT_FALSE(run.CanChangeOptions());
    // This run must be refused: "9" may not turn up among the placed numbers below.
    Run({{"9", 10, 10}});
    run.Clear();
    EXPECT_TRUE(run.IsWaitingForHand());
    EXPECT_EQ(view.clears, 0);

    // The point becomes the lower left corner of the profile. The call also carries on with the
    // second profile, which goes back to the left margin and below the first.
    run.Place(50, 100);
    EXPECT_FALSE(run.IsWaitingForHand());
    EXPECT_FALSE(view.proposed);
    EXPECT_EQ(view.handEnds, 1);
    ASSERT_EQ(PlacedNumbers(), QStringList({"1", "2"}));
    const TRectReal hand = run.Placed()[0].Rect;
    EXPECT_DOUBLE_EQ(hand.Left, 50);
    EXPECT_DOUBLE_EQ(hand.Bottom, 100);
    const TRectReal next = run.Placed()[1].Rect;
    EXPECT_DOUBLE_EQ(next.Left, 10);
    EXPECT_LE(next.Top, hand.Bottom + 1e-9);
    EXPECT_TRUE(view.drawEnabled);
}

TEST_F(ArrangeRunTest, SpacingWiderThanAColumnDiscardsTheArrangement) {
    // Four columns share a width of 300, so none can be wider than 75, less than the spacing of
    // 120.
    SetUpSheets(4, 0, 120);
    Run({{"1", 100, 40}});
    EXPECT_EQ(view.errors111, 1);
    EXPECT_EQ(view.clears, 1);
    EXPECT_TRUE(run.Placed().empty());
    EXPECT_FALSE(run.HasAranjProf());
    EXPECT_FALSE(view.drawEnabled);
}

TEST_F(ArrangeRunTest, EveryRunStartsOnTheFirstSheet) {
    SetUpSheets();
    // The second profile moved on to the next sheet: the run ends there.
    script.answers = {{true, acMoveOn, false}};
    Run({{"1", 100, 40}, {"2", 400, 40}});
    ASSERT_EQ(run.Placed().size(), 2u);
    EXPECT_EQ(view.pages, 2);

    // Had the sheet position been carried over from the first run, this rectangle would lie 220
    // lower, outside the range of 10 to 210.
    Run({{"3", 100, 40}});
    ASSERT_EQ(run.Placed().size(), 1u);
    const TRectReal r = run.Placed()[0].Rect;
    EXPECT_GE(r.Bottom, 10);
    EXPECT_LE(r.Top, 210);
    EXPECT_EQ(view.pages, 1);
}

// A profile larger than an empty sheet is asked about once: moved on, it
// stays on the sheet it was moved to; moved on from a sheet that holds
// nothing yet, it stays there. No sheet is left without a profile.
TEST_F(ArrangeRunTest, AProfileLargerThanASheetIsAskedAboutOnceAndLeavesNoEmptySheet) {
    SetUpSheets();
    script.answers = {{true, acMoveOn, false}, {true, acMoveOn, false}};
    // "1" is asked about on the empty first sheet and stays there, and "2" fits below it. "3" is
    // asked about on that sheet, moves to the second and is not asked about again; "4" joins it
    // there. That makes two questions and two pages.
    Run({{"1", 400, 40}, {"2", 100, 40}, {"3", 400, 100}, {"4", 100, 40}});
    EXPECT_EQ(script.asked.size(), 2u) << "one question for each profile too large";
    ASSERT_EQ(run.Placed().size(), 4u);
    EXPECT_EQ(view.pages, 2);
    EXPECT_EQ(script.asked[1].SNrPag, "1") << "the third profile asked about on the first sheet";
    EXPECT_FALSE(run.Stopped());
}

} // namespace
