/*
 * Turns a message number into its text from the language file and passes it to the matching
 * message box, top-most for errors, warnings and confirmations. Questions with a "do not ask
 * again" box go to ShowMsgContDlg instead.
 */
#include "MsgNr.h"

#include "FrmMsgCont.h"
#include "LangSetup.h"
#include "MsgDlg.h"

#include <QCoreApplication>

void ShowErrNr(int nrMsg, const QString& adTxt, bool ownDialog) {
    ShowMsgError(ProgLangFile().GetTxtMsgErr(nrMsg, adTxt), ownDialog, true, true);
}

void ShowAtentNr(int nrMsg, const QString& adTxt, bool, bool ownDialog) {
    ShowMsgWarning(ProgLangFile().GetTxtMsgAtent(nrMsg, adTxt), ownDialog, nullptr, true);
}

int ConfirmNr(int nrMsg, const QString& adTxt, bool ownDialog, bool withCancel) {
    return ShowMsgConfirm(ProgLangFile().GetTxtMsgConfirm(nrMsg, adTxt), ownDialog, false,
                          withCancel, true);
}

int ConfirmNrOnce(int nrMsg, const QString& adTxt, bool asQuestion, bool& dontAskAgain) {
    // A ticked box stands for yes from then on, so no other answer can be remembered through this
    // flag.
    if (dontAskAgain)
        return mrYes;
    const QString text = ProgLangFile().GetTxtMsg(nrMsg, NrlStartMsgOnce, 900, adTxt, QString());
    bool checked = false;
    const int result = ShowMsgContDlg(
        nullptr, false, false, text, QCoreApplication::applicationName(),
        asQuestion ? TDlgImageType::itConfirmation : TDlgImageType::itWarning, checked, false);
    dontAskAgain = checked;
    return result;
}
