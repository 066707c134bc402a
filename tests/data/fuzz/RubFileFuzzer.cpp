// libFuzzer entry for the band-table file reader.
#include "DataFileFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzRubFile(data, size);
}
