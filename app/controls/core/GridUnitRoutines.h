#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QLocale;
class TXStringGridCore;

// Small routines of the data grid: cell rectangles, pixel scaling between
// 96 PPI and a grid's density, the default comparison and exchange of a
// column sort, the natural order of file names, and the list separator the
// grid's copy and paste use.

// A rectangle of cells: columns Left..Right, rows Top..Bottom, inclusive.
struct TGridRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

TGridRect MakeGridRect(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight,
                       std::int32_t ABottom);
bool GridRectEquals(const TGridRect& A, const TGridRect& B);
bool GridRectIsCell(const TGridRect& R);

// Value × PPI / 96 and Value × 96 / PPI, rounded; −1 when the result does not
// fit in 32 bits, and from a density of 0.
std::int32_t GridScaleToPPI(std::int32_t Value, std::int32_t PPI);
std::int32_t GridScaleFromPPI(std::int32_t Value, std::int32_t PPI);

// Equal texts (exact) give ARow1 − ARow2, so equal cells keep their order;
// else an empty cell sorts after every other; else the ordinal comparison.
int CompareColumnCells(const TXStringGridCore& Grid, int ACol, int ARow1, int ARow2);
// The texts and objects of the two cells of column ACol change places.
void SwapColumnCells(TXStringGridCore& Grid, int ACol, int ARow1, int ARow2);

// Natural order of two list entries: runs of digits compare by value, other
// characters without regard to case; ties keep the ordinal order. An index
// outside the list counts as an empty entry.
int CompareListLogical(const QStringList& List, int Index1, int Index2);
int CompareTextLogical(const QString& A, const QString& B);

// The separator of list fields for a locale: ";" where the decimal separator
// is ",", else ",".
QChar ListSeparatorOfLocale(const QLocale& Locale);
// The separator captured once, from the default locale, at the first call
// (the program makes it at start); later locale changes leave it as it was.
QChar GridListSeparator();
