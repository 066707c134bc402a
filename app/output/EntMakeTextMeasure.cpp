#include "EntMakeTextMeasure.h"

// The box's width: the distance from its lower-left corner to the point below
// its upper-right one; turning both by the angle keeps that distance.
QString LspFctGetLngTextBox() {
    return QStringLiteral(
        R"lsp((defun GetLngTextBox (lstbox ang)(if lstbox (distance (car lstbox) (list (car (cadr lstbox)) (cadr (car lstbox)))) 0.0)))lsp");
}

QString LspFctGetLngText() {
    return QStringLiteral(
        R"lsp((defun GetLngTxt (txt htxt wtxt stytxt)(if (= txt "") 0.0 (* wtxt (GetLngTextBox (textbox (list (cons 1 txt)(cons 40 htxt)(cons 7 stytxt))) 0.0)))))lsp");
}

QString LspFctGetFactWidthText() {
    return QStringLiteral(
        R"lsp((defun GetFactWidthText (txt htxt stytxt lngmax / lng)(setq lng (if (and (/= txt "")(> lngmax 0))(GetLngTextBox (textbox (list (cons 1 txt)(cons 40 htxt)(cons 7 stytxt))) 0.0) 0.0))(if (> lng lngmax 0)(/ (RoundReal (* (/ lngmax lng) 100.0)) 100.0) 1.0)))lsp");
}

QString LspFctGetAlignMText() {
    return QStringLiteral(
        R"lsp((defun GetAlignMText (alh alv)(if (member alh '(0 1 2))(cond ((= alv 3)(+ alh 1))((= alv 2)(+ alh 4))((member alv '(0 1))(+ alh 7))(T 1)) 1)))lsp");
}

QString LspFctDesText() {
    return QStringLiteral(
        R"lsp((defun DesText (ly fnt alh alv pt htxt utxt wtxt txt)(if (and (/= txt "")(> htxt 0))(progn (if (= (length pt) 2)(setq pt (list (car pt) (cadr pt) 0.0)))(EntMake2 (list '(0 . "TEXT")(cons 8 ly)(cons 10 pt)(cons 11 pt)(cons 40 htxt)(cons 1 txt)(cons 50 utxt)(cons 41 wtxt)(cons 7 fnt)(cons 72 alh)(cons 73 alv)))))))lsp");
}
