#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The growable arrays that the text and number functions share with the rest
// of the program.
using TBoolArray = QList<bool>;
using TIntegerArray = QList<qint32>;
using TStringsArray = QStringList;
// A table of texts, one TStringsArray per row; the grid functions keep every
// row at the column count that SetGridColCount gave.
using TStringsGrid = QList<TStringsArray>;
