#include "DataFileFuzzTargets.h"
#include "SeedCorpus.h"

#include <gtest/gtest.h>

// The seed corpora of the project-file fuzzers, replayed in every test run.
namespace {

struct Corpus {
    const char* folder;
    FuzzTarget target;
};

class DataFileCorpus : public ::testing::TestWithParam<Corpus> {};

} // namespace

TEST_P(DataFileCorpus, EverySeedLoadsKeepsTheRulesAndSavesBackUnchanged) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_DATA_FILE_CORPORA) + u'/' +
                         QLatin1String(GetParam().folder),
                     GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Readers, DataFileCorpus,
                         ::testing::Values(Corpus{"layer-file", FuzzLayFile},
                                           Corpus{"band-table-file", FuzzRubFile},
                                           Corpus{"code-file", FuzzCodFile}),
                         [](const auto& info) {
                             return std::string(info.param.folder) == "layer-file"  ? "Layer"
                                    : std::string(info.param.folder) == "code-file" ? "Code"
                                                                                    : "BandTable";
                         });
