#pragma once

#include <QString>

class QPageSize;

// The name a printer's paper goes by in the page set-ups: the paper's own
// name followed by its size in the unit the paper is defined in, as
// "A3 297 x 420 mm" or "Letter 8.5\"x11\"", so that a sheet tells its paper's
// size wherever its paper name is shown or saved. A name that already tells
// a size ("Custom (100 x 150 mm)") is kept as it is.
QString SizedPaperName(const QPageSize& size);
