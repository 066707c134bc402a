/*
 * Exports a string grid as an RTF table and checks the column widths, the escaping, the number
 * format, the default fonts and the file that results. FillPointsTable supplies a small grid whose
 * measurer gives fixed text widths, so the expected sizes do not depend on installed fonts.
 * GridRtfColumnWidths and GridRtfDocument are tested in memory, while ExportGridToRtf also writes
 * a file and picks PDF or RTF by the name's extension. The settings are passed in as an object
 * that the export may change, and the number format is shared program state that must be back to
 * normal afterwards.
 */
#include "RtfTestSupport.h"

#include <reports/GridRtfTable.h>

#include <FontProp.h>
#include <NumberFormat.h>
#include <OfficeExportSettings.h>
#include <XStringGridCore.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Ten pixels per character, bold or not, at any density.
class TTenPixelMeasurer final : public TGridTextMeasurer {
public:
    // Ignoring the font and the density keeps the arithmetic simple: a text of ten characters is
    // 100 pixels wide.
    int TextWidth(const QString& Text, const QFont&, int) const override {
        return static_cast<int>(Text.size()) * 10;
    }
};
const TTenPixelMeasurer TenPixels;

// A points grid: a numbering column, name, N, E.
void FillPointsTable(TXStringGridCore& Grid) {
    Grid.SetMeasurer(TenPixels);
    Grid.SetColCount(4);
    Grid.SetRowCount(4);
    const QStringList Rows[] = {{"Point name", "N", "E"},
                                {"P{1}", "4512.25", "1234.5"},
                                {"P\\2", "4513.5", "1235.75"},
                                {"LastPoint1", "4514", "1236"}};
    // Column 0, the numbering column, is left unfilled, which is why the texts are read at Col -
    // 1. Row 0 is the header. The names with braces and a backslash are there to need escaping.
    for (int Row = 0; Row < 4; ++Row)
        for (int Col = 1; Col < 4; ++Col)
            Grid.SetCells(Col, Row, Rows[Row][Col - 1]);
}

QString ToolOutput(const QString& Program, const QStringList& Arguments) {
    QProcess Process;
    Process.start(Program, Arguments);
    // The wait ends after a minute at the latest. A tool that fails or hangs yields empty or
    // partial output, and the caller's searches then report what is missing.
    Process.waitForFinished(60000);
    return QString::fromUtf8(Process.readAllStandardOutput());
}

} // namespace

TEST(GridRtfTable, AutomaticWidthsFollowTheLongestTextAndTheDensity) {
    TXStringGridCore Grid;
    FillPointsTable(Grid);
    const TOfficeExportSettings Settings;
    // "LastPoint1": 100 px at 96 per inch; the header's words are shorter.
    const TExtendedArray Widths = GridRtfColumnWidths(Grid, true, Settings);
    // Three widths for four grid columns: the numbering column is not exported.
    ASSERT_EQ(Widths.size(), 3);
    EXPECT_NEAR(Widths[0], 39.08, 0.005);
    // At 96 pixels per inch one pixel counts as one point, 0.35278 mm, and 3.8 mm are added for
    // the cell. "4512.25" has seven characters, so 70 * 0.35278 + 3.8 = 28.49 mm; the first column
    // gets 100 * 0.35278 + 3.8 = 39.08 mm.
    EXPECT_NEAR(Widths[1], 70 * 0.35277777777777775 + 3.8, 1e-9);
    // Without automatic widths the texts do not matter and each column gets 30.
    EXPECT_EQ(GridRtfColumnWidths(Grid, false, Settings), TExtendedArray({30, 30, 30}));
    // Twice the density halves the size of a pixel: the 100 pixels of the first column now count
    // as 50 points.
    Grid.SetPPI(192);
    EXPECT_NEAR(GridRtfColumnWidths(Grid, true, Settings)[0], 50 * 0.35277777777777775 + 3.8, 1e-9);
}

TEST(GridRtfTable, HeaderBoldAndCentredCellsEscapedAndGrouped) {
    TXStringGridCore Grid;
    FillPointsTable(Grid);
    TOfficeExportSettings Settings;
    Settings.OfficeTitle1 = QStringLiteral("Points {A}");
    const QByteArray Rtf = GridRtfDocument(Grid, nullptr, {0, 0, 2, 2}, false, Settings);
    EXPECT_TRUE(RtfBracesBalanced(Rtf));
    EXPECT_TRUE(Rtf.contains("Points \\{A\\}"));
    EXPECT_TRUE(Rtf.contains("P\\{1\\}"));
    EXPECT_TRUE(Rtf.contains("P\\\\2"));
    // The header cells: bold and centred, before the first data row.
    const qsizetype Header = Rtf.indexOf("Point name");
    // Searching backwards from the header text finds the \trowd of its own row. The slice between
    // the two holds the formatting that applies to the first header cell.
    const qsizetype RowStart = Rtf.lastIndexOf("\\trowd", Header);
    ASSERT_GE(RowStart, 0);
    const QByteArray HeaderRow = Rtf.mid(RowStart, Header - RowStart);
    EXPECT_TRUE(HeaderRow.contains("\\qc")) << HeaderRow.toStdString();
    EXPECT_TRUE(HeaderRow.contains("\\b")) << HeaderRow.toStdString();
    EXPECT_LT(Header, Rtf.indexOf("P\\{1\\}"));
    // Grouped digits: the column's two decimals with the locale's separators.
    Settings.OfficeGroupDigits = true;
    Grid.SetCells(3, 1, QStringLiteral("1234.5"));
    const QByteArray Grouped = GridRtfDocument(Grid, nullptr, {0, 0, 2, 2}, false, Settings);
    const QLocale Locale;
    const QString Expected = QStringLiteral("1") + Locale.groupSeparator() + QStringLiteral("234") +
                             Locale.decimalPoint() + QStringLiteral("50");
    EXPECT_TRUE(Grouped.contains(Expected.toLatin1())) << Grouped.toStdString();
    // The program's number format is the plain one afterwards.
    EXPECT_EQ(NumberFormat::decimalSeparator(), u'.');
    // Grouping changes the shared separators while the document is written. Were they not put
    // back, numbers formatted later would carry the locale's separators.
    EXPECT_TRUE(NumberFormat::thousandSeparator().isNull());
}

// Settings that name no table or footer font keep the defaults the document
// was written with; a font that is named stays.
TEST(GridRtfTable, EmptyFontsGetTheirDefaultsInTheSettings) {
    TXStringGridCore Grid;
    FillPointsTable(Grid);
    TOfficeExportSettings Settings;
    Settings.OfficeTableFont = TFontProp{};
    Settings.OfficeFooterFont = TFontProp{};
    // The call fills the defaults into the caller's own Settings object, so the checks read them
    // from there. The empty decimals list is accepted as well.
    const QByteArray Rtf = GridRtfDocument(Grid, nullptr, {}, false, Settings);
    EXPECT_EQ(Settings.OfficeTableFont.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(Settings.OfficeTableFont.Size, 9);
    EXPECT_EQ(Settings.OfficeFooterFont.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(Settings.OfficeFooterFont.Size, 9);
    EXPECT_TRUE(Rtf.contains("Courier New"));

    Settings.OfficeTableFont = TFontProp{QStringLiteral("Arial"), 11};
    GridRtfDocument(Grid, nullptr, {}, false, Settings);
    EXPECT_EQ(Settings.OfficeTableFont.Name, QStringLiteral("Arial"));
    EXPECT_EQ(Settings.OfficeTableFont.Size, 11);
}

// A grid exported under a ".pdf" name: LibreOffice prints the cells in order.
TEST(GridRtfTable, PdfShowsTheCellsInOrder) {
    for (const char* Tool : {"soffice", "pdftotext"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(Tool)).isEmpty())
            GTEST_SKIP() << Tool << " is not installed";
    TXStringGridCore Grid;
    FillPointsTable(Grid);
    QTemporaryDir Folder;
    // The upper-case extension checks that the choice of PDF ignores case.
    const QString Pdf = Folder.filePath(QStringLiteral("points.PDF"));
    TOfficeExportSettings Settings;
    const TPdfOutcome Outcome = ExportGridToRtf(Pdf, Grid, nullptr, {}, true, Settings);
    ASSERT_TRUE(Outcome.Ok) << Outcome.Error.toStdString();
    const QString Printed = ToolOutput(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    // Each search starts behind the previous match, which proves the order and keeps short texts
    // such as "N" and "E" from matching earlier words. After a miss the position stays put, so the
    // remaining texts are still checked.
    qsizetype At = 0;
    for (const char* Text : {"Point name", "N", "E", "P{1}", "4512.25", "1234.5", "P\\2", "4513.5",
                             "1235.75", "LastPoint1", "4514", "1236"}) {
        const qsizetype Found = Printed.indexOf(QString::fromLatin1(Text), At);
        EXPECT_GE(Found, 0) << Text << " after " << At << " in\n" << Printed.toStdString();
        if (Found >= 0)
            At = Found + qsizetype(qstrlen(Text));
    }
}

TEST(GridRtfTable, UnwritableRtfFileNamesTheCause) {
    TXStringGridCore Grid;
    FillPointsTable(Grid);
    TOfficeExportSettings Settings;
    const TPdfOutcome Outcome = ExportGridToRtf(QStringLiteral("/nonexistent-folder/t.rtf"), Grid,
                                                nullptr, {}, false, Settings);
    EXPECT_FALSE(Outcome.Ok);
    // Unsaved marks a file that could not be written, as opposed to a failed conversion.
    EXPECT_TRUE(Outcome.Unsaved);
    EXPECT_TRUE(Outcome.Error.contains("/nonexistent-folder/t.rtf"));
}
