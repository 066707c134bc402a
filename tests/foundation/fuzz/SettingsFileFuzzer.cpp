// libFuzzer entry for the settings-file reader.
#include "SettingsFileFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzSettingsFile(data, size);
}
