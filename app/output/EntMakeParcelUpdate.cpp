// Parcel update: a parcel polyline takes its new geometry, its labels are
// drawn anew or updated, and its data are written back.
#include "EntMakeParcel.h"

#include "EntMakeParcelText.h"
#include "EntMakeValues.h"
#include "FctStrNumbers.h"

// The labels are, in this order, the area text (at pttxt3), the owner text
// (pttxt2), the number text (pttxt1) and the box around the number. Kind 1
// draws them anew from the templates, kind 2 updates the existing ones and
// follows the number text where the user moved or turned it, kind 3 inserts
// the number block instead. Returns (modified drawn handle), or nil without a
// polyline.
//
// The parcel keeps its data through the update: without LstImobData its
// land-register data are read before its LDATA is deleted and written back,
// and a polyline drawn in place of the parcel takes over the parcel's XDATA
// (its constructions and sub-parcels).
QString LspFctUpdateParcTCX(const QString& regAppName, double mmpl) {
    return FillLisp(
        uR"-((defun UpdateParcTCX (entpl entplVx NrVx EntgNrParc EntgNmParc EntgSupParc NrParc NmParc SupParc)-"
        uR"-( pttxt1 pttxt2 pttxt3 OrTxt LstHndConstr LstHndSubparc LstImobData LayPoly LayTxt Supr_Font Supr_Htxt)-"
        uR"-( Supr_Wtxt Supr_Deti Supr_Geti codDrawNew DrawIdTeren DrawPers DrawSupParc DrawIncEti PozAutoEti)-"
        uR"-( DrawBlk DelBlk BlkName AttrName WtxtAttr)-"
        uR"-( / npm npd entplg LstEti imob kind lbl ent tpl g ang pnew dang cg))-"
        uR"-((setq npm 0 npd 0 imob LstImobData))-"
        uR"-((if entpl (progn (setq entplg (EntGet3 entpl @APP)))-"
        uR"-((if (and entplg (TestTextPoly (GetEntName entplg))))-"
        uR"-((progn (setq LstEti (GetLstEntEti_ParcIDXdata entplg)))-"
        uR"-((if (null imob) (setq imob (GetLstImobData_ParcIDLData entpl entplg)))))-"
        uR"-((setq entpl nil entplg nil)))))-"
        // The new geometry: a polyline of another vertex count, or an old-style
        // POLYLINE, is replaced; any other takes the new vertices.
        uR"-((if (and entplVx NrVx (>= NrVx 3))(progn )-"
        uR"-((if (and entpl (or (/= (GetNrVxPoly2D entplg) NrVx) (EntNameIs entplg "POLYLINE"))))-"
        uR"-((progn (DelEntLdata entpl entplg)(entdel entpl)(setq npm (1+ npm) entpl nil)(if codDrawNew (setq npd (1- npd))))-"
        uR"-((if (and (assoc -3 entplg) (null (assoc -3 entplVx))) (setq entplVx (append entplVx (list (assoc -3 entplg))))))))-"
        uR"-((if entpl (progn (DelEntLdata entpl entplg))-"
        uR"-((setq entplVx (append (list (cons -1 entpl) (cons 0 (GetEntName entplg)) (cons 5 (GetValEnt 5 entplg))) (cdr entplVx))))-"
        uR"-((if (null (assoc 62 entplVx)) (setq entplVx (append entplVx (list (cons 62 (GetCulEnt entplg 256 nil)))))))-"
        uR"-((if (entmod entplVx) (setq npm (1+ npm)))))-"
        uR"-((if codDrawNew (progn (entmake)(setq entpl (EntMake2 entplVx))(if entpl (setq npd (1+ npd))))))))-"
        uR"-((setq entpl nil)))-"
        uR"-((if entpl (progn )-"
        uR"-((setq kind (if (or PozAutoEti (null (vl-remove nil (mapcar 'car LstEti)))) 1 2)))-"
        uR"-((if DrawBlk (setq kind 3)))-"
        uR"-((if (and DelBlk BlkName (/= BlkName ""))(progn (DelBlkWithNameAndPoz BlkName pttxt1 50.0))-"
        uR"-((if (and AttrName (/= AttrName "") NrParc (/= NrParc "")) (DelBlockWithAttr BlkName AttrName NrParc nil nil T)))))-"
        uR"-((cond )-"
        uR"-(((= kind 1) (DelEntLstEnt LstEti))-"
        uR"-((setq lbl (list (if DrawSupParc (EntMake2 EntgSupParc)) (if (and DrawPers NmParc (/= NmParc "")) (EntMake2 EntgNmParc)))))-"
        uR"-((setq ent (if (and DrawIdTeren NrParc (/= NrParc "")) (EntMake2 EntgNrParc))))-"
        uR"-((setq lbl (append lbl (list ent (if (and ent DrawIncEti) (DrawBoxText (entlast) Supr_Deti Supr_Geti T)))))))-"
        uR"-(((= kind 2) (setq ent (car (nth 2 LstEti))))-"
        uR"-((if ent (progn (setq g (EntGet2 ent) ang (GetValEnt 50 g) pnew (GetValEnt 11 g)))-"
        uR"-((if (null ang) (setq ang 0.0)))-"
        uR"-((setq dang (- ang OrTxt))-"
        uR"-( pttxt2 (polar pnew (+ (angle pttxt1 pttxt2) dang) (distance pttxt1 pttxt2)))-"
        uR"-( pttxt3 (polar pnew (+ (angle pttxt1 pttxt3) dang) (distance pttxt1 pttxt3)))-"
        uR"-( pttxt1 pnew OrTxt ang))))-"
        uR"-((setq lbl nil))-"
        uR"-((foreach it (list (list DrawSupParc SupParc (car (nth 0 LstEti)) EntgSupParc pttxt3))-"
        uR"-( (list DrawPers NmParc (car (nth 1 LstEti)) EntgNmParc pttxt2))-"
        uR"-( (list DrawIdTeren NrParc (car (nth 2 LstEti)) EntgNrParc pttxt1)))-"
        uR"-((setq ent (nth 2 it) tpl (nth 3 it)))-"
        uR"-((if (and (nth 0 it) (nth 1 it) (/= (nth 1 it) "")))-"
        uR"-((if ent (EntModLst (EntGet2 ent) (list (list 1 (nth 1 it)) (list 8 LayTxt))))-"
        uR"-((if tpl (progn )-"
        uR"-((setq tpl (if (assoc 10 tpl) (subst (cons 10 (nth 4 it)) (assoc 10 tpl) tpl) (append tpl (list (cons 10 (nth 4 it)))))))-"
        uR"-((setq tpl (if (assoc 50 tpl) (subst (cons 50 OrTxt) (assoc 50 tpl) tpl) (append tpl (list (cons 50 OrTxt))))))-"
        uR"-((setq ent (EntMake2 tpl))))))-"
        uR"-((progn (if ent (entdel ent))(setq ent nil))))-"
        uR"-((setq lbl (append lbl (list ent)))))-"
        uR"-((if (car (nth 3 LstEti)) (entdel (car (nth 3 LstEti)))))-"
        uR"-((setq ent (nth 2 lbl)))-"
        uR"-((setq lbl (append lbl (list (if (and ent DrawIncEti) (DrawBoxText ent Supr_Deti Supr_Geti T)))))))-"
        uR"-(((= kind 3))-"
        uR"-((if (and NrParc (/= NrParc "")) (IBK_1 BlkName (car pttxt1) (cadr pttxt1) @MMPL AttrName NrParc nil LayTxt WtxtAttr)))-"
        uR"-((setq lbl (mapcar 'car LstEti)))))-"
        // Constructions and sub-parcels no longer listed go with their labels.
        uR"-((if LstImobData)-"
        uR"-((foreach grp (list (list (GetLstEntConstr_ParcIDXdata entplg) LstHndConstr) (list (GetLstEntSubparc_ParcIDXdata entplg) LstHndSubparc)))-"
        uR"-((foreach p (car grp) (setq ent (car p) cg (EntGet3 ent @APP)))-"
        uR"-((if (and ent (not (member (cadr p) (if (listp (cadr grp)) (cadr grp)))) (TestTextPoly (GetEntName cg))))-"
        uR"-((progn (DelEntLstEnt (GetLstEntEti_ParcIDXdata cg))(entdel ent)))))))-"
        uR"-((setq g (SetAllData_ParcIDXData entpl (if lbl (mapcar 'GetHndEnt lbl) (list "" "" "" "")) LstHndConstr LstHndSubparc imob NrParc)))-"
        uR"-((if g (entmod g)))-"
        uR"-((list npm npd (GetHndEnt entpl))))))-",
        {{u"@APP", LspAppName(regAppName)}, {u"@MMPL", FloatToTextGen(mmpl)}});
}
