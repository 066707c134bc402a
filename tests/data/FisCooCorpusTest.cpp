/*
 * Replays stored seed inputs through three fuzz targets as ordinary parameterised tests. Each
 * Corpus value ties a folder below SORVAN_DATA_FILE_CORPORA to the target that gets its seeds, and
 * the test body hands both to ReplaySeedCorpus.
 */
#include "FisCooFuzzTargets.h"
#include "SeedCorpus.h"

#include <gtest/gtest.h>

// The seed corpora of the point-list fuzzers, replayed in every test run.
namespace {

struct Corpus {
    const char* folder;
    // Ends the test's name, so it needs letters or digits only, without repeats.
    const char* label;
    FuzzTarget target;
};

class PointListCorpus : public ::testing::TestWithParam<Corpus> {};

} // namespace

TEST_P(PointListCorpus, EverySeedKeepsTheReaderRules) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_DATA_FILE_CORPORA) + u'/' +
                         QLatin1String(GetParam().folder),
                     GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Readers, PointListCorpus,
                         ::testing::Values(Corpus{"point-text", "Text", FuzzCooTextFile},
                                           Corpus{"point-xml", "Xml", FuzzCooXmlFile},
                                           Corpus{"point-instrument", "Instrument",
                                                  FuzzCooInstrFile}),
                         [](const auto& info) { return std::string(info.param.label); });
