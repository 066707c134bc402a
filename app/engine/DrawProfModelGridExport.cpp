// A profile's band contents as a column of texts, one row per station.

#include "DrawProfModel.h"

#include "FctStrNumbers.h"

namespace {

// The cell of a station; nothing for a cell outside the grid.
void SetCell(TStringsGrid& Grid, int Col, int Row, const QString& Value) {
    // The row is tested first because the column test reads Grid[Row]. Callers can therefore write
    // past the end of a grid without checking its size.
    if (Row < 0 || Row >= Grid.size() || Col < 0 || Col >= Grid[Row].size())
        return;
    Grid[Row][Col] = Value;
}

} // namespace

// Puts the same value beside every station, from ARow downwards.
void TDrawProf::GridSetValue(int ACol, int ARow, TStringsGrid& StringsGrid,
                             const QString& Value) const {
    for (int i = 0; i < FLstDateProf->Count(); ++i)
        SetCell(StringsGrid, ACol, ARow + i, Value);
}

void TDrawProf::GridSetRubPcte(int ACol, int ARow, TStringsGrid& StringsGrid) const {
    for (int i = 0; i < FLstDateProf->Count(); ++i)
        SetCell(StringsGrid, ACol, ARow + i, FLstDateProf->GetItemDate(i).PtName);
}

void TDrawProf::GridSetRubCods(int ACol, int ARow, TStringsGrid& StringsGrid) const {
    for (int i = 0; i < FLstDateProf->Count(); ++i)
        SetCell(StringsGrid, ACol, ARow + i, FLstDateProf->GetItemDate(i).PtCodTrad());
}

void TDrawProf::GridSetRubCote(int ACol, int ARow, TStringsGrid& StringsGrid) const {
    for (int i = 0; i < FLstDateProf->Count(); ++i)
        SetCell(StringsGrid, ACol, ARow + i,
                FloatToTextFixed(FLstDateProf->GetItemDate(i).Z, 1, NrZecCote));
}

void TDrawProf::GridSetRubDclv(int ACol, int ARow, TStringsGrid& StringsGrid) const {
    if (FLstDateProf->Count() < 2)
        return;
    // No slope run ends at the first station, so its cell gets a dash instead of a value.
    SetCell(StringsGrid, ACol, ARow, QStringLiteral("\u2013"));
    // A slope stands in the row of the station where its run ends. Rows where no run ends keep
    // what they held.
    for (const SlopeRun& run : SlopeRuns())
        SetCell(StringsGrid, ACol, ARow + run.End, FormatDclv(run.Slope));
}

void TDrawProf::GridSetRubDstP(int ACol, int ARow, TStringsGrid& StringsGrid,
                               bool UseDist3D) const {
    if (FLstDateProf->Count() < 1)
        return;
    // Nothing lies before the first station, so its partial distance is written as 0; each further
    // one goes to the station where its stretch ends.
    SetCell(StringsGrid, ACol, ARow, FloatToTextFixed(0, 1, NrZecDist));
    for (const PartialDistance& part : PartialDistances(UseDist3D))
        SetCell(StringsGrid, ACol, ARow + part.End, FloatToTextFixed(part.Value, 1, NrZecDist));
}

void TDrawProf::GridSetRubDcum(int ACol, int ARow, TStringsGrid& StringsGrid,
                               bool UseDist3D) const {
    const std::vector<std::optional<double>> values = CumulativeDistances(UseDist3D, true);
    // A station without a value keeps its cell as it was, but its index still counts, so the later
    // values stay in the rows of their own stations.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i])
            SetCell(StringsGrid, ACol, ARow + int(i), FloatToTextFixed(*values[i], 1, NrZecDist));
}
