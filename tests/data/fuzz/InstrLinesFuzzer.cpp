// libFuzzer entry for the survey-text reader target FuzzInstrLines.
#include "SurveyTextFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzInstrLines(data, size);
}
