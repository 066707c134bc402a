// Library definitions: numbers, strings, points and the product and version
// of the drawing program.
#include "EntMakeLibrary.h"

// Returns AutoLISP source for number, string and point helpers, and for finding out which drawing
// program is running. FixReal truncates towards zero after adding 1e-12, so 2.9999999999999
// becomes 3.0; RoundReal and RoundToInt build on it. The texts of LspSetProdCad and LspSetVerCad
// are statements that run on loading: the first must precede the second, which also needs
// VerNumToInt and DespSir defined.
QString LspFctFixReal() {
    return QStringLiteral(R"-((defun FixReal (rl) (float (fix (+ (float rl) 1e-12)))))-");
}

// Halves go away from zero: 2.5 becomes 3.5, then 3.0, and -2.5 becomes -3.0. Zero never reaches
// the division, as its distance is 0.
QString LspFctRoundReal() {
    return QStringLiteral(R"-((defun RoundReal (rl)(if (>= (abs (- rl (FixReal rl))) 0.5))-"
                          R"-((setq rl (+ rl (/ rl (abs rl)))))(FixReal rl)))-");
}

QString LspFctRoundToInt() {
    return QStringLiteral(R"-((defun RoundToInt (rl) (fix (RoundReal rl))))-");
}

// Search positions count from 0 but substr from 1, hence the + 1. "a..b" split at "." keeps the
// empty middle piece; an empty or null argument gives nil.
QString LspFctDespSir() {
    return QStringLiteral(R"-((defun DespSir (sk chd / lst pos))-"
                          R"-((if (and sk chd (/= sk "") (/= chd ""))(progn )-"
                          R"-((while (setq pos (vl-string-search chd sk)))-"
                          R"-((setq lst (cons (substr sk 1 pos) lst) )-"
                          R"-(sk (substr sk (+ pos 1 (strlen chd)))))(reverse (cons sk lst))))))-");
}

// "24.1" is padded to 24, 1, 0 and gives 240100; "2020.01.07_x64" on product 2 gives 20200107.
// Text after the digits is ignored by atoi.
QString LspFctVerNumToInt() {
    return QStringLiteral(
        R"-((defun VerNumToInt (sir1 sir2 / sv pos lst)(setq sv (if sir1 sir1 sir2)))-"
        R"-((if (or (/= (type sv) 'STR) (= sv "")) 0 (progn )-"
        R"-((if (= ProdCad 2)(progn )-"
        R"-((while (vl-string-search "_Win32" sv)(setq sv (vl-string-subst "" "_Win32" sv))))-"
        R"-((while (vl-string-search "_x64" sv)(setq sv (vl-string-subst "" "_x64" sv))))-"
        R"-((if (setq pos (vl-string-search "_" sv 1))(setq sv (substr sv (+ pos 2)))))))-"
        R"-((if (and (= ProdCad 3) (= (substr sv 1 1) "R"))(setq sv (substr sv 2))))-"
        R"-((setq lst (DespSir sv "."))(while (< (length lst) 3)(setq lst (append lst (list "0")))))-"
        R"-((+ (* 10000 (atoi (car lst))) (* 100 (atoi (cadr lst))) (atoi (caddr lst)))))))-");
}

// Stays 0 for a product name that matches none of the three.
QString LspSetProdCad() {
    return QStringLiteral(
        R"-((setq ProdCad 0 sprod (getvar "PRODUCT"))(if (null sprod) (setq sprod ""))(setq sprod (strcase sprod)))-"
        R"-((if (vl-string-search "BRICSCAD" sprod)(setq ProdCad 1)(if (vl-string-search "ZWCAD" sprod)(setq ProdCad 2))-"
        R"-((if (vl-string-search "GSTARCAD" sprod)(setq ProdCad 3)))))-");
}

// getvar returns nil for an unknown variable, which makes VerNumToInt use its second argument.
QString LspSetVerCad() {
    return QStringLiteral(
        R"-((setq VerCad 0)(cond )-"
        R"-(((= ProdCad 0)(setq VerCad (VerNumToInt (getvar "ACADVER") nil))))-"
        R"-(((= ProdCad 1)(setq VerCad (VerNumToInt (getvar "_VERNUM") (getvar "VERNUM")))))-"
        R"-(((= ProdCad 2)(setq VerCad (VerNumToInt (getvar "VERNUM") (getvar "_VERNUM")))))-"
        R"-(((= ProdCad 3)(setq VerCad (VerNumToInt (getvar "GCADVER") nil)))))-");
}

QString LspFctSetPt2D() {
    return QStringLiteral(R"-((defun SetPt2D (pt3d) (list (car pt3d) (cadr pt3d))))-");
}

// The result is 2D; dividing by 2.0 keeps integer coordinates from being truncated.
QString LspFctGetPtMed() {
    return QStringLiteral(
        R"-((defun GetPtMed (ptd1 ptd2) )-"
        R"-((list (/ (+ (car ptd1) (car ptd2)) 2.0) (/ (+ (cadr ptd1) (cadr ptd2)) 2.0))))-");
}

// Reads a signed 16-bit value as unsigned: -1 becomes 65535.
QString LspFctGetNrWord() {
    return QStringLiteral(R"-((defun GetNrWord (nri) (if (< nri 0) (+ nri 65536) nri)))-");
}

// Takes the first listed scale at which both sides fit: 150 x 80 into 100 x 100 fails at 1.0 and
// fits at 2.0, giving 2000.0. Past 100 the larger ratio is rounded up, 120.3 to 121.
QString LspFctMakeGetNewScaleForRect() {
    return QStringLiteral(
        R"-((defun GetNewScaleForRect (RintW RintH RmaxW RmaxH / lst sc rw rh))-"
        R"-((setq lst '(0.2 0.5 1.0 2.0 5.0 10.0 25.0 50.0 100.0)))-"
        R"-((while (and lst (null sc)))-"
        R"-((if (and (<= (/ RintW (car lst)) RmaxW) (<= (/ RintH (car lst)) RmaxH)) (setq sc (car lst))))-"
        R"-((setq lst (cdr lst))))-"
        R"-((if (null sc)(setq rw (if (> RmaxW 0) (/ (float RintW) RmaxW) 1.0))-"
        R"-( rh (if (> RmaxH 0) (/ (float RintH) RmaxH) 1.0))-"
        R"-( sc (RoundReal (+ (max rw rh) 0.5))))(* sc 1000.0)))-");
}
