#pragma once

#include <QHash>
#include <QString>

#include <optional>

class TCodTable;

// The point codes of many station lists, each text translated once through
// the code table: equal codes share one stored text and one translation, so
// a station holds no copy of its own.
class TStationCodes {
public:
    // The table must outlive its use here; without one a code stays as given.
    explicit TStationCodes(const TCodTable* Table) : FTable(Table) {}

    struct Code {
        const QString& Cod;  // the code as given, shared
        const QString& Trad; // its translation
    };
    // Valid until the next call.
    Code Of(const QString& Cod);

private:
    const TCodTable* FTable;
    QHash<QString, QString> FTranslations;
    QString FEmptyCod;
    std::optional<QString> FEmptyTrad;
};
