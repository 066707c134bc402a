#include "FisCoo.h"

#include "CooListTestSupport.h"
#include "FloatSpecials.h"
#include "PointLabelPlacement.h"
#include "UnitSizes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>

namespace {

// A label layout in millimetres on paper at scale 1: text height 2, symbol 2
// (half symbol 1), so that the default label of the kinds to the right of
// the point starts 1.6 south and 1.6 east of it.
struct LabelArgs {
    bool optimise = true;
    int tipplan = 0;
    double Htxt = 2;
    double Utxt = 100;
};
constexpr double DefaultSouth = 1.6;
constexpr double DefaultEast = 1.6;

TRecCoo GroupedPoint(const QString& name, double x, double y, int group) {
    TRecCoo rec;
    rec.dp = name;
    rec.x = x;
    rec.y = y;
    rec.codOn = true;
    rec.gcod = std::uint8_t(group);
    return rec;
}

class FisCooLabelsLabelPlacement : public ::testing::Test {
protected:
    void SetUp() override { SetUnitSizes(0, 0); }

    void Fill(const std::vector<TRecCoo>& records) { ::Fill(list_, records); }

    void Place(const LabelArgs& args = {}, int maxGroup = 2) {
        list_.RaportarePuncte(args.optimise, 0, args.tipplan, 2, 1000, args.Htxt, 1, args.Utxt, 2,
                              1000, maxGroup);
    }

    TRecCoo E(int i) const { return list_.GetE(i); }

    TCoo list_;
};

} // namespace

TEST_F(FisCooLabelsLabelPlacement, DefaultPlacesWithoutSearch) {
    struct Case {
        const char* what;
        LabelArgs args;
        double south, east; // default anchor relative to the point
    };
    const double northEast = 1 + 1 + Size0_35mm;
    const Case cases[] = {
        {"no optimisation", {false, 0, 2, 100}, DefaultSouth, DefaultEast},
        {"text height 0", {true, 3, 0, 100}, 0.6, DefaultEast},
        {"name and height up and to the right", {false, 2, 2, 100}, -northEast, northEast},
        {"no layout", {false, 7, 2, 100}, 0, 0},
    };
    for (const Case& c : cases) {
        TRecCoo crowded = GroupedPoint(QStringLiteral("A"), 10, 20, 1);
        crowded.codSuprap = true;
        Fill({crowded, GroupedPoint(QStringLiteral("B"), 10, 20.1, 1)});
        Place(c.args);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(E(i).xs, E(i).x - c.south, 1e-9) << c.what;
            EXPECT_NEAR(E(i).ys, E(i).y + c.east, 1e-9) << c.what;
            EXPECT_TRUE(E(i).LabelPlaced) << c.what;
            EXPECT_FALSE(E(i).codSuprap) << c.what;
        }
    }
}

TEST_F(FisCooLabelsLabelPlacement, LowerGroupFirstAndCrowdedLabelsMove) {
    // B (group 2) is listed first but A (group 1) takes the default place.
    Fill(
        {GroupedPoint(QStringLiteral("B"), 0, 0.1, 2), GroupedPoint(QStringLiteral("A"), 0, 0, 1)});
    Place();
    EXPECT_NEAR(E(1).xs, -DefaultSouth, 1e-9);
    EXPECT_NEAR(E(1).ys, DefaultEast, 1e-9);
    EXPECT_FALSE(E(1).codSuprap);
    // B's default place is taken: the search turns from the default
    // direction (150 gon) back in 10-gon steps until 60 gon is free, at the
    // default distance.
    const double R = std::hypot(DefaultSouth, DefaultEast);
    const double w = std::numbers::pi * 60 / 200;
    EXPECT_NEAR(E(0).xs, R * std::cos(w), 1e-9);
    EXPECT_NEAR(E(0).ys, 0.1 + R * std::sin(w), 1e-9);
    EXPECT_FALSE(E(0).codSuprap);
    EXPECT_TRUE(E(0).LabelPlaced);
}

TEST_F(FisCooLabelsLabelPlacement, WesternLabelAnchoredAtItsEasternEnd) {
    // Symbols fill the east of P; the points outside the groups take their
    // default places after P.
    std::vector<TRecCoo> records = {GroupedPoint(QStringLiteral("P"), 0, 0, 1)};
    for (int x = -12; x <= 12; ++x) {
        for (int y = 0; y < 15; ++y)
            records.push_back(GroupedPoint(QStringLiteral("o"), x, 1.5 + y, 0));
    }
    Fill(records);
    Place({}, 1);
    const double R = std::hypot(DefaultSouth, DefaultEast);
    const double w = std::numbers::pi * 21 / 20; // the first western direction
    EXPECT_FALSE(E(0).codSuprap);
    EXPECT_NEAR(E(0).xs, R * std::cos(w), 1e-9);
    EXPECT_NEAR(E(0).ys, R * std::sin(w) - 1, 1e-9); // the label's eastern end
    EXPECT_LT(E(0).ys, E(0).y);
    const TRecCoo obstacle = E(1);
    EXPECT_NEAR(obstacle.xs, obstacle.x - DefaultSouth, 1e-9);
    EXPECT_NEAR(obstacle.ys, obstacle.y + DefaultEast, 1e-9);
    EXPECT_TRUE(obstacle.LabelPlaced);
    EXPECT_FALSE(obstacle.codSuprap);
}

TEST_F(FisCooLabelsLabelPlacement, TextDirectionTurnsTheLayout) {
    Fill({GroupedPoint(QStringLiteral("A"), 100.25, -50.5, 1)});
    Place({true, 0, 2, 300});
    EXPECT_EQ(E(0).x, 100.25);
    EXPECT_EQ(E(0).y, -50.5);
    // Turned by 200 gon: the anchor lies on the other side of the point.
    EXPECT_NEAR(E(0).xs, 100.25 + DefaultSouth, 1e-9);
    EXPECT_NEAR(E(0).ys, -50.5 - DefaultEast, 1e-9);
}

TEST_F(FisCooLabelsLabelPlacement, CancelledFromAnotherThreadLeavesTheRecords) {
    std::vector<TRecCoo> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(GroupedPoint(QString::number(i), i % 10, i / 10, 1));
    Fill(records);
    EXPECT_FALSE(CancelAtFirstStep(list_, [&] { Place({true, 0, 2, 250}); }));
    for (int i = 0; i < list_.Size(); ++i) {
        ASSERT_EQ(E(i).x, records[std::size_t(i)].x);
        ASSERT_EQ(E(i).xs, 0);
        ASSERT_FALSE(E(i).LabelPlaced);
    }
}

// Progress counts the labels placed, whatever the order of the groups: here
// the first record is of no group and the group-1 labels come after it.
TEST_F(FisCooLabelsLabelPlacement, ProgressCountsThePlacedLabels) {
    std::vector<TRecCoo> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(GroupedPoint(QString::number(i), i % 10, i / 10, i == 0 ? 0 : 1));
    Fill(records);
    std::vector<int> running;
    bool ended = false;
    list_.setOnProgress([&](const void*, TProgressStage stage, std::uint8_t percent) {
        if (stage == psRunning)
            running.push_back(percent);
        ended = ended || stage == psEnding;
    });
    Place();
    EXPECT_TRUE(ended);
    ASSERT_FALSE(running.empty());
    EXPECT_TRUE(std::is_sorted(running.begin(), running.end()));
}

// The grid finds the neighbours a scan of every point finds.

namespace {

bool Same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::vector<LabelPoint> RandomLabelPoints(std::mt19937& random, int count, double area) {
    std::uniform_real_distribution<double> coordinate(0, area);
    std::uniform_real_distribution<double> width(1, 8);
    std::uniform_int_distribution<int> group(0, 3);
    std::uniform_int_distribution<int> odd(0, 49);
    std::vector<LabelPoint> points;
    for (int k = 0; k < count; ++k) {
        LabelPoint p;
        p.x = coordinate(random);
        p.y = coordinate(random);
        p.W = width(random);
        p.gcod = group(random);
        switch (odd(random)) {
        case 0:
            p.x = NaN;
            break;
        case 1:
            p.y = Inf;
            break;
        case 2:
            p.W = 500; // a window wider than the points
            break;
        case 3:
            p.placed = true; // placed before
            p.xs = p.x + 1;
            p.ys = p.y - 2;
            break;
        default:
            break;
        }
        points.push_back(p);
    }
    return points;
}

} // namespace

TEST_F(FisCooLabelsLabelPlacement, GridGivesTheAnchorsOfTheScan) {
    std::mt19937 random(1213);
    struct Case {
        int count;
        double area;
        int tipplan;
    };
    // The last case crowds more points into a window than are kept.
    const Case cases[] = {{250, 40, 0}, {250, 80, 2}, {250, 20, 3}, {1100, 4, 0}};
    for (const Case& c : cases) {
        const LabelLayout layout = MakeLabelLayout(c.tipplan, 2, 2, 1);
        std::vector<LabelPoint> scan = RandomLabelPoints(random, c.count, c.area);
        if (c.count > 1001) {
            for (std::size_t k = 0; k < scan.size(); ++k)
                scan[k].gcod = k % 200 == 0 ? 1 : 0;
        }
        std::vector<LabelPoint> grid = scan;
        const auto always = [](int) { return true; };
        ASSERT_TRUE(PlaceLabels(scan, layout, true, 2, NeighbourSearch::Scan, always));
        ASSERT_TRUE(PlaceLabels(grid, layout, true, 2, NeighbourSearch::Grid, always));
        int overlaps = 0;
        for (std::size_t k = 0; k < scan.size(); ++k) {
            ASSERT_TRUE(Same(scan[k].xs, grid[k].xs) && Same(scan[k].ys, grid[k].ys))
                << "point " << k << " of " << c.count;
            ASSERT_EQ(scan[k].overlap, grid[k].overlap);
            overlaps += scan[k].overlap ? 1 : 0;
        }
        EXPECT_GT(overlaps, 0); // crowded enough to search
    }
}

// Worked out on several threads, the anchors are one thread's bit for bit,
// also when the placing is stopped half-way.
TEST_F(FisCooLabelsLabelPlacement, ThreadsGiveOneThreadsAnchors) {
    std::mt19937 random(77);
    struct Case {
        int count;
        double area;
        int tipplan;
        int stopAt; // -1: never
    };
    const Case cases[] = {
        {1200, 40, 0, -1}, {1200, 16, 2, -1}, {1200, 150, 1, -1}, {1200, 30, 0, 567}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SCOPED_TRACE(c.area);
        const LabelLayout layout = MakeLabelLayout(c.tipplan, 2, 2, 1);
        const std::vector<LabelPoint> points = RandomLabelPoints(random, c.count, c.area);
        std::vector<LabelPoint> one = points;
        int steps = 0;
        const auto stepper = [&steps, &c](int) { return steps++ != c.stopAt; };
        const bool oneDone = PlaceLabels(one, layout, true, 3, NeighbourSearch::Grid, stepper, 1);
        const int oneSteps = steps;
        for (const int threads : {2, 8}) {
            SCOPED_TRACE(threads);
            std::vector<LabelPoint> many = points;
            steps = 0;
            EXPECT_EQ(PlaceLabels(many, layout, true, 3, NeighbourSearch::Grid, stepper, threads),
                      oneDone);
            EXPECT_EQ(steps, oneSteps);
            for (std::size_t k = 0; k < many.size(); ++k) {
                ASSERT_TRUE(Same(many[k].xs, one[k].xs) && Same(many[k].ys, one[k].ys)) << k;
                ASSERT_EQ(many[k].overlap, one[k].overlap) << k;
                ASSERT_EQ(many[k].placed, one[k].placed) << k;
            }
        }
    }
}

// The anchors of crowded random layouts, as one digest of their bits: any
// change in the directions tried, their order or their rounding changes it.
TEST_F(FisCooLabelsLabelPlacement, AnchorsKeepTheirBits) {
    std::mt19937 random(2026);
    struct Case {
        int count;
        double area;
        int tipplan;
        std::uint64_t digest;
    };
    const Case cases[] = {{400, 30, 0, 10783639708891741951ull},
                          {400, 60, 2, 8703167883333185130ull},
                          {400, 25, 1, 2275791854885509053ull},
                          {1500, 12, 4, 2893702337106788165ull}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SCOPED_TRACE(c.tipplan);
        const LabelLayout layout = MakeLabelLayout(c.tipplan, 2, 2, 1);
        std::vector<LabelPoint> points = RandomLabelPoints(random, c.count, c.area);
        ASSERT_TRUE(
            PlaceLabels(points, layout, true, 3, NeighbourSearch::Grid, [](int) { return true; }));
        std::uint64_t digest = 14695981039346656037ull; // FNV-1a
        const auto add = [&digest](const void* data, std::size_t size) {
            for (std::size_t k = 0; k < size; ++k) {
                digest ^= static_cast<const unsigned char*>(data)[k];
                digest *= 1099511628211ull;
            }
        };
        for (const LabelPoint& p : points) {
            add(&p.xs, sizeof p.xs);
            add(&p.ys, sizeof p.ys);
            add(&p.overlap, sizeof p.overlap);
        }
        EXPECT_EQ(digest, c.digest);
    }
}
