#pragma once

#include "ProgramServices.h"

#include <QStringList>

// Exit codes of the program.
inline constexpr int ExitNormal = 0;
// The mode's form or job is not part of this build.
inline constexpr int ExitNotBuilt = 3;
// A batch job failed (logged; its exchange file left in place where it
// could be).
inline constexpr int ExitJobFailed = 4;
// An exception left a step outside the message loop, or the set-up (ENV)
// was refused.
inline constexpr int ExitException = 217;

// Runs one start of the program: `arguments` as the operating system split
// its command line (position 0 the program itself), from the mode keyword to
// the replies to the CAD main window. Needs the application object. Gives
// the exit code.
int RunProgram(const QStringList& arguments, ProgramServices& services);
