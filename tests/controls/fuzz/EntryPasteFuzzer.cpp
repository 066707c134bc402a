// libFuzzer entry for the number entry's paste target FuzzEntryPaste.
#include "EntryPasteFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzEntryPaste(data, size);
}
