// Parcel data: the LDATA and XDATA tying a parcel polyline to its labels,
// constructions, sub-parcels and land-register data.
#include "EntMakeParcel.h"

#include "EntMakeParcelText.h"
#include "EntMakeValues.h"

namespace {

QString WithApp(QStringView text, const QString& regAppName) {
    return FillLisp(text, {{u"@APP", LspAppName(regAppName)}});
}

QString WithKey(QStringView text, const QString& key) {
    return FillLisp(text, {{u"@KEY", LspString(key)}});
}

} // namespace

// Older hosts of product 2 are asked through the extension dictionary: its
// entry under the key must lead to an object holding a group 300. Every other
// host has LDATA whenever the caller's entpl and the list are set.
QString LspFctEntHasVloLdata() {
    return QStringLiteral(
        R"-((defun EntHasVloLdata (entg key / dg obj)(if (and (= ProdCad 2) (< VerCad 20200107)))-"
        R"-((if (and entg (assoc 102 entg))(progn (setq dg (member (cons 3 key) (EntGet2 (GetValEnt 360 entg)))))-"
        R"-((if dg (progn (setq obj (EntGet2 (GetValEnt 360 dg)))(if (assoc 300 obj) T))))))-"
        R"-((if (and entpl entg) T))))-");
}

QString LspFctDelEntLdata(const QString& key) {
    return WithKey(
        uR"-((defun DelEntLdata (entpl entplg)(if (EntHasVloLdata entplg @KEY) (vlax-ldata-delete entpl @KEY))))-",
        key);
}

// Strings are items one each; the strings between "{" and "}" make one item.
QString LspFctGetLstImobData_ParcIDXData(const QString& regAppName) {
    return WithApp(
        uR"-((defun GetLstImobData_ParcIDXData (entplg / xd lst txt ingrp)(setq xd (cadr (assoc -3 entplg))))-"
        uR"-((if (and xd (= (strcase (car xd)) @APP))(progn (foreach g (cdr xd) (cond )-"
        uR"-(((and (= (car g) 1002) (= (cdr g) "{")) (setq ingrp T txt "")))-"
        uR"-(((= (car g) 1002) (if ingrp (setq lst (cons txt lst)))(setq ingrp nil)))-"
        uR"-(((= (car g) 1000) (if ingrp (setq txt (strcat txt (cdr g))) (setq lst (cons (cdr g) lst)))))))-"
        uR"-((reverse lst)))))-",
        regAppName);
}

QString LspFctGetLstImobData_ParcIDLData(const QString& key) {
    return WithKey(
        uR"-((defun GetLstImobData_ParcIDLData (entpl entplg / lst)(if (and entpl entplg)(progn )-"
        uR"-((if (EntHasVloLdata entplg @KEY) (setq lst (vlax-ldata-get entpl @KEY))))-"
        uR"-((if (null lst) (setq lst (GetLstImobData_ParcIDXData entplg)))lst))))-",
        key);
}

QString LspFctSetIDXDataUsed(const QString& regAppName) {
    return WithApp(
        uR"-((defun SetIDXDataUsed (entg idxd) (if entg (append entg (list (list -3 (list @APP (cons 1070 idxd))))))))-",
        regAppName);
}

QString LspFctGetLstEntEti_ParcIDXdata(const QString& regAppName) {
    return WithApp(
        uR"-((defun GetLstEntEti_ParcIDXdata (entplg / xd lh)(setq xd (cadr (assoc -3 entplg))))-"
        uR"-((if (and xd (= (strcase (car xd)) @APP) (assoc 1005 (cdr xd)))(progn )-"
        uR"-((foreach g (cdr xd) (if (= (car g) 1005) (setq lh (cons (cdr g) lh))))(setq lh (reverse lh)))-"
        uR"-((if (>= (length lh) 4))-"
        uR"-((mapcar '(lambda (h) (list (HandEnt2 h) h)) (list (nth 0 lh) (nth 1 lh) (nth 2 lh) (nth 3 lh))))))))-",
        regAppName);
}

// Handles 4 to 4 + (1070 value) - 1, counting the 1005 groups from 0.
QString LspFctGetLstEntConstr_ParcIDXdata(const QString& regAppName) {
    return WithApp(
        uR"-((defun GetLstEntConstr_ParcIDXdata (entplg / xd nc i res)(setq xd (cadr (assoc -3 entplg))))-"
        uR"-((if (and xd (= (strcase (car xd)) @APP) (assoc 1005 (cdr xd)) (> (length (cdr xd)) 4))(progn )-"
        uR"-((setq nc (GetValEnt 1070 (cdr xd)) nc (if nc (+ nc 4) 32767) i 0))-"
        uR"-((foreach g (cdr xd) (if (= (car g) 1005)(progn )-"
        uR"-((if (and (>= i 4) (< i nc)) (setq res (cons (list (HandEnt2 (cdr g)) (cdr g)) res)))(setq i (1+ i))))))-"
        uR"-((reverse res)))))-",
        regAppName);
}

// Handles c + 4 to c + 3 + (1071 value), c being the number of constructions.
QString LspFctGetLstEntSubparc_ParcIDXdata(const QString& regAppName) {
    return WithApp(
        uR"-((defun GetLstEntSubparc_ParcIDXdata (entplg / xd c ns i res)(setq xd (cadr (assoc -3 entplg))))-"
        uR"-((if (and xd (= (strcase (car xd)) @APP) (assoc 1005 (cdr xd)) (> (length (cdr xd)) 4) (assoc 1071 (cdr xd)))(progn )-"
        uR"-((setq c (GetValEnt 1070 (cdr xd)) c (if c c 0) ns (GetValEnt 1071 (cdr xd)) i 0))-"
        uR"-((foreach g (cdr xd) (if (= (car g) 1005)(progn )-"
        uR"-((if (and (>= i (+ c 4)) (<= i (+ c 3 ns))) (setq res (cons (list (HandEnt2 (cdr g)) (cdr g)) res)))(setq i (1+ i))))))-"
        uR"-((reverse res)))))-",
        regAppName);
}

// Lists not given are read from the polyline (labels only when all four are
// recorded; an entity missing from the layout gives an empty label and no
// construction or sub-parcel); a symbol given for a list stands for none.
QString LspFctSetAllData_ParcIDXData(const QString& regAppName, const QString& key) {
    return FillLisp(
        uR"-((defun SetAllData_ParcIDXData (entpl LstHndEti LstHndConstr LstHndSubparc LstImobData StrErr / entplg lst eti h i))-"
        uR"-((setq entplg (EntGet3 entpl @APP)))-"
        uR"-((if entplg (progn )-"
        uR"-((if (null LstHndEti)(progn (setq lst (GetLstEntEti_ParcIDXdata entplg)))-"
        uR"-((if (= (length lst) 4) (setq LstHndEti (mapcar '(lambda (p) (if (car p) (cadr p) "")) lst))))))-"
        uR"-((if (null LstHndConstr))-"
        uR"-((setq LstHndConstr (vl-remove nil (mapcar '(lambda (p) (if (car p) (cadr p))) (GetLstEntConstr_ParcIDXdata entplg))))))-"
        uR"-((if (null LstHndSubparc))-"
        uR"-((setq LstHndSubparc (vl-remove nil (mapcar '(lambda (p) (if (car p) (cadr p))) (GetLstEntSubparc_ParcIDXdata entplg))))))-"
        uR"-((if (not (listp LstHndEti)) (setq LstHndEti nil)))-"
        uR"-((if (not (listp LstHndConstr)) (setq LstHndConstr nil)))-"
        uR"-((if (not (listp LstHndSubparc)) (setq LstHndSubparc nil)))-"
        uR"-((setq i 0)(repeat 4 (setq h (nth i LstHndEti) eti (append eti (list (cons 1005 (if (= (type h) 'STR) h "")))) i (1+ i))))-"
        uR"-((if (null LstImobData) (setq LstImobData (GetLstImobData_ParcIDLData entpl entplg))))-"
        uR"-((DelEntLdata entpl entplg))-"
        uR"-((if LstImobData (vlax-ldata-put entpl @KEY LstImobData)))-"
        uR"-((append (EntGet2 entpl) (list (list -3 (append (list @APP) eti)-"
        uR"-( (list (cons 1070 (length LstHndConstr))) (mapcar '(lambda (h) (cons 1005 h)) LstHndConstr))-"
        uR"-( (list (cons 1071 (length LstHndSubparc))) (mapcar '(lambda (h) (cons 1005 h)) LstHndSubparc)))))))))-",
        {{u"@APP", LspAppName(regAppName)}, {u"@KEY", LspString(key)}});
}
