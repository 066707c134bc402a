#include "StationCodes.h"

#include "FisCod.h"

namespace {

QString Translated(const TCodTable* Table, const QString& Cod) {
    if (!Table)
        return Cod;
    QString translated;
    int degree = 0;
    Table->TradCod(Cod, translated, degree);
    return translated;
}

} // namespace

TStationCodes::Code TStationCodes::Of(const QString& Cod) {
    // An empty code is kept as given (null or not) and holds no text.
    if (Cod.isEmpty()) {
        FEmptyCod = Cod;
        if (!FEmptyTrad)
            FEmptyTrad = Translated(FTable, Cod);
        return {FEmptyCod, *FEmptyTrad};
    }
    auto found = FTranslations.constFind(Cod);
    if (found == FTranslations.cend())
        found = FTranslations.insert(Cod, Translated(FTable, Cod));
    return {found.key(), found.value()};
}
