// Library definitions: boxes around texts and temporary marks on the screen.
#include "EntMakeLibrary.h"

#include "FctStrNumbers.h"

// Returns AutoLISP source that frames a text with a polyline or marks outlines on the screen
// without adding entities. GetBoxText takes the corners textbox gives relative to the insertion
// point, turns them by the text's angle and shifts them to that point; it yields nil for anything
// but a TEXT. DrawBoxText passes these corners through GetBoxTxtOffset and draws the result. The
// marks are separate: MarcEntPoly collects vertices for MarcLstPct, and a redraw wipes them.
QString LspFctGetBoxText() {
    return QStringLiteral(
        R"-((defun GetBoxText (enttxt / entg tb p0 ang t1 t2)(setq entg (EntGet2 enttxt)))-"
        R"-((if (= (GetEntName entg) "TEXT")(progn )-"
        R"-((setq tb (textbox entg) t1 (car tb) t2 (cadr tb) p0 (GetPntFromEnt2 10 entg) ang (GetValEnt 50 entg)))-"
        R"-((if (null ang) (setq ang 0.0)))-"
        R"-((mapcar '(lambda (c) (list (+ (car p0) (- (* (car c) (cos ang)) (* (cadr c) (sin ang)))))-"
        R"-( (+ (cadr p0) (* (car c) (sin ang)) (* (cadr c) (cos ang))))))-"
        R"-( (list (list (car t1) (cadr t1)) (list (car t2) (cadr t1)) (list (car t2) (cadr t2)) (list (car t1) (cadr t2))))))))-");
}

// Defines GetBoxTxtOffset, which relies on the corner order of GetBoxText: p1-p2 and p3-p4 are
// opposite sides. Their midpoints move away from the centre by dsp, then the corners are set half
// a side plus dsp from them. A 4 x 2 box at the origin with dsp 0.5 runs from (-0.5, -0.5) to
// (4.5, 2.5), in the same order. A null or non-positive dsp gives the corners back unchanged.
QString LspFctGetBoxTextOffset() {
    return QStringLiteral(
        R"-((defun GetBoxTxtOffset (Lpct dsp / p1 p2 p3 p4 m1 m2 pc h1 h2))-"
        R"-((setq p1 (nth 0 Lpct) p2 (nth 1 Lpct) p3 (nth 2 Lpct) p4 (nth 3 Lpct)))-"
        R"-((if (and dsp (> dsp 0))(progn )-"
        R"-((setq m1 (GetPtMed p1 p2) m2 (GetPtMed p3 p4) pc (GetPtMed m1 m2)))-"
        R"-((setq m1 (polar m1 (angle pc m1) dsp) m2 (polar m2 (angle pc m2) dsp)))-"
        R"-((setq h1 (+ (/ (distance p1 p2) 2.0) dsp) h2 (+ (/ (distance p3 p4) 2.0) dsp)))-"
        R"-((list (polar m1 (angle p2 p1) h1) (polar m1 (angle p1 p2) h1) (polar m2 (angle p4 p3) h2) (polar m2 (angle p3 p4) h2))))-"
        R"-((list p1 p2 p3 p4))))-");
}

// sp is both the gap around the text and the corner radius. The box is computed before a zero sp
// is replaced by 0.35, so a tight box still gets rounded corners. The closing entmod tags the
// polyline through SetIDXDataUsed with the value 2.
QString LspFctDrawBoxText(double mmpl) {
    // The scale is written into the LISP text as a number, so a loaded DrawBoxText keeps it until
    // the function is generated and loaded again.
    const QString scale = FloatToTextGen(mmpl);
    // With rounded corners each corner gives two vertices at sp along its two
    // sides, joined by a quarter circle (bulge tan 22.5 degrees).
    return QStringLiteral(
               R"-((defun DrawBoxText (enttxt sp gr colt / entg box lvx k pa pb ent)(setq sp (* sp )-") +
           scale +
           QStringLiteral(
               R"-() entg (EntGet2 enttxt) box (GetBoxTxtOffset (GetBoxText enttxt) sp)))-"
               R"-((if box (progn )-"
               R"-((if colt (progn (if (< (abs sp) 1e-10) (setq sp 0.35))(setq k 0))-"
               R"-((repeat 4 (setq pa (nth k box) pb (nth (rem (+ k 1) 4) box)))-"
               R"-((setq lvx (append lvx (list (list 0 (car (polar pa (angle pa pb) sp)) (cadr (polar pa (angle pa pb) sp)) 0.0 0.0))-"
               R"-( (list 0 (car (polar pb (angle pb pa) sp)) (cadr (polar pb (angle pb pa) sp)) 0.0 0.41421356237309))))-"
               R"-( k (1+ k)))))-"
               R"-((foreach pa box (setq lvx (append lvx (list (list 0 (car pa) (cadr pa) 0.0 0.0)))))))-"
               R"-((setq ent (DrawLstPoly2D lvx (GetNmLay entg) (GetCulEnt entg 256 nil) (* gr )-") +
           scale +
           QStringLiteral(R"-() 1 "" 0.0)))-"
                          R"-((if ent (entmod (SetIDXDataUsed (EntGet2 ent) 2)))ent))))-");
}

// Starting from the last point closes the outline: A, B, C draws C-A, A-B, B-C. HiLight nil or 0
// gives plain lines. The redraw at the start removes earlier marks even when the list is too short
// to draw.
QString LspFctMarcLstPct() {
    return QStringLiteral(
        R"-((defun MarcLstPct (LstPt cul HiLight / ptprev)(redraw))-"
        R"-((if (and LstPt (cdr LstPt))(progn (setq ptprev (last LstPt)))-"
        R"-((foreach pt LstPt (grdraw ptprev pt cul (if (member HiLight '(nil 0)) 0 1))(setq ptprev pt))))))-");
}

QString LspFctDeMarcLstPct() {
    return QStringLiteral(R"-((defun DeMarcLstPct () (redraw)))-");
}

// entplg is the entity's data list, not its name. Only the group 10 points are used, so arc
// segments appear as chords.
QString LspFctMarcEntPoly() {
    return QStringLiteral(
        R"-((defun MarcEntPoly (entplg cul HiLight / lst)(redraw))-"
        R"-((if (EntNameIs entplg "LWPOLYLINE")(progn )-"
        R"-((foreach it entplg (if (= (car it) 10) (setq lst (cons (cdr it) lst)))))-"
        R"-((MarcLstPct (reverse lst) cul HiLight)))))-");
}

QString LspFctDeMarcEntPoly() {
    return QStringLiteral(R"-((defun DeMarcEntPoly () (redraw)))-");
}
