/*
 * Replays the stored seeds through the grid paste fuzz function.
 */
#include "GridPasteFuzzTarget.h"
#include "SeedCorpus.h"

#include <gtest/gtest.h>

TEST(GridPasteCorpus, EverySeedPastesWithinTheRules) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_GRID_PASTE_CORPUS), FuzzGridPaste);
}
