/*
 * Asks the installed source on each call, so a changed density is seen without installing it
 * again.
 */
#include "ScreenDensity.h"

namespace {

int (*densitySource)() = nullptr;

} // namespace

int ScreenPixelsPerInch() {
    return densitySource ? densitySource() : 96;
}

void SetScreenPixelsPerInchSource(int (*source)()) {
    densitySource = source;
}
