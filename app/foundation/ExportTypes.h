#pragma once

#include "TextAlignment.h"

#include <QList>
#include <QString>

// The declarations shared by the spreadsheet export of tables and the lists
// that pair a display name with an identifier.

struct TItemRec {
    QString Name;
    QString id;
};

// The kind of a column's values in a spreadsheet export.
enum TValueType { vtGeneral, vtText, vtInteger, vtNumericDecimals, vtData };

// One element per column.
using TValueTypes = QList<TValueType>;
using TNumericDecimals = QList<qint32>; // decimals of a numeric column
using TColXlWidths = QList<qint32>;     // column widths
using TAlignments = QList<TAlignment>;

// One element per merged block.
using TMergedFromRow = QList<qint32>; // first row of the block
using TMergedRows = QList<qint32>;    // rows in the block
