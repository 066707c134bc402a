#pragma once

#include "ProgramRun.h"

#include <functional>

// Adds a folder to the system search path; true when an entry was written.
using SystemPathAdder = std::function<bool(const QString& folder)>;

// The installation's environment set-up (mode ENV): the program folder on
// the system search path, the program's path as the LISP variable PEXE at
// the head of the program LISP file (when it exists), and the default layer
// and band-table files from the language file chosen in the settings (when
// it exists). Throws LspFileError when the LISP file cannot be rewritten.
// In a program folder of another user's (root's run too) it changes nothing
// and says once whose the folder is, as only a folder's owner writes in it;
// a settings file another user may have written names no language file to
// copy from (the default language file is copied).
void RunEnvironmentSetup(const TProgramFiles& files, const SystemPathAdder& addToSystemPath);
