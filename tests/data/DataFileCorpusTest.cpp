/*
 * Replays stored inputs through the fuzz targets as ordinary parameterised tests. A row of the
 * list pairs a corpus folder with the target that takes its bytes, and the one test body passes
 * both to ReplaySeedCorpus. The rules being tested live in the targets: those for layers, bands,
 * codes and geographic points abort the process when a rule breaks, so such a failure ends the run
 * instead of marking one case.
 */
#include "DataFileFuzzTargets.h"
#include "FisCooFuzzTargets.h"
#include "SeedCorpus.h"
#include "SurveyTextFuzzTargets.h"

#include <gtest/gtest.h>

// The seed corpora of the project-file and survey-data fuzzers, replayed in
// every test run.
namespace {

struct Corpus {
    // Appended to the corpora root, so it must match a folder name there.
    const char* folder;
    // Becomes the suffix of the test name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* label;
    FuzzTarget target;
};

class DataFileCorpus : public ::testing::TestWithParam<Corpus> {};

} // namespace

TEST_P(DataFileCorpus, EverySeedKeepsTheReaderRules) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_DATA_FILE_CORPORA) + u'/' +
                         QLatin1String(GetParam().folder),
                     GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Readers, DataFileCorpus,
                         ::testing::Values(Corpus{"layer-file", "Layer", FuzzLayFile},
                                           Corpus{"band-table-file", "BandTable", FuzzRubFile},
                                           Corpus{"code-file", "Code", FuzzCodFile},
                                           Corpus{"geo-points", "GeoPoints", FuzzGeoCooFile},
                                           Corpus{"xml-points", "XmlPoints", FuzzXmlPoints},
                                           // Inputs longer than the fuzzer's length limit.
                                           Corpus{"xml-points-big", "XmlPointsBig", FuzzXmlPoints},
                                           Corpus{"instrument-lines", "InstrLines", FuzzInstrLines},
                                           Corpus{"angle-texts", "AngleTexts", FuzzAngleTexts},
                                           Corpus{"point-text", "PointText", FuzzCooTextFile},
                                           Corpus{"point-xml", "PointXml", FuzzCooXmlFile},
                                           Corpus{"point-xml-big", "PointXmlBig", FuzzCooXmlFile},
                                           Corpus{"point-instrument", "PointInstrument",
                                                  FuzzCooInstrFile}),
                         [](const auto& info) { return std::string(info.param.label); });
