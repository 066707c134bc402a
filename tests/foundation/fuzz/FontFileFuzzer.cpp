// libFuzzer entry for the font file of the program's windows and reports. The
// fonts need a GUI application: one on the offscreen platform.
#include "FontFileFuzzTarget.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzFontFile(data, size);
}
