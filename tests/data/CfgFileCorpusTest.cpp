#include "CfgFileFuzzTarget.h"
#include "ProfCfgFile.h"
#include "UnitSizes.h"
#include "UnitSystems.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The seed corpus of the configuration fuzzer, replayed in every test run.
TEST(CfgFileCorpus, EverySeedKeepsTheRulesAndReadsBackAfterWriting) {
    const QDir corpus(QStringLiteral(SORVAN_DATA_FILE_CORPORA "/config-file"));
    const QStringList seeds = corpus.entryList(QDir::Files);
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString& seed : seeds) {
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(FuzzCfgFile(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              std::size_t(bytes.size())),
                  0)
            << seed.toStdString();
    }
    SetUnitSizes(UnitSystemMetric, UnitSystemMetric);
    FactRedLaScPl = 1000;
}
