// Library definitions: inserting blocks with attributes, deleting inserts,
// anonymous blocks made from a selection, and rotating the last entity.
#include "EntMakeLibrary.h"

namespace {

// IBK_1, IBK_2 or IBK_3: inserts block P1 at (P2 P3) with scale P4 (and P4 on
// Z when P7 is set), moves it to layer P8 unless that is "", and gives the
// attribute tagged A<k> the value B<k>; IBK_1 also gives it the width factor P9
// when that is above 0.
QString IbkDefinition(int pairs) {
    const bool withWidth = pairs == 1;
    const QString name = QStringLiteral("IBK_") + QString::number(pairs);
    QString parameters = QStringLiteral("P1 P2 P3 P4");
    QString attributes;
    for (int k = 1; k <= pairs; ++k) {
        const QString a = QStringLiteral("A") + QString::number(k);
        const QString b = QStringLiteral("B") + QString::number(k);
        parameters += u' ' + a + u' ' + b;
        // tag is already in upper case, so the comparison ignores case. cond stops at the first
        // clause that fits, so a tag passed twice takes the first value.
        attributes += QStringLiteral("((= tag (strcase ") + a +
                      QStringLiteral("))(setq entg (subst (cons 1 ") + b +
                      QStringLiteral(") (assoc 1 entg) entg))");
        if (withWidth) {
            // Stands before the clause's entmod, so that value and width are written together.
            attributes += QStringLiteral(
                "(if (and P9 (> P9 0)) (setq entg (subst (cons 41 P9) (assoc 41 entg) entg)))");
        }
        attributes += QStringLiteral("(entmod entg))");
    }
    parameters += withWidth ? QStringLiteral(" P7 P8 P9") : QStringLiteral(" P7 P8");
    // The text takes the new insert with entlast and goes on only if that is an INSERT. Group 66
    // equal to 1 says that attributes follow, and entnext steps through them up to SEQEND. The
    // last entmod writes the insert itself again once its attributes are done.
    return QStringLiteral("(defun ") + name + QStringLiteral(" (") + parameters +
           QStringLiteral(
               R"-( / entins entg ent tag))-"
               R"-((if P7 (command "._INSERT" P1 (list P2 P3) P4 P4 P4 "") (command "._INSERT" P1 (list P2 P3) P4 P4 "")))-"
               R"-((setq entins (entlast) entg (if entins (entget entins))))-"
               R"-((if (= (cdr (assoc 0 entg)) "INSERT")(progn )-"
               R"-((if (and P8 (/= P8 ""))(progn (setq entg (subst (cons 8 P8) (assoc 8 entg) entg))(entmod entg))))-"
               R"-((if (= (cdr (assoc 66 entg)) 1)(progn (setq ent (entnext entins)))-"
               R"-((while (and ent (/= (cdr (assoc 0 (setq entg (entget ent)))) "SEQEND")))-"
               R"-((setq tag (strcase (cdr (assoc 2 entg))))(cond )-") +
           attributes +
           QStringLiteral(R"-()(setq ent (entnext ent)))))(entmod (entget entins))))))-");
}

} // namespace

// LISP functions take a fixed number of arguments, so nil has to be passed for an unused P7, P8 or
// P9.
QString LspFctIBK_1() {
    return IbkDefinition(1);
}

QString LspFctIBK_2() {
    return IbkDefinition(2);
}

QString LspFctIBK_3() {
    return IbkDefinition(3);
}

// A plain entget leaves extended data out, hence EntGet3. For an insert marked 5, assoc -3 gives
// (-3 ("KESTRA" (1070 . 5))), which the outer steps strip to ((1070 . 5)). Deleting entities does
// not shorten the selection set, so counting up skips none.
QString LspFctDelBlkXdata() {
    return QStringLiteral(
        R"-((defun DelBlkXdata (idxd / ss i ent xd)(setq ss (ssget "_X" '((0 . "INSERT") (-3 ("KESTRA"))))))-"
        R"-((if ss (progn (setq i 0)(repeat (sslength ss)(setq ent (ssname ss i) i (1+ i))-"
        R"-( xd (cdr (assoc "KESTRA" (cdr (assoc -3 (EntGet3 ent "KESTRA")))))))-"
        R"-((if (= (cdr (assoc 1070 xd)) idxd) (entdel ent)))))))-");
}

// The parameter hides the global BlkName during the call. ssget reads the name as a wildcard
// pattern, so "A*" takes each block whose name begins with A.
QString LspFctDelAllBlockName() {
    return QStringLiteral(
        R"-((defun DelAllBlockName (BlkName / ss)(setq ss (ssget "_X" (list (cons 0 "INSERT") (cons 2 BlkName)))))-"
        R"-((if ss (command "._ERASE" ss ""))))-");
}

QString LspFctDelBlockNameInWin() {
    return QStringLiteral(
        R"-((defun DelBlockNameInWin (BlkName pt1 pt2 / ss))-"
        R"-((setq ss (ssget "_W" pt1 pt2 (list (cons 0 "INSERT") (cons 2 BlkName)))))-"
        R"-((if ss (command "._ERASE" ss ""))))-");
}

// The corners lie Dst from ptins at 225 and 45 degrees: for (10 10) and Dst 1, about (9.293 9.293)
// and (10.707 10.707). The window takes only inserts lying wholly inside it.
QString LspFctDelBlkWithNameAndPoz() {
    return QStringLiteral(
        R"-((defun DelBlkWithNameAndPoz (BlkName ptins Dst))-"
        R"-((DelBlockNameInWin BlkName (polar ptins Upi5_4 Dst) (polar ptins Upi1_4 Dst))))-");
}

// With SelAll the two points are ignored. found is reset for each insert, and the walk over its
// attributes ends at the first match or the first entity that is not an ATTRIB. Tag and value are
// compared without regard to case.
QString LspFctDelBlockWithAttr() {
    return QStringLiteral(
        R"-((defun DelBlockWithAttr (BlkName AttrName AttrVal pt1 pt2 SelAll / ns i entblk ent entg found))-"
        R"-((setq ns (if SelAll (ssget "_X" (list (cons 0 "INSERT") (cons 2 BlkName))))-"
        R"-( (ssget "_W" pt1 pt2 (list (cons 0 "INSERT") (cons 2 BlkName))))))-"
        R"-((if ns (progn (setq i (sslength ns)))-"
        R"-((while (> i 0)(setq i (1- i) entblk (ssname ns i) found nil))-"
        R"-((if (= (cdr (assoc 66 (entget entblk))) 1)(progn (setq ent (entnext entblk)))-"
        R"-((while (and ent (not found) (= (cdr (assoc 0 (setq entg (entget ent)))) "ATTRIB")))-"
        R"-((if (and (= (strcase (cdr (assoc 2 entg))) (strcase AttrName)))-"
        R"-( (= (strcase (cdr (assoc 1 entg))) (strcase AttrVal))) (setq found T)))-"
        R"-((setq ent (entnext ent))))-"
        R"-((if found (command "._ERASE" entblk "")))))))))-");
}

// An insert without group 66 gives nil in the lookup, so the test fails without an error.
QString LspFctTestIsBlkCuAttr() {
    return QStringLiteral(
        R"-((defun TestIsBlkCuAttr (entg) (and (EntNameIs entg "INSERT") (= (cdr (assoc 66 entg)) 1))))-");
}

// The cdr drops the entity name at the head of each list, leaving data for a copy. Polylines and
// inserts with attributes are followed through entnext to their SEQEND. The originals are erased
// only once ENDBLK has returned a name, so a failed block leaves them in place. pins is both base
// and insertion point, so Sc scales about it.
QString LspFctMakeAnonimBlkExData() {
    return QStringLiteral(
        R"-((defun MakeAnonimBlkExData (SelIn pins Sc IdXdata / i ent entg bname))-"
        R"-((if (and SelIn (> (sslength SelIn) 0))(progn (entmake))-"
        R"-((entmake (list (cons 0 "BLOCK") (cons 2 "*U") (cons 8 "0") (cons 10 pins) (cons 70 1))))-"
        R"-((setq i 0)(repeat (sslength SelIn)(setq ent (ssname SelIn i) i (1+ i) entg (EntGet2 ent)))-"
        R"-((entmake (cdr entg)))-"
        R"-((if (or (EntNameIs entg "POLYLINE") (TestIsBlkCuAttr entg))(progn (setq ent (entnext ent)))-"
        R"-((while ent (setq entg (EntGet2 ent))(entmake (cdr entg)))-"
        R"-((setq ent (if (EntNameIs entg "SEQEND") nil (entnext ent))))))))-"
        R"-((setq bname (entmake (list (cons 0 "ENDBLK")))))-"
        R"-((if bname (progn (command "._ERASE" SelIn ""))-"
        R"-((EntMake2 (list (cons 0 "INSERT") (cons 2 bname) (cons 8 (getvar "CLAYER")) (cons 10 pins))-"
        R"-( (cons 41 Sc) (cons 42 Sc) (cons 43 Sc) (list -3 (list "KESTRA" (cons 1070 IdXdata)))))))))))-");
}

// The reference angle runs from ptrot to a point at angle 0, the new angle to a point at urot, in
// radians. Giving points keeps the drawing's angle units out of it; Upi1_2 makes a quarter turn.
QString LspFctRotLastEnt() {
    return QStringLiteral(
        R"-((defun RotLastEnt (ptrot urot))-"
        R"-((command "._ROTATE" (entlast) "" ptrot "_R" ptrot (polar ptrot 0.0 1.0) (polar ptrot urot 1.0))))-");
}
