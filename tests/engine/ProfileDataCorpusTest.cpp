#include "ProfileDataFuzzTarget.h"
#include "SeedCorpus.h"

#include <gtest/gtest.h>

// The seed corpus of the exchange-file fuzzer, replayed in every test run.
TEST(ProfileDataCorpus, EverySeedKeepsTheReaderRules) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_PROFILE_DATA_CORPUS), FuzzProfileData);
}
