// Test entry point: a Qt core application, so that the Qt adapter's tests can
// run an event loop; the rest of the platform needs no Qt.
#include "SkippedRun.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const int skipExitCode = takeSkipExitCode(argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return exitCodeOfRun(RUN_ALL_TESTS(), skipExitCode);
}
