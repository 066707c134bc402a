// The Sorvan executable: one start per task, the mode as first argument.
#include "ProgramApplication.h"
#include "ProgramModes.h"
#include "ProgramStart.h"

#include <JobHeap.h>

int main(int argc, char** argv) {
    // The raw argument is read here because heap, display platform and scaling variable must be
    // settled before the application object is built. A start with no recognised mode counts as
    // one without display.
    const std::optional<ProgramMode> mode =
        argc > 1 ? ModeFromKeyword(QString::fromLocal8Bit(argv[1])) : std::nullopt;
    if (mode && ModeIsBatchJob(*mode))
        platform::PrepareHeapForOneLargeJob();
    ChooseDisplayPlatform(!mode || ModeRunsWithoutDisplay(*mode));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ProgramApplication application(argc, argv);
    InstallDisplayServices();
    ProgramServices services = DefaultProgramServices();
    return RunProgram(QCoreApplication::arguments(), services);
}
