/*
 * Translates each distinct code on its first request and answers later requests from the hash,
 * without the table.
 */
#include "StationCodes.h"

#include "FisCod.h"

const TStationCode& TStationCodes::Of(const QString& Cod) {
    auto found = FCodes.constFind(Cod);
    if (found == FCodes.cend())
        found = FCodes.insert(Cod, TStationCode(Cod, TranslateStationCode(FTable, Cod)));
    // The reference points into the hash: a later insertion may move the entries, so a caller
    // keeps a copy, not the reference.
    return found.value();
}

QString TranslateStationCode(const TCodTable* Table, const QString& Cod) {
    if (!Table)
        return Cod;
    QString translated;
    int degree = 0;
    Table->TradCod(Cod, translated, degree);
    return translated;
}
