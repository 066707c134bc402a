#pragma once

#include "CellFormat.h"

#include <QString>

// The text of a cell editor after a paste, cleaned by the column's cell type:
// reals and integers keep their number characters (commas become points, en
// dashes minus signs), hexadecimals their digits after a normalised prefix,
// and an angle typed with blanks ("N 45 30 20.5") takes the format's signs in
// place of its blanks (N,45°30'20.5"). Other types keep their text. Control
// characters (tabs, line breaks) never stay in a cell: they are dropped for
// every type.
QString CleanPastedCellText(const QString& Text, const TCellFormat& Format);
