/*
 * Ties process-wide set-up to the lifetime of one object, so that both returns and exceptions in
 * runMode undo it through scope. Backup returns before the object is built and uses none of it.
 */
#include "ProgramObjects.h"

#include "ApplicationHints.h"
#include "FisUtil.h"
#include "HintWindowClass.h"
#include "ScrollBoxStyleHookFix.h"
#include "SharedColorDialog.h"

#include <utility>

ProgramObjects::ProgramObjects(TPrinterBackendMaker printers) {
    CreateSharedColorDialog();
    SetPrinterBackendMaker(std::move(printers));
    ApplicationHints::SetStartupHintPauses();
    TScrollBoxStyleHookFix::Register();
}

ProgramObjects::~ProgramObjects() {
    DeleteTempCopies();
    TScrollBoxStyleHookFix::Unregister();
    HintWindowClass::Uninstall();
    SetPrinterBackendMaker(nullptr);
    FreeSharedColorDialog();
}
