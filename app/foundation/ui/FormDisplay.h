#pragma once

#include "ProgramForm.h"

#include <QPointer>

// While a form builds itself, its not yet painted areas must not flash (white
// under a dark style). A TFormDisplayFreeze, made while the form is created,
// keeps the form invisible under a dark style and stops all drawing in the
// form's window (so no control of it needs hiding); its end (the form's first
// activation, or any way out of the scope that holds it, an exception
// included) draws the form again and makes it visible. Neither end handles
// pending events: work queued before or during the freeze runs only when the
// event loop reaches it.
class TFormDisplayFreeze {
public:
    explicit TFormDisplayFreeze(ProgramForm* form);
    ~TFormDisplayFreeze();
    TFormDisplayFreeze(const TFormDisplayFreeze&) = delete;
    TFormDisplayFreeze& operator=(const TFormDisplayFreeze&) = delete;

private:
    QPointer<ProgramForm> FForm;
    bool FLockedUpdates = false; // drawing was on and this freeze stopped it
};
