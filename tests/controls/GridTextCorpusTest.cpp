/*
 * Replays the grid text seed corpus through its fuzz target.
 */
#include "GridTextFuzzTarget.h"
#include "SeedCorpus.h"

#include <gtest/gtest.h>

TEST(GridTextCorpus, EverySeedLoadsAndKeepsTheGridWhole) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_GRID_TEXT_CORPUS), FuzzGridText);
}
