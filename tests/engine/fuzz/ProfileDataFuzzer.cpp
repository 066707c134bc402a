// libFuzzer entry for the reader of the exchange file's data part.
#include "ProfileDataFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzProfileData(data, size);
}
