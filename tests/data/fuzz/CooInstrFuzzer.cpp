// libFuzzer entry for the point-list reader target FuzzCooInstrFile.
#include "FisCooFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzCooInstrFile(data, size);
}
