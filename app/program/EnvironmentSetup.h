#pragma once

#include "ProgramRun.h"

#include <QString>

#include <functional>

// Adds the folder open as the descriptor to the system search path; true
// when an entry was written.
using SystemPathAdder = std::function<bool(int folder)>;

// The installation's environment set-up (mode ENV): the program folder on
// the system search path, the program's path as the LISP variable PEXE at
// the head of the program LISP file (when it exists), and the default layer
// and band-table files from the language file chosen in the settings (when
// it exists). The program folder is opened once, element by element,
// crossing a link only where no other user may have placed it
// (platform::openFolderThroughTrustedLinks), and judged and changed through
// that descriptor alone, never through its path again: the search path gets
// that folder (as the system names it), the files and their lock files are
// written there. It changes nothing, says once why and gives false where the
// folder is another user's (root's run too: only a folder's owner writes in
// it; whose it is), where other users may change what the folder holds (any
// file written there could be theirs), or where a link on its way may be
// another user's. A settings file another user may have written names no
// language file to copy from (the default language file is copied). Throws
// LspFileError when the LISP file cannot be rewritten, and a
// std::runtime_error when the folder cannot be opened.
bool RunEnvironmentSetup(const TProgramFiles& files, const SystemPathAdder& addToSystemPath);

// For tests: runs in every set-up between the judgement of the program
// folder and its first change, with the folder's path as asked, so that a
// test can exchange the folder at that name; none by default.
void SetEnvironmentSetupJudgedHook(std::function<void(const QString& folder)> hook);
