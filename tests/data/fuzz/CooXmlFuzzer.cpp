// libFuzzer entry for the point-list reader target FuzzCooXmlFile.
#include "FisCooFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzCooXmlFile(data, size);
}
