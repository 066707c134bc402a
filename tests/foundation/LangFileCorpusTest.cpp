#include "LangFileFuzzTarget.h"
#include "SeedCorpus.h"

#include <gtest/gtest.h>

// The seed corpus of the language-file fuzzer, replayed in every test run.
TEST(LangFileCorpusTest, EverySeedLoadsAndServesWellFormedTexts) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_LANG_FILE_CORPUS), FuzzLangFile);
}
