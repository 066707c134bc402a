// libFuzzer entry for the code-file reader.
#include "DataFileFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzCodFile(data, size);
}
