// libFuzzer entry for the spreadsheet-cells target FuzzSpreadsheetCells.
#include "SpreadsheetCellsFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzSpreadsheetCells(data, size);
}
