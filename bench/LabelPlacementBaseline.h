#pragma once

#include "FisCoo.h"
#include "ListProgress.h"

#include <vector>

// The label placement as it was before its directions were tabled: every
// place tried computes the sine and cosine of its direction, and every point
// turned the sine and cosine of the turn. Kept as the benchmark's baseline,
// on a plain list of records with the same progress and cancellation. It
// calls today's geometry helpers (app/geometry), so what they gained it
// gains too.
class BaselineLabelList : public TListProgress {
public:
    std::vector<TRecCoo> E;

    void RaportarePuncte(bool Optimizare, int TipFont, int tipplan, int nrzeccota, double scpl,
                         double Htxt, double Wtxt, double Utxt, double Dpct, double FactRedLaScPl,
                         int MaxGrCod);
};
