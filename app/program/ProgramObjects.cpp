#include "ProgramObjects.h"

#include "ApplicationHints.h"
#include "FisUtil.h"
#include "HintWindowClass.h"
#include "Printers.h"
#include "ScrollBoxStyleHookFix.h"
#include "SharedColorDialog.h"
#include "SystemPrinters.h"

ProgramObjects::ProgramObjects() {
    CreateSharedColorDialog();
    UseSystemPrinters();
    ApplicationHints::SetStartupHintPauses();
    TScrollBoxStyleHookFix::Register();
}

ProgramObjects::~ProgramObjects() {
    DeleteTempCopies();
    TScrollBoxStyleHookFix::Unregister();
    HintWindowClass::Uninstall();
    SetPrinterBackend(nullptr);
    FreeSharedColorDialog();
}
