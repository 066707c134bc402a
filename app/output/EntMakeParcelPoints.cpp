// Survey points: point blocks with their attributes and data, and the search
// for the point block at a place.
#include "EntMakeParcel.h"

#include "EntMakeParcelText.h"
#include "EntMakeValues.h"
#include "FctStrNumbers.h"

// The point data: (1070 . 10), the layout version, then the handles of the
// marker polyline, the first text and two further entities.
QString LspFctAddPctExData(const QString& regAppName) {
    return FillLisp(
        uR"-((defun AddPctExData (EntPct LstEnt)(if (and EntPct (= (length LstEnt) 5)))-"
        uR"-((EntModLst (EntGet2 EntPct) (list (list -3 (list (append (list @APP (cons 1070 10)))-"
        uR"-( (mapcar '(lambda (e) (cons 1005 (GetHndEnt e))) (cdr LstEnt))))))))))-",
        {{u"@APP", LspAppName(regAppName)}});
}

QString LspFctGetPctExData(const QString& regAppName) {
    return FillLisp(
        uR"-((defun GetPctExData (EntPct / g xd)(setq g (EntGet3 EntPct @APP) xd (cdr (cadr (assoc -3 g)))))-"
        uR"-((if (and (= (GetValEnt 0 g) "INSERT") (equal (car xd) '(1070 . 10)) (>= (length (cdr xd)) 4)))-"
        uR"-((list EntPct (HandEnt2 (cdr (nth 1 xd))) (HandEnt2 (cdr (nth 2 xd))) (HandEnt2 (cdr (nth 3 xd))) (HandEnt2 (cdr (nth 4 xd)))))))-",
        {{u"@APP", LspAppName(regAppName)}});
}

// The block name is compared in capitals, so it is to be given in capitals.
QString LspFctEntIsPct2(const QString& denBlocPct) {
    return FillLisp(
        uR"-((defun EntIsPct2 (entpctg) (and (EntNameIs entpctg "INSERT") (= (strcase (GetValEnt 2 entpctg)) @DEN))))-",
        {{u"@DEN", LspString(denBlocPct)}});
}

// The search window turns with the view; the point blocks are tried from the
// last selected to the first.
QString LspFctFindPct(const QString& denBlocPct, double dpct) {
    return FillLisp(
        uR"-((setq HasPct (if (ssget "_X" (list (cons 0 "INSERT") (cons 2 @DEN))) T nil)))-"
        uR"-((defun FindPct (pt dmin / ua ss i ent g found)(if (= HasPct T)(progn )-"
        uR"-((setq ua (- U2pi (getvar "VIEWTWIST"))))-"
        uR"-((setq ss (ssget "_C" (polar pt (+ ua Upi3_4) (* 1.5 @DPCT)) (polar pt (+ ua Upi7_4) (* 1.5 @DPCT)))))-"
        uR"-((if ss (progn (setq i (sslength ss)))-"
        uR"-((while (and (> i 0) (null found))(setq i (1- i) ent (ssname ss i) g (EntGet2 ent)))-"
        uR"-((if (and (EntIsPct2 g) (< (distance pt (GetPntFromEnt2 10 g)) dmin)) (setq found ent))))))-"
        uR"-(found))))-",
        {{u"@DEN", LspString(denBlocPct)}, {u"@DPCT", FloatToTextGen(dpct)}});
}

QString LspFctActualDpEntPct2() {
    return QStringLiteral(
        R"-((defun ActualDpEntPct2 (entpct dpn / ga tx)(if (EntIsPct2 (EntGet2 entpct))(progn )-"
        R"-((setq ga (EntGet2 (entnext entpct))))-"
        R"-((if (and (EntNameIs ga "ATTRIB") (/= (GetValEnt 1 ga) dpn))(progn )-"
        R"-((EntModLst ga (list (list 1 dpn)))(entupd entpct))-"
        R"-((setq tx (nth 2 (GetPctExData entpct))))-"
        R"-((if tx (EntModLst (EntGet2 tx) (list (list 1 dpn))))))))))-");
}

// Three invisible attributes below one another to the right of the point:
// the value, "0.0" and "". Returns the insert.
QString LspFctInsBlkPnt2(const QString& nmLay, const QString& denBlk, const QString& atrPct1,
                         const QString& atrPct2, const QString& atrPct3) {
    return FillLisp(
        uR"-((defun InsBlkPnt2 (PtIns Sdp / x y)(setq x (car PtIns) y (cadr PtIns)))-"
        uR"-((entmake (list (cons 0 "INSERT") (cons 8 @LAY) (cons 2 @BLK) (cons 66 1) (cons 10 PtIns))))-"
        uR"-((foreach a (list (list @AT1 Sdp 0.0) (list @AT2 "0.0" 2.5) (list @AT3 "" 5.0)))-"
        uR"-((entmake (list (cons 0 "ATTRIB") (cons 8 "0") (list 10 (+ x 1.4) (- y (nth 2 a)) 0.0) (cons 40 1.5))-"
        uR"-( (cons 1 (nth 1 a)) (cons 2 (nth 0 a)) (cons 70 1) (cons 7 "STANDARD")))))-"
        uR"-((entmake '((0 . "SEQEND")))(entlast)))-",
        {{u"@LAY", LspString(nmLay)},
         {u"@BLK", LspString(denBlk)},
         {u"@AT1", LspString(atrPct1)},
         {u"@AT2", LspString(atrPct2)},
         {u"@AT3", LspString(atrPct3)}});
}

// An existing point block takes the new value (nptm counts it); otherwise a
// new one is drawn with its text and marker from the templates egtxt and
// egplm (npti counts it). After drawing one the drawing holds a point block,
// so HasPct turns true and a later point at the same place finds it.
QString LspFctInsPt(double epsPtDbl) {
    return FillLisp(
        uR"-((defun InsPt (dp pt / ent blk txt plm)(setq ent (FindPct pt @EPS)))-"
        uR"-((if ent (progn (ActualDpEntPct2 ent dp)(setq nptm (1+ nptm))))-"
        uR"-((if (and egtxt egplm)(progn (setq blk (InsBlkPnt2 pt dp)))-"
        uR"-((entmake)(setq txt (EntMake2 egtxt) plm (EntMake2 egplm)))-"
        uR"-((AddPctExData blk (list blk plm txt nil nil))(setq npti (1+ npti))(if blk (setq HasPct T)))))))-",
        {{u"@EPS", FloatToTextZero(epsPtDbl)}});
}
