// Sheet drawings of the LISP program container: corner marks, frames and
// lines at positions the program knows, and corner marks, frames and texts at
// positions held in LISP variables.
#include "FisLsp.h"

#include "EntMakeValues.h"

#include <FisLay.h>
#include <FontMeasure.h>
#include <geometry/RealMath.h>

#include <utility>

namespace {

// The four drawing methods with known positions hand this to AddPoly; the methods working through
// LISP variables format their numbers with LspReal or LspRealDecimals instead.
constexpr int sheetDecimals = 8;

// "(cons 8 \"layer\") " for a layer that is not empty after normalising.
QString LayerPart(const QString& layer) {
    // The empty test is made on the normalised name, so a name that normalises to nothing also
    // leaves group 8 out.
    const QString name = NormalizeLayerName(layer);
    return name.isEmpty()
               ? QString()
               : QStringLiteral("(cons 8 ") + LspLayerString(name) + QStringLiteral(") ");
}

// "(cons 62 colour) " unless the colour is by layer.
QString ColourPart(int cadColour) {
    // Colour 1 gives "(cons 62 1) ", while 256 gives nothing. The trailing space lets the part be
    // joined to the next group, and the empty result leaves no gap to repair.
    return cadColour == 256
               ? QString()
               : QStringLiteral("(cons 62 ") + QString::number(cadColour) + QStringLiteral(") ");
}

} // namespace

void TLspContainer::DrawColturi(double Xi, double Yi, double Wcolt, double Hcolt, double Dcolt,
                                int CulCad, const QString& LayPageColt, bool ClosePoly) {
    // Each mark becomes a polyline of its own with zero width, so the corners stay separate
    // entities.
    for (const TPoint2DArray& mark : CornerMarkPoints(Xi, Yi, Wcolt, Hcolt, Dcolt)) {
        AddPoly(mark, 0, 0, ClosePoly, CulCad, false, LayPageColt, {}, 1.0, false, {},
                sheetDecimals);
    }
}

// The given point is the top left corner and Y falls towards the bottom. With Xstg 0, Ysus 297, W
// 210 and H 297 the corners are (0, 297), (210, 297), (210, 0) and (0, 0). Gr is the polyline
// width.
void TLspContainer::DrawFrame(double Xstg, double Ysus, double W, double H, double Gr,
                              const QString& LayPage) {
    const TPoint2DArray corners{
        {Xstg, Ysus}, {Xstg + W, Ysus}, {Xstg + W, Ysus - H}, {Xstg, Ysus - H}};
    AddPoly(corners, Gr, 0, true, 256, false, LayPage, {}, 1.0, false, {}, sheetDecimals);
}

// The line is a two-point open polyline, which lets it carry the width Gr. Its layer is passed
// empty and its colour is by layer.
void TLspContainer::DrawHorizLine(double Xstg, double Y, double W, double Gr) {
    AddPoly({{Xstg, Y}, {Xstg + W, Y}}, Gr, 0, false, 256, false, {}, {}, 1.0, false, {},
            sheetDecimals);
}

// The line runs down from its upper end: X 5, Ysus 20 and H 20 give (5, 20) to (5, 0).
void TLspContainer::DrawVertLine(double X, double Ysus, double H, double Gr) {
    AddPoly({{X, Ysus}, {X, Ysus - H}}, Gr, 0, false, 256, false, {}, {}, 1.0, false, {},
            sheetDecimals);
}

// The sheet position is known only when the LISP program runs, so the corners are written as
// expressions over LISP variables. The generated code overwrites X, Y, Dcolt and ent, so the
// variables passed in must not be X or Y.
void TLspContainer::DrawColturiViaLsp(const QString& varSel, const QString& varXins,
                                      const QString& varYins, const QString& varWpag,
                                      const QString& varHpag, double Dcolt, int CulCad,
                                      const QString& LayPageColt, bool ClosePoly) {
    // The offset expressions below name Dcolt, so it has to be set before the first mark.
    AddSetReal(QStringLiteral("Dcolt"), Dcolt, LspRealDecimals);
    WriteLnText(QStringLiteral("(setq X ") + varXins + u')');
    WriteLnText(QStringLiteral("(setq Y ") + varYins + u')');
    // The vertex count in group 90 is fixed at 3 because the lambda writes exactly three points;
    // the two must change together. The text ends with setq, EntMake2 and list still open.
    const QString head =
        QStringLiteral(
            R"((setq ent (EntMake2 (list (cons 0 "LWPOLYLINE") (cons 100 "AcDbEntity") )") +
        LayerPart(LayPageColt) + QStringLiteral(R"((cons 100 "AcDbPolyline") )") +
        ColourPart(CulCad) + QStringLiteral("(cons 90 3) ") +
        (ClosePoly ? QStringLiteral("(cons 70 1)") : QStringLiteral("(cons 70 0)")) +
        QStringLiteral(" (cons 43 0.0) (cons 38 0.0)");
    using Vertex = std::pair<QString, QString>;
    auto mark = [&](const Vertex& p1, const Vertex& p2, const Vertex& p3) {
        WriteLnText(head);
        for (const Vertex& p : {p1, p2, p3}) {
            WriteLnText(QStringLiteral("(cons 10 (list ") + p.first + u' ' + p.second +
                        QStringLiteral(" 0.0)) (cons 40 0.0) (cons 41 0.0) (cons 42 0.0)"));
        }
        // The three brackets close list, EntMake2 and setq from the head.
        WriteLnText(QStringLiteral(")))"));
        // When no entity was made, ent is nil and is skipped. The result of ssadd is not assigned,
        // so varSel must already hold a selection set, which ssadd extends in place.
        WriteLnText(QStringLiteral("(if ent (ssadd ent ") + varSel + QStringLiteral("))"));
    };
    const QString x = QStringLiteral("X");
    const QString y = QStringLiteral("Y");
    // These strings are LISP source, evaluated when a mark is drawn, so the same four serve all
    // corners while X and Y are moved between them.
    const QString xLess = QStringLiteral("(- X Dcolt)");
    const QString xMore = QStringLiteral("(+ X Dcolt)");
    const QString yLess = QStringLiteral("(- Y Dcolt)");
    const QString yMore = QStringLiteral("(+ Y Dcolt)");
    // Top left corner: with X 0, Y 100 and Dcolt 5 the mark runs (0, 95), (0, 100), (5, 100), its
    // arms pointing into the sheet.
    mark({x, yLess}, {x, y}, {xMore, y});
    // Only X moves, to the right edge; Y still holds the top.
    WriteLnText(QStringLiteral("(setq X (+ ") + varXins + u' ' + varWpag + QStringLiteral("))"));
    mark({xLess, y}, {x, y}, {x, yLess});
    // Y drops to the bottom edge and keeps that value for both lower marks.
    WriteLnText(QStringLiteral("(setq Y (- ") + varYins + u' ' + varHpag + QStringLiteral("))"));
    mark({x, yMore}, {x, y}, {xLess, y});
    WriteLnText(QStringLiteral("(setq X ") + varXins + u')');
    mark({xMore, y}, {x, y}, {x, yMore});
}

// Marks for the page come first, then marks for the printable area where its margins leave room.
// The generated code reads Xins, Yins, Wpag, Hpag, MgPrinStg and MgPrinSus, which must have been
// set in LISP before.
void TLspContainer::DrawColturiViaLsp(const QString& varSel, double mmpl,
                                      const TPaperProp& PaperProp, const QString& LayPageColt) {
    DrawColturiViaLsp(varSel, QStringLiteral("Xins"), QStringLiteral("Yins"),
                      QStringLiteral("Wpag"), QStringLiteral("Hpag"), mmpl * 10, 256, LayPageColt,
                      false);
    const TPaperProp& p = PaperProp;
    // The mark size is the smallest of three mmpl and the left, top, right and bottom margins, so
    // a mark cannot stick out of the page. With mmpl 1, a page width of 210, a left margin of 2
    // and a printable width of 200, the right margin is 8; if top and bottom are 5, the result is
    // 2.
    const double a = MinReal(MinReal(MinReal(mmpl * 3, p.MgPrinStg),
                                     MinReal(p.MgPrinSus, p.Wpag - p.MgPrinStg - p.Wprn)),
                             p.Hpag - p.MgPrinSus - p.Hprn);
    // Margins too narrow for a visible mark, including zero and negative ones, end the drawing
    // after the page marks.
    if (a <= mmpl * 0.3) {
        return;
    }
    WriteLnText(QStringLiteral("(setq Xprn (+ Xins MgPrinStg))"));
    WriteLnText(QStringLiteral("(setq Yprn (- Yins MgPrinSus))"));
    AddSetReal(QStringLiteral("Wprn"), p.Wprn, LspRealDecimals);
    AddSetReal(QStringLiteral("Hprn"), p.Hprn, LspRealDecimals);
    // The negative size turns the arms outwards: with Dcolt -3, (- Y Dcolt) lies 3 above the
    // corner, so the marks stand in the margin. They are closed, which makes them triangles, and
    // have colour 1.
    DrawColturiViaLsp(varSel, QStringLiteral("Xprn"), QStringLiteral("Yprn"),
                      QStringLiteral("Wprn"), QStringLiteral("Hprn"), -a, 1, LayPageColt, true);
}

void TLspContainer::DrawChenPageViaLsp(const QString& varSel, const TPaperProp& PaperProp,
                                       const QString& LayPage) {
    const TPaperProp& p = PaperProp;
    // The assignments build on one another, so their order matters: Xc1 needs Xc0, and Yc2 needs
    // Yc1. With Xins 0, Yins 297, margins 20 and 5, Wchen 180 and Hchen 287, the corners are (20,
    // 292), (200, 292), (200, 5) and (20, 5).
    WriteLnText(QStringLiteral("(setq Xc0 (+ Xins ") + LspReal(p.MgChenStg) + QStringLiteral("))"));
    WriteLnText(QStringLiteral("(setq Yc0 (- Yins ") + LspReal(p.MgChenSus) + QStringLiteral("))"));
    WriteLnText(QStringLiteral("(setq Xc1 (+ Xc0 ") + LspReal(p.Wchen) + QStringLiteral("))"));
    WriteLnText(QStringLiteral("(setq Yc1 Yc0)"));
    WriteLnText(QStringLiteral("(setq Xc2 Xc1)"));
    WriteLnText(QStringLiteral("(setq Yc2 (- Yc1 ") + LspReal(p.Hchen) + QStringLiteral("))"));
    WriteLnText(QStringLiteral("(setq Xc3 Xc0)"));
    WriteLnText(QStringLiteral("(setq Yc3 Yc2)"));
    // EntMakeBoxPoly is a LISP function, so its definition must be loaded before this expression
    // runs.
    WriteLnText(QStringLiteral("(setq ent (EntMakeBoxPoly ") + LspLayerString(LayPage) + u' ' +
                LspReal(p.GrChen) +
                QStringLiteral(" (list Xc0 Yc0) (list Xc1 Yc1) (list Xc2 Yc2) (list Xc3 Yc3)))"));
    WriteLnText(QStringLiteral("(if ent (ssadd ent ") + varSel + QStringLiteral("))"));
}

// The width factor is a LISP variable here, so the text's measures are finished in LISP and the
// insertion point pti is corrected there before the entity is made.
void TLspContainer::DrawEntTextViaLsp(const QString& varSel, const QString& varXt,
                                      const QString& varYt, const QString& varWt, double Htxt,
                                      double Utxt, int AlignH, int AlignV, int CulCad,
                                      const QString& Txt, const QString& FontName,
                                      const QString& NmLay, bool IsShxFont) {
    const QString text = ReplaceMissingGlyphs(FontName, Txt);
    if (Htxt <= 0 || text.isEmpty()) {
        return;
    }
    double a = 0;
    double c = 0;
    double d = 0;
    // The measures come back for height 1. A value of 0.1 at height 2.5 is written as 0.25, and
    // LISP then multiplies it by varWt, so 0.8 gives 0.2. The descent is vertical and is not
    // multiplied by the width factor.
    GetTextWidthFactor(text, FontName, a, c, d);
    AddSetReal(QStringLiteral("abcA"), a * Htxt, LspRealDecimals);
    WriteLnText(QStringLiteral("(setq abcA (* abcA ") + varWt + QStringLiteral("))"));
    AddSetReal(QStringLiteral("abcC"), c * Htxt, LspRealDecimals);
    WriteLnText(QStringLiteral("(setq abcC (* abcC ") + varWt + QStringLiteral("))"));
    AddSetReal(QStringLiteral("otmDescent"), d * Htxt, LspRealDecimals);
    AddSetReal(QStringLiteral("Hti"), Htxt, LspRealDecimals);
    AddSetReal(QStringLiteral("Uti"), Utxt, LspRealDecimals);
    WriteLnText(QStringLiteral("(setq pti (list ") + varXt + u' ' + varYt +
                QStringLiteral(" 0.0))"));
    // For left alignment the point moves back by abcA, against the writing direction, so that the
    // visible part of the first character starts at the requested point.
    if (AlignH == 0) {
        WriteLnText(QStringLiteral("(setq U (+ Uti pi))"));
        WriteLnText(QStringLiteral("(setq pti (polar pti U abcA))"));
    }
    // For right alignment the point moves forward by abcC, except in SHX fonts. A text ending in 1
    // whose font name contains ROMANS or ROMAND, in capitals, moves by a quarter of it.
    if (AlignH == 2 && !IsShxFont) {
        const bool romanOne = text.endsWith(u'1') && (FontName.contains(QStringLiteral("ROMANS")) ||
                                                      FontName.contains(QStringLiteral("ROMAND")));
        WriteLnText(romanOne ? QStringLiteral("(setq pti (polar pti Uti (/ abcC 4.0)))")
                             : QStringLiteral("(setq pti (polar pti Uti abcC))"));
    }
    // For bottom alignment the point moves by the descent at a right angle below the writing
    // direction; at angle 0 that is straight down.
    if (AlignV == 1) {
        WriteLnText(QStringLiteral("(setq U (- Uti (/ pi 2.0)))"));
        WriteLnText(QStringLiteral("(setq pti (polar pti U otmDescent))"));
    }
    AddSetStr(QStringLiteral("ATxt"), text, false);
    // Groups 10 and 11 both get the corrected point, because AutoCAD places a text by group 11
    // once group 72 or 73 is not zero. Group 7 names a text style, so the drawing needs a style
    // called like the font.
    WriteLnText(
        QStringLiteral(R"((setq ent (EntMake2 (list (cons 0 "TEXT") )") + LayerPart(NmLay) +
        ColourPart(CulCad) +
        QStringLiteral("(cons 10 pti) (cons 40 Hti) (cons 1 ATxt) (cons 50 Uti) (cons 41 ") +
        varWt + QStringLiteral(") (cons 7 ") + LspString(FontName) + QStringLiteral(") (cons 72 ") +
        QString::number(AlignH) + QStringLiteral(") (cons 11 pti) (cons 73 ") +
        QString::number(AlignV) + QStringLiteral("))))"));
    WriteLnText(QStringLiteral("(if ent (ssadd ent ") + varSel + QStringLiteral("))"));
}
