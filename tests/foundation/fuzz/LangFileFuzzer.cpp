// libFuzzer entry for the language-file reader.
#include "LangFileFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzLangFile(data, size);
}
