/*
 * Returns LISP definitions as raw string literals: some measure a text with the CAD host's textbox
 * or a temporary MTEXT, others draw a TEXT or MTEXT through EntMake2. GetLngTxt and
 * GetFactWidthText both call GetLngTextBox, so its definition must be loaded with theirs.
 */
#include "EntMakeTextMeasure.h"

// The box's width: the distance from its lower-left corner to the point below
// its upper-right one; turning both by the angle keeps that distance.
QString LspFctGetLngTextBox() {
    return QStringLiteral(
        R"lsp((defun GetLngTextBox (lstbox ang)(if lstbox (distance (car lstbox) (list (car (cadr lstbox)) (cadr (car lstbox)))) 0.0)))lsp");
}

// The factor wtxt multiplies the measured width instead of entering the textbox list; an empty
// text gives 0.0 without a textbox call.
QString LspFctGetLngText() {
    return QStringLiteral(
        R"lsp((defun GetLngTxt (txt htxt wtxt stytxt)(if (= txt "") 0.0 (* wtxt (GetLngTextBox (textbox (list (cons 1 txt)(cons 40 htxt)(cons 7 stytxt))) 0.0)))))lsp");
}

// The factor that squeezes txt into lngmax, to two decimals: a text 40 wide in 30 gives 0.75. A
// text that fits, an empty one or a lngmax of 0 or less gives 1.0.
QString LspFctGetFactWidthText() {
    return QStringLiteral(
        R"lsp((defun GetFactWidthText (txt htxt stytxt lngmax / lng)(setq lng (if (and (/= txt "")(> lngmax 0))(GetLngTextBox (textbox (list (cons 1 txt)(cons 40 htxt)(cons 7 stytxt))) 0.0) 0.0))(if (> lng lngmax 0)(/ (RoundReal (* (/ lngmax lng) 100.0)) 100.0) 1.0)))lsp");
}

// Attachments count 1 to 9 by rows from the top: alh 2 with alv 2 gives 2 + 4 = 6, middle right.
// Unknown values give 1.
QString LspFctGetAlignMText() {
    return QStringLiteral(
        R"lsp((defun GetAlignMText (alh alv)(if (member alh '(0 1 2))(cond ((= alv 3)(+ alh 1))((= alv 2)(+ alh 4))((member alv '(0 1))(+ alh 7))(T 1)) 1)))lsp");
}

// Groups 10 and 11 get the same point, because a TEXT justified other than left on the baseline is
// placed by group 11.
QString LspFctDesText() {
    return QStringLiteral(
        R"lsp((defun DesText (ly fnt alh alv pt htxt utxt wtxt txt)(if (and (/= txt "")(> htxt 0))(progn (if (= (length pt) 2)(setq pt (list (car pt) (cadr pt) 0.0)))(EntMake2 (list '(0 . "TEXT")(cons 8 ly)(cons 10 pt)(cons 11 pt)(cons 40 htxt)(cons 1 txt)(cons 50 utxt)(cons 41 wtxt)(cons 7 fnt)(cons 72 alh)(cons 73 alv)))))))lsp");
}

// The height is group 43 of a temporary MTEXT, deleted again; if none can be made, htxt stands in.
// With 7.5 measured, spsj 1 and hmin 10 the result is 10; hmin may be nil.
QString LspFctGetBoxHeight() {
    return QStringLiteral(
        R"lsp((defun GetBoxHeight (txt htxt wtxt stytxt lngtxt hmin spsj / hbox ent hent))lsp"
        R"lsp((setq hbox (+ htxt spsj)))lsp"
        R"lsp((if (and txt (/= txt ""))(progn )lsp"
        R"lsp((if (not (equal wtxt 1.0 1e-8))(setq txt (strcat "\\W" (rtos wtxt 2 4) ";" txt))))lsp"
        R"lsp((setq ent (EntMake2 (list '(0 . "MTEXT") '(100 . "AcDbEntity") '(100 . "AcDbMText") '(10 0.0 0.0 0.0) (cons 40 htxt) (cons 1 txt) (cons 7 stytxt) (cons 41 lngtxt)))))lsp"
        R"lsp((if ent (progn )lsp"
        R"lsp((if (setq hent (GetValEnt 43 (EntGet2 ent)))(setq hbox (+ hent spsj))))lsp"
        R"lsp((entdel ent))))))lsp"
        R"lsp((if (and hmin (< hbox hmin)) hmin hbox)))lsp");
}

// CR LF pairs become MTEXT paragraph codes; the width code and the justified
// code go in front.
QString LspFctDesMText() {
    // The loop is needed because vl-string-subst replaces one match per call.
    return QStringLiteral(
        R"lsp((defun DesMText (ly fnt align justified pt htxt utxt wtxt ltxt txt / crlf))lsp"
        R"lsp((if (and txt (/= txt "") (> htxt 0) (> ltxt 0))(progn )lsp"
        R"lsp((if (= (length pt) 2)(setq pt (list (car pt) (cadr pt) 0.0))))lsp"
        R"lsp((setq crlf (strcat (chr 13) (chr 10))))lsp"
        R"lsp((while (vl-string-search crlf txt)(setq txt (vl-string-subst "\\P" crlf txt))))lsp"
        R"lsp((if (not (equal wtxt 1.0 1e-8))(setq txt (strcat "\\W" (rtos wtxt 2 2) ";" txt))))lsp"
        R"lsp((if justified (setq txt (strcat "\\pxqj;" txt))))lsp"
        R"lsp((if (or (null ly) (= ly ""))(setq ly (getvar "CLAYER"))))lsp"
        R"lsp((EntMake2 (list '(0 . "MTEXT") '(100 . "AcDbEntity") (cons 8 ly) '(100 . "AcDbMText") (cons 10 pt) (cons 40 htxt) (cons 1 txt) (cons 50 utxt) (cons 41 ltxt) (cons 7 fnt) (cons 71 align)))))))lsp");
}
