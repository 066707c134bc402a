// The exports written as .xlsx files and read back from their zip and XML
// parts. The two samples stay in bin/samples of the build folder.

#include "SpreadsheetExportTestSupport.h"
#include "XlsxReadBack.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Neither the folder creation nor the copy is checked, so a sample that cannot be kept leaves the
// test result unchanged.
void keepSample(const QString& file, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/samples");
    QDir().mkpath(folder);
    // QFile::copy does not overwrite, so a sample left by an earlier run has to go first or it
    // would stay in place.
    QFile::remove(folder + u'/' + name);
    QFile::copy(file, folder + u'/' + name);
}

// Takes a zero-based column and returns its letters. The letters have no zero digit, so each round
// subtracts 1 before the remainder and the division. Column 299 becomes 300: 299 % 26 = 13 gives
// N, 299 / 26 = 11 goes on, 10 gives K, hence "KN".
QString columnName(int col) {
    QString name;
    for (++col; col > 0; col = (col - 1) / 26)
        name.prepend(QChar(u'A' + (col - 1) % 26));
    return name;
}

// The type check matters as much as the text: "s" is a shared string, so "007" or "=1+1" stored as
// a number or formula fails here. A missing cell ends only this helper, and the calling test goes
// on.
void expectText(const XlsxWorkbook& book, const QString& ref, const QString& text) {
    SCOPED_TRACE(ref.toStdString());
    const XlsxCell* cell = book.cell(ref);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->type, "s");
    EXPECT_EQ(cell->text, text);
}

// Compares the parsed value, since the file may write the same number with different digits.
void expectNumber(const XlsxWorkbook& book, const QString& ref, double value) {
    SCOPED_TRACE(ref.toStdString());
    const XlsxCell* cell = book.cell(ref);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->type, "n");
    EXPECT_DOUBLE_EQ(cell->text.toDouble(), value);
}

// What the file holds of a hostile text.
QString readBackOf(const QString& text) {
    // An Excel cell holds at most 32767 characters, so the text of 40000 comes back cut. Apart
    // from this and the replacement below, the texts must return unchanged, control characters and
    // "_x0041_" included.
    QString expected = text.left(32767);
    // A surrogate without its partner cannot be encoded in UTF-8, so the replacement character is
    // expected in its place.
    expected.replace(QChar(0xD800), QChar(0xFFFD));
    return expected;
}

} // namespace

TEST_F(SpreadsheetExport, GridWorkbookReadBack) {
    settings.OfficeTitle1 = QStringLiteral("Points of the survey");
    // About 2.2 times as wide as the table (columns 40, 11 and 40 characters).
    settings.OfficeTitle2 =
        QStringLiteral("A second title far wider than this small table, ").repeated(4);
    // Excel allows none of these seven characters in a sheet name; the name read back has one
    // substitute for each.
    settings.OfficeSheetName = QStringLiteral("*/\\:?[]");
    settings.OfficeGroupDigits = true;
    settings.OfficeFillHeader = true;
    settings.OfficeWriteLeftFooter = true;
    settings.OfficeWritePageNumbers = true;
    settings.OfficeExcelLeftFooter = QStringLiteral("R&D &G &[Picture]");
    settings.OfficeExcelOrientation = 2;
    TXStringGridCore grid;
    std::vector<QStringList> rows = {{"P1", "1234.5", "7"}, {"P2", "-0.25", "x"}};
    // The empty middle text also provides the blank cells of column B, from B6 down.
    for (const QString& text : HostileTexts())
        rows.push_back({text, "", text});
    MakeGrid(grid, {"Name", "Height", "Code"}, rows);
    // The grid gets only a raw pointer to the editor, so the returned owner must be kept until the
    // export is done.
    auto real = BindEditor(grid, 2, ctReal, 3);
    // The fixture's opener only records the file name and returns true, which is enough for the
    // status Opened.
    const auto result = ExportGridToExcel(grid, {}, settings, ports(true));
    ASSERT_EQ(result.Status, TSpreadsheetExportStatus::Opened) << result.Message.toStdString();
    keepSample(result.FileName, QStringLiteral("grid-export.xlsx"));
    const XlsxWorkbook book = ReadXlsx(result.FileName);
    ASSERT_TRUE(book.read) << book.error.toStdString();

    EXPECT_EQ(book.formulas, 0);
    EXPECT_EQ(book.sheetName, QString::fromUtf8("x\u2044\u2044\u0589\u0294()"));
    EXPECT_EQ(book.title, "Points of the survey");
    EXPECT_EQ(book.merges, QStringList({"A1:C1", "A2:C2"}));
    expectText(book, "A1", "Points of the survey");
    EXPECT_EQ(book.styleOf("A1").font, "Courier New");
    EXPECT_EQ(book.styleOf("A1").fontSize, 12);
    EXPECT_EQ(book.styleOf("A1").horizontal, "center");
    // Header at row 3, data from row 4.
    expectText(book, "A3", "Name");
    expectText(book, "C3", "Code");
    const XlsxCellStyle header = book.styleOf("B3");
    EXPECT_TRUE(header.bold && header.wrap && header.filled);
    EXPECT_EQ(header.numberFormat, "@");
    EXPECT_EQ(header.vertical, "center");
    EXPECT_EQ(header.bottom, "double");
    expectText(book, "A4", "P1");
    expectNumber(book, "B4", 1234.5);
    expectNumber(book, "B5", -0.25);
    // No editor is bound to this column, so "7" stays text, while the bound column B holds real
    // numbers.
    expectText(book, "C4", "7");
    // The three decimals come from the bound editor, the thousands separator from
    // OfficeGroupDigits.
    EXPECT_EQ(book.styleOf("B4").numberFormat, "#,##0.000");
    // Double lines run around the table and below the header; the lines between data cells are
    // thin.
    EXPECT_EQ(book.styleOf("B4").top, "double");
    EXPECT_EQ(book.styleOf("B5").top, "thin");
    EXPECT_EQ(book.styleOf("A5").left, "double");
    EXPECT_EQ(book.styleOf("C5").right, "double");
    EXPECT_EQ(book.styleOf("C5").font, "Courier New");
    ASSERT_NE(book.cell("B6"), nullptr) << "a blank bordered cell has its format";
    EXPECT_EQ(book.cell("B6")->type, "");
    EXPECT_EQ(book.styleOf("B6").left, "thin");
    // "1,234.500" is 9 characters: width 11 (the file adds the cell padding).
    EXPECT_NEAR(book.colWidths.at(2), 11.7109375, 1e-9);
    EXPECT_EQ(book.styles[static_cast<std::size_t>(book.colStyles.at(1))].font, "Courier New");
    // The second title's row is 2 + 1.2 times as high.
    ASSERT_EQ(book.rowHeights.count(2), 1u);
    EXPECT_NEAR(book.rowHeights.at(2), 15.75 * 3.2, 1e-9);

    for (int i = 0; i < HostileTexts().size(); ++i) {
        // Two title rows, the header and the rows P1 and P2 come first, so text 0 is in row 6.
        const QString row = QString::number(6 + i);
        expectText(book, "A" + row, readBackOf(HostileTexts()[i]));
        expectText(book, "C" + row, readBackOf(HostileTexts()[i]));
    }

    EXPECT_EQ(book.pageSetup.at("paperSize"), "9");
    EXPECT_EQ(book.pageSetup.at("orientation"), "landscape");
    // Zero sets no limit on the number of pages downwards.
    EXPECT_EQ(book.pageSetup.at("fitToHeight"), "0");
    // The file keeps margins in inches, so the expected values are points divided by 72.
    EXPECT_NEAR(book.pageMargins.at("left").toDouble(), 71.0 / 72, 1e-9);
    EXPECT_NEAR(book.pageMargins.at("top").toDouble(), 43.0 / 72, 1e-9);
    EXPECT_NEAR(book.pageMargins.at("footer").toDouble(), 28.0 / 72, 1e-9);
    EXPECT_EQ(book.printOptions.at("horizontalCentered"), "1");
    // A single & starts a footer code, so each & of the setting is doubled to print as itself.
    // Those before G and [Picture] are also followed by a zero-width space. &P and &N remain real
    // codes for the page and the page count.
    EXPECT_EQ(book.footer,
              QString::fromUtf8("&L&\"Times New Roman\"&9R&&D &&\u200BG &&\u200B[Picture]"
                                "&R&\"Times New Roman\"&9Page &P of &N"));
}

TEST_F(SpreadsheetExport, TableWorkbookReadBack) {
    settings.OfficeTitle1 = QStringLiteral("Profiles");
    TStringsGridExport table;
    // Each inner list is a sheet column, not a row. Its first text is the header in row 2 and text
    // r lands in row r + 2, so "10.00", text 2 of the second list, is in B4.
    table.Table = {{"Profile", "L1", "", "", "L2", ""},
                   {"Station", "0.00", "10.00", "20.00", "0.00", "5.00"},
                   {"Date", "03.04.2024", "", "", "04.04.2024", ""},
                   {"Note", "=1+1", "+1", "007", "1-2", "@A"}};
    table.ValueTypes = {vtText, vtNumericDecimals, vtData, vtGeneral};
    table.Decimals = {-1, 2};
    table.ColWidths = {12, 10, 12, 20};
    // Start rows and row counts pair up by index: 3 rows from table row 1 become A3:A5, and 2 rows
    // from table row 4 become A6:A7.
    table.MergedFromRow = {1, 4};
    table.MergedRows = {3, 2};
    table.MergedCol = 0;
    table.DoubleLinesAroundMerged = true;
    const auto result = ExportStringsGridToExcel(table, settings, ports(true));
    ASSERT_EQ(result.Status, TSpreadsheetExportStatus::Opened) << result.Message.toStdString();
    keepSample(result.FileName, QStringLiteral("table-export.xlsx"));
    const XlsxWorkbook book = ReadXlsx(result.FileName);
    ASSERT_TRUE(book.read) << book.error.toStdString();

    EXPECT_EQ(book.formulas, 0);
    // Table rows 1-3 and 4-5 below the title and the header row.
    EXPECT_EQ(book.merges, QStringList({"A1:D1", "A3:A5", "A6:A7"}));
    expectText(book, "A2", "Profile");
    expectText(book, "A3", "L1");
    EXPECT_EQ(book.styleOf("A4").vertical, "top");
    EXPECT_TRUE(book.styleOf("A4").wrap);
    expectNumber(book, "B4", 10);
    EXPECT_EQ(book.styleOf("B4").numberFormat, "0.00");
    // The date text is read day first; month first would give 4 March, which is 45355.
    expectNumber(book, "C3", 45385); // 3 April 2024
    EXPECT_EQ(book.styleOf("C3").numberFormat, "d.m.yy");
    for (const auto& [ref, text] :
         std::vector<std::pair<QString, QString>>{{"D3", "=1+1"}, {"D6", "1-2"}, {"D7", "@A"}})
        expectText(book, ref, text);
    // A general column holds numbers where the text reads as one.
    expectNumber(book, "D4", 1);
    // The leading zeros are lost here, whereas the grid export keeps the same text as it is.
    expectNumber(book, "D5", 7);
    // The double lines around a merged group continue into the columns beside it: rows 3 to 5 are
    // framed as one block, and row 4 inside keeps thin lines.
    EXPECT_EQ(book.styleOf("B3").top, "double");
    EXPECT_EQ(book.styleOf("B5").bottom, "double");
    EXPECT_EQ(book.styleOf("B6").top, "double");
    EXPECT_EQ(book.styleOf("B4").top, "thin");
    EXPECT_NEAR(book.colWidths.at(1), 12.7109375, 1e-9);
}

TEST_F(SpreadsheetExport, WideGridsAddressEveryColumn) {
    // 27 is the first count that needs a two-letter column name.
    for (int columns : {27, 300}) {
        SCOPED_TRACE(columns);
        settings.OfficeTitle1 = QStringLiteral("Wide");
        TXStringGridCore grid;
        QStringList header, row;
        for (int c = 0; c < columns; ++c) {
            header << QStringLiteral("H%1").arg(c + 1);
            row << QString::number(c + 1);
        }
        MakeGrid(grid, header, {row});
        const auto result = ExportGridToExcel(grid, {}, settings, ports(true));
        const XlsxWorkbook book = ReadXlsx(result.FileName);
        ASSERT_TRUE(book.read) << book.error.toStdString();
        const QString last = columnName(columns - 1);
        EXPECT_EQ(last, columns == 27 ? "AA" : "KN");
        EXPECT_EQ(book.merges, QStringList({"A1:" + last + "1"}));
        expectText(book, last + "2", header.back());
        expectText(book, last + "3", row.back());
        EXPECT_EQ(book.styleOf(last + "3").right, "double");
    }
}

TEST_F(SpreadsheetExport, RowLimitReadBack) {
    // Without borders the empty rows write no cells, which keeps the file small.
    settings.OfficeDrawBorders = false;
    TXStringGridCore grid;
    MakeGrid(grid, {"A"}, {{"first"}});
    // The count includes the header row, so this is 65535 data rows, the most the export accepts.
    grid.SetRowCount(65536);
    grid.SetCells(1, 65535, QStringLiteral("last"));
    const auto written = ExportGridToExcel(grid, {}, settings, ports(true));
    ASSERT_EQ(written.Status, TSpreadsheetExportStatus::Opened);
    const XlsxWorkbook book = ReadXlsx(written.FileName);
    ASSERT_TRUE(book.read);
    expectText(book, "A2", "first");
    expectText(book, "A65536", "last");
    // Just the header, "first" and "last" are stored.
    EXPECT_EQ(book.cells.size(), 3u);
    // The folder must be empty again, so that the last check shows whether the refused export left
    // a file.
    QFile::remove(written.FileName);

    // One row more makes 65536 data rows, which is refused.
    grid.SetRowCount(65537);
    const auto refused = ExportGridToExcel(grid, {}, settings, ports(true));
    EXPECT_EQ(refused.Status, TSpreadsheetExportStatus::TooManyRows);
    EXPECT_TRUE(refused.Message.endsWith(QStringLiteral("to 65535 rows.")));
    EXPECT_TRUE(filesInFolder().isEmpty());
}
