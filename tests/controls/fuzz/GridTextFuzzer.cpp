// libFuzzer entry for the grid-text target FuzzGridText.
#include "GridTextFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzGridText(data, size);
}
