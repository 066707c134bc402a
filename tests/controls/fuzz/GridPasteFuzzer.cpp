// libFuzzer entry for the grid-paste target FuzzGridPaste.
#include "GridPasteFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzGridPaste(data, size);
}
