#pragma once

#include "FormFindReplace.h"

#include <QString>

class TXStringGrid;

// The bridge between a grid and the program's find-and-replace dialog. The
// grid last handed to one of the find routines is the one the callbacks
// serve; a grid destroyed meanwhile is served as none.

// Opens the dialog beside the grid in find mode (find-all as asked, the
// in-selection box shown).
void FindInGrid(TXStringGrid* Grid, bool UsedToFindAll, const TFindAllEvent& FindAllEvent);
// Searches again for the dialog's last text with its last options; opens the
// dialog as FindInGrid when nothing was searched yet.
void FindNextInGrid(TXStringGrid* Grid, bool UsedToFindAll, const TFindAllEvent& FindAllEvent);
// Opens the dialog beside the grid in replace mode.
void ReplaceInGrid(TXStringGrid* Grid);
// Closes the dialog when it shows (true then); forms call it before every
// operation that changes a grid.
bool CloseGridFindReplace();

// The callbacks handed to the dialog, on the served grid.
void GridFindEvent(const QString& TextToFind, bool FindNext, bool SelectText,
                   bool StartFromFirstPos, bool OnlyAscii, bool CaseSensitive, bool InSelection,
                   bool& HasTextInside, bool& TextFinded);
void GridReplaceEvent(const QString& TextToFind, const QString& TextForReplace, bool CaseSensitive,
                      bool InSelection);
// Replaces every occurrence and shows the count in the hint window.
void GridReplaceAllEvent(const QString& TextToFind, const QString& TextForReplace,
                         bool CaseSensitive, bool InSelection);
bool GridHasSelection();
