#pragma once

#include <QString>

// The folder that holds the program's own files (settings, configuration,
// language, layer and band-table files, the exchange file). By default it is
// the folder of the running executable; tests and tools may point it elsewhere.
// The folder set is the platform's program folder (platform::setProgramFolder),
// where only the folder's owner saves.
namespace ProgramPaths {

QString programFolder();
void setProgramFolder(const QString& folder);

// Joins a file name onto the program folder.
QString programFile(const QString& fileName);

// Makes the program folder the process's current folder, as the program does
// at start; returns false when the folder cannot be entered.
bool enterProgramFolder();

} // namespace ProgramPaths
