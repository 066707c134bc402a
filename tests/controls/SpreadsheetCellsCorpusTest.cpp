#include "SeedCorpus.h"
#include "SpreadsheetCellsFuzzTarget.h"

#include <gtest/gtest.h>

TEST(SpreadsheetCellsCorpus, EverySeedReadsBackAsWritten) {
    ReplaySeedCorpus(QStringLiteral(SORVAN_SPREADSHEET_CELLS_CORPUS), FuzzSpreadsheetCells);
    // Seeds longer than the fuzzer's length limit (texts over 32,767 characters).
    ReplaySeedCorpus(QStringLiteral(SORVAN_SPREADSHEET_CELLS_CORPUS "-big"), FuzzSpreadsheetCells);
}
