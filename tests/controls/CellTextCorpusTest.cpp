/*
 * Feeds the cell text seed corpus to FuzzCellText as one ordinary test.
 */
#include "CellTextFuzzTarget.h"
#include "SeedCorpus.h"

#include <gtest/gtest.h>

TEST(CellTextCorpus, EverySeedKeepsTheCellTextRules) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_CELL_TEXT_CORPUS), FuzzCellText);
}
