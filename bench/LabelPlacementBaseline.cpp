#include "LabelPlacementBaseline.h"

#include "Angles.h"
#include "FctStrCadWidths.h"
#include "PointLabelPlacement.h"

#include <geometry/PlaneGeometry.h>
#include <geometry/PointCellGrid.h>
#include <geometry/RealMath.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
// Directions are tried 10 gon apart.
constexpr double DirectionStep = Pi / 20;
// A sweep from a direction in [0, 2 pi) ends within the 41 directions of a
// full turn; the bound, with room for rounding, also ends the sweeps of a
// direction that is not a number.
constexpr int MaxSweepDirections = 43;
// Neighbours kept per point: the first ones in list order, the last place
// taken by each further one.
constexpr std::size_t MaxNeighbours = 1001;

struct Window {
    double xlo, xhi, ylo, yhi;

    bool Holds(const LabelPoint& p) const {
        return p.x >= xlo && p.x <= xhi && p.y >= ylo && p.y <= yhi;
    }
};

void KeepNeighbour(std::vector<int>& kept, int index) {
    if (kept.size() < MaxNeighbours)
        kept.push_back(index);
    else
        kept.back() = index;
}

class LabelPlacer {
public:
    LabelPlacer(std::vector<LabelPoint>& points, const LabelLayout& layout)
        : FPoints(points), FLayout(layout), FGrid(GridCellX(), GridCellY()) {
        for (std::size_t i = 0; i < FPoints.size(); ++i)
            FGrid.Add(int(i), FPoints[i].x, FPoints[i].y);
        FGrid.Build();
    }

    void Place(int i) {
        LabelPoint& point = FPoints[std::size_t(i)];
        FindNeighbours(i);
        point.placed = true;
        const double xs = point.x + FLayout.R * std::cos(FLayout.U);
        const double ys = point.y + FLayout.R * std::sin(FLayout.U);
        if (!Conflicts(point, xs, ys, ys + point.W)) {
            SetAnchor(point, xs, ys);
            return;
        }
        for (int k = 0; k < 3; ++k) {
            if (SearchAt(point, FLayout.R + k * FLayout.Step))
                return;
        }
        point.overlap = true;
        SetAnchor(point, xs, ys);
    }

private:
    Window NeighbourWindow(const LabelPoint& p) const {
        const double hx = 2 * (FLayout.H + FLayout.Margin);
        const double hy = 2 * (FLayout.R + FLayout.Margin + p.W);
        return {p.x - hx, p.x + hx, p.y - hy, p.y + hy};
    }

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

    void FindNeighbours(int i) {
        FNeighbours.clear();
        FBlocker = 0;
        const Window window = NeighbourWindow(FPoints[std::size_t(i)]);
        FCandidates.clear();
        FGrid.ForEachInWindow(window.xlo, window.xhi, window.ylo, window.yhi, 0, [&](int p) {
            if (p != i && window.Holds(FPoints[std::size_t(p)]))
                FCandidates.push_back(p);
        });
        std::sort(FCandidates.begin(), FCandidates.end());
        for (const int p : FCandidates)
            KeepNeighbour(FNeighbours, p);
    }

    // True when a label of the point at (xs, ys), its leader ending at
    // leaderEndY, meets the symbol of a neighbour, or the label or leader of a
    // neighbour that has a label. The neighbour that blocked the last place
    // tried is asked first: it mostly blocks the next one too.
    bool Conflicts(const LabelPoint& point, double xs, double ys, double leaderEndY) {
        if (FBlocker < FNeighbours.size() &&
            ConflictsWith(point, xs, ys, leaderEndY, FPoints[std::size_t(FNeighbours[FBlocker])]))
            return true;
        for (std::size_t k = 0; k < FNeighbours.size(); ++k) {
            if (k != FBlocker &&
                ConflictsWith(point, xs, ys, leaderEndY, FPoints[std::size_t(FNeighbours[k])])) {
                FBlocker = k;
                return true;
            }
        }
        return false;
    }

    bool ConflictsWith(const LabelPoint& point, double xs, double ys, double leaderEndY,
                       const LabelPoint& p) const {
        const double bx1 = xs - FLayout.Drop, bx2 = xs + FLayout.BH;
        const double by1 = ys, by2 = ys + point.W;
        const double D = FLayout.D;
        if (RectsOverlap(bx1, by1, bx2, by2, p.x - D, p.y - D, p.x + D, p.y + D))
            return true;
        if (!p.placed)
            return false;
        if (RectsOverlap(bx1, by1, bx2, by2, p.xs - FLayout.Drop, p.ys, p.xs + FLayout.BH,
                         p.ys + p.W))
            return true;
        // The leader of a label ends at the label's far end seen from its
        // point.
        const double leaderMid = (FLayout.BH - FLayout.Drop) / 2;
        const double farEnd = p.y <= p.ys + p.W / 2 ? p.ys + p.W : p.ys;
        return SegmentsIntersect(point.x, point.y, xs + leaderMid, leaderEndY, p.x, p.y,
                                 p.xs + leaderMid, farEnd);
    }

    // Tries direction w at distance r; a label west of its point ends near
    // it. True when the place is free and taken.
    bool TryDirection(LabelPoint& point, double r, double w) {
        const double direction = w >= 2 * Pi ? w - 2 * Pi : w;
        const double xs = point.x + r * std::cos(direction);
        double ys = point.y + r * std::sin(direction);
        const bool west = direction > Pi;
        if (west)
            ys -= point.W + FLayout.D;
        if (Conflicts(point, xs, ys, west ? ys : ys + point.W))
            return false;
        SetAnchor(point, xs, ys);
        return true;
    }

    // Three sweeps: from the default direction clockwise up to south, from
    // it anticlockwise down to north, then the western half from south.
    bool SearchAt(LabelPoint& point, double r) {
        double w = FLayout.U;
        for (int k = 0; k < MaxSweepDirections; ++k, w += DirectionStep) {
            if (TryDirection(point, r, w))
                return true;
            if (w >= Pi)
                break;
        }
        w = FLayout.U;
        for (int k = 0; k < MaxSweepDirections; ++k, w -= DirectionStep) {
            if (TryDirection(point, r, w))
                return true;
            if (w < 0)
                break;
        }
        w = Pi;
        for (int k = 0; k < MaxSweepDirections && w < 2 * Pi; ++k, w += DirectionStep) {
            if (TryDirection(point, r, w))
                return true;
        }
        return false;
    }

    static void SetAnchor(LabelPoint& point, double xs, double ys) {
        point.xs = xs;
        point.ys = ys;
    }

    std::vector<LabelPoint>& FPoints;
    const LabelLayout& FLayout;
    PointCellGrid FGrid;
    std::vector<int> FNeighbours;
    std::vector<int> FCandidates;
    std::size_t FBlocker = 0; // place in FNeighbours
};

void SetDefaultAnchor(LabelPoint& point, const LabelLayout& layout) {
    point.xs = point.x + layout.R * std::cos(layout.U);
    point.ys = point.y + layout.R * std::sin(layout.U);
    point.placed = true;
}

bool PlaceLabelsBaseline(std::vector<LabelPoint>& points, const LabelLayout& layout, bool optimise,
                         int maxGroup, const std::function<bool(int)>& step) {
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
        LabelPlacer placer(points, layout);
        for (const int i : order) {
            if (!step(i))
                return false;
            placer.Place(i);
        }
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

// Turns the point by the angle (radians) about the origin.
void TurnPoint(double& x, double& y, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double x0 = x, y0 = y;
    x = x0 * c + y0 * s;
    y = -x0 * s + y0 * c;
}

double GradToRad(double grad) {
    return grad * std::numbers::pi / 200;
}

} // namespace

void BaselineLabelList::RaportarePuncte(bool Optimizare, int TipFont, int tipplan, int nrzeccota,
                                        double scpl, double Htxt, double Wtxt, double Utxt,
                                        double Dpct, double FactRedLaScPl, int MaxGrCod) {
    StartProgress(qint64(E.size()));
    const bool turned = !IsZeroReal(Utxt - 100);
    const double turn = GradToRad(NormalizeGrad(Utxt - 100));
    const LabelLayout layout = MakeLabelLayout(tipplan, Htxt, Dpct, scpl / FactRedLaScPl);
    std::vector<LabelPoint> points(E.size());
    for (std::size_t i = 0; i < E.size(); ++i) {
        const TRecCoo& rec = E[i];
        LabelPoint& point = points[i];
        point.x = rec.x;
        point.y = rec.y;
        if (turned)
            TurnPoint(point.x, point.y, turn);
        point.W = Wtxt * EstimateLabelWidth(tipplan, TipFont, nrzeccota, rec.dp, rec.z) * layout.H +
                  layout.WidthMargin;
        point.gcod = rec.gcod;
        point.placed = rec.LabelPlaced;
        point.xs = rec.xs;
        point.ys = rec.ys;
        point.overlap = rec.codSuprap;
    }
    qint64 done = 0;
    const bool placed =
        PlaceLabelsBaseline(points, layout, Optimizare, MaxGrCod, [this, &done](int) {
            if (Terminated())
                return false;
            StepProgress(done++);
            return true;
        });
    if (!placed)
        return;
    const double turnBack = GradToRad(NormalizeGrad(100 - Utxt));
    for (std::size_t i = 0; i < E.size(); ++i) {
        LabelPoint& point = points[i];
        if (turned)
            TurnPoint(point.xs, point.ys, turnBack);
        TRecCoo& rec = E[i];
        rec.xs = point.xs;
        rec.ys = point.ys;
        rec.codSuprap = point.overlap;
        rec.LabelPlaced = true;
    }
    EndProgress();
}
