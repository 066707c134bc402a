#pragma once

#include <QString>

#include <optional>

// The modes the program is started with, in the order of the mode table.
enum class ProgramMode {
    Cfg,        // "CFG": the profile options form
    Dpt,        // "DPT": the point-drawing form
    Qdr,        // "QDR": batch, all profiles drawn into the exchange file
    Prv,        // "PRV": the profile preview form
    Pdr,        // "PDR": the sheet arrangement form
    Txl,        // "TXL": batch, profile tables to a spreadsheet
    Tcs,        // "TCS": batch, profile tables to a text file
    Ini,        // "INI": the start-up update check
    Abo,        // "ABO": the about box
    Msg,        // "MSG": the first-run message form, information panel hidden
    Lay,        // "LAY": the layer editor
    Upd,        // "UPD": the update dialog
    Help,       // "/H": language choice, then the first-run message form
    UpdateLang, // "/UP": language choice, then the update dialog
    Backup,     // "/BK": waits until the backup file is gone
    Env,        // "ENV": the environment set-up
};

// The mode of a keyword, compared after upper-casing; none for any other.
std::optional<ProgramMode> ModeFromKeyword(const QString& keyword);
QString ModeKeyword(ProgramMode mode);

// The CAD main window handle (position 2) is read.
bool ModeReadsCadWindow(ProgramMode mode);
// The font folder, CAD kind and version (positions 3 to 5) are read.
bool ModeReadsCadFonts(ProgramMode mode);
// "EnableWindow" (code 105) follows the reply.
bool ModeSendsEnableWindow(ProgramMode mode);
// A batch job runs in place of a form.
bool ModeIsBatchJob(ProgramMode mode);
// Runs without a display: the batch jobs and ENV (/BK may have to say that
// it could not delete the backup).
bool ModeRunsWithoutDisplay(ProgramMode mode);
// The style setting is read for the form.
bool ModeReadsStyle(ProgramMode mode);
// The stock style is activated and the data module created.
bool ModeUsesDataModule(ProgramMode mode);
// The program's taskbar button stays when a CAD window was given.
bool ModeKeepsTaskbarButton(ProgramMode mode);
