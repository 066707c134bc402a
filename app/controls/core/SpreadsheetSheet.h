#pragma once

#include "OfficeExportFormats.h"
#include "OfficeExportSettings.h"
#include "WorkbookWriter.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

// The worksheet of an export: the title rows, the columns, the table with its
// header row, borders, double lines and merged blocks. Each cell takes its
// look from the column and from where it lies; equal looks share one format.
// Rows and columns count from 0.
class TSpreadsheetSheet {
public:
    TSpreadsheetSheet(TWorkbookWriter& Writer, const TOfficeExportSettings& Settings, int ColCount);

    int ColCount() const { return static_cast<int>(FColumns.size()); }
    TSheetColumn& Column(int Col) { return FColumns[static_cast<std::size_t>(Col)]; }
    // The title rows from row 0, each merged over the columns; their count.
    int WriteTitles();
    // The table's rows: bordered with OfficeDrawBorders, framed by double
    // lines with OfficeDoubleOuterLines.
    void SetTable(int FirstRow, int LastRow);
    // The header row (within the table): bold, text, centred vertically and,
    // with CenterHorizontally, horizontally, wrapped, filled with
    // OfficeFillHeader, a double line under it.
    void SetHeaderRow(int Row, bool CenterHorizontally);
    // A block of table rows: with Col >= 0 and more than one row its cells
    // in that column are merged, aligned to the top and wrapped; with
    // DoubleLines (and OfficeDrawBorders, OfficeDoubleOuterLines) its rows get
    // double lines above and below. False, nothing done, for a block outside
    // the table or overlapping an earlier one. All blocks share one column.
    bool AddBlock(int FirstRow, int LastRow, int Col, bool DoubleLines);

    // The cells; an empty text writes a blank only where the cell's look
    // differs from its column's.
    void WriteText(int Row, int Col, const QString& Text);
    void WriteNumber(int Row, int Col, double Value);
    void WriteDate(int Row, int Col, const QDate& Date);
    // The columns' widths and looks; the heights of rows that have one.
    void WriteColumns();
    void SetRowHeight(int Row, double HeightPoints);

    // The sum of the widths set (the columns with a width of their own).
    double SetWidthsSum() const;

private:
    enum TCellPlace : std::uint8_t {
        cpTable = 1,
        cpHeader = 2,
        cpDoubleTop = 4,
        cpDoubleBottom = 8,
        cpMerged = 16,
        cpTitle = 32
    };
    std::uint8_t PlaceOf(int Row, int Col) const;
    TCellStyle StyleOf(std::uint8_t Place, int Col) const;
    int FormatOf(int Row, int Col);
    int FormatOfStyle(const TCellStyle& Style);
    bool DoubleLineAbove(int Row) const;

    struct TStyleHash {
        std::size_t operator()(const TCellStyle& Style) const { return HashCellStyle(Style); }
    };

    TWorkbookWriter& FWriter;
    const TOfficeExportSettings& FSettings;
    std::vector<TSheetColumn> FColumns;
    int FTitleRows = 0;
    int FTableFirst = -1;
    int FTableLast = -2;
    int FHeaderRow = -1;
    bool FCenterHeader = true;
    // Merged blocks, all in one column: first row to last row.
    std::map<int, int> FBlocks;
    int FMergedCol = -1;
    std::set<int> FDoubleLinesAbove;
    std::unordered_map<TCellStyle, int, TStyleHash> FFormats;
    // Format by column and place.
    std::unordered_map<std::uint32_t, int> FPlaceFormats;
};

// Points of a row whose tallest font has Size points: 1.3 times the size,
// rounded up to whole pixels (0.75 point).
double RowHeightForFont(int Size);
