#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class TLstTabRub;
class TRtbTable;

// The two band selection grids of the profile options form without their
// widgets: a grid is a plain table of texts, one row per band of the table
// drawn under a profile, and these functions fill it from the band-list text
// of the configuration, turn it back into that text and into the band list of
// a sample drawing.
//
// Band-list text: records ended by ';', each "band height, header text height,
// header width factor, data text height, data width factor, band-table row"
// (the row -1 for none). The configuration keeps it in fields of at most 511
// characters: longitudinal profiles in two (the second continues the first),
// cross sections in one.

// The columns of a grid; column 0 numbers the rows.
enum TBandGridColumn : int {
    BandColNumber = 0,
    BandColName = 1,    // the band's caption
    BandColHeight = 2,  // band height
    BandColCapText = 3, // header text height
    BandColCapWidth = 4,
    BandColDataText = 5, // data text height
    BandColDataWidth = 6,
    BandGridColumnCount = 7,
};
inline constexpr int BandValueColumnCount = 5; // columns 2 ... 6
inline constexpr int BandListFieldLength = 511;

// One data row of a grid (the header row is not part of the table).
struct TBandGridRow {
    std::array<QString, BandGridColumnCount> Cells;
    // The band's index in the page's band list + 1; 0 for no band.
    int Object = 0;

    bool operator==(const TBandGridRow&) const = default;
};
using TBandGridRows = QList<TBandGridRow>;

// The limits, initial value and decimals of a value column.
struct TBandCellFormat {
    double Min = 0;
    double Max = 0;
    double Initial = 0;
    int Decimals = 2;
};
// Columns 2 ... 6 for a unit system (0 metric, 1 imperial): the lengths in mm,
// or in inch with 4 decimals.
std::array<TBandCellFormat, BandValueColumnCount> BandCellFormats(int unitSystem);
// A cell's value: a number within the column's limits, else its initial value.
double BandCellValue(const QString& cell, const TBandCellFormat& format);
// A value with the column's decimals, trailing zeros removed down to one.
QString BandValueText(double value, const TBandCellFormat& format);

// The band-table row of a grid row (-1 for none) and a grid row's object for
// a band-table row (0 when the page's list has no place for it).
int BandGridRowIndex(const TBandGridRow& row, bool isPL, const TRtbTable& rtb);
int BandGridObject(int bandIndex, bool isPL, const TRtbTable& rtb);

// Fills the grid from a band-list text: one row per record (an empty text
// gives one empty row); a record of five fields or fewer leaves its row
// empty; a band-table row that is no integer or below -1 counts as -1. The
// captions are in the language (0 first, 1 second, 2 both).
void BandListToGrid(const QString& text, int language, bool isPL, const TRtbTable& rtb,
                    TBandGridRows& grid);

// GridToBandList's texts and findings.
struct TBandListTexts {
    QString List1;
    QString List2; // the continuation, longitudinal profiles only
    // The data rows (from 1) of the first band chosen twice; 0 when none.
    int FirstRow = 0;
    int DupRow = 0;
    // The data rows (from 1) whose records fit into neither field and are
    // not stored.
    QList<int> Dropped;
};
// The band-list text(s) of a grid; false when a band is chosen twice.
bool GridToBandList(const TBandGridRows& grid, bool isPL, const TRtbTable& rtb, int unitSystem,
                    TBandListTexts& texts);

// The band list of a sample drawing from a grid: each row's values as stored,
// its captions in both languages and its line kind.
void GridToTabRubList(const TBandGridRows& grid, bool isPL, const TRtbTable& rtb, int unitSystem,
                      TLstTabRub& tabRub);

// A band chosen in a row's drop-down (item -1 for none): the row's object,
// and the initial value in each empty value cell when a band was chosen.
void ChooseBandInRow(TBandGridRow& row, int item, const QString& caption, int unitSystem);

// The band-table rows of a grid, remembered across a change of band-table
// file or language, and the captions rewritten from them afterwards.
QList<int> RememberBandIndexes(const TBandGridRows& grid, bool isPL, const TRtbTable& rtb);
void RecaptionBands(TBandGridRows& grid, const QList<int>& indexes, int language,
                    const TRtbTable& rtb);

// The colours a band name cell is drawn in (colour values as the drop-down
// keeps them).
struct TBandNameColors {
    std::uint32_t Text = 0;         // the grid's text colour
    std::uint32_t SelectedText = 0; // the grid's selected-text colour
    std::uint32_t Added = 0;        // the colour of the bands added to the table
    std::uint32_t SelectedBack = 0; // the grid's selection colour
};
// A band name's text colour: the colour of the drop-down item of the same text
// (the grid's text colour when no item has it); a selected cell takes the
// selected-text colour unless its item is an added band's whose colour stands
// out from the selection.
std::uint32_t BandNameColor(const QStringList& items, const QList<std::uint32_t>& colors,
                            const QString& cell, bool selected, const TBandNameColors& grid);
