#pragma once

#include "FisLmb.h"
#include "FisLmbFonts.h"

// The program's language file and language fonts, and the set-up that copies
// the language's texts into the dialogs and units that share them
// (LangSharedTexts, the message boxes, the file utilities, the default point
// layers).
//
// Layout of the numbered messages in the language file:
//   information 400 ... 406 on lines 522 ... 528,
//   error 100 ... 168 on lines 529 ... 597,
//   warning 700 ... 710 on lines 598 ... 608,
//   confirmation 500 ... 523 on lines 609 ... 632,
//   question with a "do not ask again" box 900 ... 912 on lines 633 ... 645.
// The standard button captions are on lines 1 ... 35.

inline constexpr int ProgLangFileLines = 750;
// The spreadsheet export's table that no program opened.
inline constexpr int LangLineTableNotOpened = 701;
// A settings file whose changes are kept for the run only.
inline constexpr int LangLineSettingsKeptForRun = 708;
// A settings file that could not be read, whose defaults hold for the task.
inline constexpr int LangLineSettingsUnreadable = 732;
// A settings file read only in part, whose changes are kept for the task.
inline constexpr int LangLineSettingsReadInPart = 749;
// A settings file in a folder of another user's, whose changes are kept for
// the run only.
inline constexpr int LangLineSettingsInAnotherUsersFolder = 733;
// A file read that cannot be deleted (the exchange file).
inline constexpr int LangLineReadFileNotDeleted = 709;
// The set-up (ENV) refused in a program folder of another user's.
inline constexpr int LangLineSetUpInOtherUsersFolder = 731;
// The set-up (ENV) refused in a program folder others may change, or reached
// through a link another user may have placed.
inline constexpr int LangLineSetUpInFolderOpenToOthers = 741;
// A file that could not be read, kept as it is, and the cause for a file that
// is no ordinary file.
inline constexpr int LangLineUnreadFileKept = 734;
inline constexpr int LangLineNotOrdinaryFile = 735;
// A new file the user asked to create that could not be made.
inline constexpr int LangLineFileNotMade = 740;
// Why a save was refused: the program folder of another user, another
// user's link at a name, a file the user may not write.
inline constexpr int LangLineSaveInOthersProgramFolder = 743;
inline constexpr int LangLineSaveThroughOthersLink = 744;
inline constexpr int LangLineSaveOverUnwritableFile = 745;
// An editor's file changed since it was read; a file read only in part: the
// note on opening it and the question before a save over it.
inline constexpr int LangLineChangedSinceRead = 746;
inline constexpr int LangLineReadInPart = 747;
inline constexpr int LangLineSaveOverReadInPart = 748;
inline constexpr int NrlStartMsgInfo = 522;
inline constexpr int NrlStartMsgConf = 609;
inline constexpr int NrlStartMsgAtent = 598;
inline constexpr int NrlStartMsgErr = 529;
inline constexpr int NrlStartMsgOnce = 633;

// The program's language file (at most ProgLangFileLines lines) and fonts,
// created on first use; the first use also installs the widgets' language
// setters.
TLangFile& ProgLangFile();
TIniFonts& ProgIniFonts();

// Fixes the message and button start lines and copies every shared text out
// of ProgLangFile. Runs once, after the language file is loaded and before
// any form is created. An empty line gives an empty text, except that the
// default point layers keep their defaults for empty lines.
void SetProgramLangTexts();

// Copies the texts of the common dialogs: the button captions (from line
// nrlStartBtns), the about box (after line nrlAbout), the update dialog
// (after nrlUpdate), the message titles (after nrlMsgTitles) and the
// find-and-replace dialog (after nrlFindReplace); the update dialog's errors
// errDownload and errOverwrite (and the one after it), the cannot-save error
// errCannotSave, the four retry questions from confRetryOpen and the
// open-CAD-window question confOpenCad, all without a value.
void SetTextsInUsualFormsAndUnits(TLangFile& lang, int nrlStartBtns, int nrlAbout, int nrlUpdate,
                                  int nrlMsgTitles, int nrlFindReplace, int errDownload,
                                  int errOverwrite, int errCannotSave, int confRetryOpen,
                                  int confOpenCad);
