/*
 * Replays each reader's stored seeds as one parameterized test, handing ReplaySeedCorpus a folder
 * below SORVAN_DATA_FILE_CORPORA and the target its seeds go through.
 */
#include "SeedCorpus.h"
#include "SurveyTextFuzzTargets.h"

#include <gtest/gtest.h>

// The seed corpora of the survey-text fuzzers, replayed in every test run.
namespace {

struct Corpus {
    const char* folder;
    const char* label;
    FuzzTarget target;
};

class SurveyTextCorpus : public ::testing::TestWithParam<Corpus> {};

} // namespace

TEST_P(SurveyTextCorpus, EverySeedKeepsTheReaderRules) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_DATA_FILE_CORPORA) + u'/' +
                         QLatin1String(GetParam().folder),
                     GetParam().target);
}

// The label names the instance because gtest takes only letters, digits and underscores there, and
// the folder names hold hyphens.
INSTANTIATE_TEST_SUITE_P(Readers, SurveyTextCorpus,
                         ::testing::Values(Corpus{"xml-points", "XmlPoints", FuzzXmlPoints},
                                           Corpus{"instrument-lines", "InstrLines", FuzzInstrLines},
                                           Corpus{"angle-texts", "AngleTexts", FuzzAngleTexts}),
                         [](const auto& info) { return std::string(info.param.label); });
