/*
 * Holds a list of geographic points and formats each as a text line. The constructor sets up the
 * number formats first: angles go through the converter shared by the program, so the latest list
 * created decides their format, while heights use the list's own converter, started from the
 * shared parameters. GetLinGeoCoo then joins name, angles, optional height and code with the
 * separator.
 */
#include "FisGeoCoo.h"

#include "FctStrEdit.h"
#include "SystemQueries.h"

#include <algorithm>

void ClearRecGeoCoo(TRecGeoCoo& rec) {
    rec = TRecGeoCoo();
}

TGeoCoo::TGeoCoo(const QString& fileName, bool writeGrdDec, QChar chDesp, bool isCsv, bool invPL,
                 bool clearZeros)
    : FFileName(fileName), FChDesp(chDesp.isNull() ? QChar(u' ') : chDesp), FIsCsv(isCsv),
      FInvPL(invPL) {
    SetPointDecimalSeparator();
    AngleConv().setClearZeros(clearZeros);
    AngleConv().setWriteGrdDec(writeGrdDec);
    FCoordConv.setCoordConvParams(CoordConv().CoordConvParams());
    FCoordConv.setCoordType(ctGeo);
    // A height without a decimal point would be read back as the code.
    if (FCoordConv.GetNrZec() == 0 && !isCsv)
        FCoordConv.SetNrZec(1);
    FCoordConv.setClearZeros(clearZeros);
}

int TGeoCoo::GetSize() const {
    return int(E.size());
}

void TGeoCoo::SetSize(int size) {
    // A negative size converted to size_t would become a huge one, hence the lower limit of 0.
    E.resize(std::size_t(std::max(size, 0)));
}

TRecGeoCoo TGeoCoo::GetE(int i) const {
    return E.at(std::size_t(i));
}

void TGeoCoo::SetE(int i, const TRecGeoCoo& rec) {
    E.at(std::size_t(i)) = rec;
}

QString TGeoCoo::GetLinGeoCoo(int i, bool padName) const {
    const TRecGeoCoo& rec = E[std::size_t(i)];
    QString name = OneLineText(rec.DP);
    if (PointNameNeedsQuotes(name, FChDesp))
        name = u'"' + name + u'"';
    // Padding follows quoting, so the quotes count in the column width.
    if (padName && name.size() < PointNameColumnWidth)
        name = PadRightTo(name, PointNameColumnWidth);
    const QString lat = TrimSpaces(AngleConv().GetValue(rec.Phi, true));
    const QString lon = TrimSpaces(AngleConv().GetValue(rec.Lam, false));
    QString line = name + FChDesp;
    line += FInvPL ? lon + FChDesp + lat : lat + FChDesp + lon;
    line += FChDesp;
    if (FWriteCota)
        line += FCoordConv.GetValue(rec.He) + FChDesp;
    return line + OneLineText(rec.Cod);
}
