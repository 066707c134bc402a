#include "FormDisplay.h"

#include "FctStyle.h"

TFormDisplayFreeze::TFormDisplayFreeze(ProgramForm* form, QWidget* control1, QWidget* control2)
    : FForm(form), FControl1(control1), FControl2(control2) {
    form->setTransparentColor(IsDarkStyle());
    for (QWidget* control : {control1, control2})
        if (control)
            control->hide();
    FLockedUpdates = form->updatesEnabled();
    if (FLockedUpdates)
        form->setUpdatesEnabled(false);
}

TFormDisplayFreeze::~TFormDisplayFreeze() {
    if (!FForm)
        return;
    if (FLockedUpdates)
        FForm->setUpdatesEnabled(true);
    for (QWidget* control : {FControl1.data(), FControl2.data()})
        if (control)
            control->show();
    FForm->setTransparentColor(false);
    FForm->update();
}
