// Test entry point for executables that need a Qt application: widgets, fonts
// and painting run headless on the offscreen platform.
#include "SkippedRun.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const int skipExitCode = takeSkipExitCode(argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return exitCodeOfRun(RUN_ALL_TESTS(), skipExitCode);
}
