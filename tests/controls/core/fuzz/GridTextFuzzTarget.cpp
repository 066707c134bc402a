/*
 * Loads lines of text into a grid, copies them out, reloads the copy into a second grid and
 * compares the cells. Row operations then run on the first grid, and its row count and numbering
 * are checked. One flags byte sets the separator, the row limit and the column lock for the whole
 * run.
 */
#include "GridTextFuzzTarget.h"

#include "XStringGridCore.h"

#include <QStringList>

namespace {

// Indexed by the two low flag bits, so it needs exactly four entries.
constexpr QChar Separators[] = {u';', u',', u'\t', u' '};

void Check(bool Rule) {
    if (!Rule)
        __builtin_trap();
}

// A grid of four data columns whose texts are measured with a fixed advance
// (no fonts needed).
class TFixedMeasurer final : public TGridTextMeasurer {
public:
    // One unit per UTF-16 code unit, whatever the font.
    int TextWidth(const QString& Text, const QFont&, int) const override {
        return static_cast<int>(Text.size());
    }
};

void Configure(TXStringGridCore& Grid, const TFixedMeasurer& Measurer, std::uint8_t Flags) {
    Grid.SetMeasurer(Measurer);
    Grid.SetNumberingForCol(0);
    if (Flags & 4)
        Grid.SetMaxRowCount(4);
    if (Flags & 8)
        Grid.Columns().Items(2).SetLockedForChanges(true);
}

} // namespace

int FuzzGridText(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t Flags = data[0];
    const QChar Sep = Separators[Flags & 3];
    const QStringList Lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))
            .split(u'\n');
    TFixedMeasurer Measurer;
    TXStringGridCore Grid;
    Configure(Grid, Measurer, Flags);
    Grid.LoadFromStringList(Lines, Sep, 0);
    // The header row comes on top of the lines: three lines give 4 rows, and empty text still
    // counts as one line and gives 2.
    const int ExpectedRows = (Flags & 4) ? 4 : static_cast<int>(Lines.size()) + 1;
    Check(Grid.RowCount() == ExpectedRows);
    for (int Row = 1; Row < Grid.RowCount(); ++Row)
        for (int Col = 1; Col < Grid.ColCount(); ++Col)
            Check(!Grid.Cells(Col, Row).contains(Sep));

    // The grid's own lines load back to the same cells.
    QStringList Copied;
    Grid.CopyGridToStringList(Copied, false, Sep, 0);
    if (!Copied.isEmpty()) {
        TXStringGridCore Reloaded;
        // The lock bit is cleared so that column 2 can take what the copy holds; the row limit
        // stays the same.
        Configure(Reloaded, Measurer, Flags & ~8);
        Reloaded.LoadFromStringList(Copied, Sep, 0);
        for (int Row = 1; Row < Grid.RowCount(); ++Row)
            for (int Col = 1; Col < Grid.ColCount(); ++Col)
                Check(Reloaded.Cells(Col, Row) == Grid.Cells(Col, Row));
    }

    // Row operations keep the grid whole.
    const int Rows = Grid.RowCount();
    Grid.ReverseRows();
    // One insertion and one deletion must cancel out: with 4 rows, a row goes in at 3 and row 1
    // goes out.
    Grid.InsertRow(Rows / 2 + 1);
    Grid.DeleteRow(1, false, true);
    Check(Grid.RowCount() == Rows);
    Grid.DeleteEmptyRows();
    // Even when all data rows are empty, the header and one data row remain.
    Check(Grid.RowCount() >= 2 && Grid.RowCount() <= Rows);
    // The last number shows that column 0 was renumbered: a grid of 3 rows ends with "2".
    Check(Grid.Cells(0, Grid.RowCount() - 1) == QString::number(Grid.RowCount() - 1));
    return 0;
}
