#include "FisCoo.h"

#include "Angles.h"
#include "FctStrCadWidths.h"
#include "PointLabelPlacement.h"

#include <geometry/RealMath.h>

#include <numbers>

namespace {

// A turn about the origin by an angle (radians), its cosine and sine
// computed once for every point turned.
struct Turn {
    explicit Turn(double angle) : c(std::cos(angle)), s(std::sin(angle)) {}
    double c, s;
};

void TurnPoint(double& x, double& y, const Turn& turn) {
    const double c = turn.c, s = turn.s;
    const double x0 = x, y0 = y;
    x = x0 * c + y0 * s;
    y = -x0 * s + y0 * c;
}

double GradToRad(double grad) {
    return grad * std::numbers::pi / 200;
}

} // namespace

void TCoo::RaportarePuncte(bool Optimizare, int TipFont, int tipplan, int nrzeccota, double scpl,
                           double Htxt, double Wtxt, double Utxt, double Dpct, double FactRedLaScPl,
                           int MaxGrCod) {
    StartProgress(Size());
    // Labels are placed in a frame in which the text runs along the easting
    // axis; the records keep their coordinates.
    const bool turned = !IsZeroReal(Utxt - 100);
    const Turn turn(GradToRad(NormalizeGrad(Utxt - 100)));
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
    // Progress counts the labels placed: with optimisation they are placed
    // group by group, not in the order of the records.
    qint64 done = 0;
    const bool placed = PlaceLabels(points, layout, Optimizare, MaxGrCod, NeighbourSearch::Grid,
                                    [this, &done](int) {
                                        if (Terminated())
                                            return false;
                                        StepProgress(done++);
                                        return true;
                                    });
    if (!placed)
        return;
    const Turn turnBack(GradToRad(NormalizeGrad(100 - Utxt)));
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
