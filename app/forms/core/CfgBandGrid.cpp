/*
 * Converts the bands of a profile between the configuration's text, the rows of a grid and the
 * band list of a sample drawing. The text names a band by its band-table row, while a grid row
 * keeps its place in the page's list plus 1; the TRtbTable translates between the two. Cells stay
 * plain text, and limits are applied when they are read back for the text or the drawing. When the
 * band table or language changes, RememberBandIndexes has to run before the change and
 * RecaptionBands after it.
 */
#include "CfgBandGrid.h"

#include <DrawProfBands.h>
#include <FctStrNumbers.h>
#include <FisRtb.h>
#include <UnitSystems.h>

#include <QRegularExpression>
#include <QStringList>

#include <limits>

namespace {

// The columns' limits and initial values in mm (lengths) or as factors.
struct TBandColumnDesign {
    double Min;
    double Max;
    double Initial;
    // False marks a factor, which is not converted to inches and has 2 decimals.
    bool IsLength;
};
// The order must follow grid columns 2 to 6, because entry i describes column BandColHeight + i.
constexpr std::array<TBandColumnDesign, BandValueColumnCount> ColumnDesign{{
    {1, 50, 10, true},
    {0.5, 50, 2.5, true},
    {0.5, 1.5, 0.85, false},
    {0.5, 50, 1.5, true},
    {0.5, 1.5, 0.85, false},
}};

// The records of a band-list text: every ';' and line break ends one; a final
// separator opens no further record.
QStringList BandRecords(const QString& text) {
    // The pair of carriage return and line feed is tried first, so it ends one record and not two.
    // A ';' followed by a line break still counts as two ends and leaves an empty record between
    // them.
    static const QRegularExpression ends(QStringLiteral("\r\n|[;\r\n]"));
    QStringList records = text.split(ends);
    // Just one empty record is removed: "a;b;" gives two records, "a;;" gives "a" and an empty
    // one. An empty text gives none.
    if (!records.isEmpty() && records.last().isEmpty())
        records.removeLast();
    return records;
}

// Used for both the stored text and the sample drawing, so the two apply the same limits and
// initial values.
std::array<double, BandValueColumnCount> RowValues(const TBandGridRow& row, int unitSystem) {
    const auto formats = BandCellFormats(unitSystem);
    std::array<double, BandValueColumnCount> values{};
    for (int i = 0; i < BandValueColumnCount; ++i)
        values[std::size_t(i)] =
            BandCellValue(row.Cells[std::size_t(BandColHeight + i)], formats[std::size_t(i)]);
    return values;
}

} // namespace

std::array<TBandCellFormat, BandValueColumnCount> BandCellFormats(int unitSystem) {
    const bool imperial = unitSystem == UnitSystemImperial;
    std::array<TBandCellFormat, BandValueColumnCount> formats{};
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const TBandColumnDesign& design = ColumnDesign[i];
        // Lengths are divided by 25.4 for inches: the initial height of 10 becomes 0.3937 and its
        // maximum of 50 about 1.9685.
        const double factor = design.IsLength && imperial ? 1 / MmPerInch : 1;
        formats[i] = {design.Min * factor, design.Max * factor, design.Initial * factor,
                      design.IsLength ? GetDecimalsUM(unitSystem) : 2};
    }
    return formats;
}

double BandCellValue(const QString& cell, const TBandCellFormat& format) {
    // A number outside the limits is not moved to the nearest one: a metric height of 60 gives the
    // initial 10, not 50.
    return TextToRealRange(cell.trimmed(), format.Min, format.Max, format.Initial);
}

QString BandValueText(double value, const TBandCellFormat& format) {
    // QString::number writes a point in any locale, which matters because the comma separates the
    // fields of a record.
    QString text = QString::number(value, 'f', format.Decimals);
    // "2.50" becomes "2.5", and "10.00" stops at "10.0". Decimals must be at least 1, as the point
    // is what halts the loop before the zeros of the whole part.
    while (text.endsWith(u'0') && text.size() >= 2 && text[text.size() - 2] != u'.')
        text.chop(1);
    return text;
}

int BandGridRowIndex(const TBandGridRow& row, bool isPL, const TRtbTable& rtb) {
    return row.Object > 0 ? rtb.GetRubIndexFromPT(row.Object - 1, isPL) : -1;
}

int BandGridObject(int bandIndex, bool isPL, const TRtbTable& rtb) {
    const int listIndex = rtb.GetRubIndexToPT(bandIndex, isPL);
    // The position counts only if it leads back to the same band; otherwise the row would stand
    // for another band of the page's list.
    if (listIndex < 0 || rtb.GetRubIndexFromPT(listIndex, isPL) != bandIndex)
        return 0;
    return listIndex + 1;
}

void BandListToGrid(const QString& text, int language, bool isPL, const TRtbTable& rtb,
                    TBandGridRows& grid) {
    const QStringList records = BandRecords(text);
    grid.clear();
    grid.resize(std::max<qsizetype>(records.size(), 1));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QStringList fields = records[i].split(u',');
        // Five values and the band-table row make six fields; further ones are ignored. A skipped
        // record still keeps its empty row, so rows and records stay aligned.
        if (fields.size() <= BandValueColumnCount)
            continue;
        TBandGridRow& row = grid[i];
        // Copied unchecked; BandCellValue applies the limits later.
        for (int f = 0; f < BandValueColumnCount; ++f)
            row.Cells[std::size_t(BandColHeight + f)] = fields[f];
        const int bandIndex =
            TextToIntRange(fields[BandValueColumnCount], -1, std::numeric_limits<int>::max(), -1);
        row.Cells[BandColName] = rtb.GetRubCaptionByIndex(bandIndex, language);
        row.Object = BandGridObject(bandIndex, isPL, rtb);
    }
}

bool GridToBandList(const TBandGridRows& grid, bool isPL, const TRtbTable& rtb, int unitSystem,
                    TBandListTexts& texts) {
    texts = TBandListTexts();
    const auto formats = BandCellFormats(unitSystem);
    // The two lists grow together, so a position found in seenIndexes gives the grid row in
    // seenRows.
    QList<int> seenIndexes;
    QList<int> seenRows;
    bool spilled = false;
    for (qsizetype i = 0; i < grid.size(); ++i) {
        const int rowNumber = int(i) + 1;
        const int bandIndex = BandGridRowIndex(grid[i], isPL, rtb);
        QString record;
        const auto values = RowValues(grid[i], unitSystem);
        for (std::size_t c = 0; c < values.size(); ++c)
            record += BandValueText(values[c], formats[c]) + u',';
        // In inches, a row of initial values with band 4 gives
        // "0.3937,0.0984,0.85,0.0591,0.85,4;".
        record += QString::number(bandIndex) + u';';

        // Rows without a band are stored too, but may repeat freely.
        if (bandIndex >= 0) {
            const qsizetype earlier = seenIndexes.indexOf(bandIndex);
            // Only the first repetition is kept: bands 3, 5, 3, 5 give FirstRow 1 and DupRow 3.
            if (earlier >= 0 && texts.FirstRow == 0) {
                texts.FirstRow = seenRows[earlier];
                texts.DupRow = rowNumber;
            }
            seenIndexes << bandIndex;
            seenRows << rowNumber;
        }

        // The first field takes the records until one does not fit; the
        // rest go on in the second (longitudinal profiles only).
        if (!spilled && texts.List1.size() + record.size() <= BandListFieldLength) {
            texts.List1 += record;
            continue;
        }
        // Stays set, so a later, shorter record cannot return to List1 and break the order of the
        // bands across the two fields.
        spilled = true;
        if (isPL && texts.List2.size() + record.size() <= BandListFieldLength)
            texts.List2 += record;
        else
            texts.Dropped << rowNumber;
    }
    // Tells only of repeated bands. Both texts are filled either way, and rows that found no room
    // have to be read from Dropped.
    return texts.FirstRow == 0;
}

void GridToTabRubList(const TBandGridRows& grid, bool isPL, const TRtbTable& rtb, int unitSystem,
                      TLstTabRub& tabRub) {
    tabRub.Clear();
    for (const TBandGridRow& row : grid) {
        const auto v = RowValues(row, unitSystem);
        const int bandIndex = BandGridRowIndex(row, isPL, rtb);
        // A row without a band still enters the list with its heights, but with no captions and no
        // lines.
        if (bandIndex < 0) {
            tabRub.AddLstRub(v[0], v[1], v[2], v[3], v[4], bandIndex, QString(), QString(),
                             lmNoLines);
        } else {
            tabRub.AddLstRub(
                v[0], v[1], v[2], v[3], v[4], bandIndex, rtb.GetRubCaptionByIndex(bandIndex, 0),
                rtb.GetRubCaptionByIndex(bandIndex, 1), TLinMode(rtb.GetRubLineKind(bandIndex)));
        }
    }
}

void ChooseBandInRow(TBandGridRow& row, int item, const QString& caption, int unitSystem) {
    // Item -1 gives 0, the mark for no band; the row's values are then left as they are.
    row.Object = item + 1;
    row.Cells[BandColName] = item >= 0 ? caption : QString();
    if (item < 0)
        return;
    const auto formats = BandCellFormats(unitSystem);
    for (int i = 0; i < BandValueColumnCount; ++i) {
        QString& cell = row.Cells[std::size_t(BandColHeight + i)];
        // Values already typed are kept, so changing the band of a row does not reset its sizes.
        if (cell.trimmed().isEmpty())
            cell = BandValueText(formats[std::size_t(i)].Initial, formats[std::size_t(i)]);
    }
}

QList<int> RememberBandIndexes(const TBandGridRows& grid, bool isPL, const TRtbTable& rtb) {
    // Rows without a band add -1, which keeps the list parallel to the grid.
    QList<int> indexes;
    for (const TBandGridRow& row : grid)
        indexes << BandGridRowIndex(row, isPL, rtb);
    return indexes;
}

void RecaptionBands(TBandGridRows& grid, const QList<int>& indexes, int language,
                    const TRtbTable& rtb) {
    // Ends at the shorter of the two, so rows added since then keep their captions. Object is not
    // changed here.
    for (qsizetype i = 0; i < grid.size() && i < indexes.size(); ++i)
        grid[i].Cells[BandColName] = rtb.GetRubCaptionByIndex(indexes[i], language);
}

std::uint32_t BandNameColor(const QStringList& items, const QList<std::uint32_t>& colors,
                            const QString& cell, bool selected, const TBandNameColors& grid) {
    const qsizetype item = items.indexOf(cell);
    // An item without an entry in colors counts as unknown and takes the grid's text colour.
    const bool known = item >= 0 && item < colors.size();
    const std::uint32_t color = known ? colors[item] : grid.Text;
    // With Added 255 and SelectedBack 128, a selected added band stays 255; were both 255, its
    // name would vanish in the selection, so it takes SelectedText.
    if (selected && !(known && color == grid.Added && color != grid.SelectedBack))
        return grid.SelectedText;
    return color;
}
