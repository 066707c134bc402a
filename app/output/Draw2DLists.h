/*
 * Stores the objects of a preview, one list per kind, plus the order in which they are drawn. The
 * lists of plain records share TRecordLst, whose append returns the new position; the caller pairs
 * that position with a kind in TObjOrderLst. Polylines live in TPolyLst as separately owned
 * objects, because they keep growing after they are listed. Positions stay valid until Clear, as
 * single records are never removed.
 */
#pragma once

#include "Draw2DTypes.h"

#include <QList>

#include <memory>
#include <vector>

// The lists of the display list: each owns what it holds, counts from 0 and
// hands out copies of its records.
template <typename Record> class TRecordLst {
public:
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }

protected:
    // The position of the new record.
    int Append(const Record& record) {
        FItems.push_back(record);
        // The third record appended returns 2.
        return Count() - 1;
    }
    // An index outside the list throws std::out_of_range; a negative one turns into a huge
    // unsigned value and throws as well.
    Record Get(int index) const { return FItems.at(std::size_t(index)); }

    std::vector<Record> FItems;
};

class TObjOrderLst : public TRecordLst<ObjOrderRec> {
public:
    // The arguments come index first, but the record holds the kind first, hence the swap in the
    // braces.
    int AddObj(std::int32_t AIdx, TObjType AObjType) { return Append({AObjType, AIdx}); }
    ObjOrderRec GetObj(int Index) const { return Get(Index); }
};

class TPointLst : public TRecordLst<PointRec> {
public:
    int AddPoint(double Ax, double Ay, TColor ACul, bool AIsDrawFull) {
        return Append({Ax, Ay, ACul, AIsDrawFull});
    }
    PointRec GetPoint(int Index) const { return Get(Index); }
};

class TLineLst : public TRecordLst<LineRec> {
public:
    int AddLine(double Ax1, double Ay1, double Ax2, double Ay2, double AWlin, TColor ACul,
                TPenStyle ALStyle) {
        return Append({Ax1, Ay1, Ax2, Ay2, AWlin, ACul, ALStyle});
    }
    LineRec GetLine(int Index) const { return Get(Index); }
    // Overwrites the record at Index; nothing when Index is outside the list.
    void SetLine(int Index, const LineRec& Value);
};

class TChenRectLst : public TRecordLst<ChenRectRec> {
public:
    int AddChenRect(double Ax1, double Ay1, double Ax2, double Ay2, double AWlin,
                    TBrushStyle ABStyle, TColor ACulLin, TColor ACulHas, TPenStyle ALStyle) {
        // The braces fill the record in member order, with both colours before the two styles,
        // unlike the parameter order.
        return Append({Ax1, Ay1, Ax2, Ay2, AWlin, ACulLin, ACulHas, ABStyle, ALStyle});
    }
    ChenRectRec GetChenRect(int Index) const { return Get(Index); }
};

class TCircleLst : public TRecordLst<CircleRec> {
public:
    int AddCircle(double Ax, double Ay, double ARz, TColor ACul, TPenStyle ALStyle) {
        return Append({Ax, Ay, ARz, ACul, ALStyle});
    }
    CircleRec GetCircle(int Index) const { return Get(Index); }
};

class TArcLst : public TRecordLst<ArcRec> {
public:
    int AddArc(double Ax, double Ay, double ARz, double AUstart, double AUend, TColor ACul,
               TPenStyle ALStyle, bool AFull) {
        return Append({Ax, Ay, ARz, AUstart, AUend, ACul, ALStyle, AFull});
    }
    ArcRec GetArc(int Index) const { return Get(Index); }
};

class TTextLst : public TRecordLst<TextRec> {
public:
    int AddText(double Ax, double Ay, double AHtxt, double ALtxt, double AUtxt, double AotmDescent,
                TTextAlign AAlign, const QString& AFontName, const QString& ATxt, TColor ATxtColor,
                bool AItalic) {
        return Append({Ax, Ay, AHtxt, ALtxt, AUtxt, AotmDescent, AAlign, AFontName, ATxt, ATxtColor,
                       AItalic});
    }
    TextRec GetText(int Index) const { return Get(Index); }
};

// A polyline and its vertices. A patterned line is always the thinnest, so
// its width is 0 whatever was asked.
class TObjPoly {
public:
    // Any style other than psSolid counts as patterned, psClear and psInsideFrame included: a
    // width of 0.5 stays 0.5 with psSolid and becomes 0 with psDash.
    TObjPoly(double AWidth, TColor AColor, TPenStyle APenStyle)
        : FColor(AColor), FPenStyle(APenStyle), FWidth(APenStyle == psSolid ? AWidth : 0) {}

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TPenStyle PenStyle() const { return FPenStyle; }
    void SetPenStyle(TPenStyle Value) { FPenStyle = Value; }
    double Width() const { return FWidth; }
    void SetWidth(double Value) { FWidth = Value; }

    int Count() const { return int(FVertices.size()); }
    void AddVx(double Ax, double Ay) { FVertices.push_back({Ax, Ay}); }
    // Closes the polyline with a copy of its first vertex; nothing below two vertices.
    void AddVxClose();
    Point2DRec GetVx(int Index) const { return FVertices.at(std::size_t(Index)); }
    // Refers to the stored vertices, not a copy; adding a vertex may invalidate references and
    // iterators taken from it.
    const std::vector<Point2DRec>& Vertices() const { return FVertices; }
    void Clear() { FVertices.clear(); }

private:
    TColor FColor;
    TPenStyle FPenStyle;
    double FWidth;
    std::vector<Point2DRec> FVertices;
};

class TPolyLst {
public:
    int Count() const { return int(FItems.size()); }
    // Destroys the polylines, so pointers obtained from GetPoly must not be used afterwards.
    void Clear() { FItems.clear(); }
    // Takes ownership; nothing for none.
    void AddPoly(std::unique_ptr<TObjPoly> AObjPoly);
    // The owned polyline itself.
    TObjPoly* GetPoly(int Index) const { return FItems.at(std::size_t(Index)).get(); }

private:
    // Holding pointers keeps a polyline at the same address when the vector grows, which lets
    // TContainer2D go on adding vertices through a raw pointer.
    std::vector<std::unique_ptr<TObjPoly>> FItems;
};
