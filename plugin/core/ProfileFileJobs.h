// The files written from the drawing's profile lines: the exchange file of
// the profile job (qvwp) and the survey export file of the cross sections
// (qvwm). Both read the drawing's survey points first, so that stations
// carry point names and codes, and forget them, the code filter included,
// before they return.
#pragma once

#include "CadSdk.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sorvan::plugin {

// Where the survey points come from and which codes the filter holds.
struct SurveyPointSource {
    std::u16string blockName;
    // The distance that matches a point, also the alignment's object distance.
    double tolerance = 0.0;
    std::u16string codePrefix;
    std::vector<std::u16string> codes;
};

struct ExchangeJob {
    std::int16_t correctBorders = 0;
    std::int32_t hostVersion = 0;
    bool moveCadWindow = false;
    SdkName profiles = {0, 0};
    // Cross sections whose numbers go to the stations of the longitudinal
    // profiles they cross.
    SdkName sections = {0, 0};
    std::int16_t profileSelection = 0;
    bool drawPages = false;
    std::u16string fileName;
    double insertionX = 0.0;
    double insertionY = 0.0;
    SurveyPointSource points;
    // Job values 5 to 15 of the file.
    std::array<std::u16string, 11> jobTexts;
    double linetypeScale = 0.0;
    double lengthScale = 0.0;
};

enum class ProfileFileResult { Written, NotWritten, UserBreak };

// Writes the exchange file anew: its header, and with profile lines the job
// values and one block per profile line that carries the product's record
// and loads. A user's break leaves the file holding only its byte-order mark.
// The code filter must hold the job's prefix and codes.
ProfileFileResult WriteExchangeFile(const ExchangeJob& job);

struct SurveyExport {
    std::u16string fileName;
    SdkName sections = {0, 0};
    // 2: offset-elevation pairs; any other: 26RO records.
    std::int16_t layout = 0;
    // Centre from, centre to, left from, left to, right from, right to.
    std::array<std::u16string, 6> codeTexts;
    SurveyPointSource points;
    double lengthScale = 0.0;
};

// Writes the connected cross sections as 8-bit text; a user's break leaves
// an empty file. The code filter must hold the job's prefix and codes.
ProfileFileResult WriteSurveyExport(const SurveyExport& job);

} // namespace sorvan::plugin
