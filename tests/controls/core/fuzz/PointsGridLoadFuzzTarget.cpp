/*
 * Loads arbitrary bytes as a points file into a grid that already holds one point, then compares
 * the grid with a snapshot taken before. The options byte picks the file extension, columns,
 * coordinate type, duplicate test and row limit. The callback for duplicates also checks the rows
 * it is given and counts the questions.
 */
#include "PointsGridLoadFuzzTarget.h"

#include "FuzzInput.h"
#include "PointsGridFiles.h"

#include <QStringList>

namespace {

// Flattens all cells row by row, fixed ones included, so one list comparison finds any changed
// text.
QStringList GridTexts(const TXStringGridCore& Grid) {
    QStringList Texts;
    for (int Row = 0; Row < Grid.RowCount(); ++Row)
        for (int Col = 0; Col < Grid.ColCount(); ++Col)
            Texts << Grid.Cells(Col, Row);
    return Texts;
}

} // namespace

int FuzzPointsGridLoad(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::uint8_t Options = data[0];
    static const char* const Extensions[] = {".XML", ".CSV", ".TXT", ".DAT"};
    static const TCoordType CoordTypes[] = {ctXYZ, ctNEH, ctGeo, ctNEH};
    TXStringGridCore Grid;
    // The two bits 0, 1, 2, 3 give 4, 5, 6 and again 4 columns.
    Grid.SetColCount(4 + ((Options >> 2) & 3) % 3);
    Grid.SetRowCount(4);
    Grid.SetCells(1, 1, QStringLiteral("P0"));
    Grid.SetCells(2, 1, QStringLiteral("1"));
    if (Options & 128)
        Grid.SetMaxRowCount(50);
    TPointsGridOptions GridOptions;
    GridOptions.CoordType = CoordTypes[(Options >> 4) & 3];
    GridOptions.TestDblPts = Options & 64;
    int Questions = 0;
    // Answers false to the first question and true to the second, after which no third may come.
    const TDuplicatePointAsk Ask = [&Questions, &Grid](const QString&, int Row) {
        FuzzCheck(Row >= Grid.FixedRows() && Row < Grid.RowCount());
        return ++Questions >= 2;
    };
    const QStringList Before = GridTexts(Grid);
    const int RowsBefore = Grid.RowCount();
    const QByteArray Bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const TPointsGridLoadResult Result =
        LoadPointsBytesToGrid(Bytes, QString::fromLatin1(Extensions[Options & 3]), false, Grid,
                              GridOptions, nullptr, Ask);
    // The header and the row of "P0" must survive, so 5 points need at least 7 rows.
    if (Result.Points == 0)
        FuzzCheck(GridTexts(Grid) == Before && Grid.RowCount() == RowsBefore);
    else
        FuzzCheck(Grid.RowCount() >= 2 + Result.Points);
    // A maximum of 0 means no limit.
    FuzzCheck(Grid.MaxRowCount() == 0 || Grid.RowCount() <= Grid.MaxRowCount());
    FuzzCheck(Questions <= 2);
    return 0;
}
