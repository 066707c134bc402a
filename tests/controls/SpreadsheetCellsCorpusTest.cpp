#include "SeedCorpus.h"
#include "SpreadsheetCellsFuzzTarget.h"

#include <gtest/gtest.h>

TEST(SpreadsheetCellsCorpus, EverySeedReadsBackAsWritten) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_SPREADSHEET_CELLS_CORPUS), FuzzSpreadsheetCells);
}
