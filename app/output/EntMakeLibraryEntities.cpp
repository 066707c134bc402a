// Library definitions: reading, making and changing entities.
#include "EntMakeLibrary.h"

// An absent group gives nil, not an error; where a code repeats, as 10 does in an LWPOLYLINE, the
// first one is returned.
QString LspFctGetValEnt() {
    return QStringLiteral(R"-((defun GetValEnt (nrassoc entgin) (cdr (assoc nrassoc entgin))))-");
}

QString LspFctGetPntFromEnt2() {
    return QStringLiteral(R"-((defun GetPntFromEnt2 (NrAssoc EntG) (GetValEnt NrAssoc EntG)))-");
}

QString LspFctGetEntName() {
    return QStringLiteral(R"-((defun GetEntName (entgin) (GetValEnt 0 entgin)))-");
}

QString LspFctEntNameIs() {
    return QStringLiteral(R"-((defun EntNameIs (entgin nment) (= (GetEntName entgin) nment)))-");
}

// entget fails on nil, so the check lets nil pass through as nil.
QString LspFctEntGet2() {
    return QStringLiteral(R"-((defun EntGet2 (entin) (if entin (entget entin))))-");
}

QString LspFctEntGet3() {
    return QStringLiteral(
        R"-((defun EntGet3 (entin NmApp) (if entin (entget entin (list NmApp)))))-");
}

// entmake returns a list and not the entity name, so entlast is compared before and after; the
// same entity both times means nothing was made.
QString LspFctEntMake2() {
    return QStringLiteral(R"-((defun EntMake2 (entgin / entold entnew)(if entgin (progn )-"
                          R"-((setq entold (entlast))(entmake entgin)(setq entnew (entlast)))-"
                          R"-((if (not (equal entold entnew)) entnew)))))-");
}

// The type test keeps a non-string from reaching handent, which would stop with an error. Group
// 410 names the entity's layout, so CurrTabSpace has to be set before the call.
QString LspFctHandEnt2() {
    return QStringLiteral(
        R"-((defun HandEnt2 (hnd / ent)(if (= (type hnd) 'STR)(progn )-"
        R"-((setq ent (handent hnd)))-"
        R"-((if (and ent (= (GetValEnt 410 (EntGet2 ent)) CurrTabSpace)) ent)))))-");
}

QString LspFctGetHndEnt() {
    return QStringLiteral(
        R"-((defun GetHndEnt (EntIn / hnd)(setq hnd (GetValEnt 5 (EntGet2 EntIn))))-"
        R"-((if hnd hnd "")))-");
}

// A true colour comes back negative, 16711680 as -16711680, which tells it from a colour number.
// No group 62 means by layer, 256; 0, by block, is replaced by CulIni.
QString LspFctGetCulEnt() {
    return QStringLiteral(
        R"-((defun GetCulEnt (entgin CulIni UseTrueColor / cul)(cond ((null entgin) CulIni))-"
        R"-(((and UseTrueColor (assoc 420 entgin)) (- (GetValEnt 420 entgin))))-"
        R"-((T (setq cul (GetValEnt 62 entgin))(cond ((null cul) 256) ((= cul 0) CulIni) (T cul))))))-");
}

QString LspFctGetNmLay() {
    return QStringLiteral(R"-((defun GetNmLay (EntG) (if EntG (GetValEnt 8 EntG) "0")))-");
}

// A set passed as SelTo is extended in place; for nil a new one is made, which the caller gets
// only through the return value.
QString LspFctSSaddset() {
    return QStringLiteral(
        R"-((defun ssaddset (SelFrom SelTo / i)(if (null SelTo) (setq SelTo (ssadd))))-"
        R"-((if SelFrom (progn (setq i 0)(repeat (sslength SelFrom))-"
        R"-((ssadd (ssname SelFrom i) SelTo)(setq i (1+ i)))))SelTo))-");
}

// Items are two-element lists, (62 3) and not (62 . 3), as the value is read with cadr. entg has
// to keep its -1 group, by which entmod finds the entity.
QString LspFctEntModLst() {
    return QStringLiteral(
        R"-((defun EntModLst (entg LstAsocEnt / old new)(foreach p LstAsocEnt )-"
        R"-((setq new (cons (car p) (cadr p)) old (assoc (car p) entg)))-"
        R"-((if old (setq entg (subst new old entg)) (setq entg (append entg (list new))))))-"
        R"-((entmod entg)))-");
}

// Handles items such as (ename point) and passes over others. entdel brings an already deleted
// entity back, so none may be listed twice.
QString LspFctDelEntLstEnt() {
    return QStringLiteral(
        R"-((defun DelEntLstEnt (LstEnt)(foreach it LstEnt )-"
        R"-((if (and (listp it) (= (type (car it)) 'ENAME)) (entdel (car it))))nil))-");
}

QString LspFctTestTextPoly() {
    return QStringLiteral(
        R"-((defun TestTextPoly (stxt) (or (= stxt "LWPOLYLINE") (= stxt "POLYLINE"))))-");
}

// The order of the tests decides: 13 is 1 + 4 + 8, and the test for 4 comes first and gives 3,
// where 8 alone gives 4. 0, 1 and 129 give 0.
QString LspFctTestFlagPoly() {
    return QStringLiteral(
        R"-((defun TestFlagPoly (flag / r)(setq r 0)(if (and flag (> flag 1))(cond )-"
        R"-(((= (logand flag 2) 2) (setq r 1)))-"
        R"-(((= (logand flag 4) 4) (setq r 2)(if (= (logand flag 8) 8) (setq r 3)))-"
        R"-((if (= (logand flag 16) 16) (setq r 7))))-"
        R"-(((= (logand flag 8) 8) (setq r 4)))-"
        R"-(((/= (logand flag 48) 0) (setq r 5)))-"
        R"-(((= (logand flag 64) 64) (setq r 6))))r))-");
}

// For a POLYLINE, entnext counts VERTEX entities until another type comes. Kinds other than 0, 1
// and 4 give 0.
QString LspFctGetNrVxPoly2D() {
    return QStringLiteral(
        R"-((defun GetNrVxPoly2D (entgpoly / nr ent)(setq nr 0)(cond )-"
        R"-(((EntNameIs entgpoly "LWPOLYLINE") (setq nr (GetNrWord (GetValEnt 90 entgpoly)))))-"
        R"-(((and (EntNameIs entgpoly "POLYLINE") (member (TestFlagPoly (GetValEnt 70 entgpoly)) '(0 1 4))))-"
        R"-((setq ent (entnext (GetValEnt -1 entgpoly))))-"
        R"-((while (and ent (EntNameIs (EntGet2 ent) "VERTEX"))(setq nr (1+ nr) ent (entnext ent)))))nr))-");
}

// A vertex is read by position: 1 is x, 2 is y and 4 the bulge, 0.0 if absent. An open polyline
// needs flagClo 0, as nil makes nothing. The bare entmake first drops any unfinished entity.
QString LspFctDrawLstPoly2D() {
    return QStringLiteral(
        R"-((defun DrawLstPoly2D (LstVxPl Ly cul gros flagClo ltyp hpoly / lst))-"
        R"-((if (and LstVxPl Ly cul gros flagClo)(progn )-"
        R"-((setq lst (list (cons 0 "LWPOLYLINE") (cons 100 "AcDbEntity") (cons 8 Ly))))-"
        R"-((if (and ltyp (/= ltyp "")) (setq lst (append lst (list (cons 6 ltyp))))))-"
        R"-((if (and (> cul 0) (< cul 256)) (setq lst (append lst (list (cons 62 cul))))))-"
        R"-((setq lst (append lst (list (cons 100 "AcDbPolyline") (cons 90 (length LstVxPl)))-"
        R"-( (cons 70 flagClo) (cons 43 gros) (cons 38 (if hpoly hpoly 0.0))))))-"
        R"-((foreach vx LstVxPl (setq lst (append lst (list (list 10 (nth 1 vx) (nth 2 vx)))-"
        R"-( (cons 40 gros) (cons 41 gros) (cons 42 (if (nth 4 vx) (nth 4 vx) 0.0)))))))-"
        R"-((entmake)(EntMake2 lst)))))-");
}

// varLstName is pasted in as a name, so it must differ from LstEnt, entpl and ssHnd, which are
// local here. Handles that HandEnt2 rejects are skipped.
QString LspFctAddPolyEntToLst(const QString& varLstName) {
    return QStringLiteral("(defun AddPolyEntToLst (LstEnt / entpl ssHnd)(while LstEnt (setq ssHnd "
                          "(car LstEnt) LstEnt (cdr LstEnt) entpl (HandEnt2 ssHnd))(if (and entpl "
                          "(TestTextPoly (GetEntName (EntGet2 entpl))))(setq ") +
           varLstName + QStringLiteral(" (append ") + varLstName +
           QStringLiteral(" (list ssHnd))))))");
}

// The pattern takes in both TEXT and MTEXT. The search runs from the set's last index down and
// stops at the first match of the whole text, ignoring case.
QString LspFctFindEntText() {
    return QStringLiteral(
        R"-((defun FindEntText (IdentText / ss i val found)(setq ss (ssget "_X" '((0 . "*TEXT")))))-"
        R"-((if (and ss IdentText)(progn (setq i (sslength ss)))-"
        R"-((while (and (> i 0) (null found))(setq i (1- i) val (GetValEnt 1 (EntGet2 (ssname ss i)))))-"
        R"-((if (and val (= (strcase val) (strcase IdentText))) (setq found (ssname ss i))))))found))-");
}

// Changes just the one entity FindEntText returns; without a match the result is nil.
QString LspFctFindEntTextAndReplace() {
    return QStringLiteral(
        R"-((defun FindEntTextAndReplace (IdentText ReplaceWith / ent)(setq ent (FindEntText IdentText)))-"
        R"-((if ent (EntModLst (EntGet2 ent) (list (list 1 ReplaceWith))))))-");
}
