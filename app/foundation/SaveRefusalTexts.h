#pragma once

#include <QString>

// What the user is told of a save that the platform's protections refused
// (platform::SaveRefusal): English until the language set-up replaces the
// texts. Each has three placeholders: the file as named, the refused entry
// (the program folder, the link or the file) and its owner.
struct SaveRefusalTexts {
    QString programFolder = QStringLiteral(
        "The file „...” is not saved: its folder „...” is the program folder of ..., or lies "
        "in it, and only that user changes files there. Run Sorvan as that user, or save the "
        "file in another folder.");
    QString link = QStringLiteral(
        "The file „...” is not saved: „...” is a link of ..., and a save follows no link of "
        "another user, which could lead it anywhere. Save the file under another name, or ask "
        "that user to remove the link.");
    QString file = QStringLiteral(
        "The file „...” is not saved: „...” belongs to ..., and your user may not write it, so "
        "it is not replaced. Save the file under another name, or ask that user to let you "
        "write it.");
};
SaveRefusalTexts& SaveRefusalMessages();

// Why this thread's last save, a save of `fileName`, was refused by those
// protections: the text with the file, the entry and its owner filled in;
// empty where it was not refused so (it failed otherwise, or it was no save
// of that file).
QString SaveRefusalText(const QString& fileName);
