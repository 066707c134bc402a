#pragma once

#include "Clock.h"
#include "DrawProfJobs.h"
#include "EnvironmentSetup.h"
#include "Printers.h"
#include "Process.h"
#include "ProgramModes.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

// A form mode's form, built and shown; the message loop runs until it is
// closed. It leaves its results in ProgramRun(). A factory may also run its
// form to the end itself and give none.
using FormFactory = std::function<std::unique_ptr<QWidget>()>;

// A window that the program publishes for the run (the application window,
// the sender of the replies while there is no main form); unpublished when
// the object goes.
class PublishedWindow {
public:
    virtual ~PublishedWindow() = default;
};

// Everything the start-up hands work to, so that each can be replaced in
// tests. A form mode, job or check without its entry acts as a form closed
// at once and the program ends with ExitNotBuilt.
struct ProgramServices {
    // CFG, DPT, PRV, PDR, ABO, MSG, LAY, UPD; /H (the first-run message form
    // with its information panel shown) and /UP (the update dialog).
    std::map<ProgramMode, FormFactory> forms;
    // INI: the start-up update check (application name, program kind).
    std::function<void(const QString& appName, int programKind)> updateCheck;
    // QDR: draws every profile of the exchange file; gives the reply text.
    std::function<TBatchJobResult(const QString& exchangeFile, TProfCfgFile& cfg)> drawAllProfToLsp;
    // TXL: the profile tables to a spreadsheet.
    std::function<TBatchJobResult(const QString& exchangeFile, const QString& numberCaption,
                                  const QString& codeCaption, const QString& sheetName,
                                  TProfCfgFile& cfg)>
        exportAllProfToExcel;
    // TCS: the profile tables to the text file of position 6.
    std::function<TBatchJobResult(const QString& exchangeFile, const QString& outputFile,
                                  const QString& numberCaption, const QString& codeCaption,
                                  TProfCfgFile& cfg)>
        exportAllProfToText;
    // /H, /UP: asks for a language file; empty when cancelled.
    std::function<QString()> chooseLanguageFile;
    // Sends a reply to the CAD main window of the command line.
    std::function<void(const QString& text, std::int32_t code)> sendCadMessage;
    // Publishes the application window; none when it cannot be published.
    std::function<std::unique_ptr<PublishedWindow>()> publishApplicationWindow;
    // Creates the application's data module (modes with a data module).
    std::function<void()> createDataModule;
    SystemPathAdder addToSystemPath;
    // Makes the printers' backend, when a form first needs the printers; none:
    // no printers.
    TPrinterBackendMaker printers;
    platform::Clock* clock = nullptr;
    // Starts the program again after the update dialog asked for it.
    platform::ProcessLauncher* launcher = nullptr;
    // The program's own path; empty: the running executable.
    QString exeFile;
};

// The services of the real program: the CAD link's sender, the system clock
// and process launcher, the real system search path, the open-file dialog
// for the language, the application window on the user's window system, the
// application data module, the three batch jobs of the profile engine (TXL
// with the desktop's spreadsheet export), the forms of CFG, PRV, PDR, ABO,
// MSG, /H, LAY, UPD and /UP, the start-up update check (INI) and the machine's
// printers. DPT's form is not filled yet.
ProgramServices DefaultProgramServices();
