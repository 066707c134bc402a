/*
 * Fills the table of callables through which the start-up reaches the forms, the batch jobs, the
 * CAD link and the system. Building it opens no form and runs no job; that happens when the
 * start-up calls an entry. The executable path stays empty, so runMode looks up the running one.
 */
#include "ProgramServices.h"

#include "ApplicationWindow.h"
#include "DataModuleSRN.h"
#include "DrawProfJobs.h"
#include "EnvVar.h"
#include "FrmAboutBox.h"
#include "FrmCfgProf.h"
#include "FrmDrawPct.h"
#include "FrmEditLay.h"
#include "FrmMsgIni.h"
#include "FrmMsgUpdate.h"
#include "FrmPrevDraw.h"
#include "FrmPrevProf.h"
#include "GridWordExport.h"
#include "LanguageChoice.h"
#include "ProgramRun.h"
#include "SendCAD.h"
#include "SpreadsheetExport.h"
#include "SpreadsheetExportUi.h"
#include "SystemPrinters.h"

ProgramServices DefaultProgramServices() {
    ProgramServices services;
    // Modes without an entry here never look for one: dispatch sends the batch jobs and Ini
    // elsewhere, and Backup and Env return from runMode earlier.
    services.forms[ProgramMode::Cfg] = CreateFormCfgProf;
    services.forms[ProgramMode::Dpt] = CreateFormDrawPct;
    services.forms[ProgramMode::Prv] = CreateFormPrevProf;
    services.forms[ProgramMode::Pdr] = CreateFormPrevDraw;
    services.forms[ProgramMode::Abo] = CreateFormAboutBox;
    services.forms[ProgramMode::Msg] = [] { return ShowFirstInstallMsg(false); };
    services.forms[ProgramMode::Help] = [] { return ShowFirstInstallMsg(true); };
    services.forms[ProgramMode::Lay] = CreateFormEditLay;
    services.forms[ProgramMode::Upd] = CreateFormMsgUpdate;
    // Same form as Upd; the language question that sets this mode apart is asked earlier, by
    // ensureLanguageChosen.
    services.forms[ProgramMode::UpdateLang] = CreateFormMsgUpdate;
    services.updateCheck = RunUpdateCheckAtStart;
    services.printers = MakeSystemPrinters;
    services.drawAllProfToLsp = DrawAllProfToLsp;
    services.exportAllProfToText = ExportAllProfToText;
    services.exportAllProfToExcel = [](const QString& exchangeFile, const QString& numberCaption,
                                       const QString& codeCaption, const QString& sheetName,
                                       TProfCfgFile& cfg) {
        TProfSpreadsheetPorts ports;
        // The check comes before the read, so the answer is the setting as the check leaves it.
        ports.IsSpreadsheetInstalled = [] {
            CheckExcelInstalled();
            return OfficeExportSettings().ExcelInstalled;
        };
        // Unpacks the table description into positional arguments, whose order must match the
        // parameters of ExportStringsGridToExcel.
        ports.ExportStringsGrid = [](const TStringsGridExport& e) {
            return ExportStringsGridToExcel(e.Table, e.CenterHeader, e.DoubleLinesAroundMerged,
                                            e.Aligns, e.ColWidths, e.ValueTypes, e.Decimals,
                                            e.DateFormats, e.MergedFromRow, e.MergedRows,
                                            e.MergedCol);
        };
        return ExportAllProfToExcel(exchangeFile, numberCaption, codeCaption, sheetName, cfg,
                                    ports);
    };
    // The folder is read at the call, not while the table is built: RunProgram resets ProgramRun()
    // and runMode fills in its files only afterwards.
    services.chooseLanguageFile = [] {
        return ChooseLanguageFile(ProgramRun().files.programFolder);
    };
    services.sendCadMessage = SendCadMessage;
    services.publishApplicationWindow = PublishApplicationWindow;
    services.createDataModule = [] {
        CheckWordInstalled();
        CheckExcelInstalled();
        CreateDataModuleSRN();
    };
    services.addToSystemPath = AddFolderToSystemPath;
    // Plain pointers that the table does not own; when one is null, the start-up falls back on the
    // same platform call.
    services.clock = &platform::systemClock();
    services.launcher = &platform::processLauncher();
    return services;
}
