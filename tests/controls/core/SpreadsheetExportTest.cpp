/*
 * Checks the export of grids and string tables to a spreadsheet, from cell types and looks to page
 * setup, file names and failures. The tests fill a grid or table, adjust the fixture's settings
 * and call the export with ports that stand between it and the outside. The finished result is
 * read back from the recorded workbook, the recorded progress calls and the list of opened files.
 * These recordings and the settings are members shared by the cases of one test, so loops reset
 * what an earlier case would blur. Recorded rows and columns count from 0, while grid cells have a
 * numbering column and a header row in front.
 */
#include "ExcelSession.h"
#include "SpreadsheetExportTestSupport.h"

#include <LangSharedTexts.h>
#include <NumberFormat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

using Kind = RecordedCell::Kind;

// Row 0-based, as the writer counts.
void expectCell(const RecordedWorkbook& book, int row, int col, Kind kind, const QString& text) {
    SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
    const RecordedCell* cell = book.cell(row, col);
    // Stops just this helper when the cell is missing; the calling test goes on with its next
    // check.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->kind, kind);
    // Text and value are compared for strings and numbers alone. For another kind the text is
    // ignored, so dates are checked by the tests themselves.
    if (kind == Kind::String) {
        EXPECT_EQ(cell->text, text);
    } else if (kind == Kind::Number) {
        EXPECT_DOUBLE_EQ(cell->number, text.toDouble());
    }
}

} // namespace

TEST_F(SpreadsheetExport, GridRowsBelowTitlesAndHeader) {
    struct Case {
        const char* name;
        bool headerRow;
        int firstDataRow;
    };
    // The two titles take rows 0 and 1. The header row, if wanted, takes row 2 and moves the data
    // from row 2 to row 3.
    for (const Case& c : std::vector<Case>{{"header row", true, 3}, {"no header row", false, 2}}) {
        SCOPED_TRACE(c.name);
        // A fresh recording, so that merges and cells of the case before do not count here.
        book = RecordedWorkbook();
        settings.OfficeTitle1 = QStringLiteral("Points");
        settings.OfficeTitle2 = QStringLiteral("Site");
        settings.OfficeHeaderRow = c.headerRow;
        TXStringGridCore grid;
        MakeGrid(grid, {"Name", "X", "Y"}, {{"P1", "1.5", "2"}, {"P2", "3", "4"}});
        // The list gives decimals by grid column, numbering column first, and -1 asks for no
        // number format. Entry 2 is therefore grid column 2, which is column 1 of the sheet.
        const auto result = ExportGridToExcel(grid, {-1, -1, 2, 2}, settings, ports());
        EXPECT_EQ(result.Status, TSpreadsheetExportStatus::Opened);
        // A merge is first row, first column, last row, last column: each title spans the three
        // columns of the table.
        EXPECT_EQ(book.merges, (std::vector<std::array<int, 4>>{{0, 0, 0, 2}, {1, 0, 1, 2}}));
        expectCell(book, 0, 0, Kind::String, "Points");
        expectCell(book, 1, 0, Kind::String, "Site");
        // The text format keeps a title that looks like a number or formula as it was typed.
        EXPECT_EQ(book.styleAt(0, 0).NumberFormat, "@");
        EXPECT_EQ(book.styleAt(0, 0).HAlign, xlHAlignCenter);
        EXPECT_EQ(book.styleAt(0, 0).FontSize, 12);
        if (c.headerRow) {
            expectCell(book, 2, 0, Kind::String, "Name");
            expectCell(book, 2, 2, Kind::String, "Y");
        }
        expectCell(book, c.firstDataRow, 0, Kind::String, "P1");
        expectCell(book, c.firstDataRow, 1, Kind::Number, "1.5");
        expectCell(book, c.firstDataRow + 1, 2, Kind::Number, "4");
        // Nothing may be written below the last data row, not even an empty cell.
        EXPECT_EQ(book.cell(c.firstDataRow + 2, 0), nullptr);
        EXPECT_EQ(book.properties.Title, "Points");
    }
}

TEST_F(SpreadsheetExport, GridLooksAndBorders) {
    settings.OfficeFillHeader = true;
    settings.OfficeGroupDigits = true;
    TXStringGridCore grid;
    // The empty name in the second row is there for the blank cell check further down.
    MakeGrid(grid, {"Name", "X", "Y"}, {{"P1", "1", "2"}, {"", "3", "4"}, {"P3", "5", "6"}});
    // Column settings are indexed like the grid, so items 2 and 3 show up in sheet columns 1 and
    // 2.
    grid.Columns().Items(2).SetAlignment(Qt::AlignRight);
    grid.Columns().Items(3).SetAlignment(Qt::AlignHCenter);
    ExportGridToExcel(grid, {-1, -1, 2, 0}, settings, ports());

    // Without titles the header stands in row 0.
    const TCellStyle header = book.styleAt(0, 1);
    EXPECT_TRUE(header.Bold && header.WrapText && header.Fill);
    EXPECT_EQ(header.NumberFormat, "@");
    EXPECT_EQ(header.HAlign, xlHAlignCenter);
    EXPECT_EQ(header.VAlign, xlVAlignCenter);
    EXPECT_EQ(header.FontName, "Courier New");
    // With grouping on, 2 decimals give "#,##0.00" and 0 decimals "#,##0"; the digits come from
    // entries 2 and 3 of the list passed above.
    EXPECT_EQ(book.styleAt(1, 1).NumberFormat, "#,##0.00");
    EXPECT_EQ(book.styleAt(1, 2).NumberFormat, "#,##0");
    EXPECT_EQ(book.styleAt(1, 1).HAlign, xlHAlignRight);
    EXPECT_EQ(book.styleAt(1, 2).HAlign, xlHAlignCenter);
    EXPECT_EQ(book.styleAt(1, 0).HAlign, xlHAlignLeft);
    EXPECT_FALSE(book.styleAt(1, 0).Bold);

    using B = TCellBorder;
    struct Case {
        const char* name;
        int row, col;
        B left, top, bottom, right;
    };
    // The outer frame is double and inner lines are thin. The line between header and data is
    // double as well and is set from both sides, as the header's bottom and the first data row's
    // top, so the two neighbours agree.
    for (const Case& c :
         std::vector<Case>{{"header, first column", 0, 0, B::Double, B::Double, B::Double, B::Thin},
                           {"header, last column", 0, 2, B::Thin, B::Double, B::Double, B::Double},
                           {"first data row", 1, 1, B::Thin, B::Double, B::Thin, B::Thin},
                           {"blank inner cell", 2, 0, B::Double, B::Thin, B::Thin, B::Thin},
                           {"last row", 3, 2, B::Thin, B::Thin, B::Double, B::Double}}) {
        SCOPED_TRACE(c.name);
        const TCellStyle s = book.styleAt(c.row, c.col);
        EXPECT_EQ(s.Left, c.left);
        EXPECT_EQ(s.Top, c.top);
        EXPECT_EQ(s.Bottom, c.bottom);
        EXPECT_EQ(s.Right, c.right);
    }
    // An empty grid cell is still written, as a blank with a style; left out, it would leave a gap
    // in the borders.
    ASSERT_NE(book.cell(2, 0), nullptr);
    EXPECT_EQ(book.cell(2, 0)->kind, Kind::Blank);
    // Every column's default look carries the table font.
    for (const auto& [col, column] : book.columns)
        EXPECT_EQ(book.formats[static_cast<std::size_t>(column.second)].FontName, "Courier New");
    // Equal looks share one format.
    std::set<std::size_t> distinct;
    // As many different hashes as formats means that no look was registered twice. Spreadsheet
    // files limit the number of cell formats, so one format per cell would not do for a large
    // table.
    for (const TCellStyle& s : book.formats)
        distinct.insert(HashCellStyle(s));
    EXPECT_EQ(distinct.size(), book.formats.size());
}

TEST_F(SpreadsheetExport, GridCellsAreTypedByRule) {
    TXStringGridCore grid;
    // The first column has no editor, so texts that look like numbers or dates stay texts: "007"
    // keeps its zeros and "1-2" does not become a date. The second has a real number editor and
    // turns into a number what reads as one.
    MakeGrid(grid, {"Text", "Real"},
             {{"007", "1.5"}, {"-2", "1,5"}, {"1-2", "=1+2"}, {"+1", " 7"}, {"1e3", "1e3"}});
    auto real = BindEditor(grid, 2, ctReal, 2);
    ExportGridToExcel(grid, {}, settings, ports());
    expectCell(book, 1, 0, Kind::String, "007");
    expectCell(book, 2, 0, Kind::String, "-2");
    expectCell(book, 3, 0, Kind::String, "1-2");
    expectCell(book, 4, 0, Kind::String, "+1");
    expectCell(book, 5, 0, Kind::String, "1e3");
    expectCell(book, 1, 1, Kind::Number, "1.5");
    // The comma is not the decimal sign here, so "1,5" stays text instead of becoming 1.5 or 15.
    expectCell(book, 2, 1, Kind::String, "1,5");
    expectCell(book, 3, 1, Kind::String, "=1+2");
    // A leading blank does not stop the conversion, and "1e3" in this column becomes 1000.
    expectCell(book, 4, 1, Kind::Number, "7");
    expectCell(book, 5, 1, Kind::Number, "1000");
    // The two decimals come from the editor, since no list of decimals is passed.
    EXPECT_EQ(book.styleAt(1, 1).NumberFormat, "0.00");
}

TEST_F(SpreadsheetExport, GridDateColumnsGoAsDates) {
    TXStringGridCore grid;
    MakeGrid(grid, {"Date", "US date", "Plain"},
             {{"03.04.2024", "4-3-2024", "03.04.2024"}, {"31.02.2024", "x", ""}});
    auto date = BindEditor(grid, 1, ctDate);
    auto us = BindEditor(grid, 2, ctDate);
    // The separator replaces the slashes of the pattern, so cells are read month first with
    // dashes: "4-3-2024" is 3 April, the same day as "03.04.2024" in the first column.
    us->CellFormat().FSForDate = {u'-', QStringLiteral("m/d/yyyy")};
    ExportGridToExcel(grid, {}, settings, ports());
    ASSERT_NE(book.cell(1, 0), nullptr);
    EXPECT_EQ(book.cell(1, 0)->kind, Kind::Date);
    EXPECT_EQ(book.cell(1, 0)->date, QDate(2024, 4, 3));
    ASSERT_NE(book.cell(1, 1), nullptr);
    EXPECT_EQ(book.cell(1, 1)->kind, Kind::Date);
    EXPECT_EQ(book.cell(1, 1)->date, QDate(2024, 4, 3));
    // There is no 31 February, so the cell goes as the text it holds rather than as a neighbouring
    // day.
    expectCell(book, 2, 0, Kind::String, "31.02.2024");
    expectCell(book, 2, 1, Kind::String, "x");
    expectCell(book, 1, 2, Kind::String, "03.04.2024"); // no date editor
    EXPECT_EQ(book.styleAt(1, 0).NumberFormat, "dd.mm.yyyy");
    // The number format carries the separator in place of the slashes of the editor's pattern.
    EXPECT_EQ(book.styleAt(1, 1).NumberFormat, "m-d-yyyy");
}

TEST_F(SpreadsheetExport, FormattedCellsWhenAsked) {
    TXStringGridCore grid;
    MakeGrid(grid, {"Real"}, {{"1.5"}});
    auto real = BindEditor(grid, 1, ctReal, 3);
    // With this setting a cell goes as the text the grid shows, "1.500" with the editor's three
    // decimals, and so as a string and not as a number.
    settings.OfficeUseFormattedCells = true;
    ExportGridToExcel(grid, {-1, -1}, settings, ports());
    expectCell(book, 1, 0, Kind::String, grid.FormatedCells(1, 1));
    EXPECT_EQ(grid.FormatedCells(1, 1), "1.500");
}

TEST_F(SpreadsheetExport, GridColumnWidthsByEditor) {
    // Grouping matters to the widths: the separator in "1,234.500" is one of the nine characters
    // counted.
    settings.OfficeGroupDigits = true;
    TXStringGridCore grid;
    MakeGrid(grid, {"Long Headerword", "Real", "Int", "Plain", "Angle"},
             {{"ab", "1234.5", "7", QString(50, u'p'), "12.5"}});
    auto text = BindEditor(grid, 1, ctString);
    auto real = BindEditor(grid, 2, ctReal, 3);
    auto integer = BindEditor(grid, 3, ctInteger);
    auto angle = BindEditor(grid, 5, ctAngle);
    ExportGridToExcel(grid, {}, settings, ports());
    // "Headerword" counts 10 - 2; "1,234.500" 9 characters; a column
    // without editor up to 40; an integer column keeps the default width.
    EXPECT_EQ(book.columns[0].first, 8 + 3);
    EXPECT_EQ(book.columns[1].first, 9 + 2);
    // A negative width marks a column whose width was not set.
    EXPECT_LT(book.columns[2].first, 0);
    // The 50 letters are limited to 40, so one long text cannot stretch the sheet.
    EXPECT_EQ(book.columns[3].first, 40);
    EXPECT_EQ(book.columns[4].first, 6);
    EXPECT_EQ(book.styleAt(1, 1).NumberFormat, "#,##0.000");
}

TEST_F(SpreadsheetExport, SecondTitleHeightFactor) {
    struct Case {
        const char* name;
        int titleLength;
        double factor; // 0: no height
    };
    // One column of width 4 + 3 = 7: the table is 7 − 1/3 mm wide.
    for (const Case& c : std::vector<Case>{
             {"narrower title", 6, 0}, {"ratio 1.5", 10, 2.2}, {"ratio 2.5", 17, 3.2}}) {
        SCOPED_TRACE(c.name);
        book = RecordedWorkbook();
        settings.OfficeTitle1 = QStringLiteral("T");
        settings.OfficeTitle2 = QString(c.titleLength, u't');
        TXStringGridCore grid;
        MakeGrid(grid, {"H"}, {{"abcd"}});
        ExportGridToExcel(grid, {}, settings, ports());
        if (c.factor == 0) {
            // A title that fits leaves the row at its default height, so no height is recorded at
            // all.
            EXPECT_TRUE(book.rowHeights.empty());
        } else {
            // Row 1 is the second title. A merged cell does not grow with its wrapped text by
            // itself, so the height has to be set: 15.75 × 2.2 = 34.65 for the second case.
            ASSERT_EQ(book.rowHeights.count(1), 1u);
            EXPECT_NEAR(book.rowHeights[1], 15.75 * c.factor, 1e-9);
        }
    }
}

TEST_F(SpreadsheetExport, RowLimit) {
    struct Case {
        const char* name;
        int rows;
        bool header;
        QString titles;
        bool refused;
        const char* placeholder;
    };
    // A sheet has 65,536 rows here, and the grid's row count includes its header. With the header
    // row written, 65,536 - 1 = 65,535 data rows fit, and with two titles 65,533. Without it the
    // grid's fixed row takes no place, so a count of 65,537 still fits.
    for (const Case& c : std::vector<Case>{
             {"65,536 rows with header row", 65536, true, "", false, ""},
             {"65,537 rows refused", 65537, true, "", true, "65535"},
             {"two titles take two rows more", 65537, true, "T", true, "65533"},
             {"without header row the fixed row does not count", 65537, false, "", false, ""}}) {
        SCOPED_TRACE(c.name);
        book = RecordedWorkbook();
        settings.OfficeHeaderRow = c.header;
        settings.OfficeTitle1 = settings.OfficeTitle2 = c.titles;
        TXStringGridCore grid;
        MakeGrid(grid, {"A"}, {{"x"}});
        // The count is raised after filling; the added rows stay empty but count against the
        // limit.
        grid.SetRowCount(c.rows);
        // Earlier cases leave their workbooks in the folder, so a refusal is checked by the count
        // staying the same and not by an empty folder.
        const qsizetype filesBefore = filesInFolder().size();
        const auto result = ExportGridToExcel(grid, {}, settings, ports());
        if (c.refused) {
            EXPECT_EQ(result.Status, TSpreadsheetExportStatus::TooManyRows);
            EXPECT_TRUE(result.Message.startsWith(
                QStringLiteral("This table can not be sent to the spreadsheet because")))
                << result.Message.toStdString();
            EXPECT_TRUE(
                result.Message.contains(QStringLiteral("supported by the spreadsheet is 65536.")))
                << result.Message.toStdString();
            // The message names the number of rows that would fit, worked out after titles and
            // header row.
            EXPECT_TRUE(result.Message.endsWith(QStringLiteral("to %1 rows.").arg(c.placeholder)))
                << result.Message.toStdString();
            EXPECT_TRUE(book.path.isEmpty()) << "no workbook is made";
            EXPECT_EQ(filesInFolder().size(), filesBefore);
        } else {
            EXPECT_EQ(result.Status, TSpreadsheetExportStatus::Opened);
        }
    }
}

TEST_F(SpreadsheetExport, NothingForAnEmptyGrid) {
    TXStringGridCore grid;
    // Headers without a data row count as an empty grid.
    MakeGrid(grid, {"A", "B"}, {});
    const auto result = ExportGridToExcel(grid, {}, settings, ports());
    EXPECT_EQ(result.Status, TSpreadsheetExportStatus::Nothing);
    EXPECT_TRUE(result.Message.isEmpty());
    EXPECT_TRUE(book.path.isEmpty());
    // Not even the busy cursor was shown, so the export must leave before it starts its feedback.
    EXPECT_TRUE(feedback.calls.isEmpty());
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(SpreadsheetExport, PaperAndPageSetup) {
    struct Case {
        const char* name;
        int code;
        std::set<int> refused;
        std::vector<int> tried;
        int paper, settingAfter;
    };
    // The set code is tried first, then a code of equal size, then A4. Code 9 has 10 as its equal,
    // and the setting keeps that 10. Codes 256 and 77 have no equal and go straight to 9 without a
    // change of the setting. When 9 and 10 are both refused, 9 is tried once more and the paper
    // stays unset.
    for (const Case& c :
         std::vector<Case>{{"taken as it is", 8, {}, {8}, 8, 8},
                           {"refused A4 gives A4 Small for the run", 9, {9}, {9, 10}, 10, 10},
                           {"user-defined falls back to A4", 256, {256}, {256, 9}, 9, 256},
                           {"unknown code falls back to A4", 77, {77}, {77, 9}, 9, 77},
                           {"equal size refused too", 9, {9, 10}, {9, 10, 9}, 0, 10}}) {
        SCOPED_TRACE(c.name);
        book = RecordedWorkbook();
        // Lists the codes the recorded workbook turns down, as a printer without that paper would.
        book.refusedPapers = c.refused;
        settings.OfficeExcelPaper = c.code;
        TXStringGridCore grid;
        MakeGrid(grid, {"A"}, {{"x"}});
        ExportGridToExcel(grid, {}, settings, ports());
        EXPECT_EQ(book.papersTried, c.tried);
        EXPECT_EQ(book.paper, c.paper);
        EXPECT_EQ(settings.OfficeExcelPaper, c.settingAfter);
    }

    struct Setup {
        const char* name;
        int mode;
        double leftPoints;
        bool centred;
    };
    // The default left margin of 25 mm is 71 points when rounded. The extra 10 mm make it 35 mm,
    // or 99 points, but are added in mode 0 alone; the other two modes ignore them.
    for (const Setup& s : std::vector<Setup>{{"left margin plus extra", 0, 99, false},
                                             {"left margin only", 1, 71, false},
                                             {"centred", 2, 71, true}}) {
        SCOPED_TRACE(s.name);
        settings.OfficeLeftMarginMode = static_cast<std::uint8_t>(s.mode);
        settings.OfficeExtraLeftMM = 10;
        // 2 asks for landscape; the default of 1 is portrait.
        settings.OfficeExcelOrientation = 2;
        settings.OfficeWriteLeftFooter = true;
        settings.OfficeWritePageNumbers = true;
        settings.OfficeExcelLeftFooter = QStringLiteral("Job & Co");
        TXStringGridCore grid;
        MakeGrid(grid, {"A"}, {{"x"}});
        ExportGridToExcel(grid, {}, settings, ports());
        const TWorksheetPageSetup& p = book.pageSetup;
        // Page setup is kept in inches, and 72 points make an inch. The results are whole points,
        // so the margins are rounded before they are turned into inches.
        EXPECT_DOUBLE_EQ(p.LeftInch * 72, s.leftPoints);
        EXPECT_EQ(p.CenterHorizontally, s.centred);
        EXPECT_TRUE(p.Landscape);
        EXPECT_DOUBLE_EQ(p.RightInch * 72, 28);
        EXPECT_DOUBLE_EQ(p.TopInch * 72, 43);
        EXPECT_DOUBLE_EQ(p.HeaderInch * 72, 28);
        EXPECT_DOUBLE_EQ(p.FooterInch * 72, 28);
        // Left and right part share one footer string, opened by &L and &R. The ampersand of "Job
        // & Co" is doubled, while those before P and N stay single as codes for page number and
        // page count.
        EXPECT_EQ(p.Footer, "&L&\"Times New Roman\"&9Job && Co"
                            "&R&\"Times New Roman\"&9Page &P of &N");
    }
}

TEST_F(SpreadsheetExport, FootersAreCutTo255Characters) {
    settings.OfficeWriteLeftFooter = true;
    settings.OfficeWritePageNumbers = true;
    // Each ampersand is doubled, so the 300 become 600 characters, far beyond the limit of 255 for
    // the whole footer.
    settings.OfficeExcelLeftFooter = QString(300, u'&');
    TXStringGridCore grid;
    MakeGrid(grid, {"A"}, {{"x"}});
    ExportGridToExcel(grid, {}, settings, ports());
    const QString footer = book.pageSetup.Footer;
    EXPECT_LE(footer.size(), 255);
    const QString right = QStringLiteral("&R&\"Times New Roman\"&9Page &P of &N");
    const QString leftCodes = QStringLiteral("&L&\"Times New Roman\"&9");
    // The left text pays for the cut: the page numbers stay whole. Their part takes 35 characters
    // and the left codes 22, which leaves at most 198 for the text.
    EXPECT_TRUE(footer.endsWith(right));
    EXPECT_TRUE(footer.startsWith(leftCodes));
    const QString leftText =
        footer.mid(leftCodes.size(), footer.size() - leftCodes.size() - right.size());
    EXPECT_EQ(leftText, QString(leftText.size(), u'&'));
    // A single ampersand left at the cut would pair with the one of the following &R: the right
    // part would not open, and an "R" would be printed.
    EXPECT_EQ(leftText.size() % 2, 0) << "no single ampersand at the cut";
}

TEST_F(SpreadsheetExport, WriterFailureLeavesNoFileAndTheNumberFormat) {
    // The separators are process-wide. They are set to known values here so that the checks at the
    // end can tell whether the export left them changed.
    NumberFormat::setSeparators(u'.', QChar());
    settings.OfficeGroupDigits = true;
    // Makes the writer fail in the middle of the table, when a file and the busy cursor may
    // already be there.
    book.failAfterWrites = 3;
    TXStringGridCore grid;
    MakeGrid(grid, {"A", "B"}, {{"1.5", "x"}, {"2.5", "y"}, {"3.5", "z"}});
    const auto result = ExportGridToExcel(grid, {-1, 2, -1}, settings, ports());
    EXPECT_EQ(result.Status, TSpreadsheetExportStatus::Failed);
    EXPECT_EQ(result.Message, "Spreadsheet: Disk full.");
    EXPECT_TRUE(result.FileName.isEmpty());
    // Neither a half-written workbook nor a temporary file may stay behind.
    EXPECT_TRUE(filesInFolder().isEmpty()) << filesInFolder().join(u',').toStdString();
    EXPECT_TRUE(opened.isEmpty());
    // The export puts the separators back on the failing path too; otherwise the rest of the
    // program would go on formatting numbers the way the spreadsheet needed them.
    EXPECT_EQ(NumberFormat::decimalSeparator(), u'.');
    EXPECT_TRUE(NumberFormat::thousandSeparator().isNull());
    // The last call must release the busy cursor, even though the export failed.
    EXPECT_EQ(feedback.calls.back(), "idle");
}

TEST_F(SpreadsheetExport, FileNamedAfterTheSheetAndOpened) {
    settings.OfficeSheetName = QStringLiteral("Points: a/b");
    TXStringGridCore grid;
    MakeGrid(grid, {"A"}, {{"x"}});
    // The colon and the slash are not allowed in a sheet name and are replaced by look-alikes. The
    // same cleaned name serves for the sheet and for the file.
    const QString expected = QStringLiteral("Points\u0589 a\u2044b");
    const auto first = ExportGridToExcel(grid, {}, settings, ports());
    EXPECT_EQ(first.Status, TSpreadsheetExportStatus::Opened);
    EXPECT_EQ(QFileInfo(first.FileName).fileName(), expected + ".xlsx");
    EXPECT_EQ(book.sheetName, expected);
    // From here on the opener reports failure; the workbook is written all the same and its name
    // is returned.
    openerAnswer = false;
    // The message is the language's, the file in its placeholder.
    const QString shipped =
        std::exchange(ExportTexts().notOpened, QStringLiteral("Not opened: ..."));
    // The texts are shared by the process, so the shipped one is put back however the test ends.
    const auto restore = qScopeGuard([&shipped] { ExportTexts().notOpened = shipped; });
    const auto second = ExportGridToExcel(grid, {}, settings, ports());
    EXPECT_EQ(second.Status, TSpreadsheetExportStatus::NotOpened);
    // The first workbook is still in the folder and is not overwritten; the second takes the next
    // free number.
    EXPECT_EQ(QFileInfo(second.FileName).fileName(), expected + " (2).xlsx");
    EXPECT_EQ(second.Message, "Not opened: " + QDir::toNativeSeparators(second.FileName));
    // Both files were handed to the opener, the second one too, although it was turned down.
    EXPECT_EQ(opened, QStringList({first.FileName, second.FileName}));
    EXPECT_EQ(filesInFolder().size(), 2) << "no temporary file stays";
}

TEST_F(SpreadsheetExport, ProgressAndCursor) {
    struct Case {
        const char* name;
        int dataRows;
        QStringList calls;
        int steps;
    };
    // The small table gets the busy cursor alone. The larger one also gets a progress display that
    // is started with 150, moved once for each data row and ended before the cursor is released.
    for (const Case& c :
         std::vector<Case>{{"100 data rows", 99, {"busy", "idle"}, 0},
                           {"150 data rows", 150, {"busy", "start 150", "end", "idle"}, 150}}) {
        SCOPED_TRACE(c.name);
        // The recording collects calls, so each case starts with an empty one.
        feedback = RecordingFeedback();
        TXStringGridCore grid;
        MakeGrid(grid, {"A"},
                 std::vector<QStringList>(static_cast<std::size_t>(c.dataRows), QStringList{"x"}));
        ExportGridToExcel(grid, {}, settings, ports());
        EXPECT_EQ(feedback.calls, c.calls);
        EXPECT_EQ(feedback.steps, c.steps);
    }
}

TEST_F(SpreadsheetExport, HostileTextsStayLiteralStrings) {
    TXStringGridCore grid;
    std::vector<QStringList> rows;
    // Each text goes into two columns without an editor or decimals, where the export has no
    // reason to convert it.
    for (const QString& text : HostileTexts())
        rows.push_back({text, text});
    MakeGrid(grid, {"Text", "General"}, rows);
    ExportGridToExcel(grid, {}, settings, ports());
    for (int i = 0; i < HostileTexts().size(); ++i) {
        SCOPED_TRACE(i);
        // The text must arrive unchanged and as a string: written as a formula or a number it
        // would be evaluated or altered when the workbook is opened. Row 0 is the header, hence i
        // + 1.
        expectCell(book, i + 1, 0, Kind::String, HostileTexts()[i]);
        expectCell(book, i + 1, 1, Kind::String, HostileTexts()[i]);
    }
}

TEST_F(SpreadsheetExport, TableCellsTypedByValueType) {
    TStringsGridExport table;
    // The table is a list of columns, and the first entry of each is its header. The columns
    // differ in length, and the lists below, which follow the same order, are partly shorter than
    // the table; what is missing falls back to a default.
    table.Table = {{"Text", "12", "=A1"},
                   {"Int", "12", "x"},
                   {"Dec", "1.25", "1-2"},
                   {"Date", "03.04.2024", "31.02.2024"},
                   {"General", "-2", "@SUM(A1)"},
                   {"Old", "01.01.1850"},
                   {"Short"}};
    table.ValueTypes = {vtText, vtInteger, vtNumericDecimals, vtData, vtGeneral, vtData};
    table.Decimals = {-1, -1, 2};
    table.DateFormats = {"", "", "", "dd/mm/yyyy"};
    table.Aligns = {taLeftJustify, taRightJustify, taCenter};
    table.ColWidths = {3, 30, 10};
    ExportStringsGridToExcel(table, settings, ports());
    expectCell(book, 0, 1, Kind::String, "Int");
    expectCell(book, 1, 0, Kind::String, "12");
    // In a text column nothing is converted, neither the number "12" nor the formula look of
    // "=A1".
    expectCell(book, 2, 0, Kind::String, "=A1");
    expectCell(book, 1, 1, Kind::Number, "12");
    expectCell(book, 2, 1, Kind::String, "x");
    expectCell(book, 1, 2, Kind::Number, "1.25");
    // In a decimals column "1-2" is no number and stays text; it must not turn into a date either.
    expectCell(book, 2, 2, Kind::String, "1-2");
    ASSERT_NE(book.cell(1, 3), nullptr);
    EXPECT_EQ(book.cell(1, 3)->kind, Kind::Date);
    EXPECT_EQ(book.cell(1, 3)->date, QDate(2024, 4, 3));
    expectCell(book, 2, 3, Kind::String, "31.02.2024");
    // A general column decides cell by cell: "-2" becomes a number, while "@SUM(A1)" stays a
    // string.
    expectCell(book, 1, 4, Kind::Number, "-2");
    expectCell(book, 2, 4, Kind::String, "@SUM(A1)");
    // Spreadsheet dates begin in 1900, so a valid date before that can be kept only as text.
    expectCell(book, 1, 5, Kind::String, "01.01.1850");
    EXPECT_EQ(book.cell(2, 5)->kind, Kind::Blank) << "a shorter column reads as empty cells";
    EXPECT_EQ(book.cell(1, 6)->kind, Kind::Blank);

    EXPECT_EQ(book.styleAt(1, 0).NumberFormat, "@");
    EXPECT_EQ(book.styleAt(1, 1).NumberFormat, "0");
    EXPECT_EQ(book.styleAt(1, 2).NumberFormat, "0.00");
    EXPECT_EQ(book.styleAt(1, 3).NumberFormat, "dd/mm/yyyy");
    // The list of date formats ends before this column, so the default pattern applies.
    EXPECT_EQ(book.styleAt(1, 5).NumberFormat, "d.m.yy");
    EXPECT_EQ(book.styleAt(1, 4).NumberFormat, "");
    EXPECT_EQ(book.styleAt(1, 1).HAlign, xlHAlignRight);
    EXPECT_EQ(book.styleAt(1, 2).HAlign, xlHAlignCenter);
    EXPECT_EQ(book.styleAt(1, 4).VAlign, xlVAlignTop);
    // The header takes the alignment of its column unless centring is asked for, as the merged
    // block test does.
    EXPECT_EQ(book.styleAt(0, 1).HAlign, xlHAlignRight) << "header not centred";
    // Given widths are limited too: 3 rises to 6, 30 falls to 24 and 10 stays. Column 3 has no
    // entry and keeps the sheet's default, recorded as a negative width.
    EXPECT_EQ(book.columns[0].first, 6);
    EXPECT_EQ(book.columns[1].first, 24);
    EXPECT_EQ(book.columns[2].first, 10);
    EXPECT_LT(book.columns[3].first, 0);
}

TEST_F(SpreadsheetExport, TableMergedBlocks) {
    struct Case {
        const char* name;
        TMergedFromRow from;
        // Pairs with the list above: block i starts at table row from[i] and spans rows[i] rows.
        // Start 1 with 3 rows covers table rows 1 to 3, which are worksheet rows 2 to 4 below the
        // title.
        TMergedRows rows;
        int mergedCol;
        std::vector<std::array<int, 4>> merges;
        bool doubleLines;
    };
    // One title: table row r is worksheet row 1 + r.
    for (const Case& c : std::vector<Case>{
             {"blocks [1, 4] / [3, 2]", {1, 4}, {3, 2}, 0, {{2, 0, 4, 0}, {5, 0, 6, 0}}, true},
             {"unequal arrays", {1, 4}, {3}, 0, {}, false},
             {"no merged column, double lines still", {1, 4}, {3, 2}, -1, {}, true},
             {"overlapping and outside blocks skipped",
              {1, 2, 6, 4},
              {3, 2, 5, 2},
              0,
              {{2, 0, 4, 0}, {5, 0, 6, 0}},
              true}}) {
        SCOPED_TRACE(c.name);
        book = RecordedWorkbook();
        settings.OfficeTitle1 = QStringLiteral("Profiles");
        TStringsGridExport table;
        // The header and six data rows. In the last case the block 2 to 3 overlaps the first and
        // the block from 6 with 5 rows ends beyond the table, so both are skipped while the block
        // at 4 still counts.
        table.Table = {{"Name", "P1", "", "", "P2", "", "x"}, {"V", "1", "2", "3", "4", "5", "6"}};
        table.MergedFromRow = c.from;
        table.MergedRows = c.rows;
        table.MergedCol = c.mergedCol;
        table.DoubleLinesAroundMerged = true;
        table.CenterHeader = true;
        ExportStringsGridToExcel(table, settings, ports());
        // The title is merged across the columns as well and is recorded first, hence the one more
        // here and the skipped entry below.
        EXPECT_EQ(book.merges.size(), c.merges.size() + 1);
        const std::vector<std::array<int, 4>> blocks(book.merges.begin() + 1, book.merges.end());
        EXPECT_EQ(blocks, c.merges);
        // The double lines depend on valid block lists and not on a merged column: with column -1
        // nothing is merged, yet the blocks are still set apart. Lists of unequal length switch
        // off both.
        const TCellBorder expected = c.doubleLines ? TCellBorder::Double : TCellBorder::Thin;
        // Worksheet row 4 ends the first block and row 5 starts the second; the line between them
        // is set from both sides.
        EXPECT_EQ(book.styleAt(4, 1).Bottom, expected);
        EXPECT_EQ(book.styleAt(5, 1).Top, expected);
        // Row 3 lies inside the first block, where the lines stay thin.
        EXPECT_EQ(book.styleAt(3, 1).Top, TCellBorder::Thin);
        if (!c.merges.empty()) {
            // The cells hidden under a merge carry the block's style as well, so that its borders
            // and alignment hold for the whole area.
            EXPECT_EQ(book.styleAt(3, 0).VAlign, xlVAlignTop);
            EXPECT_TRUE(book.styleAt(3, 0).WrapText);
            EXPECT_EQ(book.cell(3, 0)->kind, Kind::Blank);
        }
        // Row 1 is the table's header, centred because CenterHeader is set.
        EXPECT_EQ(book.styleAt(1, 0).HAlign, xlHAlignCenter);
    }
}

TEST_F(SpreadsheetExport, TableNothingAndRowLimit) {
    TStringsGridExport table;
    // A table without columns and, below, one whose single column has no entries both count as
    // nothing to export.
    EXPECT_EQ(ExportStringsGridToExcel(table, settings, ports()).Status,
              TSpreadsheetExportStatus::Nothing);
    table.Table = {{}};
    EXPECT_EQ(ExportStringsGridToExcel(table, settings, ports()).Status,
              TSpreadsheetExportStatus::Nothing);
    table.Table = {{"H", "x"}};
    // With no spreadsheet program marked as installed, even a filled table gives Nothing.
    settings.ExcelInstalled = false;
    EXPECT_EQ(ExportStringsGridToExcel(table, settings, ports()).Status,
              TSpreadsheetExportStatus::Nothing);
    settings.ExcelInstalled = true;
    settings.OfficeTitle1 = QStringLiteral("T");
    // A title and the header row above: 65,534 table rows fit.
    table.Table = {QStringList(65534, QStringLiteral("x"))};
    EXPECT_EQ(ExportStringsGridToExcel(table, settings, ports()).Status,
              TSpreadsheetExportStatus::Opened);
    // One entry more than fits: the table is refused, and the message names the 65,534 that would
    // have been accepted.
    table.Table[0] << QStringLiteral("x");
    const auto refused = ExportStringsGridToExcel(table, settings, ports());
    EXPECT_EQ(refused.Status, TSpreadsheetExportStatus::TooManyRows);
    EXPECT_TRUE(refused.Message.endsWith(QStringLiteral("to 65534 rows.")));
}

// A link planted at the workbook's name, dangling or not, is never written
// through nor replaced: the workbook takes the next free name, and that file,
// the one written, is what is opened.
TEST_F(SpreadsheetExport, PlantedLinksAtTheNameAreNeitherFollowedNorReplaced) {
    settings.OfficeSheetName = QStringLiteral("Table");
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("chosen.xlsx"));
    // The target does not exist, so a plain check whether the file is there would follow the link
    // and call the name free.
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("Table.xlsx"))));
    TXStringGridCore grid;
    MakeGrid(grid, {"A"}, {{"x"}});
    const auto result = ExportGridToExcel(grid, {}, settings, ports(true));
    EXPECT_EQ(result.Status, TSpreadsheetExportStatus::Opened);
    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing is written through the link";
    // The link itself must still be there and point to the same place: it was not deleted to free
    // the name.
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("Table.xlsx"))).symLinkTarget(), target);
    EXPECT_EQ(QFileInfo(result.FileName).fileName(), QStringLiteral("Table (2).xlsx"));
    EXPECT_FALSE(QFileInfo(result.FileName).isSymLink());
    // The real workbook has content, so the file under the free name is the one written and not an
    // empty reservation.
    EXPECT_GT(QFileInfo(result.FileName).size(), 0);
    EXPECT_EQ(opened, QStringList{result.FileName});
}

// Without a folder of its own the export writes into the user's private
// folder for tables: made for the user alone.
TEST_F(SpreadsheetExport, TablesGoToAPrivateFolderOfTheUser) {
    TXStringGridCore grid;
    MakeGrid(grid, {"A"}, {{"x"}});
    TSpreadsheetExportPorts p = ports();
    // An empty folder name is what selects the private folder.
    p.Folder.clear();
    const auto result = ExportGridToExcel(grid, {}, settings, p);
    ASSERT_EQ(result.Status, TSpreadsheetExportStatus::Opened);
    const QString folder = QFileInfo(result.FileName).absolutePath();
    EXPECT_EQ(folder, PrivateTablesFolder());
    EXPECT_TRUE(folder.startsWith(QDir::tempPath()));
    struct stat status {};
    // lstat does not follow a link, so a link in the folder's place would be seen as a link and
    // fail the next check.
    ASSERT_EQ(::lstat(qUtf8Printable(folder), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_uid, ::geteuid());
    // No permission bit for group or others: 077 masks exactly these six bits.
    EXPECT_EQ(status.st_mode & 077, 0u);
    // The folder is outside the test's own directory, so the workbook would otherwise stay behind.
    QFile::remove(result.FileName);
}

// Names another user took in the temporary folder stop no export: while
// something else holds the tables folder's usual name, every export takes the
// same folder of a fresh name of the user's own; a temporary folder where no
// folder can be made is named in the message.
TEST_F(SpreadsheetExport, TakenTablesFolderNamesGiveAFolderOfAFreshName) {
    QTemporaryDir temp;
    // Asked separately because qgetenv gives an empty value for an unset variable too; the guard
    // must remove the variable rather than set it empty.
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] {
        if (hadTemp)
            qputenv("TMPDIR", oldTemp);
        else
            qunsetenv("TMPDIR");
    });
    // On Unix Qt reads TMPDIR for the temporary path, so the folder is now looked for inside the
    // test's own directory.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString usual = QStringLiteral("sorvan-tables-%1").arg(::geteuid());
    // The usual name and the nine numbered after it are all taken, so a simple count through these
    // names finds none free.
    QStringList takenNames{usual};
    for (int number = 1; number < 10; ++number)
        takenNames << QStringLiteral("%1-%2").arg(usual).arg(number);
    for (const QString& name : takenNames) {
        // Plain files, not folders: they occupy the names but cannot serve as the tables folder.
        QFile file(temp.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString first = PrivateTablesFolder();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QFileInfo(first).absolutePath(), temp.path());
    EXPECT_FALSE(takenNames.contains(QFileInfo(first).fileName()));
    struct stat status {};
    // The replacement folder must be as private as the usual one: a real directory, closed to
    // group and others.
    ASSERT_EQ(::lstat(qUtf8Printable(first), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 077, 0u);
    // A fresh name for each call would scatter the workbooks, so the second call must return the
    // first one's folder.
    EXPECT_EQ(PrivateTablesFolder(), first);
    TXStringGridCore table;
    MakeGrid(table, {"A"}, {{"x"}});
    TSpreadsheetExportPorts own = ports();
    own.Folder.clear();
    const auto written = ExportGridToExcel(table, {}, settings, own);
    EXPECT_EQ(written.Status, TSpreadsheetExportStatus::Opened);
    EXPECT_EQ(QFileInfo(written.FileName).absolutePath(), first);
    QFile::remove(written.FileName);

    const QString usualFile = temp.filePath(usual);
    // The temporary path is now a plain file, and no folder can be made inside a file. The folder
    // found before lies under the earlier path and must not be used in its place.
    qputenv("TMPDIR", QFile::encodeName(usualFile));
    const auto result = ExportGridToExcel(table, {}, settings, own);
    EXPECT_EQ(result.Status, TSpreadsheetExportStatus::Failed);
    // The message names the temporary folder that failed, so the user can see which place to put
    // right.
    EXPECT_TRUE(result.Message.contains(QDir::toNativeSeparators(usualFile)))
        << result.Message.toStdString();
}
