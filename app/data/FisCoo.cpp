/*
 * Builds a point list from its format settings and gives bounds-checked access to its records in
 * E. GetE hands out a copy, so a changed record reaches the list only through SetE. Clear goes
 * through the virtual SetSize, so an override sees it too.
 */
#include "FisCoo.h"

#include "SystemQueries.h"

#include <algorithm>

void ClearRecCoo(TRecCoo& rec) {
    rec = TRecCoo();
}

bool PointNameNeedsQuotes(const QString& name, QChar sep) {
    for (const QChar ch : name)
        if (ch == u' ' || ch == u',' || ch == u';' || ch == sep)
            return true;
    return false;
}

TCoo::TCoo() : TCoo(QString(), u' ', CooTipBlank, 1, 3, 3, 3, 3, puMeter, false, false) {}

TCoo::TCoo(const QString& FileName, QChar ChCsv, int TipFile, int TipNEZ, int NrZecCoo,
           int NrZecCooMin, int NrZecCota, int NrZecCotaMin, TPlainUnits PlainUnits,
           bool ClearZerosCoo, bool ClearZerosCota)
    : FFileName(FileName), FTipFile(TipFile), FTipNEZ(TipNEZ), FNrZecCoo(NrZecCoo),
      FNrZecCooMin(NrZecCooMin), FNrZecCota(NrZecCota), FNrZecCotaMin(NrZecCotaMin),
      FClearZerosCoo(ClearZerosCoo), FClearZerosCota(ClearZerosCota), FPlainUnits(PlainUnits),
      FIsXml(TipFile == CooTipXml), FIsCsv(TipFile == CooTipCsv),
      FChCsv(ChCsv.isNull() ? QChar(u';') : ChCsv) {
    SetPointDecimalSeparator();
    // XML, tab and blank files, the types below CooTipCsv, get at least one decimal for heights;
    // this must precede the maximum taken below.
    if (FNrZecCota == 0 && TipFile < CooTipCsv)
        FNrZecCota = 1;
    FNrZecCoo_Cota = std::max(FNrZecCoo, FNrZecCota);
}

TCoo::~TCoo() = default;

int TCoo::GetSize() const {
    return int(E.size());
}

void TCoo::SetSize(int value) {
    // Negative values are caught before the cast, which would turn them into huge sizes.
    if (value <= 0)
        E.clear();
    else
        E.resize(std::size_t(value));
}

void TCoo::Clear() {
    SetSize(0);
}

TRecCoo TCoo::GetE(int i) const {
    // An index of -1 becomes a huge unsigned value, so at() throws for it too.
    return E.at(std::size_t(i));
}

void TCoo::SetE(int i, const TRecCoo& Ecoo) {
    E.at(std::size_t(i)) = Ecoo;
}
