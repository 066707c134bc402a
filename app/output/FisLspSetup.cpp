// The set-up and closing texts, layer and text-style requests and the small
// command lines of the LISP program container.
#include "FisLsp.h"

#include "EntMakeEntities.h"
#include "EntMakeValues.h"

#include <FctStrEscapes.h>
#include <FctStrMessages.h>
#include <FctStrNumbers.h>
#include <FisLay.h>
#include <SystemColors.h>

// Writes the opening of the program. Each setting is saved before it is changed, and DoneParam is
// defined before the error handler that calls it, so an abort at a later step can still put the
// drawing's settings back.
void TLspContainer::InitParamLisp(const QString& RegAppName, const QString& FctLspInitProcent100,
                                  const QString& FctLspStopProcent, const QString& FctDoneAux) {
    if (!RegAppName.isEmpty()) {
        AppendLine(QStringLiteral("(regapp \"") + RegAppName.toUpper() + QStringLiteral("\")"));
    }
    // Both texts passed in are pasted into the body of the defun, so their parentheses must
    // balance. The loop sets back the pairs of LSV whose value is not nil and empties the list on
    // its way. OSMODE comes again after the loop: LSV recorded it when it was already 0, and only
    // xOSMsave has the user's value.
    AppendLine(
        QStringLiteral("(defun DoneParam( / NV)") + FctDoneAux + FctLspStopProcent +
        QStringLiteral("(WHILE LSV(setq NV(CAR LSV))(IF(CDR NV)(SETVAR(CAR NV)(CDR NV)))(setq "
                       "LSV(CDR LSV)))") +
        QStringLiteral(
            R"((command "._UNDO" "_E")(if xOSMsave (setvar "OSMODE" xOSMsave))(if xecho (setvar "CMDECHO" xecho))))"));
    // The two empty COMMAND calls cancel a command still in progress, before DoneParam issues its
    // own _UNDO.
    AppendLine(QStringLiteral("(defun ErrHanX (EM)(COMMAND)(COMMAND)(DoneParam)(IF "
                              "OldErr (setq *ERROR* OldErr))(PRINC))"));
    AppendLine(QStringLiteral(R"((setq xecho (getvar "CMDECHO"))(setvar "CMDECHO" 0))"));
    AppendLine(QStringLiteral(R"((setq xOSMsave (getvar "OSMODE"))(setvar "OSMODE" 0))"));
    AppendLine(QStringLiteral(R"((command "._UNDO" "_BE"))"));
    // With XErr set, *ERROR* becomes nil in place of ErrHanX. The TYPE test is nil for an unbound
    // symbol, so a LISP without this function skips the call.
    AppendLine(QStringLiteral("(setq OldErr *ERROR*)(setq *ERROR* (IF XErr nil ErrHanX))(IF(TYPE "
                              "*push-error-using-command*)(*push-error-using-command*))"));
    AppendLine(QStringLiteral(
        R"((setq LSV '(("OSMODE")("ATTDIA")("ATTREQ")("CECOLOR")("CELTYPE")("CLAYER")("INSUNITS")("INSUNITSDEFSOURCE")("INSUNITSDEFTARGET")("3DOSMODE")("OSNAPZ")("PICKBOX"))))"));
    // Turns each ("NAME") into ("NAME" . value) and sets integer variables to 0: an ATTDIA of 1 is
    // kept as ("ATTDIA" . 1) and then becomes 0. Strings such as CLAYER are recorded but left as
    // they are.
    AppendLine(QStringLiteral(
        "(setq I 0)(REPEAT (LENGTH LSV)(setq NV(CAR (nth I LSV)) VV(GETVAR NV)LSV(SUBST(CONS NV "
        "VV)(NTH I LSV) LSV) I (+ I 1))(IF(AND VV (= (TYPE VV) 'INT))(SETVAR NV 0)))"));
    AppendLine(QStringLiteral(
        R"((setq LSVS '(("PLINEWID")("LUNITS")("LUPREC")("TEXTSTYLE")("TEXTSIZE"))))"));
    // These join LSV, so DoneParam restores them too, but they are not set to 0.
    AppendLine(QStringLiteral(
        "(setq I 0)(REPEAT (LENGTH LSVS)(setq NV(CAR (nth I LSVS)) VV(GETVAR NV) LSV(APPEND "
        "LSV(LIST(CONS NV VV))) I (+ I 1)))"));
    AppendLine(QStringLiteral(R"((setq CurrTabSpace (getvar "CTAB")))"));
    // Comes last, so that what it changes was saved before.
    if (!FctLspInitProcent100.isEmpty()) {
        AppendLine(FctLspInitProcent100);
    }
}

// Needs the lines of InitParamLisp earlier in the same program: they define DoneParam and set
// OldErr.
void TLspContainer::DoneParamLisp() {
    AppendLine(QStringLiteral("(DoneParam)"));
    AppendLine(
        QStringLiteral("(setq *ERROR* OldErr)(IF(TYPE *pop-error-mode*)(*pop-error-mode*))"));
}

void TLspContainer::MakeSetLayer(const QString& ALayName, int ACadCul, double AGrosLin, bool LayOn,
                                 bool Plot, bool Lock, bool IsTrueColor) {
    const QString name = NormalizeLayerName(ALayName);
    if (name.isEmpty()) {
        return;
    }
    // A true colour cannot go out as an index, so MakeLay gets 7 and the line below sets the real
    // colour.
    const QString colour = IsTrueColor ? QStringLiteral("7") : QString::number(ACadCul);
    AppendLine(QStringLiteral("(MakeLay \"") + name + QStringLiteral("\" ") + colour + u' ' +
               FloatToTextDec(AGrosLin, 2) + u' ' + LspBoolText[LayOn] + u' ' + LspBoolText[Plot] +
               u' ' + LspBoolText[Lock] + u')');
    if (IsTrueColor) {
        // The lowest byte goes out first: 0x336699 gives 153 102 51.
        const std::uint32_t rgb = ResolveSystemColor(static_cast<std::uint32_t>(ACadCul));
        AppendLine(QStringLiteral("(SetLayTrueColor \"%1\" %2 %3 %4)")
                       .arg(name)
                       .arg(rgb & 0xFF)
                       .arg((rgb >> 8) & 0xFF)
                       .arg((rgb >> 16) & 0xFF));
    }
}

void TLspContainer::MakeLayerOn(const QString& ALayName) {
    const QString name = NormalizeLayerName(ALayName);
    if (!name.isEmpty()) {
        AppendLine(QStringLiteral("(LayOn \"") + name + QStringLiteral("\")"));
    }
}

// CLAYER is read when the program runs, so this is the layer current at that point and not one
// known while the text is built.
void TLspContainer::MakeCurrentLayerOn() {
    AppendLine(QStringLiteral(R"((LayOn (getvar "CLAYER")))"));
}

void TLspContainer::SetCurrentLayer(const QString& ALayName) {
    const QString name = NormalizeLayerName(ALayName);
    if (!name.isEmpty()) {
        // Setting CLAYER to a layer that is not in the drawing is a LISP error, so tblsearch asks
        // first.
        AppendLine(QStringLiteral(R"((if (tblsearch "LAYER" ")") + name +
                   QStringLiteral(R"(")(setvar "CLAYER" ")") + name + QStringLiteral("\"))"));
    }
}

void TLspContainer::SetLayerLock(const QString& ALayName, bool Lock) {
    const QString name = NormalizeLayerName(ALayName);
    if (!name.isEmpty()) {
        AppendLine(QStringLiteral("(SetLayLock \"") + name + QStringLiteral("\" ") +
                   LspBoolText[Lock] + u')');
    }
}

void TLspContainer::MakeTextStyle(const QString& FontName, const QString& FontFile) {
    AppendLine(LspTextStyle(FontName, FontFile));
}

void TLspContainer::AddLoadFile(const QString& FileName) {
    if (FileName.isEmpty()) {
        return;
    }
    // The path as a LISP string: backslashes and double quotes escaped.
    const QString path = LspString(FileName);
    // A file that findfile does not find is passed over, where a bare load would stop the program
    // with an error.
    AppendLine(QStringLiteral("(if (findfile ") + path + QStringLiteral(")(load ") + path +
               QStringLiteral("))"));
}

void TLspContainer::AddPrintInfoDate(const QString& StrMsg, const QString& Value) {
    const QString value = Value.isEmpty() ? QString() : QStringLiteral(": ") + Value;
    // The \n is LISP's own escape and is written outside EscapeLispText, which would otherwise
    // treat its backslash as text. "Total" with "5" prints "Total: 5"; the closing (princ) keeps
    // the value from being echoed.
    AppendLine(QStringLiteral(R"((princ "\n)") + EscapeLispText(StrMsg, false) +
               EscapeLispText(value, false) + QStringLiteral("\")(princ)"));
}

void TLspContainer::AddPrintInfoDate(const QString& StrMsg, int Value) {
    // The number is filled in after the escaping; digits and a sign need none.
    AppendLine(QStringLiteral(R"((princ "\n)") +
               FillPlaceholder(EscapeLispText(StrMsg, false), QString::number(Value)) +
               QStringLiteral("\")(princ)"));
}
