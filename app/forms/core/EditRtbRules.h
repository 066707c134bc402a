#pragma once

#include "FormLangTable.h"

#include <FisRtb.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class TLangFile;

// The band-table editor without widgets: the rows of its two grids for a band
// table, the table they give back, and the hint of the predefined bands.

// A grid row: name in language 1, name in language 2, kind text.
using TRtbRow = std::array<QString, 3>;

struct TEditRtbTexts {
    QString EditorName = QStringLiteral("Editor tabel rubrici");
    QString NameTitle = QStringLiteral("Denumire rubrica");
    QString KindTitle = QStringLiteral("Tip linii verticale");
    std::array<QString, 4> Kinds{QStringLiteral("Fara linii"), QStringLiteral("Capete scurte"),
                                 QStringLiteral("Capete medii"), QStringLiteral("Întregi")};
    QString FRtbUsedIn = QStringLiteral("Folosit in");
    QString FRtbAllocFor = QStringLiteral("Alocat pentru");
    QString FRtbMsgDenPL = QStringLiteral("profile longitudinale");
    QString FRtbMsgDenPT = QStringLiteral("profile transversale");
    std::array<QString, RubFixedCount> FRtbAllocRub;

    void Load(const TLangFile& lang);
};

struct TRtbGridRows {
    QList<TRtbRow> Fixed; // always RubFixedCount rows
    QList<TRtbRow> Added; // at least one row
};

// The kind text of a kind; the first for one outside 0 ... 3.
QString RtbKindText(const TEditRtbTexts& texts, int kind);
// The rows of the two grids: the predefined bands with their fixed kinds and
// the added bands (one empty row when there are none).
TRtbGridRows TableToGrids(const TRtbTable& table, const TEditRtbTexts& texts);
// The table of the rows: the predefined names, then every added row with a
// name; texts trimmed, ";" written as ",".
TRtbTable GridsToTable(const TRtbGridRows& rows, const TEditRtbTexts& texts);
// The hint of row `row` (1 ... 12) of the predefined grid's number column; empty
// for any other row.
QString RtbFixedHint(const TEditRtbTexts& texts, int row);

FormLangTable EditRtbLangTable();
