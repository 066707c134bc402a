#pragma once

#include "SharedTexts.h"

#include <QHash>
#include <QString>

class TCodTable;

// A station's point code as given and its translation through the code
// table, held once and shared by every station that carries the code; a
// station without a code (both texts empty) holds nothing.
class TStationCode {
public:
    TStationCode() = default;
    TStationCode(const QString& Cod, const QString& Trad) : FTexts(Cod, Trad) {}

    const QString& Cod() const { return FTexts.First(); }
    const QString& Trad() const { return FTexts.Second(); }

    // Equal texts, shared or not.
    bool operator==(const TStationCode&) const = default;

private:
    TSharedTexts FTexts;
};

// The codes of many station lists, each text translated once through the
// code table: equal codes share one TStationCode.
class TStationCodes {
public:
    // The table must outlive its use here; without one a code stays as given.
    explicit TStationCodes(const TCodTable* Table) : FTable(Table) {}

    // The code with its translation.
    const TStationCode& Of(const QString& Cod);

private:
    const TCodTable* FTable;
    QHash<QString, TStationCode> FCodes;
};

// A code translated through the table (none: the code as given).
QString TranslateStationCode(const TCodTable* Table, const QString& Cod);
