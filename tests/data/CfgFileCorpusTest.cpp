#include "CfgFileFuzzTarget.h"
#include "ProfCfgFile.h"
#include "SeedCorpus.h"
#include "UnitSizes.h"
#include "UnitSystems.h"

#include <gtest/gtest.h>

// The seed corpus of the configuration fuzzer, replayed in every test run.
TEST(CfgFileCorpus, EverySeedKeepsTheRulesAndReadsBackAfterWriting) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_DATA_FILE_CORPORA "/config-file"), FuzzCfgFile);
    SetUnitSizes(UnitSystemMetric, UnitSystemMetric);
    FactRedLaScPl = 1000;
}
