#pragma once

#include <QString>

// The custom colours of the shared colour dialog in section "Custom colors"
// of a settings file, keys "ColorA" to "ColorP" with six hexadecimal digits
// each. The program loads them at start and saves them at its end through a
// quiet settings-file instance that never waits (a file another copy holds
// leaves them white, and unsaved): no message and no question, and like
// every other setting kept in memory for the run where the user may not
// write the file. They never make a settings file that does not exist.

// Resets the custom colours, then reads each key (default "FFFFFF").
void LoadCustomColors(const QString& iniFileName);
// Writes each custom colour of the dialog, an empty one as "FFFFFF"; nothing
// when the dialog has none.
void SaveCustomColors(const QString& iniFileName);
