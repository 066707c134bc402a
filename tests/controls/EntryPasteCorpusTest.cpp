/*
 * Runs the stored seed corpus through FuzzEntryPaste as an ordinary test.
 */
#include "EntryPasteFuzzTarget.h"
#include "SeedCorpus.h"

#include <gtest/gtest.h>

TEST(EntryPasteCorpus, EverySeedShowsAValueThatReadsBack) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_ENTRY_PASTE_CORPUS), FuzzEntryPaste);
}
