#pragma once

#include <QString>

// The files the program derives from its own path at start. Folders end with
// "/".
struct TProgramFiles {
    QString exeFile;          // the program's own path, expanded
    QString programFolder;    // its folder; also the current folder
    QString configFolder;     // "Configurations/" in the program folder when it exists, else that
    QString configFile;       // ".cfg"
    QString settingsFile;     // ".ini"
    QString fontFile;         // ".afl"
    QString tempExchangeFile; // ".$$$"
    QString exchangeFile;     // "Entities.lsp" in the program folder
    QString webAddressFile;   // ".adr"
    QString webAddressSection;
    QString backupFile;    // ".bak"
    QString lispFile;      // ".lsp"
    QString layerFile;     // ".lay"
    QString bandTableFile; // ".rtb"
    QString defaultLangFile;
};

// What the start-up holds for the whole run and the forms and batch jobs read
// or leave for it. The CAD main window, kind and version are the CAD link's
// (SendCAD.h, IdentCAD.h).
struct TProgramRun {
    QString mode; // the mode keyword, upper-cased
    TProgramFiles files;
    // The point file of DPT, the output file of TCS, the layer file of LAY.
    QString modeFile;
    // PDR: the CAD host's insert command asks for a Z scale as well.
    bool pdrFlag = false;
    // DPT: draw the point file at the form's first activation and close the
    // form when the run ends, with no user to press Draw or Close.
    bool dptDrawAtOnce = false;
    // Sent to the CAD main window with code 100 at the end; the forms of
    // CFG, DPT and PDR set it.
    QString replyText;
    // The style the forms apply, and its row in the style table.
    QString styleName;
    int styleIndex = 0;
    // Set by the layer editor when it saved its file.
    bool layerFileSaved = false;
    // Set by the update dialog when the program is to start again after it ends.
    bool restartRequested = false;
};

// The run's values; the start-up resets them at its beginning.
TProgramRun& ProgramRun();
