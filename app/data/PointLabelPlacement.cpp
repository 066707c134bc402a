#include "PointLabelPlacement.h"

#include "Angles.h"
#include "UnitSizes.h"

#include <geometry/PlaneGeometry.h>
#include <geometry/PointCellGrid.h>

#include <UsableCpus.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>

namespace {

constexpr double Pi = std::numbers::pi;
// Directions are tried 10 gon apart.
constexpr double DirectionStep = Pi / 20;
// A sweep from a direction in [0, 2 pi) ends within the 41 directions of a
// full turn; the bound, with room for rounding, also ends the sweeps of a
// direction that is not a number.
constexpr int MaxSweepDirections = 43;
// Distances tried around a point: the default one and two steps further.
constexpr int SearchDistances = 3;
// Neighbours kept per point: the first ones in list order, the last place
// taken by each further one.
constexpr std::size_t MaxNeighbours = 1001;

// Where a point is; the points' places side by side, which the neighbour
// search reads at random, take less room in the cache than the points.
struct Location {
    double x, y;
};

struct Window {
    double xlo, xhi, ylo, yhi;

    template <typename Point> bool Holds(const Point& p) const {
        return p.x >= xlo && p.x <= xhi && p.y >= ylo && p.y <= yhi;
    }
};

// A neighbour of the point being placed as its tests read it: the box of its
// symbol and, when it has a label, the label's box and its leader from the
// point to the label's far end. Neighbours keep their places while a point
// is placed, so the boxes are made once per point, not per place tried.
struct NeighbourShape {
    double sx1, sy1, sx2, sy2; // symbol
    double lx1, ly1, lx2, ly2; // label
    double px, py, ex, ey;     // leader
};

// A direction tried, with its cosine and sine.
struct Direction {
    double cosine;
    double sine;
    bool west;
};

// A place tried, from its point: a direction at one of the distances.
struct Offset {
    double dx;
    double dy;
    bool west;
};

// The directions of the three sweeps around a point, which depend on the
// layout alone: from the default direction clockwise up to south, from it
// anticlockwise down to north, then the western half from south.
std::vector<Direction> SweepDirections(double U) {
    std::vector<Direction> directions;
    const auto add = [&directions](double w) {
        const double direction = w >= 2 * Pi ? w - 2 * Pi : w;
        directions.push_back({std::cos(direction), std::sin(direction), direction > Pi});
    };
    double w = U;
    for (int k = 0; k < MaxSweepDirections; ++k, w += DirectionStep) {
        add(w);
        if (w >= Pi)
            break;
    }
    w = U;
    for (int k = 0; k < MaxSweepDirections; ++k, w -= DirectionStep) {
        add(w);
        if (w < 0)
            break;
    }
    w = Pi;
    for (int k = 0; k < MaxSweepDirections && w < 2 * Pi; ++k, w += DirectionStep)
        add(w);
    return directions;
}

// The places tried at each distance, in the order of the sweeps; they
// depend on the layout alone.
std::array<std::vector<Offset>, SearchDistances> SearchOffsets(const LabelLayout& layout) {
    const std::vector<Direction> directions = SweepDirections(layout.U);
    std::array<std::vector<Offset>, SearchDistances> offsets;
    for (int k = 0; k < SearchDistances; ++k) {
        const double r = layout.R + k * layout.Step;
        offsets[std::size_t(k)].reserve(directions.size());
        for (const Direction& direction : directions)
            offsets[std::size_t(k)].push_back(
                {r * direction.cosine, r * direction.sine, direction.west});
    }
    return offsets;
}

void KeepNeighbour(std::vector<int>& kept, int index) {
    if (kept.size() < MaxNeighbours)
        kept.push_back(index);
    else
        kept.back() = index;
}

// What placing a point gives: its label's anchor, and whether no free place
// was found.
struct Placement {
    double xs = 0;
    double ys = 0;
    bool overlap = false;
};

// The points are read, never changed, while placements are worked out; only
// Commit changes a point, between them.
void Commit(LabelPoint& point, const Placement& placement) {
    point.placed = true;
    point.xs = placement.xs;
    point.ys = placement.ys;
    if (placement.overlap)
        point.overlap = true;
}

// What every placer of the points reads: the points, the layout, the grid that
// finds a point's neighbours and the places tried, which depend on the layout
// alone. Made once; read by placers of several threads at once.
class LabelSearchSpace {
public:
    LabelSearchSpace(const std::vector<LabelPoint>& points, const LabelLayout& layout,
                     NeighbourSearch search)
        : FPoints(points), FLayout(layout), FSearch(search), FGrid(GridCellX(), GridCellY()),
          FOffsets(SearchOffsets(layout)), FDefaultX(layout.R * std::cos(layout.U)),
          FDefaultY(layout.R * std::sin(layout.U)) {
        if (FSearch != NeighbourSearch::Grid)
            return;
        FPlaces.reserve(FPoints.size());
        for (std::size_t i = 0; i < FPoints.size(); ++i) {
            FGrid.Add(int(i), FPoints[i].x, FPoints[i].y);
            FPlaces.push_back({FPoints[i].x, FPoints[i].y});
        }
        FGrid.Build();
    }

private:
    friend class LabelPlacer;

    // Cells as wide as the window of a label of the median width, so that a
    // window mostly covers 2 x 2 cells.
    double GridCellX() const { return 4 * (FLayout.H + FLayout.Margin); }
    double GridCellY() const {
        std::vector<double> widths;
        widths.reserve(FPoints.size());
        for (const LabelPoint& p : FPoints)
            widths.push_back(p.W);
        if (widths.empty())
            return 0;
        auto middle = widths.begin() + std::ptrdiff_t(widths.size() / 2);
        std::nth_element(widths.begin(), middle, widths.end());
        return 4 * (FLayout.R + FLayout.Margin + *middle);
    }

    const std::vector<LabelPoint>& FPoints;
    const LabelLayout& FLayout;
    NeighbourSearch FSearch;
    PointCellGrid FGrid;
    std::vector<Location> FPlaces; // with the grid
    const std::array<std::vector<Offset>, SearchDistances> FOffsets;
    const double FDefaultX; // the default anchor from its point
    const double FDefaultY;
};

// The neighbours kept of a point whose place in the order of placing lies in
// [from, to): those a placement worked out ahead of its turn may have missed.
struct EarlierNeighbours {
    const std::vector<int>* turns = nullptr; // of each point, -1 when not placed
    int from = 0;
    int to = 0;
};

// Works out a point's placement; one per thread, each with its own lists.
class LabelPlacer {
public:
    explicit LabelPlacer(const LabelSearchSpace& space)
        : FPoints(space.FPoints), FLayout(space.FLayout), FSpace(space) {}

    // The placement of point i among the points as they are. With `earlier`
    // set, `dependent` tells whether a neighbour kept has its turn in
    // earlier's range.
    Placement Place(int i, const EarlierNeighbours& earlier, bool& dependent) {
        const LabelPoint& point = FPoints[std::size_t(i)];
        FindNeighbours(i);
        dependent = false;
        if (earlier.turns != nullptr) {
            for (const int n : FNeighbours) {
                const int turn = (*earlier.turns)[std::size_t(n)];
                dependent = dependent || (turn >= earlier.from && turn < earlier.to);
            }
        }
        const double xs = point.x + FSpace.FDefaultX;
        const double ys = point.y + FSpace.FDefaultY;
        if (!Conflicts(point, xs, ys, ys + point.W))
            return {xs, ys, false};
        Placement placement;
        for (const std::vector<Offset>& offsets : FSpace.FOffsets) {
            if (SearchAt(point, offsets, placement))
                return placement;
        }
        return {xs, ys, true};
    }

private:
    Window NeighbourWindow(const LabelPoint& p) const {
        const double hx = 2 * (FLayout.H + FLayout.Margin);
        const double hy = 2 * (FLayout.R + FLayout.Margin + p.W);
        return {p.x - hx, p.x + hx, p.y - hy, p.y + hy};
    }

    void FindNeighbours(int i) {
        FNeighbours.clear();
        const Window window = NeighbourWindow(FPoints[std::size_t(i)]);
        if (FSpace.FSearch == NeighbourSearch::Scan) {
            for (std::size_t p = 0; p < FPoints.size(); ++p) {
                if (int(p) != i && window.Holds(FPoints[p]))
                    KeepNeighbour(FNeighbours, int(p));
            }
        } else {
            FCandidates.clear();
            FSpace.FGrid.ForEachInWindow(
                window.xlo, window.xhi, window.ylo, window.yhi, 0, [&](int p) {
                    if (p != i && window.Holds(FSpace.FPlaces[std::size_t(p)]))
                        FCandidates.push_back(p);
                });
            // The tests do not depend on the neighbours' order, only which
            // ones are kept when there are too many does.
            if (FCandidates.size() > MaxNeighbours)
                std::sort(FCandidates.begin(), FCandidates.end());
            for (const int p : FCandidates)
                KeepNeighbour(FNeighbours, p);
        }
        MakeShapes();
    }

    // The neighbours' shapes, those with a label first: a place is tested
    // against every symbol and label box before any leader.
    void MakeShapes() {
        FShapes.clear();
        FSymbols.clear();
        FBlocker = 0;
        const double D = FLayout.D;
        const double leaderMid = (FLayout.BH - FLayout.Drop) / 2;
        for (const int n : FNeighbours) {
            const LabelPoint& p = FPoints[std::size_t(n)];
            NeighbourShape shape{p.x - D, p.y - D, p.x + D, p.y + D, 0, 0, 0, 0, 0, 0, 0, 0};
            if (p.placed) {
                // The leader of a label ends at the label's far end seen from
                // its point.
                const double farEnd = p.y <= p.ys + p.W / 2 ? p.ys + p.W : p.ys;
                shape.lx1 = p.xs - FLayout.Drop;
                shape.ly1 = p.ys;
                shape.lx2 = p.xs + FLayout.BH;
                shape.ly2 = p.ys + p.W;
                shape.px = p.x;
                shape.py = p.y;
                shape.ex = p.xs + leaderMid;
                shape.ey = farEnd;
                FShapes.push_back(shape);
            } else {
                FSymbols.push_back(shape);
            }
        }
        FLabelled = FShapes.size();
        FShapes.insert(FShapes.end(), FSymbols.begin(), FSymbols.end());
    }

    // True when a label of the point at (xs, ys), its leader ending at
    // leaderEndY, meets the symbol of a neighbour, or the label or leader of a
    // neighbour that has a label. The boxes are tested before the leaders,
    // which cost more; the neighbour whose box blocked the last place tried is
    // asked first, as it mostly blocks the next one too.
    bool Conflicts(const LabelPoint& point, double xs, double ys, double leaderEndY) {
        const double bx1 = xs - FLayout.Drop, bx2 = xs + FLayout.BH;
        const double by1 = ys, by2 = ys + point.W;
        const auto boxMeets = [&](std::size_t k) {
            const NeighbourShape& n = FShapes[k];
            return RectsOverlap(bx1, by1, bx2, by2, n.sx1, n.sy1, n.sx2, n.sy2) ||
                   (k < FLabelled && RectsOverlap(bx1, by1, bx2, by2, n.lx1, n.ly1, n.lx2, n.ly2));
        };
        if (FBlocker < FShapes.size() && boxMeets(FBlocker))
            return true;
        for (std::size_t k = 0; k < FShapes.size(); ++k) {
            if (k != FBlocker && boxMeets(k)) {
                FBlocker = k;
                return true;
            }
        }
        const double leaderMid = (FLayout.BH - FLayout.Drop) / 2;
        const double ex = xs + leaderMid;
        for (std::size_t k = 0; k < FLabelled; ++k) {
            const NeighbourShape& n = FShapes[k];
            if (SegmentsIntersect(point.x, point.y, ex, leaderEndY, n.px, n.py, n.ex, n.ey))
                return true;
        }
        return false;
    }

    // Tries a place; a label west of its point ends near it. True when the
    // place is free and taken.
    bool TryPlace(const LabelPoint& point, const Offset& offset, Placement& placement) {
        const double xs = point.x + offset.dx;
        double ys = point.y + offset.dy;
        if (offset.west)
            ys -= point.W + FLayout.D;
        if (Conflicts(point, xs, ys, offset.west ? ys : ys + point.W))
            return false;
        placement = {xs, ys, false};
        return true;
    }

    bool SearchAt(const LabelPoint& point, const std::vector<Offset>& offsets,
                  Placement& placement) {
        for (const Offset& offset : offsets) {
            if (TryPlace(point, offset, placement))
                return true;
        }
        return false;
    }

    const std::vector<LabelPoint>& FPoints;
    const LabelLayout& FLayout;
    const LabelSearchSpace& FSpace;
    std::vector<int> FNeighbours;
    std::vector<int> FCandidates;
    std::vector<NeighbourShape> FShapes;  // of FNeighbours, the labelled ones first
    std::vector<NeighbourShape> FSymbols; // the ones without a label, while made
    std::size_t FLabelled = 0;            // shapes with a label
    std::size_t FBlocker = 0;             // place in FShapes
};

void SetDefaultAnchor(LabelPoint& point, const LabelLayout& layout) {
    point.xs = point.x + layout.R * std::cos(layout.U);
    point.ys = point.y + layout.R * std::sin(layout.U);
    point.placed = true;
}

// Threads that join the calling thread in running a job as often as asked;
// all of them have ended once it is destroyed. A job takes its pieces of work
// itself until none is left; a helper that wakes only after the calling
// thread found none left stays out of that run, so a thread the system holds
// back never holds up the run.
class JobHelpers {
public:
    explicit JobHelpers(int count) {
        try {
            for (int t = 1; t <= count; ++t)
                FThreads.emplace_back([this, t] { Serve(t); });
        } catch (...) {
            Stop();
            throw;
        }
    }
    ~JobHelpers() { Stop(); }
    JobHelpers(const JobHelpers&) = delete;
    JobHelpers& operator=(const JobHelpers&) = delete;

    // Runs job(0) here and job(t) on each helper t that joins in time;
    // returns when every job that started has ended.
    void Run(const std::function<void(int)>& job) {
        {
            const std::lock_guard lock(FMutex);
            FJob = &job;
            FOpen = true;
            ++FRound;
        }
        FWake.notify_all();
        job(0);
        std::unique_lock lock(FMutex);
        FOpen = false;
        FDone.wait(lock, [this] { return FRunning == 0; });
    }

private:
    void Stop() {
        {
            const std::lock_guard lock(FMutex);
            FStopping = true;
        }
        FWake.notify_all();
        for (std::thread& thread : FThreads)
            thread.join();
    }

    void Serve(int t) {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void(int)>* job = nullptr;
            {
                std::unique_lock lock(FMutex);
                FWake.wait(lock, [&] { return FStopping || FRound != seen; });
                if (FStopping)
                    return;
                seen = FRound;
                if (!FOpen)
                    continue;
                ++FRunning;
                job = FJob;
            }
            (*job)(t);
            const std::lock_guard lock(FMutex);
            if (--FRunning == 0)
                FDone.notify_one();
        }
    }

    std::vector<std::thread> FThreads;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::condition_variable FDone;
    const std::function<void(int)>* FJob = nullptr;
    std::uint64_t FRound = 0;
    bool FOpen = false; // helpers may still join the run
    int FRunning = 0;   // helpers in the job
    bool FStopping = false;
};

// Points worked out ahead of their turn at a time, per thread.
constexpr int TurnsAheadPerThread = 64;
// After a run ahead in which most points had to be worked out again, the
// next runs go one by one; then another run ahead is tried.
constexpr int RunsInTurnAfterMisses = 8;

// Places the points in their turn, the order's, as one placer placing them
// one by one would. Runs of the next points are worked out ahead on every
// core among the points as they are, then taken in turn: a point's placement
// stands unless a neighbour it sees had its turn earlier in the same run,
// which may have moved that neighbour's label; such a point is worked out
// again in its turn. step(i) runs before point i is taken, as one by one.
bool PlaceInTurn(std::vector<LabelPoint>& points, const std::vector<int>& order,
                 const LabelSearchSpace& space, int threads, const std::function<bool(int)>& step) {
    std::vector<std::unique_ptr<LabelPlacer>> placers;
    for (int t = 0; t < threads; ++t)
        placers.push_back(std::make_unique<LabelPlacer>(space));
    LabelPlacer& inTurn = *placers.front();
    std::vector<int> turns(points.size(), -1);
    for (std::size_t k = 0; k < order.size(); ++k)
        turns[std::size_t(order[k])] = int(k);

    const int runLength = threads * TurnsAheadPerThread;
    std::vector<Placement> ahead(static_cast<std::size_t>(runLength));
    std::vector<char> dependent(static_cast<std::size_t>(runLength));
    // The helpers live as long as the placing: every one has ended when they
    // are destroyed, before this returns.
    JobHelpers helpers(threads - 1);
    int runsInTurn = threads > 1 ? 0 : std::numeric_limits<int>::max();
    for (int start = 0; start < int(order.size()); start += runLength) {
        const int end = std::min(int(order.size()), start + runLength);
        const bool workAhead = runsInTurn == 0 && end - start > 1;
        if (workAhead) {
            std::atomic<int> next{start};
            const auto work = [&](LabelPlacer& placer) {
                for (int k = next++; k < end; k = next++) {
                    const EarlierNeighbours range{&turns, start, k};
                    bool depends = false;
                    ahead[std::size_t(k - start)] =
                        placer.Place(order[std::size_t(k)], range, depends);
                    dependent[std::size_t(k - start)] = depends ? 1 : 0;
                }
            };
            helpers.Run([&](int t) { work(*placers[std::size_t(t)]); });
        } else {
            --runsInTurn;
        }
        int again = 0;
        for (int k = start; k < end; ++k) {
            const int i = order[std::size_t(k)];
            if (!step(i))
                return false;
            bool depends = false;
            if (workAhead && dependent[std::size_t(k - start)] == 0) {
                Commit(points[std::size_t(i)], ahead[std::size_t(k - start)]);
                continue;
            }
            ++again;
            Commit(points[std::size_t(i)], inTurn.Place(i, {}, depends));
        }
        if (workAhead && 2 * again > end - start)
            runsInTurn = RunsInTurnAfterMisses;
    }
    return true;
}

} // namespace

LabelLayout MakeLabelLayout(int tipplan, double Htxt, double Dpct, double scale) {
    LabelLayout layout;
    layout.H = Htxt * scale;
    layout.D = Dpct / 2 * scale;
    layout.Step = Size1mm * scale;
    layout.Margin = Size3mm * scale;
    layout.WidthMargin = Size1_2mm * scale;
    const double gap = Size0_6mm * scale;
    const double labelHeight = layout.H + gap + Size0_1mm * scale;
    switch (tipplan) {
    case 0:
    case 1:
    case 3:
    case 4: {
        const double south = layout.H / 2 + gap;
        const double east = layout.D + gap;
        layout.R = std::sqrt(south * south + east * east);
        layout.U = AzimuthOfVector(-south, east);
        layout.BH = labelHeight;
        break;
    }
    case 2:
        layout.R = (layout.H / 2 + layout.D + Size0_35mm * scale) * std::numbers::sqrt2;
        layout.U = Pi / 4;
        layout.BH = labelHeight;
        layout.Drop = labelHeight;
        break;
    default:
        break;
    }
    return layout;
}

bool PlaceLabels(std::vector<LabelPoint>& points, const LabelLayout& layout, bool optimise,
                 int maxGroup, NeighbourSearch search, const std::function<bool(int)>& step,
                 int threads) {
    if (optimise && layout.H > 0) {
        // The points of the groups, group by group, in list order.
        std::vector<int> order;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].gcod >= 1 && points[i].gcod <= maxGroup)
                order.push_back(int(i));
        }
        std::stable_sort(order.begin(), order.end(), [&points](int a, int b) {
            return points[std::size_t(a)].gcod < points[std::size_t(b)].gcod;
        });
        const int threadCount = threads > 0 ? threads : int(platform::usableCpuCount());
        if (!PlaceInTurn(points, order, LabelSearchSpace(points, layout, search), threadCount,
                         step))
            return false;
        for (LabelPoint& point : points) {
            if (point.gcod < 1 || point.gcod > maxGroup)
                SetDefaultAnchor(point, layout);
        }
    } else {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!step(int(i)))
                return false;
            SetDefaultAnchor(points[i], layout);
            points[i].overlap = false;
        }
    }
    for (LabelPoint& point : points) {
        if (point.y > point.ys + point.W / 2)
            point.ys += point.W;
    }
    return true;
}
