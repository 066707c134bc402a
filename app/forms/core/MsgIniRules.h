#pragma once

#include <QString>

struct TFormMsgIniTexts;

// The first-run message without its widgets: what it shows, how large it is
// and which folder its button opens.

// The designed client size, and the height of the installation part (the
// LISP file to load) that the examples-only message leaves out.
inline constexpr int MsgIniDesignWidth = 514;
inline constexpr int MsgIniDesignHeight = 301;
inline constexpr int MsgIniInstallPartHeight = 153;

struct TMsgIniView {
    QString Caption;
    QString InfoLoad;     // the instruction to load the LISP file
    QString LispFile;     // its full name
    QString InfoExamples; // the note on the examples
    QString ExamplesFolder;
    QString OpenButton;
    QString CloseButton;
    bool ShowInstallPart = false;
    int ClientHeight = MsgIniDesignHeight; // at 96 pixels per inch
};

// The message for the start-up's texts: the caption is the program title,
// " - " and line 97; the files are the program folder's (joined with "/").
// Language lines that are empty keep the English texts.
TMsgIniView MsgIniView(const TFormMsgIniTexts& Texts, bool ShowInstallPart);

// The folder the Open button opens: the examples folder when it exists as a
// folder; none otherwise (the form then stays open and says so with the
// numbered message of a missing file, naming the folder).
bool MsgIniFolderExists(const QString& folder);
inline constexpr int MsgIniMissingFolderMessage = 100;
