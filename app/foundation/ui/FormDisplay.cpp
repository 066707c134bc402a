/*
 * Suspends a form's drawing from construction to destruction and restores only what it had
 * switched off itself.
 */
#include "FormDisplay.h"

#include "FctStyle.h"

TFormDisplayFreeze::TFormDisplayFreeze(ProgramForm* form) : FForm(form) {
    form->setTransparentColor(IsDarkStyle());
    FLockedUpdates = form->updatesEnabled();
    if (FLockedUpdates)
        form->setUpdatesEnabled(false);
}

TFormDisplayFreeze::~TFormDisplayFreeze() {
    // The QPointer is null when the form was destroyed first.
    if (!FForm)
        return;
    if (FLockedUpdates)
        FForm->setUpdatesEnabled(true);
    FForm->setTransparentColor(false);
    FForm->update();
}
