// libFuzzer entry for the configuration reader.
#include "CfgFileFuzzTarget.h"

#include <QtGlobal>

// File names read from the input may hold characters no file name can, about
// which Qt warns on every look-up; the run keeps quiet.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzCfgFile(data, size);
}
