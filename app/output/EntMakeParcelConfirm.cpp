// Parcel update: the confirmation asked before a parcel is written and the
// final report of the whole update.
#include "EntMakeParcel.h"

#include "EntMakeParcelText.h"
#include "EntMakeValues.h"

// qqmc is the CAD side's modal message box: 6 yes, 7 no, 2 cancel, 600 yes for
// all, 700 no for all. Without a parcel identifier the parcel is named by its
// row in the caller's list.
QString LspFctDlgConfWriImob() {
    return QStringLiteral(
        u"(defun DlgConfWriImob (EntHnd IdTeren IdRow)(qqmc \"Confirmare\" (strcat SmsgLin1 EntHnd "
        u"\"!\\n\" SmsgLin2 (if (= IdTeren \"\") (strcat \"de pe rândul \" (vl-princ-to-string "
        u"IdRow)) IdTeren) \"?\") T T IDmsgbox))");
}

// An answer for all (600, 700) keeps the outline marked and spares the marking
// of the following parcels; cancel and no for all end the program.
QString LspFctConfirmImob() {
    return QStringLiteral(
        R"-((defun ConfirmImob (ssHnd IdTeren IdRow))-"
        R"-((if (and ssHnd (/= ssHnd "") DrawHasEnts (null codEntExist))(progn )-"
        R"-((if (not (member msgRslt '(600 700))) (progn (redraw)(MarcEntPoly entpltVx 1 1))))-"
        R"-((setq msgRslt (DlgConfWriImob ssHnd IdTeren IdRow)))-"
        R"-((if (not (member msgRslt '(600 700))) (DeMarcEntPoly)))-"
        R"-((cond ((member msgRslt '(6 600)) (setq codDrawNew T)))-"
        R"-(((member msgRslt '(7 700)) (setq codDrawNew nil)(if (= msgRslt 700) (exit))))-"
        R"-(((= msgRslt 2) (exit)))))))-");
}

// The report goes through the CAD side's file functions (qqow, qqlw, qqcw);
// qqsm tells the window that sent the update that it is complete and qqbf
// gives it the focus back.
QString LspFctFinalizeSaveImob(qint64 senderHandle, const QString& fileTmp) {
    return FillLisp(
        uR"-((defun FinalizeSaveImob (SendBackEnt / ElPl ssHnd DestHnd)(setq DestHnd "@SENDER"))-"
        uR"-((if (and (> npa 0) SendBackEnt LstPolyOut)(progn )-"
        uR"-((qqow @FILE "w" "UNICODE"))-"
        uR"-((qqlw T (list "DWG_FILE" (strcat (getvar "DWGPREFIX") (getvar "DWGNAME")))))-"
        uR"-((foreach ElPl LstPolyOut (setq ssHnd (car ElPl)))-"
        uR"-((if (and (= (type ssHnd) 'STR) (/= ssHnd ""))(progn )-"
        uR"-((qqlw T (list "PARC_IMOB" ssHnd (nth 2 ElPl)))(qqlw T (nth 3 ElPl))(qqlw T (list "ENDC")))-"
        uR"-((qqlw T (nth 4 ElPl))(qqlw T (list "ENDS"))(qqlw T (nth 5 ElPl))(qqlw T (list "ENDU"))))))-"
        uR"-((qqcw)(qqsm DestHnd "DONE"))))-"
        uR"-((if (> npa 0)(progn )-"
        uR"-((if (> npt 0) (princ (strcat "\nNumăr puncte modificate/desenate: " (itoa nptm) "/" (itoa npti)))))-"
        uR"-((if (or (> nsm 0) (> nsd 0)) (princ (strcat "\nNumăr subparcele modificate/desenate: " (itoa nsm) "/" (itoa nsd)))))-"
        uR"-((princ (strcat "\nNumăr construcţii modificate/desenate: " (itoa ncm) "/" (itoa ncd))))-"
        uR"-((princ (strcat "\nNumăr parcele modificate/desenate: " (itoa npm) "/" (itoa npd))))-"
        uR"-((princ (strcat "\nNumăr parcele pentru care s-a facut actualizarea datelor: " (itoa npa))))))-"
        uR"-((if UseZoom (progn (command "._ZOOM" "_W" ptmin ptmax)(command "._ZOOM" "0.9X"))))-"
        uR"-((qqbf DestHnd))-"
        uR"-((setq LstAllEnt nil LstImobData nil entpltVx nil entplcVx nil entplsVx nil)(princ)))-",
        {{u"@SENDER", QString::number(senderHandle)}, {u"@FILE", LspString(fileTmp)}});
}
