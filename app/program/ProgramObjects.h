#pragma once

#include "Printers.h"

// The objects every mode holds from the program's start to its end: the
// shared colour dialog (its custom colours white until CFG loads them), the
// way to the machine's printers (the printer object itself is built only when
// a form first needs the printers, so a mode that shows none never asks the
// printing system), the hint pauses of the start, and the scroll boxes' style
// hook. At the end the dialog is freed, the printers let go, the hook
// unregistered, the hint window class that the forms install removed and the
// temporary copies deleted, whichever way the run ends.
class ProgramObjects {
public:
    explicit ProgramObjects(TPrinterBackendMaker printers);
    ~ProgramObjects();
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;
};
