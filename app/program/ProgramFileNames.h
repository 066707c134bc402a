#pragma once

#include "ProgramRun.h"

// The application's name and title.
inline const QString AppName = QStringLiteral("Sorvan");
// The program kind that the start-up update check is given.
inline constexpr int ProgramKind = 2;

// The names derived from the program's own path (made absolute): each file
// is the path with its extension replaced (or added), the exchange file and
// the default language file lie in the program folder.
TProgramFiles DeriveProgramFiles(const QString& exeFile);

// The program's own executable, its links resolved; on a system without
// /proc, found from the path the program was started by.
QString OwnExecutablePath();
