#pragma once

#include "XStringGridCore.h"

#include <QString>

#include <functional>

// The questions a search in a grid asks on its way; the on-screen bridge
// shows them as message boxes, tests answer them directly.
struct TGridSearchAsk {
    // "Restart search from the beginning of the table?": true for Yes.
    std::function<bool()> RestartFromTop;
    // The text is nowhere in the searched area: the message to show.
    std::function<void(const QString& Message)> NotFound;
};

// One search step of the find dialog in a grid: finds the next occurrence;
// past the last one, when the text occurs in the area, asks whether to start
// again from the first data cell and searches from there; when it occurs
// nowhere, tells so (in the selection or in the table). True when an
// occurrence was found and shown.
bool GridFindTextFlow(TXStringGridCore& Grid, const QString& TextToFind, bool FindNext,
                      bool SelectText, bool StartFromFirstPos, bool OnlyAscii, bool CaseSensitive,
                      bool InSelection, bool& HasTextInside, const TGridSearchAsk& Ask);

// The not-found message for the text, in the selection or in the table.
QString GridNotFoundText(const QString& TextToFind, bool InSelection);

// The hint text after a replace-all of Count occurrences.
QString GridReplacedCountText(int Count);
