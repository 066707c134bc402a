#pragma once

#include "GridSortTypes.h"

#include <vector>

class TXStringGridCore;

// The widest padding a sort key gets: digit runs and parts are padded with
// zeros to the longest of the column, but to no more than this many
// characters, and at most this many parts are padded, so that one long cell
// cannot make every key of the table long.
constexpr int MaxSortPadWidth = 64;

// The order in which a table sort by column ACol of kind Kind puts the data
// rows, stable: element k is the data row (counted from the first data row)
// that goes to place k. With a dependent column (-1 for none) equal main keys
// are ordered by the dependent keys of DependentKind; numeric kinds ignore
// it. Empty when Kind builds no keys.
//
// The text kinds compare through a collator of the default locale (case
// sensitive), one sort key per row; a key's structured part comes first: an
// ordinary text, then a number without a prefix, then an empty cell (these
// in row order when there is no dependent column). A descending order turns
// every comparison round except that empty cells stay last; rows with equal
// keys keep their order both ways. Numeric kinds give an empty cell the value
// -1E-6 in both directions.
std::vector<int> SortedRowOrder(const TXStringGridCore& Grid, int ACol, int AColDependent,
                                TColSortType Kind, TColSortType DependentKind, bool Ascending);
