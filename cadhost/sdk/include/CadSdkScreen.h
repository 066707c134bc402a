// The stand-in host's SDK, screen side: temporary vectors and text printed
// on the command line.
#pragma once

#include "CadSdk.h"

extern "C" {

// A temporary vector from one point to the other (a negative colour draws it
// in the inverse colour); nothing enters the drawing.
int acedGrDraw(const SdkPoint from, const SdkPoint to, int colour, int highlight);

// Prints on the command line. The format knows %s (a char16_t text), %d (an
// int), %f with an optional width and precision (a double) and %%.
int acutPrintf(const char16_t* format, ...);

} // extern "C"
