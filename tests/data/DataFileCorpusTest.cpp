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
                                           Corpus{"code-file", FuzzCodFile},
                                           Corpus{"geo-points", FuzzGeoCooFile}),
                         [](const auto& info) {
                             const std::string folder = info.param.folder;
                             return folder == "layer-file"   ? "Layer"
                                    : folder == "code-file"  ? "Code"
                                    : folder == "geo-points" ? "GeoPoints"
                                                             : "BandTable";
                         });
