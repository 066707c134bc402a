// Library definitions: layers. Where the drawing program offers its ActiveX
// interface the layer object is changed directly; elsewhere the LAYER command
// and the layer's table record do the same.
#include "EntMakeLibrary.h"

// Returns AutoLISP source that reads and changes layers; nothing runs until the drawing program
// loads the text. MakeLay calls GetCulLay and GetValidW, so both must be defined by the time it is
// called, as must GetValEnt. MakeLay creates a missing layer, while the other setters leave an
// unknown name alone. GetCulLay takes the absolute value of group 62 because a layer that is off
// stores its colour negative; a true colour comes back negated, an index colour positive.
QString LspFctGetCulLay() {
    return QStringLiteral(
        R"-((defun GetCulLay (NmLay CulIni UseTrueColor / laye cul))-"
        R"-((setq laye (if (= (type NmLay) 'STR) (tblsearch "LAYER" NmLay))))-"
        R"-((cond ((null laye) CulIni))-"
        R"-(((and UseTrueColor (assoc 420 laye)) (- (abs (GetValEnt 420 laye)))))-"
        R"-((T (setq cul (GetValEnt 62 laye))(if (or (null cul) (= cul 0)) CulIni (abs cul))))))-");
}

QString LspFctGetValidW() {
    return QStringLiteral(
        R"-((defun GetValidW (W / lw lst prev)(setq lw (fix (* W 100)))-"
        R"-( lst '(0 5 9 13 15 18 20 25 30 35 40 50 53 60 70 80 90 100 106 120 140 158 200 211)))-"
        R"-((cond ((< lw 0) -1) ((> lw 211) 211) (T (setq prev (car lst)))-"
        R"-((while (and lst (<= (car lst) lw)) (setq prev (car lst) lst (cdr lst))))-"
        R"-((if (and lst (>= (- lw prev) (- (car lst) lw))) (car lst) prev)))))-");
}

// A null CulLay becomes the layer's own index colour, or 7 for a new layer. The LAYER branch reads
// the table record only after its commands, because entmod writes the whole list back and an
// earlier copy would undo them.
QString LspFctMakeLay() {
    return QStringLiteral(
        R"-((defun MakeLay (NmLay CulLay GrosLin LayIsOn LayPlot LayLock / isNew layObj laye))-"
        R"-((if (null CulLay) (setq CulLay (GetCulLay NmLay 7 nil))))-"
        R"-((if (and (= (type NmLay) 'STR) (/= NmLay ""))(progn )-"
        R"-((setq isNew (null (tblsearch "LAYER" NmLay))))-"
        R"-((if isNew (command "._LAYER" "_N" NmLay "")))-"
        R"-((if (type vlax-get-acad-object)(progn )-"
        R"-((setq layObj (vla-item (vla-get-layers (vla-get-activedocument (vlax-get-acad-object))) NmLay)))-"
        R"-((if (/= (strcase NmLay) (strcase (getvar "CLAYER"))) (vla-put-freeze layObj :vlax-false)))-"
        R"-((vla-put-color layObj CulLay)(vla-put-lineweight layObj (GetValidW GrosLin)))-"
        R"-((vla-put-plottable layObj (if LayPlot :vlax-true :vlax-false)))-"
        R"-((vla-put-layeron layObj (if LayIsOn :vlax-true :vlax-false)))-"
        R"-((vla-put-lock layObj (if LayLock :vlax-true :vlax-false))))-"
        R"-((progn )-"
        R"-((if isNew (command "._LAYER" "_C" (itoa CulLay) NmLay "")))-"
        R"-((if (/= (strcase NmLay) (strcase (getvar "CLAYER"))) (command "._LAYER" "_T" NmLay "")))-"
        R"-((command "._LAYER" (if LayIsOn "_ON" "_OFF") NmLay ""))-"
        R"-((command "._LAYER" (if LayLock "_LOCK" "_UNLOCK") NmLay ""))-"
        R"-((setq laye (entget (tblobjname "LAYER" NmLay))))-"
        R"-((if (assoc 290 laye) (setq laye (subst (cons 290 (if LayPlot 1 0)) (assoc 290 laye) laye))))-"
        R"-((if (assoc 370 laye) (setq laye (subst (cons 370 (GetValidW GrosLin)) (assoc 370 laye) laye))))-"
        R"-((entmod laye)))))))-");
}

// The tblsearch test comes first because vla-item raises an error for a name missing from the
// collection. The current layer cannot be frozen, so it needs no thaw.
QString LspFctLayOn() {
    return QStringLiteral(
        R"-((defun LayOn (NmLay / layObj)(if (and (= (type NmLay) 'STR) (tblsearch "LAYER" NmLay)))-"
        R"-((if (type vlax-get-acad-object)(progn )-"
        R"-((setq layObj (vla-item (vla-get-layers (vla-get-activedocument (vlax-get-acad-object))) NmLay)))-"
        R"-((if (/= (strcase NmLay) (strcase (getvar "CLAYER"))) (vla-put-freeze layObj :vlax-false)))-"
        R"-((vla-put-layeron layObj :vlax-true)))-"
        R"-((command "._LAYER" "_ON" NmLay "")))))-");
}

// LayLock is a LISP truth value: only nil unlocks, so passing 0 would lock the layer.
QString LspFctSetLayLock() {
    return QStringLiteral(
        R"-((defun SetLayLock (NmLay LayLock / layObj)(if (and (= (type NmLay) 'STR) (tblsearch "LAYER" NmLay)))-"
        R"-((if (type vlax-get-acad-object)(progn )-"
        R"-((setq layObj (vla-item (vla-get-layers (vla-get-activedocument (vlax-get-acad-object))) NmLay)))-"
        R"-((if (/= (strcase NmLay) (strcase (getvar "CLAYER"))) (vla-put-freeze layObj :vlax-false)))-"
        R"-((vla-put-lock layObj (if LayLock :vlax-true :vlax-false))))-"
        R"-((command "._LAYER" (if LayLock "_LOCK" "_UNLOCK") NmLay "")))))-");
}

// R, G and B must be integers, as itoa takes nothing else. 255, 128, 0 is sent as "255,128,0" and
// stored in group 420 as 16744448, which GetCulLay then returns as -16744448 when UseTrueColor is
// set.
QString LspFctSetLayTrueColor() {
    return QStringLiteral(
        R"-((defun SetLayTrueColor (denly R G B)(if (and (= (type denly) 'STR) (tblsearch "LAYER" denly)))-"
        R"-((command "._LAYER" "_C" "_T" (strcat (itoa R) "," (itoa G) "," (itoa B)) denly ""))))-");
}
