/*
 * Adds preview objects to the display list and empties it. For a point, line, rectangle, circle,
 * arc or text, the record goes into the list of its kind, and the position that returns goes with
 * the kind into the draw order, all inside Guarded. A polyline grows over several calls instead,
 * with FObjPoly remembering the one that later vertices go to. ClearAll resets the lists, the
 * current polyline and the out-of-memory flag together.
 */
#include "Container2D.h"

#include <new>

TContainer2D::TContainer2D(TDraw2D* ADraw2D) : FDraw2D(ADraw2D) {}

// Catches std::bad_alloc alone; other exceptions reach the caller. Nothing is rolled back: a
// record whose draw-order entry failed stays in its list, and later positions are still right
// because they come from that list's own length.
template <typename Addition> void TContainer2D::Guarded(Addition addition) {
    try {
        addition();
    } catch (const std::bad_alloc&) {
        FOutOfMemory = true;
    }
}

void TContainer2D::ClearAll() {
    FLstObjects.Clear();
    FLstPoints.Clear();
    FLstLines.Clear();
    FLstPolys.Clear();
    FLstChenRects.Clear();
    FLstCircles.Clear();
    FLstArcs.Clear();
    FLstTexts.Clear();
    // FObjPoly may point at a polyline just destroyed with FLstPolys, so it must be reset here, or
    // the next AddPolyVx would write to freed memory.
    FObjPoly = nullptr;
    FUnlistedPoly.reset();
    FOutOfMemory = false;
}

void TContainer2D::AddPoint(double Ax, double Ay, TColor ACul, bool AIsDrawFull) {
    Guarded([&] {
        // The record goes in before its draw-order entry, so the order never names a missing
        // record. The fourth point, for example, gets index 3 and the entry (otPoint, 3).
        const int index = FLstPoints.AddPoint(Ax, Ay, ACul, AIsDrawFull);
        FLstObjects.AddObj(index, otPoint);
    });
}

void TContainer2D::AddLine(double Ax1, double Ay1, double Ax2, double Ay2, double AWlin,
                           TColor ACul, TPenStyle ALStyle) {
    Guarded([&] {
        const int index = FLstLines.AddLine(Ax1, Ay1, Ax2, Ay2, AWlin, ACul, ALStyle);
        FLstObjects.AddObj(index, otLine);
    });
}

void TContainer2D::AddChenRect(double Ax1, double Ay1, double Ax2, double Ay2, double AWlin,
                               TBrushStyle ABStyle, TColor ACulLin, TColor ACulHas,
                               TPenStyle ALStyle) {
    Guarded([&] {
        const int index = FLstChenRects.AddChenRect(Ax1, Ay1, Ax2, Ay2, AWlin, ABStyle, ACulLin,
                                                    ACulHas, ALStyle);
        FLstObjects.AddObj(index, otChenRect);
    });
}

void TContainer2D::AddCircle(double Ax, double Ay, double ARz, TColor ACul, TPenStyle ALStyle) {
    Guarded([&] {
        const int index = FLstCircles.AddCircle(Ax, Ay, ARz, ACul, ALStyle);
        FLstObjects.AddObj(index, otCircle);
    });
}

void TContainer2D::AddArc(double Ax, double Ay, double ARz, double AUstart, double AUend,
                          TColor ACul, TPenStyle ALStyle, bool AFull) {
    Guarded([&] {
        const int index = FLstArcs.AddArc(Ax, Ay, ARz, AUstart, AUend, ACul, ALStyle, AFull);
        FLstObjects.AddObj(index, otArc);
    });
}

void TContainer2D::AddText(double Ax, double Ay, double AHtxt, double ALtxt, double AUtxt,
                           double otmDescent, TTextAlign AAlign, const QString& AFontName,
                           const QString& ATxt, TColor ATxtColor, bool AItalic) {
    if (ATxt.isEmpty())
        return;
    Guarded([&] {
        const int index = FLstTexts.AddText(Ax, Ay, AHtxt, ALtxt, AUtxt, otmDescent, AAlign,
                                            AFontName, ATxt, ATxtColor, AItalic);
        FLstObjects.AddObj(index, otText);
    });
}

void TContainer2D::AddPolyStart(double Ax, double Ay, double AWlin, TColor ACul,
                                TPenStyle ALStyle) {
    // Running out of memory here reaches the caller: there is no polyline to
    // add vertices to.
    auto poly = std::make_unique<TObjPoly>(AWlin, ACul, ALStyle);
    poly->AddVx(Ax, Ay);
    FObjPoly = poly.get();
    Guarded([&] {
        // AddPoly returns no position, so it is read beforehand: with two polylines in the list
        // the new one lands at index 2.
        const int index = FLstPolys.Count();
        FLstPolys.AddPoly(std::move(poly));
        FLstObjects.AddObj(index, otPoly);
    });
    // A polyline that found no place in the list still takes its vertices.
    if (poly)
        FUnlistedPoly = std::move(poly);
}

void TContainer2D::AddPolyVx(double Ax, double Ay) {
    if (!FObjPoly)
        return;
    Guarded([&] { FObjPoly->AddVx(Ax, Ay); });
}

void TContainer2D::AddPolyClose() {
    if (!FObjPoly)
        return;
    // The polyline stays current after closing, so further vertices can still follow the closing
    // one.
    Guarded([&] { FObjPoly->AddVxClose(); });
}
