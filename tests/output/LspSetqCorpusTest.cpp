#include "LspSetqFuzzTarget.h"
#include "SeedCorpus.h"

#include <gtest/gtest.h>

// The seed corpus of the leading-assignments fuzzer, replayed in every test run.
TEST(LspSetqCorpusTest, EverySeedTakesTheAssignmentInFront) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_LSP_SETQ_CORPUS), FuzzLspSetqLines);
}
