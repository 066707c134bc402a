// libFuzzer entry for the cell-text target FuzzCellText.
#include "CellTextFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzCellText(data, size);
}
