// Entity requests of the LISP program container: lines, circles, inserts,
// texts, multiline texts and polylines.
#include "FisLsp.h"

#include "EntMakeEntities.h"
#include "EntMakeTexts.h"
#include "LispEntityList.h"

#include <FontMeasure.h>

namespace {

// AddLine passes this to the line group builder, while AddChen passes the rectangle value to
// AddPoly; changing one leaves the other's output as it is.
constexpr int lineDecimals = 9;
constexpr int rectangleDecimals = 8;

} // namespace

// The groups are collected in a list local to the call and written straight into FLstTxtFileLsp,
// without the intermediate string that WriteLnText would need.
void TLspContainer::AddLine(double Ax1, double Ay1, double Az1, double Ax2, double Ay2, double Az2,
                            int ACadCul, const QString& ALayName, const QString& ALinType,
                            double LTscale) {
    LispEntityList list;
    AddLspEntLineGroups(list, Ax1, Ay1, Az1, Ax2, Ay2, Az2, ACadCul, ALayName, ALinType, LTscale,
                        lineDecimals);
    // The two empty arguments are the list variable name and the auxiliary function, so a plain
    // line asks for neither.
    list.appendEntmakeOrAssign(FLstTxtFileLsp, {}, {});
    // Text put directly into FLstTxtFileLsp bypasses WriteLnText and AppendLine, so LineAppended
    // has to follow each such write; the text and polyline paths below do the same.
    LineAppended();
}

void TLspContainer::AddCircle(double Ax, double Ay, double Az, double ARz, int ACadCul,
                              const QString& ALayName, const QString& ALinType, double LTscale) {
    WriteLnText(LspEntCircle(Ax, Ay, Az, ARz, ACadCul, ALayName, ALinType, LTscale, {}));
}

void TLspContainer::AddInsert(double Ax, double Ay, double Az, double ASc, double ARot,
                              const QString& ALayName, const QString& ABlkName) {
    WriteLnText(LspEntInsert(Ax, Ay, Az, ASc, ARot, ALayName, ABlkName, {}));
}

// Inline in each request: a text passes its many arguments on once.
[[gnu::always_inline]] inline void
TLspContainer::AppendTextEntity(double Ax, double Ay, double Az, double AHtxt, double AWtxt,
                                double AUtxt, double abcA, double abcC, double otmDescent,
                                int AAlignH, int AAlignV, int ACadCul, const QString& ATxt,
                                const QString& AFontName, const QString& ALayName,
                                QStringView AuxFct, bool IsShxFont, QStringView VarLstName) {
    LispEntityList list;
    // The group builder can refuse a text by returning false, and the list must not be written
    // then.
    if (!AddLspEntTextGroups(list, Ax, Ay, Az, AHtxt, AWtxt, AUtxt, abcA, abcC, otmDescent, AAlignH,
                             AAlignV, ACadCul, ATxt, AFontName, ALayName, IsShxFont)) {
        // A refused text still gives an empty line, so the request does not vanish from the
        // output.
        AppendLine({});
        return;
    }
    // The variable name comes before the auxiliary function here, the reverse of their order in
    // this method's parameters. Both are string views, so a swap would compile.
    list.appendEntmakeOrAssign(FLstTxtFileLsp, VarLstName, AuxFct);
    LineAppended();
}

// This overload is for callers that have no font measures: it obtains them itself and then shares
// the path of the other overloads through AppendTextEntity.
void TLspContainer::AddText(double Ax, double Ay, double Az, double AHtxt, double AWtxt,
                            double AUtxt, int AAlignH, int AAlignV, int ACadCul,
                            const QString& ATxt, const QString& AFontName, const QString& ALayName,
                            bool IsShxFont, const QString& VarLstName) {
    // Replacement comes before measuring, so that the widths belong to the characters that are
    // really written and not to the ones the font lacks.
    const QString text = ReplaceMissingGlyphs(AFontName, ATxt);
    double abcA = 0;
    double abcC = 0;
    double descent = 0;
    // The three zeroed variables are filled in here, from the text at its real height and width
    // factor.
    GetTextWidthFactorScaled(text, AHtxt, AWtxt, AFontName, abcA, abcC, descent);
    AppendTextEntity(Ax, Ay, Az, AHtxt, AWtxt, AUtxt, abcA, abcC, descent, AAlignH, AAlignV,
                     ACadCul, text, AFontName, ALayName, {}, IsShxFont, VarLstName);
}

// The caller supplies the three measures that the overload above gets from
// GetTextWidthFactorScaled, which saves measuring the text again.
void TLspContainer::AddText(double Ax, double Ay, double Az, double AHtxt, double AWtxt,
                            double AUtxt, double abcA, double abcC, double otmDescent, int AAlignH,
                            int AAlignV, int ACadCul, const QString& ATxt, const QString& AFontName,
                            const QString& ALayName, bool IsShxFont, const QString& VarLstName) {
    // Texts mostly show in their font whole: those go on without a copy.
    if (!FontLacksGlyphs(AFontName, ATxt)) {
        AppendTextEntity(Ax, Ay, Az, AHtxt, AWtxt, AUtxt, abcA, abcC, otmDescent, AAlignH, AAlignV,
                         ACadCul, ATxt, AFontName, ALayName, {}, IsShxFont, VarLstName);
        return;
    }
    const QString replaced = ReplaceMissingGlyphs(AFontName, ATxt);
    // A null replacement falls back to the caller's text, whereas an empty but non-null one would
    // be passed on as it is.
    AppendTextEntity(Ax, Ay, Az, AHtxt, AWtxt, AUtxt, abcA, abcC, otmDescent, AAlignH, AAlignV,
                     ACadCul, replaced.isNull() ? ATxt : replaced, AFontName, ALayName, {},
                     IsShxFont, VarLstName);
}

// This overload adds the auxiliary function and sends the text on exactly as given: no glyph is
// looked up or replaced, so the caller passes text that is ready for its font.
void TLspContainer::AddText(double Ax, double Ay, double Az, double AHtxt, double AWtxt,
                            double AUtxt, double abcA, double abcC, double otmDescent, int AAlignH,
                            int AAlignV, int ACadCul, const QString& ATxt, const QString& AFontName,
                            const QString& ALayName, const QString& AuxFct, bool IsShxFont,
                            const QString& VarLstName) {
    AppendTextEntity(Ax, Ay, Az, AHtxt, AWtxt, AUtxt, abcA, abcC, otmDescent, AAlignH, AAlignV,
                     ACadCul, ATxt, AFontName, ALayName, AuxFct, IsShxFont, VarLstName);
}

// Unlike the first two AddText overloads, this request neither replaces glyphs nor measures the
// text; the string goes to the builder as it came.
void TLspContainer::AddMText(double Ax, double Ay, double Az, double AHtxt, double AWtxt,
                             double ALtxt, double AUtxt, bool AJustified, int AAlign, int ACadCul,
                             const QString& ATxt, const QString& AFontName,
                             const QString& ALayName) {
    WriteLnText(LspEntMText(Ax, Ay, Az, AHtxt, AWtxt, ALtxt, AUtxt, AJustified, AAlign, ACadCul,
                            ATxt, AFontName, ALayName, {}));
}

// Two opposite corners define the rectangle. With (0, 0) and (10, 5) the points are (0, 0), (10,
// 0), (10, 5) and (0, 5); the closed flag draws the last side, so the first point is not repeated.
void TLspContainer::AddChen(double Xj, double Yj, double Xs, double Ys, double AWlin, int ACAdCul,
                            const QString& ALayName, const QString& ALinType, double LTscale) {
    const TPoint2DArray corners{{Xj, Yj}, {Xs, Yj}, {Xs, Ys}, {Xj, Ys}};
    AddPoly(corners, AWlin, 0, true, ACAdCul, false, ALayName, ALinType, LTscale, false, {},
            rectangleDecimals);
}

// The head groups are built first, and their result decides how the vertices are written: in the
// same list when nothing has to be evaluated, otherwise as quoted data behind a head written on
// its own.
void TLspContainer::AddPoly(const TPoint2DArray& APntLst, double AGenWidth, double AZpoly,
                            bool AClosed, int ACadCul, bool ForceWriteCul, const QString& ALayName,
                            const QString& ALinType, double ALTscale, bool ALTgen,
                            const QString& VarLstName, int NrZec) {
    // Fewer than two points make no polyline and write nothing at all, not even the empty line
    // that a refused head leaves.
    if (APntLst.size() < 2) {
        return;
    }
    // The lists of a profile's polylines take thousands of groups: grown
    // afresh for each, they were copied at every doubling and their memory
    // was mapped and cleared again. Each thread keeps its two.
    thread_local LispEntityList list;
    thread_local LispEntityList vertices;
    // Both lists still hold the groups of this thread's previous polyline, also after the early
    // return below, so they are emptied on entry. Because they are shared within the thread,
    // nothing called while they are being filled may come back into AddPoly.
    list.clear();
    vertices.clear();
    // Without its head (a negative width) the vertices would not be LISP.
    if (!AddLspEntLwPolyHeadGroups(list, static_cast<int>(APntLst.size()), ACadCul, ForceWriteCul,
                                   AGenWidth, AZpoly, AClosed, ALayName, ALinType, ALTscale,
                                   ALTgen)) {
        AppendLine({});
        return;
    }
    // A head without evaluated parts can take the vertices directly, and head and vertices then go
    // out as one list.
    if (!list.isEvaluated()) {
        for (const Point2DRec& point : APntLst) {
            AddLspEntLwPolyVertexGroups(list, point.X, point.Y, 0, 0, 0, NrZec);
        }
        list.appendEntmakeOrAssign(FLstTxtFileLsp, VarLstName, {});
        LineAppended();
        return;
    }
    // With an evaluated head the vertices stay in their own list, since they are plain numbers
    // that can be quoted while the head cannot.
    for (const Point2DRec& point : APntLst) {
        AddLspEntLwPolyVertexGroups(vertices, point.X, point.Y, 0, 0, 0, NrZec);
    }
    // The line is put together in the string that NewLine hands out and goes to AppendLine only
    // when it is complete: head, quoted vertices, closing brackets.
    QString& line = NewLine();
    AppendLspEntLwPolyHead(line, list, VarLstName);
    vertices.appendQuotedGroups(line);
    // These brackets close what the head text left open; a change to the head's nesting has to be
    // matched here.
    line += QStringView(u"))");
    AppendLine(line);
}

// The entity is a sequence of head, vertices and end marker, so three points give five parts.
// AutoCAD completes such a polyline only when the end marker arrives, which is why the order is
// fixed and the parts are joined before writing.
void TLspContainer::AddPoly3D(const TPoint3DArray& APntLst, bool AClosed, int ACadCul,
                              const QString& ALayName) {
    if (APntLst.size() < 2) {
        return;
    }
    QString line = LspEntPolylineHead(AClosed, 0, ACadCul, ALayName);
    for (const Point3DRec& point : APntLst) {
        line += LspEntVertex(point.X, point.Y, point.Z);
    }
    WriteLnText(line + LspEntSeqEnd({}) + QStringLiteral("\r\n"));
}

void TLspContainer::AddSetPiValues() {
    WriteLnText(LspSetPiValues());
}
