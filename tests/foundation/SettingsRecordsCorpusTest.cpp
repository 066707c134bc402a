#include "FontFileFuzzTarget.h"
#include "LangFileRecordFuzzTarget.h"
#include "SeedCorpus.h"

#include <gtest/gtest.h>

// The seed corpora of the language-file record and font-file fuzzers,
// replayed in every test run.
TEST(LangFileRecordCorpusTest, EverySeedGivesATrimmedNameThatComesBack) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_LANG_FILE_RECORD_CORPUS), FuzzLangFileRecord);
}

TEST(FontFileCorpusTest, EverySeedGivesSizesWithinTheDesktopsLimit) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_FONT_FILE_CORPUS), FuzzFontFile);
}
