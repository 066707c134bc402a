#include "DataFileFuzzTargets.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The seed corpora of the project-file fuzzers, replayed in every test run.
namespace {

struct Corpus {
    const char* folder;
    int (*target)(const std::uint8_t*, std::size_t);
};

class DataFileCorpus : public ::testing::TestWithParam<Corpus> {};

} // namespace

TEST_P(DataFileCorpus, EverySeedLoadsKeepsTheRulesAndSavesBackUnchanged) {
    const QDir corpus(QStringLiteral(SORVAN_DATA_FILE_CORPORA) + u'/' +
                      QLatin1String(GetParam().folder));
    const QStringList seeds = corpus.entryList(QDir::Files);
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString& seed : seeds) {
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(GetParam().target(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    std::size_t(bytes.size())),
                  0)
            << seed.toStdString();
    }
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
