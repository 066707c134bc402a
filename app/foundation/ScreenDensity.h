#pragma once

// The screen's pixel density (pixels per inch) as code without a screen sees
// it: 96, the density the program's sizes are designed at, until the
// on-screen layer installs the source that asks the monitors.
int ScreenPixelsPerInch();
// Installs the source (nullptr goes back to 96).
void SetScreenPixelsPerInchSource(int (*source)());
