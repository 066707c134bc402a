#pragma once

#include <QString>

// Messages shown by their number in the program's language file (LangSetup),
// with adTxt in the message's placeholder.

// Error nrMsg (100 ...), top-most, with a beep.
void ShowErrNr(int nrMsg, const QString& adTxt, bool ownDialog);
// Warning nrMsg (700 ...), top-most. The third argument has no effect.
void ShowAtentNr(int nrMsg, const QString& adTxt, bool unused, bool ownDialog);
// Confirmation nrMsg (500 ...) with Yes and No, and Cancel with withCancel;
// 6 yes, 7 no, 2 cancel.
int ConfirmNr(int nrMsg, const QString& adTxt, bool ownDialog, bool withCancel);
// Question nrMsg (900 ...) with a "do not ask again" box, as a question
// (Yes, No, Cancel) with asQuestion, else as a warning (OK, Cancel); titled
// with the application's name. When dontAskAgain is already set it returns 6
// without asking; otherwise dontAskAgain receives the box's state (set only
// when ticked and answered Yes or OK). Returns 6 yes or OK, 7 no, 2 cancel.
int ConfirmNrOnce(int nrMsg, const QString& adTxt, bool asQuestion, bool& dontAskAgain);
