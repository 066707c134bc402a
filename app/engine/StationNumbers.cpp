/*
 * Builds a station's pair of numbers, and changes the object number by building a new pair around
 * the kept section number.
 */
#include "StationNumbers.h"

TStationNumbers::TStationNumbers(const QString& NrSect, const QString& NrObj) {
    if (NrSect.isEmpty() && NrObj.isEmpty())
        return;
    FTexts = new Texts;
    FTexts->NrSect = NrSect;
    FTexts->NrObj = NrObj;
}

void TStationNumbers::SetNrObj(const QString& NrObj) {
    *this = TStationNumbers(NrSect(), NrObj);
}

const QString& TStationNumbers::NoText() {
    static const QString none;
    return none;
}
