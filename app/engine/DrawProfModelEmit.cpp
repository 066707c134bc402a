// The emitters of a profile: every entity it draws goes either into the
// display list of its view or into its LISP program.

#include "DrawProfModel.h"

#include "Container2D.h"
#include "DrawProfRoutines.h"
#include "FisLsp.h"
#include "FontMeasure.h"

#include <algorithm>

namespace {

// The display list that takes preview entities: none without one or once it
// ran out of memory.
TContainer2D* PreviewList(TContainer2D* list) {
    return list && !list->OutOfMemory() ? list : nullptr;
}

// The lightest width factor a fitted text gets.
constexpr double MinFittedWidthFactor = 0.5;

} // namespace

// The flag IsLspContainer alone picks the target. When it is set and LspContainer is null the line
// is dropped; it does not fall back to the preview. The program takes CadCul, layer and line type,
// the preview takes Wlin, Cul and the pen.
void TDrawProf::AddObjLine(double x1, double y1, double x2, double y2, double Wlin, TColor Cul,
                           TPenStyle LStyle, const QString& LayName, const QString& LinType,
                           int CadCul) {
    if (IsLspContainer) {
        if (LspContainer)
            LspContainer->AddLine(x1, y1, 0, x2, y2, 0, CadCul, LayName, LinType, FLTscale);
    } else if (TContainer2D* list = PreviewList(Container2D)) {
        list->AddLine(x1, y1, x2, y2, Wlin, Cul, LStyle);
    }
}

void TDrawProf::AddObjCircle(double x, double y, double Rz, TColor Cul, TPenStyle LStyle,
                             const QString& LayName, const QString& LinType, int CadCul) {
    if (IsLspContainer) {
        if (LspContainer)
            LspContainer->AddCircle(x, y, 0, Rz, CadCul, LayName, LinType, FLTscale);
    } else if (TContainer2D* list = PreviewList(Container2D)) {
        list->AddCircle(x, y, Rz, Cul, LStyle);
    }
}

void TDrawProf::AddObjArc(double x, double y, double Rz, double Ustart, double Uend, TColor Cul,
                          TPenStyle LStyle, bool Full) {
    // Arcs go to the preview only, so a LISP program gets nothing from this call.
    if (IsLspContainer)
        return;
    if (TContainer2D* list = PreviewList(Container2D))
        list->AddArc(x, y, Rz, Ustart, Uend, Cul, LStyle, Full);
}

void TDrawProf::AddObjInsert(double x, double y, double Sc, const QString& LayName,
                             const QString& BlkName) {
    // The counterpart of AddObjArc: block inserts go into the LISP program only, and the preview
    // shows none.
    if (IsLspContainer && LspContainer)
        LspContainer->AddInsert(x, y, 0, Sc, 0, LayName, BlkName);
}

void TDrawProf::AddObjChen(const TRectReal& Rect, TColor Cul, TPenStyle LStyle,
                           const QString& LayName, const QString& LinType) {
    if (IsLspContainer) {
        if (LspContainer)
            LspContainer->AddChen(Rect.Left, Rect.Bottom, Rect.Right, Rect.Top, 0, 256, LayName,
                                  LinType, FLTscale);
    } else if (TContainer2D* list = PreviewList(Container2D)) {
        // The corners run from bottom left over bottom right and top right to top left; closing
        // the polyline draws the fourth side, so the first corner is not added again.
        list->AddPolyStart(Rect.Left, Rect.Bottom, 0, Cul, LStyle);
        list->AddPolyVx(Rect.Right, Rect.Bottom);
        list->AddPolyVx(Rect.Right, Rect.Top);
        list->AddPolyVx(Rect.Left, Rect.Top);
        list->AddPolyClose();
    }
}

void TDrawProf::AddObjPoly(const TPoint2DArray& Points, bool Closed, TColor Cul, TPenStyle LStyle,
                           const QString& LayName, const QString& LinType, bool LTgen, int CadCul) {
    // One point makes no segment, and an empty array would make front() below undefined.
    if (Points.size() < 2)
        return;
    if (IsLspContainer) {
        if (LspContainer)
            LspContainer->AddPoly(Points, 0, 0, Closed, CadCul, false, LayName, LinType, FLTscale,
                                  LTgen, QString(), 8);
    } else if (TContainer2D* list = PreviewList(Container2D)) {
        list->AddPolyStart(Points.front().X, Points.front().Y, 0, Cul, LStyle);
        // The first point already opened the polyline, so the loop starts with the second.
        for (qsizetype i = 1; i < Points.size(); ++i)
            list->AddPolyVx(Points[i].X, Points[i].Y);
        if (Closed)
            list->AddPolyClose();
    }
}

void TDrawProf::AddObjText(double x, double y, double Htxt, double Wtxt, double Utxt, int Align,
                           const QString& FontWin, const QString& FontCad, const QString& Txt,
                           TColor TxtColor, const QString& LayName, int CadCul, bool Replace,
                           bool IsShx) {
    // At most one of the two targets is set, so the code below needs to test only one of them.
    TContainer2D* list = IsLspContainer ? nullptr : PreviewList(Container2D);
    TLspContainer* lisp = IsLspContainer ? LspContainer : nullptr;
    if (!list && !lisp)
        return;
    // Texts mostly show in their font whole: those go on without a copy.
    QString replaced;
    if (Replace && FontLacksGlyphs(FontWin, Txt))
        replaced = ReplaceMissingGlyphs(FontWin, Txt);
    // A null string means that nothing was replaced; the reference then binds to the caller's
    // text.
    const QString& text = replaced.isNull() ? Txt : replaced;
    int alignH = 0;
    int alignV = 0;
    TextAlignToJustify(Align, alignH, alignV);
    double abcA = 0;
    double abcC = 0;
    double descent = 0;
    double width = 0;
    // The preview needs the measured width in every case. For the program the measuring is skipped
    // when the text is centred and not on the baseline: Align 4 gives H 1 and V 2, so abcA, abcC
    // and descent stay 0, while Align 1 gives H 1 and V 0 and is measured.
    if (list || alignH != 1 || alignV == 0)
        width = GetTextWidthFactorScaled(text, Htxt, Wtxt, FontWin, abcA, abcC, descent);
    if (list) {
        // A position out of range moves to the nearest end here, whereas TextAlignToJustify turns
        // it into (0, 0) for the program.
        const auto alignment = TTextAlign(std::clamp(Align, int(txLeft), int(txTopRight)));
        list->AddText(x, y, Htxt, width, Utxt, descent, alignment, FontWin, text, TxtColor, false);
        return;
    }
    lisp->AddText(x, y, 0, Htxt, Wtxt, Utxt, abcA, abcC, descent, alignH, alignV, CadCul, text,
                  FontCad, LayName, IsShx, QString());
}

// Shrinks the width factor in proportion to the excess. With W 1 and MaxW 30, a measured width of
// 40 gives 0.75; a width of 100 would give 0.3 and is raised to 0.5, so such a text still runs
// past MaxW. The lower limit also applies to a text that fits with a smaller W.
double TDrawProf::GetWtxtFit(const QString& Txt, double Htxt, double W, const QString& Font,
                             double MaxW) {
    double result = W;
    const double width = GetTextWidthScaled(Txt, Htxt, W, Font);
    if (width > 0 && width > MaxW)
        result = W * MaxW / width;
    return std::max(result, MinFittedWidthFactor);
}
