#pragma once

#include "ProgramForm.h"

// While a form builds itself under a dark style, its not yet painted areas
// must not flash white: FreezeFormDisplay (when the form is created) keeps the
// form invisible under a dark style, hides the two controls (each may be
// none) and, under a dark style, stops drawing in `lockWindow` (may be none);
// UnfreezeFormDisplay (when the form is activated) undoes it all and shows the
// controls, before or after the form becomes visible again.
void FreezeFormDisplay(ProgramForm* form, QWidget* lockWindow, QWidget* control1,
                       QWidget* control2);
void UnfreezeFormDisplay(ProgramForm* form, QWidget* control1, QWidget* control2, bool showFirst);
