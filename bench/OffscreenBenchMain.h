#pragma once

#include "BenchMain.h"

#include <QApplication>

// The main of a painting benchmark: painting needs a Qt application, and the
// offscreen platform needs no display.
inline int RunOffscreenBenchmarks(int argc, char** argv) {
    return RunBenchmarksWithApp<QApplication>(argc, argv);
}
