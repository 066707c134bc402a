#pragma once

#include <QString>

// Rescales the placements that the large forms saved in the program's
// settings file when the screen's pixel density differs from the one of the
// last run (kept as "General setting"/"ScreenDpi"). Runs at start, before the
// forms read their placement. Nothing is shown: a settings file that cannot be
// opened or saved is left as it is.
void RescaleIniFormPositions(const QString& fileName);
