#pragma once

#include "MyIniFis.h"
#include "ProgramForm.h"
#include "ScreenRect.h"

// A form's saved placement in its section of the settings file: "DPI",
// "WindowState" (0 normal, 1 minimised, 2 maximised), "Left", "Right", "Top"
// and "Bottom" in pixels at that density, and "Scale", the display's scale
// factor in percent they were measured at (100 when missing, as in files
// written before it was kept). The placement last measured at each other
// scale is kept beside them, each key followed by its scale ("Left 200").

// Reads the bounds and window state measured at the display's current scale
// and sets the file's FormDPI to their density. With none measured at this
// scale (another scale's pixels are not the screen's) the form opens as with
// no placement: an empty rectangle, and FormDPI becomes the main form's
// density, or the density at which new forms open. Nothing for no file.
void ReadIniFormPlacement(TIniFis* ini, const QString& section, ScreenRect& bounds,
                          TWindowState& windowState);
// Writes the placement measured at dpi and the display's current scale,
// keeping the one of the scale that wrote before under that scale's keys;
// dpi becomes the file's FormDPI.
void WriteIniFormPlacement(TIniFis* ini, const QString& section, int dpi, const ScreenRect& bounds,
                           TWindowState windowState);
