#include "SeedCorpus.h"
#include "SettingsFileFuzzTarget.h"

#include <gtest/gtest.h>

// The seed corpus of the settings-file fuzzer, replayed in every test run.
TEST(SettingsFileCorpusTest, EverySeedReadsAndWritesBackUnchanged) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_SETTINGS_FILE_CORPUS), FuzzSettingsFile);
}
