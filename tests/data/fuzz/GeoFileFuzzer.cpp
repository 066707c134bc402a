// libFuzzer entry for the geographic point-file reader.
#include "DataFileFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzGeoCooFile(data, size);
}
