#pragma once

#include "ProgramForm.h"

#include <QPointer>

// While a form builds itself, its not yet painted areas must not flash (white
// under a dark style). A TFormDisplayFreeze, made while the form is created,
// keeps the form invisible under a dark style, hides the two controls (each
// may be none) and stops all drawing in the form's window; its end (the
// form's first activation, or any way out of the scope that holds it, an
// exception included) draws the form again, shows the controls and makes the
// form visible. Neither end handles pending events: work queued before or
// during the freeze runs only when the event loop reaches it.
class TFormDisplayFreeze {
public:
    explicit TFormDisplayFreeze(ProgramForm* form, QWidget* control1 = nullptr,
                                QWidget* control2 = nullptr);
    ~TFormDisplayFreeze();
    TFormDisplayFreeze(const TFormDisplayFreeze&) = delete;
    TFormDisplayFreeze& operator=(const TFormDisplayFreeze&) = delete;

private:
    QPointer<ProgramForm> FForm;
    QPointer<QWidget> FControl1;
    QPointer<QWidget> FControl2;
    bool FLockedUpdates = false; // drawing was on and this freeze stopped it
};
