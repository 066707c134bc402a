// Free places: whether entities lie around a point, and a place near a point
// where an object of a given radius covers nothing.
#include "EntMakeParcel.h"

QString LspFctHasEntsInsideRect() {
    return QStringLiteral(
        R"-((defun HasEntsInsideRect (ptm DL DR DU DD))-"
        R"-((if (ssget "_C" (list (- (car ptm) DL) (+ (cadr ptm) DU)) (list (+ (car ptm) DR) (- (cadr ptm) DD))) T nil)))-");
}

// The hexagon of circumradius Rhex holds the circle of radius RzOb when Rhex
// is RzOb / cos 30 degrees. Positions are tried on rings one RzOb apart; a
// crowded position still qualifies when the wider hexagon (7/6 RzOb) holds no
// text or block, the one with the fewest entities winning.
QString LspFctFindFreePosCirc() {
    return QStringLiteral(
        R"-((defun GetLstPtHex (pt Rhex / i lst)(setq i 0))-"
        R"-((repeat 6 (setq lst (cons (polar pt (* i (/ pi 3.0)) Rhex) lst) i (1+ i)))(reverse lst)))-"
        "\r\n"
        R"-((defun HasTextEntsInside (pt Rhex))-"
        R"-((if (ssget "_CP" (GetLstPtHex pt Rhex) '((0 . "TEXT,MTEXT,INSERT"))) T nil)))-"
        "\r\n"
        R"-((defun GetNrEntsInside (pt Rhex / ss)(setq ss (ssget "_CP" (GetLstPtHex pt Rhex)))(if ss (sslength ss) 0)))-"
        "\r\n"
        R"-((defun FindFreePosCirc (pt RzOb Dmax / Dob Rhex RThex n Rz np i p k best bestn found))-"
        R"-((setq Dob (* 2.0 RzOb) Rhex (sqrt (/ (* 4.0 RzOb RzOb) 3.0)))-"
        R"-( RThex (sqrt (/ (* 4.0 (expt (* (/ 7.0 6.0) RzOb) 2)) 3.0)))-"
        R"-( Dmax (- Dmax RzOb) n (1+ (fix (/ Dmax Dob)))))-"
        R"-((if (> n 4) (setq Dmax (- Dmax (* (- n 5) Dob)))))-"
        R"-((command "._ZOOM" "_C" pt (abs (* 2.2 Dmax))))-"
        R"-((if (> (GetNrEntsInside pt Rhex) 0)(progn (setq Rz RzOb))-"
        R"-((while (and (null found) (<= Rz Dmax)))-"
        R"-((setq np (* 2 (1+ (fix (/ (* pi Rz) RzOb)))) i 0))-"
        R"-((while (and (null found) (< i np)))-"
        R"-((setq p (polar pt (* i (/ U2pi np)) Rz) k (GetNrEntsInside p Rhex)))-"
        R"-((if (= k 0) (setq found p))-"
        R"-((if (and (or (null best) (< k bestn)) (not (HasTextEntsInside p RThex))) (setq best p bestn k))))-"
        R"-((setq i (1+ i))))-"
        R"-((setq Rz (+ Rz RzOb))))-"
        R"-((cond (found) (best) (T pt))))-"
        R"-(pt)))-");
}
