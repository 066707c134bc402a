#pragma once

#include <functional>

class TXStringGridCore;

// The key kinds of a table sort: which text of a cell orders its row, and how.
enum TColSortType {
    cstNone = 0,                 // no key: the table is not reordered
    cstTextAndNumberWithPer = 1, // from the first digit on, parts between "/" padded with zeros
    cstTextAndNumber = 2,        // formatted text as prefix, padded number and suffix
    cstNumber = 3,               // real value of the formatted text
    cstHexaNumber = 4,           // raw text read as a hexadecimal integer
    cstText = 5,                 // raw text
    cstTextExludeFirstNr = 6,    // raw text without its leading digits
    cstFiles = 7,                // raw text in the natural order of file names
    cstDate = 8                  // date of the formatted text
};

// The comparison and exchange of two rows of one column in a column sort
// (CompareColumnCells and SwapColumnCells are the defaults).
using TCompareProc =
    std::function<int(const TXStringGridCore& Grid, int ACol, int ARow1, int ARow2)>;
using TSwapProc = std::function<void(TXStringGridCore& Grid, int ACol, int ARow1, int ARow2)>;
