#pragma once

#include <QString>

#include <array>

// A paper of an office program: its code, its sheet size in inch and name.
struct TPaperSizeItem {
    int id;
    double WpagInch;
    double HpagInch;
    QString Name;
};
using TPaperSizeTable = std::array<TPaperSizeItem, 42>;

// The word processor's papers in code order (code = index, 41 the custom size).
extern const TPaperSizeTable WordPaperSizes;
// The spreadsheet's papers by name (A4 at index 3, 256 the user-defined size).
extern const TPaperSizeTable ExcelPaperSizes;

// The paper to try when the one of Code is refused: the first entry after
// Code's (found among all but the last entry) of exactly the same size; Code
// takes its code. False, Code unchanged, when there is none.
bool FindEqualPaperSize(const TPaperSizeTable& Table, int& Code);
