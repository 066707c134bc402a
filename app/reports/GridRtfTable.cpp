/*
 * Turns a grid into an RTF document and either hands back its bytes or saves it, as RTF or PDF.
 * Both ways go through one builder, which fills in missing fonts, collects decimals, alignments
 * and headers for each column, then drives the writer in document order: page setup, footer,
 * titles, table, end. Fixed columns are left out, and row 0 supplies the headers. While the
 * builder runs, the shared number separators may differ from the plain ones, which are set again
 * when it returns.
 */
#include "GridRtfTable.h"

#include <FctStrNumbers.h>
#include <NumberFormat.h>
#include <OfficeExportSettings.h>
#include <OfficePaperSizes.h>
#include <SpreadsheetExport.h>
#include <WorkProgress.h>
#include <XStringGridCore.h>

#include <QFont>
#include <QLocale>

#include <algorithm>

namespace {

constexpr double TitleSpacingMM = 0.7055555555555556;
constexpr double MMPerPixelAt96 = 0.35277777777777775;
constexpr double ColumnExtraMM = 3.8;
constexpr double DefaultColumnMM = 30;
constexpr int ScreenDefaultPPI = 96;

// A size of 0 or less keeps QFont's default size, and Bold can only add weight: a font already
// bold in the settings stays bold.
QFont FontOf(const TFontProp& Prop, bool Bold) {
    QFont Font(Prop.Name);
    if (Prop.Size > 0)
        Font.setPointSize(Prop.Size);
    Font.setBold(Bold || Prop.IsBold);
    Font.setItalic(Prop.IsItalic);
    return Font;
}

TAlignment AlignmentOf(Qt::Alignment Alignment) {
    if (Alignment & Qt::AlignRight)
        return taRightJustify;
    if (Alignment & Qt::AlignHCenter)
        return taCenter;
    return taLeftJustify;
}

TAlignment TableAlignment(int LeftMarginMode) {
    switch (LeftMarginMode) {
    case 1:
        return taRightJustify;
    case 2:
        return taCenter;
    default:
        return taLeftJustify;
    }
}

// The fonts the table needs when the settings name none.
TOfficeExportSettings WithDefaultFonts(const TOfficeExportSettings& Settings) {
    // Works on a copy, so measuring widths with unset fonts leaves the caller's settings
    // untouched.
    TOfficeExportSettings Result = Settings;
    GiveEmptyTableFontsTheirDefaults(Result);
    return Result;
}

// The number format of the cells while the table is written; the plain one afterwards.
class TCellNumberFormat {
public:
    explicit TCellNumberFormat(bool GroupDigits) {
        const QLocale Locale;
        if (GroupDigits)
            NumberFormat::setSeparators(Locale.decimalPoint().front(),
                                        Locale.groupSeparator().front());
        else
            NumberFormat::setSeparators(u'.', QChar());
    }
    // Sets the plain separators, not those found at construction, so an inner object of this type
    // would end the format of an outer one early.
    ~TCellNumberFormat() { NumberFormat::setSeparators(u'.', QChar()); }
    TCellNumberFormat(const TCellNumberFormat&) = delete;
    TCellNumberFormat& operator=(const TCellNumberFormat&) = delete;
};

QString CellText(const TXStringGridCore& Grid, int Col, int Row, int Decimals,
                 const TOfficeExportSettings& Settings) {
    const QString& Stored = Grid.Cells(Col, Row);
    double Value = 0;
    // Regrouping needs all three: grouping switched on, a count of decimals that is not negative,
    // and text that reads as a number. Other cells, such as a name in a numeric column, fall
    // through to the grid's formatted or stored text.
    if (Settings.OfficeGroupDigits && Decimals >= 0 && ParseRealText(Stored, Value))
        return FloatToTextNumAuto(Value, Decimals, true, Settings.OfficeUseFormattedCells);
    return Settings.OfficeUseFormattedCells ? Grid.FormatedCells(Col, Row) : Stored;
}

} // namespace

void GiveEmptyTableFontsTheirDefaults(TOfficeExportSettings& Settings) {
    if (Settings.OfficeTableFont.Name.isEmpty())
        Settings.OfficeTableFont = TFontProp{QStringLiteral("Courier New"), 9};
    if (Settings.OfficeFooterFont.Name.isEmpty())
        Settings.OfficeFooterFont = TFontProp{QStringLiteral("Times New Roman"), 9};
}

TExtendedArray GridRtfColumnWidths(const TXStringGridCore& Grid, bool AutoWidths,
                                   const TOfficeExportSettings& Settings) {
    // The array starts at the first column that is not fixed: with 1 fixed column, Widths[0]
    // belongs to grid column 1. A grid with no more columns than fixed ones gives an empty array.
    const int First = Grid.FixedCols();
    const int Count = std::max(0, Grid.ColCount() - First);
    TExtendedArray Widths(Count, DefaultColumnMM);
    if (!AutoWidths)
        return Widths;
    const TOfficeExportSettings Fonts = WithDefaultFonts(Settings);
    const QFont HeaderFont = FontOf(Fonts.OfficeTableFont, true);
    const QFont CellFont = FontOf(Fonts.OfficeTableFont, false);
    const TGridTextMeasurer& Measurer = Grid.Measurer();
    // Keeps a density of 0 from becoming a divisor below.
    const int PPI = std::max(1, Grid.PPI());
    for (int i = 0; i < Count; ++i) {
        const int Col = First + i;
        int Pixels = 0;
        // Only the widest single word of a header counts, so several short words do not widen the
        // column; cell texts are measured whole.
        for (const QString& Word : Grid.Cells(Col, 0).split(u' ', Qt::SkipEmptyParts))
            Pixels = std::max(Pixels, Measurer.TextWidth(Word, HeaderFont, PPI));
        for (int Row = Grid.FixedRows(); Row < Grid.RowCount(); ++Row)
            Pixels = std::max(Pixels, Measurer.TextWidth(Grid.Cells(Col, Row), CellFont, PPI));
        // 100 pixels at density 96 give 35.28 + 3.8 = 39.08 mm; at density 192 the same pixels
        // give 17.64 + 3.8 = 21.44 mm.
        Widths[i] = Pixels * MMPerPixelAt96 * ScreenDefaultPPI / PPI + ColumnExtraMM;
    }
    return Widths;
}

namespace {

TRtfWriter BuildGridRtf(const TXStringGridCore& Grid, WorkProgress* Progress,
                        const QList<int>& ColumnsZec, bool AutoWidths,
                        TOfficeExportSettings& Settings) {
    // Must come before the writer is made, as that is given the fonts; the caller's settings keep
    // the defaults afterwards.
    GiveEmptyTableFontsTheirDefaults(Settings);
    const TOfficeExportSettings& S = Settings;
    const TCellNumberFormat Format(S.OfficeGroupDigits);
    TRtfWriter Writer(S.OfficeTitleFont, S.OfficeTextsFont, S.OfficeTableFont, S.OfficeFooterFont,
                      S.OfficePrnPaper);
    const int First = Grid.FixedCols();
    const int NrCol = std::max(0, Grid.ColCount() - First);
    // These three lists and Widths share one index: entry i belongs to grid column First + i.
    QList<int> Decimals;
    QList<TAlignment> Aligns;
    QStringList Headers;
    for (int Col = First; Col < Grid.ColCount(); ++Col) {
        Decimals << GridColumnDecimals(Grid, ColumnsZec, Col);
        Aligns << AlignmentOf(Grid.Columns().Items(Col).Alignment());
        Headers << RtfEscapeText(Grid.Cells(Col, 0));
    }
    // The clamp keeps the index within entries 0 to 41: a paper number of -1 picks entry 0 and 50
    // picks entry 41.
    const TPaperSizeItem& Paper =
        WordPaperSizes[static_cast<std::size_t>(std::clamp<int>(S.OfficeWordPaper, 0, 41))];
    Writer.AddAntet(QStringLiteral("1033"));
    Writer.AddFormatPage(Paper.WpagInch, Paper.HpagInch);
    Writer.AddPropDoc(S.OfficeTitle1, S.OfficeAuthor, QString(), QString());
    Writer.AddFooter(S.OfficeWriteLeftFooter, S.OfficeWritePageNumbers, false, false, true,
                     RtfEscapeText(S.OfficeRtfLeftFooter), QString(),
                     RtfEscapeText(S.OfficePageFooterPattern), true);
    if (!S.OfficeTitle1.isEmpty())
        Writer.AddLineTitlu(TitleSpacingMM, TitleSpacingMM, RtfEscapeText(S.OfficeTitle1), false);
    if (!S.OfficeTitle2.isEmpty())
        Writer.AddLineText(0, TitleSpacingMM, TitleSpacingMM, taCenter,
                           RtfEscapeText(S.OfficeTitle2), false);
    Writer.AddLineText(0, TitleSpacingMM, TitleSpacingMM, taCenter, QString(), false);

    TExtendedArray Widths = GridRtfColumnWidths(Grid, AutoWidths, S);
    const double Spacing = GetLineWidthMMFromPercent();
    // The scale is applied after measuring, so it also changes the fixed 3.8 mm within automatic
    // widths.
    for (double& Width : Widths)
        Width *= S.OfficeTablePercent / 100;
    const TAlignment TabAlign = TableAlignment(S.OfficeLeftMarginMode);
    if (S.OfficeHeaderRow)
        Writer.AddCapTabel(TabAlign, S.OfficeExtraLeftMM, Spacing, Spacing, NrCol, true,
                           S.OfficeFillHeader, S.OfficeDrawBorders, S.OfficeDoubleOuterLines,
                           Widths, QList<TAlignment>(NrCol, taCenter),
                           TVerticalAlignment::taVerticalCenter, TVerticalAlignment::taAlignTop,
                           Headers, QStringList(), QStringList(), true, QString(), 0, 0, QString(),
                           0, 0, QString(), 0, 0);
    if (Progress)
        Progress->start(std::max(0, Grid.RowCount() - Grid.FixedRows()));
    // The first row written must open the table. With a header that is done already; without one
    // the first data row takes that part through AddCapTabelRow0, and the later rows go through
    // AddRowTabel.
    bool TableOpen = S.OfficeHeaderRow;
    for (int Row = Grid.FixedRows(); Row < Grid.RowCount(); ++Row) {
        if (Progress)
            Progress->step();
        QStringList Texts;
        for (int i = 0; i < NrCol; ++i)
            Texts << RtfEscapeText(CellText(Grid, First + i, Row, Decimals[i], S));
        if (!TableOpen) {
            Writer.AddCapTabelRow0(TabAlign, S.OfficeExtraLeftMM, Spacing, Spacing, NrCol,
                                   S.OfficeDrawBorders, S.OfficeDoubleOuterLines, Widths, Aligns,
                                   TVerticalAlignment::taAlignTop, Texts);
            TableOpen = true;
        } else {
            // The first argument is true for the grid's last row only: with 1 fixed row and 4 rows
            // in all, at Row 3.
            Writer.AddRowTabel(Row == Grid.RowCount() - 1, Spacing, Spacing, Aligns, Texts);
        }
    }
    Writer.AddFinalTabel(false);
    Writer.AddFinalPage();
    if (Progress)
        Progress->finish();
    return Writer;
}

} // namespace

QByteArray GridRtfDocument(const TXStringGridCore& Grid, WorkProgress* Progress,
                           const QList<int>& ColumnsZec, bool AutoWidths,
                           TOfficeExportSettings& Settings) {
    return BuildGridRtf(Grid, Progress, ColumnsZec, AutoWidths, Settings).StrStream();
}

TPdfOutcome ExportGridToRtf(const QString& FileName, const TXStringGridCore& Grid,
                            WorkProgress* Progress, const QList<int>& ColumnsZec, bool AutoWidths,
                            TOfficeExportSettings& Settings) {
    // The document is built in full before the file name is looked at, so RTF and PDF start from
    // the same content.
    TRtfWriter Writer = BuildGridRtf(Grid, Progress, ColumnsZec, AutoWidths, Settings);
    if (FileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return Writer.SaveToFilePdf(FileName);
    TPdfOutcome Outcome;
    Outcome.Ok = Writer.SaveToFile(FileName);
    Outcome.Unsaved = !Outcome.Ok;
    if (Outcome.Unsaved)
        Outcome.Error =
            QStringLiteral("The file \u201E%1\u201D could not be written.").arg(FileName);
    return Outcome;
}
