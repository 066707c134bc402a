#pragma once

#include "Draw2DLists.h"

class TDraw2D;

// The display list of a preview: whoever wants something shown adds it here
// in world coordinates, and the canvas paints the objects in the order in
// which they were added, on every repaint. The draw order names each object
// by its kind and its position in the list of that kind.
//
// An addition that runs out of memory is abandoned and remembered in
// OutOfMemory until the next ClearAll.
class TContainer2D {
public:
    // The canvas is remembered, not owned.
    explicit TContainer2D(TDraw2D* ADraw2D);
    TContainer2D(const TContainer2D&) = delete;
    TContainer2D& operator=(const TContainer2D&) = delete;

    // Empties the draw order and every list.
    void ClearAll();

    void AddPoint(double Ax, double Ay, TColor ACul, bool AIsDrawFull);
    void AddLine(double Ax1, double Ay1, double Ax2, double Ay2, double AWlin, TColor ACul,
                 TPenStyle ALStyle);
    void AddChenRect(double Ax1, double Ay1, double Ax2, double Ay2, double AWlin,
                     TBrushStyle ABStyle, TColor ACulLin, TColor ACulHas, TPenStyle ALStyle);
    void AddCircle(double Ax, double Ay, double ARz, TColor ACul, TPenStyle ALStyle);
    void AddArc(double Ax, double Ay, double ARz, double AUstart, double AUend, TColor ACul,
                TPenStyle ALStyle, bool AFull);
    // Nothing for an empty text.
    void AddText(double Ax, double Ay, double AHtxt, double ALtxt, double AUtxt, double otmDescent,
                 TTextAlign AAlign, const QString& AFontName, const QString& ATxt, TColor ATxtColor,
                 bool AItalic);

    // A polyline: AddPolyStart fixes its place in the draw order with its first
    // vertex; AddPolyVx and AddPolyClose may follow later, after other objects.
    // Without an AddPolyStart since the last ClearAll they do nothing.
    void AddPolyStart(double Ax, double Ay, double AWlin, TColor ACul, TPenStyle ALStyle);
    void AddPolyVx(double Ax, double Ay);
    void AddPolyClose();

    int CountObj() const { return FLstObjects.Count(); }
    bool OutOfMemory() const { return FOutOfMemory; }
    TDraw2D* Draw2D() const { return FDraw2D; }

    ObjOrderRec GetObj(int Index) const { return FLstObjects.GetObj(Index); }
    PointRec GetPoint(int Index) const { return FLstPoints.GetPoint(Index); }
    LineRec GetLine(int Index) const { return FLstLines.GetLine(Index); }
    TObjPoly* GetPoly(int Index) const { return FLstPolys.GetPoly(Index); }
    ChenRectRec GetChenRect(int Index) const { return FLstChenRects.GetChenRect(Index); }
    CircleRec GetCircle(int Index) const { return FLstCircles.GetCircle(Index); }
    ArcRec GetArc(int Index) const { return FLstArcs.GetArc(Index); }
    TextRec GetText(int Index) const { return FLstTexts.GetText(Index); }
    void SetLine(int Index, const LineRec& Value) { FLstLines.SetLine(Index, Value); }

private:
    // Runs the addition; running out of memory abandons it and sets OutOfMemory.
    template <typename Addition> void Guarded(Addition addition);

    TDraw2D* FDraw2D;
    TObjOrderLst FLstObjects;
    TPointLst FLstPoints;
    TLineLst FLstLines;
    TPolyLst FLstPolys;
    TChenRectLst FLstChenRects;
    TCircleLst FLstCircles;
    TArcLst FLstArcs;
    TTextLst FLstTexts;
    bool FOutOfMemory = false;
    // The polyline being built: owned by FLstPolys, or by FUnlistedPoly when
    // adding it to the list ran out of memory.
    TObjPoly* FObjPoly = nullptr;
    std::unique_ptr<TObjPoly> FUnlistedPoly;
};
