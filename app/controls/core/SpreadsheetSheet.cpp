/*
 * Lays out one worksheet over a TWorkbookWriter and gives each cell its format. PlaceOf sums up
 * where a cell lies as bit flags, StyleOf builds the look from these and the column's style, and
 * FormatOf caches the resulting format number. Callers set the column styles, write the titles,
 * then mark table, header and blocks before writing cells. A cell already written is not formatted
 * again, and a cached look does not follow later changes of a column's style.
 */
#include "SpreadsheetSheet.h"

#include <cmath>

namespace {

// A point per pixel at 96 pixels per inch.
constexpr double PixelPoints = 0.75;

} // namespace

// Size 10 needs 13 points, which is 17.33 pixels, rounded up to 18 and so 13.5 points. A negative
// size counts by its absolute value.
double RowHeightForFont(int Size) {
    return std::ceil(std::abs(Size) * 1.3 / PixelPoints) * PixelPoints;
}

TSpreadsheetSheet::TSpreadsheetSheet(TWorkbookWriter& Writer, const TOfficeExportSettings& Settings,
                                     int ColCount)
    : FWriter(Writer), FSettings(Settings), FColumns(static_cast<std::size_t>(ColCount)) {
    for (TSheetColumn& column : FColumns)
        SetStyleFont(column.Style, Settings.OfficeTableFont);
}

int TSpreadsheetSheet::WriteTitles() {
    const int lastCol = ColCount() - 1;
    for (const QString& title : {FSettings.OfficeTitle1, FSettings.OfficeTitle2}) {
        if (title.isEmpty())
            continue;
        // FTitleRows is raised before FormatOf runs, so that PlaceOf already sees this row as a
        // title. An empty first title takes no row, and the second then lies in row 0.
        const int row = FTitleRows++;
        // With one column there is nothing to merge.
        if (lastCol > 0)
            FWriter.MergeRange(row, 0, row, lastCol);
        FWriter.WriteString(row, 0, title, FormatOf(row, 0));
        for (int col = 1; col <= lastCol; ++col)
            FWriter.WriteBlank(row, col, FormatOf(row, col));
    }
    return FTitleRows;
}

void TSpreadsheetSheet::SetTable(int FirstRow, int LastRow) {
    FTableFirst = FirstRow;
    FTableLast = LastRow;
    if (FSettings.OfficeDrawBorders && FSettings.OfficeDoubleOuterLines) {
        FDoubleLinesAbove.insert(FirstRow);
        // A double line is stored as lying above a row, so the line under the table belongs to the
        // row after the last.
        FDoubleLinesAbove.insert(LastRow + 1);
    }
}

void TSpreadsheetSheet::SetHeaderRow(int Row, bool CenterHorizontally) {
    FHeaderRow = Row;
    FCenterHeader = CenterHorizontally;
    if (FSettings.OfficeDrawBorders && FSettings.OfficeDoubleOuterLines)
        FDoubleLinesAbove.insert(Row + 1);
}

bool TSpreadsheetSheet::AddBlock(int FirstRow, int LastRow, int Col, bool DoubleLines) {
    if (FirstRow < FTableFirst || LastRow > FTableLast || LastRow < FirstRow)
        return false;
    // The block after and the one before must lie clear of it.
    const auto next = FBlocks.lower_bound(FirstRow);
    // Blocks never overlap, so checking the two neighbours is enough. With 5 to 8 present, a block
    // from 8 to 10 is refused since 8 is taken, while 9 to 10 fits.
    if (next != FBlocks.end() && next->first <= LastRow)
        return false;
    if (next != FBlocks.begin() && std::prev(next)->second >= FirstRow)
        return false;
    // Kept even when nothing is merged below, so a block of one row still bars later ones from its
    // row.
    FBlocks.emplace(FirstRow, LastRow);
    if (Col >= 0 && Col < ColCount() && LastRow > FirstRow) {
        FMergedCol = Col;
        FWriter.MergeRange(FirstRow, Col, LastRow, Col);
    }
    if (DoubleLines && FSettings.OfficeDrawBorders && FSettings.OfficeDoubleOuterLines) {
        FDoubleLinesAbove.insert(FirstRow);
        FDoubleLinesAbove.insert(LastRow + 1);
    }
    return true;
}

bool TSpreadsheetSheet::DoubleLineAbove(int Row) const {
    return FDoubleLinesAbove.count(Row) != 0;
}

std::uint8_t TSpreadsheetSheet::PlaceOf(int Row, int Col) const {
    // A title cell has no other flags, so table and header settings cannot reach its look.
    if (Row < FTitleRows)
        return cpTitle;
    std::uint8_t place = 0;
    // Before SetTable the range is -1 to -2, which contains no row.
    if (Row >= FTableFirst && Row <= FTableLast) {
        place |= cpTable;
        if (DoubleLineAbove(Row))
            place |= cpDoubleTop;
        // The line above the next row is this row's bottom edge, so both neighbouring cells draw
        // it double.
        if (DoubleLineAbove(Row + 1))
            place |= cpDoubleBottom;
    }
    if (Row == FHeaderRow)
        place |= cpHeader;
    if (Col == FMergedCol) {
        // The step back from upper_bound finds the last block starting at or before Row: for a
        // block 5 to 8 and row 7 it is that block, and 8 >= 7 puts the cell inside.
        const auto block = FBlocks.upper_bound(Row);
        if (block != FBlocks.begin() && std::prev(block)->second >= Row)
            place |= cpMerged;
    }
    return place;
}

// Later steps override earlier ones: the column's style, then the header, then the merged block,
// then the borders. A merged cell in the header row is therefore aligned to the top, not centred.
TCellStyle TSpreadsheetSheet::StyleOf(std::uint8_t Place, int Col) const {
    if (Place & cpTitle) {
        TSheetRange title;
        FormatTitleRange(title, FSettings.OfficeTitleFont, QStringLiteral("@"), xlHAlignCenter,
                         xlVAlignCenter, true, true);
        return title.Style;
    }
    TCellStyle style = FColumns[static_cast<std::size_t>(Col)].Style;
    if (Place & cpHeader) {
        style.Bold = true;
        style.NumberFormat = QStringLiteral("@");
        if (FCenterHeader)
            style.HAlign = xlHAlignCenter;
        style.VAlign = xlVAlignCenter;
        style.WrapText = true;
        style.Fill = FSettings.OfficeFillHeader;
    }
    if (Place & cpMerged) {
        style.VAlign = xlVAlignTop;
        style.WrapText = true;
    }
    if ((Place & cpTable) && FSettings.OfficeDrawBorders) {
        const bool outer = FSettings.OfficeDoubleOuterLines;
        const auto line = [](bool Double) {
            return Double ? TCellBorder::Double : TCellBorder::Thin;
        };
        style.Left = line(outer && Col == 0);
        style.Right = line(outer && Col == ColCount() - 1);
        style.Top = line(Place & cpDoubleTop);
        style.Bottom = line(Place & cpDoubleBottom);
    }
    return style;
}

// Equal styles share one format of the writer, also when they come from different columns or
// places.
int TSpreadsheetSheet::FormatOfStyle(const TCellStyle& Style) {
    const auto found = FFormats.find(Style);
    if (found != FFormats.end())
        return found->second;
    const int format = FWriter.AddFormat(Style);
    FFormats.emplace(Style, format);
    return format;
}

int TSpreadsheetSheet::FormatOf(int Row, int Col) {
    const std::uint8_t place = PlaceOf(Row, Col);
    // The six flags of a place stay below 64, so each pair has its own key: column 3 in the table
    // and a merged block gives 3 * 64 + 17 = 209. A seventh flag would need a larger factor.
    const std::uint32_t key = static_cast<std::uint32_t>(Col) * 64U + place;
    const auto found = FPlaceFormats.find(key);
    if (found != FPlaceFormats.end())
        return found->second;
    const int format = FormatOfStyle(StyleOf(place, Col));
    FPlaceFormats.emplace(key, format);
    return format;
}

void TSpreadsheetSheet::WriteText(int Row, int Col, const QString& Text) {
    const int format = FormatOf(Row, Col);
    // An empty cell with its column's look needs no entry, as WriteColumns gives the column that
    // format; one with borders, for example, needs a blank to carry them.
    if (!Text.isEmpty())
        FWriter.WriteString(Row, Col, Text, format);
    else if (format != FormatOfStyle(Column(Col).Style))
        FWriter.WriteBlank(Row, Col, format);
}

void TSpreadsheetSheet::WriteNumber(int Row, int Col, double Value) {
    FWriter.WriteNumber(Row, Col, Value, FormatOf(Row, Col));
}

void TSpreadsheetSheet::WriteDate(int Row, int Col, const QDate& Date) {
    FWriter.WriteDate(Row, Col, Date, FormatOf(Row, Col));
}

void TSpreadsheetSheet::WriteColumns() {
    for (int col = 0; col < ColCount(); ++col)
        FWriter.SetColumn(col, Column(col).Width, FormatOfStyle(Column(col).Style));
}

void TSpreadsheetSheet::SetRowHeight(int Row, double HeightPoints) {
    FWriter.SetRowHeight(Row, HeightPoints);
}

double TSpreadsheetSheet::SetWidthsSum() const {
    double sum = 0;
    // A negative width means none was set: widths of 10, -1 and 12 add up to 22.
    for (const TSheetColumn& column : FColumns)
        if (column.Width >= 0)
            sum += column.Width;
    return sum;
}
