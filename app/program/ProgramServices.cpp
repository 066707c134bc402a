#include "ProgramServices.h"

#include "ApplicationWindow.h"
#include "DataModuleSRN.h"
#include "EnvVar.h"
#include "LanguageChoice.h"
#include "ProgramRun.h"
#include "SendCAD.h"

ProgramServices DefaultProgramServices() {
    ProgramServices services;
    // The forms, the batch jobs and the update check are not part of the
    // program yet: their modes end with ExitNotBuilt.
    services.chooseLanguageFile = [] {
        return ChooseLanguageFile(ProgramRun().files.programFolder);
    };
    services.sendCadMessage = SendCadMessage;
    services.publishApplicationWindow = PublishApplicationWindow;
    services.createDataModule = CreateDataModuleSRN;
    services.addToSystemPath = AddFolderToSystemPath;
    services.clock = &platform::systemClock();
    services.launcher = &platform::processLauncher();
    return services;
}
