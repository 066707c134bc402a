#pragma once

#include "MyIniFis.h"
#include "ProgramForm.h"
#include "ScreenRect.h"

// A form's saved placement in its section of the settings file: "DPI",
// "WindowState" (0 normal, 1 minimised, 2 maximised), "Left", "Right", "Top"
// and "Bottom" in pixels at that density, and "Scale", the display's scale
// factor in percent they were measured at (100 when missing, as in files
// written before it was kept).

// Reads the bounds and window state and sets the file's FormDPI to the stored
// density. A placement measured at another display scale is not taken (its
// pixels are not the screen's): the form opens as with none. With no
// placement (an empty rectangle) FormDPI becomes the main form's density, or
// the density at which new forms open. Nothing for no file.
void ReadIniFormPlacement(TIniFis* ini, const QString& section, ScreenRect& bounds,
                          TWindowState& windowState);
// Writes the placement measured at dpi and the display's current scale; dpi
// becomes the file's FormDPI.
void WriteIniFormPlacement(TIniFis* ini, const QString& section, int dpi, const ScreenRect& bounds,
                           TWindowState windowState);
