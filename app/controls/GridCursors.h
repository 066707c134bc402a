#pragma once

#include <QCursor>

// The data grid's four selection cursors, drawn by the program: select all
// (over the fixed corner), select a column (over a header), select a row
// (over the row-header column) and invert a column's values (over the header
// of a two-state column). Each is made once, at its first use, under its
// resource name and number.
enum class TGridCursor { SelectAll = 15671, SelectCol = 15672, SelectRow = 15673, Invert = 15674 };

const QCursor& GridCursor(TGridCursor Cursor);
