// libFuzzer entry for the record of the chosen language file.
#include "LangFileRecordFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzLangFileRecord(data, size);
}
